// Standard streams over raw file descriptors, with large buffers and with the
// reason of a failed read or write kept for the message. A failed read makes
// the reading istream bad (not merely at end of input), a failed write makes
// the ostream bad, so drivers can tell a truncated input or a lost output from
// a complete run. The programs' mains wrap their standard streams (and the
// tree log) in them, and the drivers read their lines with readLine.
#pragma once

#include <cstddef>
#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace runtime {

class FdInBuf : public std::streambuf {
 public:
  explicit FdInBuf(int fd, std::size_t bufferSize = 1 << 20);
  int error() const { return error_; }  // errno of the failed read, 0 if none

 protected:
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  std::vector<char> buffer_;
};

class FdOutBuf : public std::streambuf {
 public:
  explicit FdOutBuf(int fd, std::size_t bufferSize = 1 << 20);
  ~FdOutBuf() override;
  int error() const { return error_; }  // errno of the failed write, 0 if none

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool drain();
  bool writeAll(const char* s, std::size_t n);
  int fd_;
  int error_ = 0;
  std::vector<char> buffer_;
};

// std::getline that tells a failed read from the end of input: true with the
// next line, false at the end of input or after a failed read (the stream is
// then bad). Exhausted memory while the line grows is not a failed read: the
// std::bad_alloc goes on to the caller.
bool readLine(std::istream& in, std::string& line);
// The rest of the stream appended to `text`, with readLine's distinctions:
// false after a failed read, std::bad_alloc where memory runs out.
bool readRest(std::istream& in, std::string& text);

// "Is a directory" and the like for a stream whose buffer is one of the above;
// a generic text otherwise.
std::string streamErrorText(const std::ios& stream);

}  // namespace runtime
