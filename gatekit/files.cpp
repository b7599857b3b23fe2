// Opening, reading whole, closing and renaming take errno right after the
// system call that failed; reads and writes through the streams keep theirs
// in the stream buffers (runtime/fd_streams.h).
#include "gatekit/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

#include "gatekit/messages.h"

namespace gatekit {

// Wraps file descriptors as an input that is read either as a stream or whole, and as an output
// that is written through a stream and put in place by commit. The helpers in files call these and
// turn a failure into a message and false. outputsApart compares against the input's open
// descriptor, so the input has to be opened before it is called.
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
  // A folder opens for reading, and only its first read fails. errno says
  // so too, as after a failed open.
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
    error_ = errno = EISDIR;
    return false;
  }
  return true;
}

std::istream& InputFile::stream() {
  if (!stream_) {
    buffer_ = std::make_unique<runtime::FdInBuf>(fd_);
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
  // The extra byte leaves room for the read that finds the end: 100 bytes get 101, so one read can
  // take them all and the next returns 0 without growing the text. Pipes and files that report
  // size 0 start with a block instead.
  if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    expected = static_cast<std::size_t>(status.st_size) + 1;
  std::size_t used = text.size();
  text.resize(used + expected);
  for (;;) {
    if (used == text.size()) text.resize(used + block);
    const ssize_t got = ::read(fd_, &text[used], text.size() - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // Cuts off the unfilled tail at the end and on failure alike, so the text holds just the
      // bytes that were read.
      text.resize(used);
      if (got == 0) return true;
      error_ = errno;
      return false;
    }
    used += static_cast<std::size_t>(got);
  }
}

std::string InputFile::reason() const {
  // A failed open or readAll sets error_; a failed read through the stream leaves it 0, and the
  // cause is then taken from the stream.
  if (error_ != 0 || !stream_) return std::strerror(error_);
  return runtime::streamErrorText(*stream_);
}

bool InputFile::isFile(const std::string& path) const {
  struct stat mine {
  }, named{};
  // A path that names nothing yet fails stat and counts as another file, so a new output is let
  // through.
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

bool InputFile::isStandardOutput() const {
  struct stat mine {
  }, output{};
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || !S_ISREG(mine.st_mode) || ::fstat(1, &output) != 0) return false;
  return mine.st_dev == output.st_dev && mine.st_ino == output.st_ino;
}

bool OutputFile::open(const std::string& path) {
  if (!file_.open(path)) return false;
  buffer_ = std::make_unique<runtime::FdOutBuf>(file_.fd());
  stream_ = std::make_unique<std::ostream>(buffer_.get());
  return true;
}

bool OutputFile::close() {
  // The flush has to come first, because the buffered bytes still need the descriptor. It is
  // skipped when no descriptor is open.
  if (stream_ && file_.fd() >= 0 && !stream_->flush()) return false;
  return file_.close();
}

// A failed flush or close ends it here, so a file with missing bytes is not put in place.
bool OutputFile::commit() { return close() && file_.commit(); }

std::string OutputFile::reason() const {
  if (file_.error() != 0 || !stream_) return std::strerror(file_.error());
  return runtime::streamErrorText(*stream_);
}

namespace files {

std::string shownName(const std::string& path) {
  return path == kStandardInputName ? msg::standardInput() : path;
}

bool outputsApart(std::initializer_list<NamedOutput> outputs, bool writesStandardOutput,
                  const InputFile& input, const std::string& inputPath, const char* prefix,
                  std::ostream& err) {
  // Only files that are replaced can lose one output to another: devices,
  // FIFOs and sockets take whatever is written to them, as a shell's
  // redirections do.
  const runtime::FileDestination standardOutput =
      writesStandardOutput ? runtime::destinationOf(1) : runtime::FileDestination();
  const runtime::FileDestination standardError = runtime::destinationOf(2);
  std::vector<std::pair<const NamedOutput*, runtime::FileDestination>> earlier;
  for (const NamedOutput& output : outputs) {
    if (output.path->empty() || *output.path == kStandardInputName) continue;
    // Tested before the check for regular files, so a device that is also the input is refused
    // too. For "-" the comparison uses descriptor 0, which catches a file redirected to standard
    // input.
    if (input.isFile(*output.path)) {
      err << prefix << msg::outputIsInput(output.option, *output.path, shownName(inputPath)) << '\n';
      return false;
    }
    const runtime::FileDestination destination = runtime::destinationOf(*output.path);
    if (!destination.regular) continue;
    for (const auto& [other, otherDestination] : earlier)
      if (destination == otherDestination) {
        err << prefix << msg::outputsShareFile(output.option, *output.path, other->option, *other->path)
            << '\n';
        return false;
      }
    for (const auto& [stream, streamDestination] :
         {std::pair{msg::standardOutput(), standardOutput}, std::pair{msg::standardError(), standardError}})
      if (streamDestination.regular && destination == streamDestination) {
        err << prefix << msg::outputIsStream(output.option, *output.path, stream) << '\n';
        return false;
      }
    // Each output is compared with the ones kept before it, so every pair of regular destinations
    // is compared once.
    earlier.emplace_back(&output, destination);
  }
  return true;
}

bool standardOutputApart(std::initializer_list<std::pair<const InputFile*, const std::string*>> inputs,
                         const char* prefix, std::ostream& err) {
  for (const auto& [input, path] : inputs)
    if (input->isStandardOutput()) {
      err << prefix << msg::standardOutputIsInput(shownName(*path)) << '\n';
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

namespace {

// The catchable signals whose default action ends the process.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1,
                                  SIGUSR2, SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGPWR};
bool gSettleBeforeCommits = false;
bool gSettled = false;

// Blocks the ending signals; lets through one that is pending already (it
// ends the process here, before any output is in place, with the pending
// files removed by runtime's handler); else ignores them all from now on,
// which discards whatever arrives later.
void settle() {
  sigset_t ending, previous, pending;
  sigemptyset(&ending);
  for (const int sig : kEndingSignals) sigaddset(&ending, sig);
  ::pthread_sigmask(SIG_BLOCK, &ending, &previous);
  sigemptyset(&pending);
  ::sigpending(&pending);
  sigset_t arrived;
  sigemptyset(&arrived);
  for (const int sig : kEndingSignals)
    if (sigismember(&pending, sig) == 1) sigaddset(&arrived, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &arrived, nullptr);
  // Still here: the signal was one the process takes without ending.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int sig : kEndingSignals) ::sigaction(sig, &ignore, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  gSettled = true;
}

}  // namespace

void settleBeforeCommits() { gSettleBeforeCommits = true; }

bool commit(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err) {
  if (gSettleBeforeCommits && !gSettled) settle();
  if (file.commit()) return true;
  err << prefix << msg::cannotWrite(path, file.reason()) << '\n';
  return false;
}

bool flushStandardOutput(std::ostream& out, const char* prefix, std::ostream& err) {
  // A stream that failed in an earlier write stays failed, so that failure is reported here as
  // well as one of the flush itself.
  if (out.flush()) return true;
  err << prefix << msg::cannotWrite(msg::standardOutput(), runtime::streamErrorText(out)) << '\n';
  return false;
}

}  // namespace files

}  // namespace gatekit
