// Opening, reading whole, closing and renaming take errno right after the
// system call that failed; reads and writes through the streams keep theirs
// in the stream buffers (runtime/fd_streams.h).
#include "gatekit/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

#include "gatekit/messages.h"

namespace gatekit {

InputFile::~InputFile() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

bool InputFile::open(const std::string& path) {
  if (path == kStandardInputName) {
    fd_ = 0;
    owned_ = false;
    return true;
  }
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

bool InputFile::isFile(const std::string& path) const {
  struct stat mine {
  }, named{};
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

namespace {

// The permissions a file created now gets.
mode_t creationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() {
  stream_.reset();
  buffer_.reset();
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputFile::open(const std::string& path) {
  path_ = path;
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  // A device, a pipe or a terminal has nothing to rename over; /dev/stdout
  // and its kin stand for a stream that is already open, whatever it is.
  if ((exists && !S_ISREG(status.st_mode)) || path.rfind("/dev/", 0) == 0) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else {
    // A symbolic link keeps pointing where it did: the file it names is
    // replaced.
    struct stat link {};
    if (exists && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char target[PATH_MAX];
      if (::realpath(path.c_str(), target) != nullptr) path_ = target;
    }
    const std::size_t slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string name = folder + "." + base + ".XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ >= 0) {
      temporary_ = buffer.data();
      // The new file keeps the permissions of the one it replaces.
      ::fchmod(fd_, exists ? (status.st_mode & 07777) : creationMode());
    }
  }
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  buffer_ = std::make_unique<FdOutBuf>(fd_);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return error_ == 0;
  if (!stream_->flush()) return false;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) == 0) return true;
  error_ = errno;
  return false;
}

bool OutputFile::commit() {
  if (!close()) return false;
  if (temporary_.empty()) return true;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = errno;
    return false;
  }
  temporary_.clear();
  return true;
}

std::string OutputFile::reason() const {
  if (error_ != 0 || !stream_) return std::strerror(error_);
  return streamErrorText(*stream_);
}

namespace files {

std::string shownName(const std::string& path) {
  return path == kStandardInputName ? msg::standardInput() : path;
}

bool outputsApart(std::initializer_list<NamedOutput> outputs, const InputFile& input,
                  const std::string& inputPath, const char* prefix, std::ostream& err) {
  for (const NamedOutput& output : outputs)
    if (!output.path->empty() && *output.path != kStandardInputName && input.isFile(*output.path)) {
      err << prefix << msg::outputIsInput(output.option, *output.path, shownName(inputPath)) << '\n';
      return false;
    }
  return true;
}

bool open(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err) {
  if (file.open(path)) return true;
  err << prefix << msg::cannotWrite(path, file.reason()) << '\n';
  return false;
}

bool close(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err) {
  if (file.close()) return true;
  err << prefix << msg::cannotWrite(path, file.reason()) << '\n';
  return false;
}

bool commit(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err) {
  if (file.commit()) return true;
  err << prefix << msg::cannotWrite(path, file.reason()) << '\n';
  return false;
}

bool flushStandardOutput(std::ostream& out, const char* prefix, std::ostream& err) {
  if (out.flush()) return true;
  err << prefix << msg::cannotWrite(msg::standardOutput(), streamErrorText(out)) << '\n';
  return false;
}

}  // namespace files

}  // namespace gatekit
