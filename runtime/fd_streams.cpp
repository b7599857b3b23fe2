// Buffered reads and writes on file descriptors, retried on EINTR.
#include "runtime/fd_streams.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace runtime {

FdInBuf::FdInBuf(int fd, std::size_t bufferSize) : fd_(fd), buffer_(bufferSize) {}

// Runs when the get area is used up: one read refills the buffer from its start, and a short read
// is enough, so input from a pipe or terminal is handed on as it arrives.
FdInBuf::int_type FdInBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // A failed read is final: later calls throw the same errno without touching the descriptor
  // again.
  if (error_ != 0) throw std::system_error(error_, std::generic_category());
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    // Throwing makes the istream set badbit, which tells a read error from
    // the end of input.
    error_ = errno;
    throw std::system_error(error_, std::generic_category());
  }
  if (got == 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(*gptr());
}

FdOutBuf::FdOutBuf(int fd, std::size_t bufferSize) : fd_(fd), buffer_(bufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The result of this last drain is dropped, so a caller that must learn of a lost write flushes
// and checks the stream first. The descriptor stays open.
FdOutBuf::~FdOutBuf() { drain(); }

bool FdOutBuf::writeAll(const char* s, std::size_t n) {
  // After one failed write nothing more is written, so no later bytes follow a gap and error_
  // keeps the first reason.
  if (error_ != 0) return false;
  while (n > 0) {
    const ssize_t put = ::write(fd_, s, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // A write may take only part: if 1000 of 4096 bytes go out, the loop continues with the other
    // 3096.
    s += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool FdOutBuf::drain() {
  const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
  // Empties the buffer before writing, so bytes of a failed write are not sent again by the next
  // flush or the destructor.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return writeAll(buffer_.data(), n);
}

FdOutBuf::int_type FdOutBuf::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (buffer_.empty()) {
    const char ch = traits_type::to_char_type(c);
    return writeAll(&ch, 1) ? c : traits_type::eof();
  }
  {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize FdOutBuf::xsputn(const char* s, std::streamsize n) {
  const std::size_t count = static_cast<std::size_t>(n);
  // With 4096 bytes of buffer and 4000 held, 96 more still fit; 97 drain it first.
  if (count <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, count);
    pbump(static_cast<int>(n));
    return n;
  }
  if (!drain()) return 0;
  // The drain above keeps the order when a large block bypasses the buffer.
  if (count >= buffer_.size()) return writeAll(s, count) ? n : 0;
  std::memcpy(pptr(), s, count);
  pbump(static_cast<int>(n));
  return n;
}

int FdOutBuf::sync() { return drain() ? 0 : -1; }

bool readLine(std::istream& in, std::string& line) {
  // With badbit among the stream's exceptions, getline passes on what was
  // thrown inside it instead of only marking the stream bad.
  if (!(in.exceptions() & std::ios::badbit)) in.exceptions(in.exceptions() | std::ios::badbit);
  try {
    return static_cast<bool>(std::getline(in, line));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return false;  // the stream is bad: a failed read
  }
}

bool readRest(std::istream& in, std::string& text) {
  if (!(in.exceptions() & std::ios::badbit)) in.exceptions(in.exceptions() | std::ios::badbit);
  try {
    char block[1 << 16];
    // The last, short block sets failbit, so gcount decides: 70000 bytes arrive as 65536, then
    // 4464, then 0 ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
      text.append(block, static_cast<std::size_t>(in.gcount()));
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return false;
  }
}

std::string streamErrorText(const std::ios& stream) {
  int error = 0;
  if (auto* in = dynamic_cast<const FdInBuf*>(stream.rdbuf())) error = in->error();
  if (auto* out = dynamic_cast<const FdOutBuf*>(stream.rdbuf())) error = out->error();
  return error != 0 ? std::string(std::strerror(error)) : std::string("input/output error");
}

}  // namespace runtime
