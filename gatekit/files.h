// The files that Gatekit's commands read and write, opened on file
// descriptors and used through runtime's checked streams, as the filters use
// theirs: a failed open, read or write keeps its own cause for the message.
// Nothing here reads errno after a stream has failed.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "runtime/fd_streams.h"

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when `path` cannot be opened for reading; reason() says why.
  bool open(const std::string& path);
  // Read a file either as a stream or whole, not both.
  // The file as a stream: a failed read makes it bad.
  std::istream& stream();
  // Appends the rest of the file to `text`; false when a read fails.
  bool readAll(std::string& text);
  // Why opening or reading failed ("No such file or directory").
  std::string reason() const;

 private:
  int fd_ = -1;
  int error_ = 0;  // of the failed open or readAll
  std::unique_ptr<FdInBuf> buffer_;
  std::unique_ptr<std::istream> stream_;
};

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates `path`; false when it cannot be, reason() says why.
  bool open(const std::string& path);
  std::ostream& stream() { return *stream_; }
  // Writes out what is buffered and closes the file; false when a write or
  // the close failed.
  bool close();
  std::string reason() const;

 private:
  int fd_ = -1;
  int error_ = 0;  // of the failed open or close
  std::unique_ptr<FdOutBuf> buffer_;
  std::unique_ptr<std::ostream> stream_;
};
