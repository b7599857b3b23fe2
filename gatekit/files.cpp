// Opening, reading whole and closing take errno right after the system call
// that failed; reads and writes through the streams keep theirs in the
// stream buffers (runtime/fd_streams.h).
#include "gatekit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  return true;
}

std::istream& InputFile::stream() {
  if (!stream_) {
    buffer_ = std::make_unique<FdInBuf>(fd_);
    stream_ = std::make_unique<std::istream>(buffer_.get());
  }
  return *stream_;
}

bool InputFile::readAll(std::string& text) {
  // Straight into the text, grown by the file's size when it has one (a tree
  // log of a million nodes is tens of megabytes), else by blocks.
  struct stat status {};
  const std::size_t block = 1 << 20;
  std::size_t expected = block;
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    expected = static_cast<std::size_t>(status.st_size) + 1;
  std::size_t used = text.size();
  text.resize(used + expected);
  for (;;) {
    if (used == text.size()) text.resize(used + block);
    const ssize_t got = ::read(fd_, &text[used], text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      text.resize(used);
      if (got == 0) return true;
      error_ = errno;
      return false;
    }
    used += static_cast<std::size_t>(got);
  }
}

std::string InputFile::reason() const {
  if (error_ != 0 || !stream_) return std::strerror(error_);
  return streamErrorText(*stream_);
}

OutputFile::~OutputFile() {
  stream_.reset();
  buffer_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  buffer_ = std::make_unique<FdOutBuf>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
  return true;
}

bool OutputFile::close() {
  if (!stream_->flush()) return false;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) == 0) return true;
  error_ = errno;
  return false;
}

std::string OutputFile::reason() const {
  if (error_ != 0 || !stream_) return std::strerror(error_);
  return streamErrorText(*stream_);
}
