// The pending files are kept in a fixed table that the signal handler reads
// without locks or allocation. Taking a slot and giving it back happen with
// the handled signals blocked in the calling thread, and the large stack's
// waiting thread keeps them blocked (runtime/large_stack.cpp), so the handler
// never runs between the creation of a temporary file and its entry, nor
// halfway through an entry's removal.
#include "runtime/file_replacement.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <vector>

namespace runtime {

namespace {

constexpr int kHandledSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// A file whose temporary file is not in place yet. The texts belong to its
// FileReplacement, which outlives the entry.
struct PendingFile {
  std::atomic<const char*> temporary{nullptr};  // null: the slot is free
  const char* target = nullptr;
  bool putInPlace = false;
};

// More than any program here has open at once; a file that finds no free
// slot is still written, only not finished by the handler.
constexpr int kSlots = 32;
PendingFile gPending[kSlots];

void finishPending(PendingFile& file) {
  const char* temporary = file.temporary.exchange(nullptr);
  if (temporary == nullptr) return;
  if (file.putInPlace && ::rename(temporary, file.target) == 0) return;
  ::unlink(temporary);
}

void onTerminationSignal(int sig) {
  finishPendingFiles();
  ::signal(sig, SIG_DFL);
  // Blocked while the handler runs, so it ends the process on return.
  ::raise(sig);
}

// Installs the handler for each handled signal that has its default action:
// one that is ignored stays ignored, as the program's caller asked.
void installHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (const int sig : kHandledSignals) sigaddset(&action.sa_mask, sig);
  for (const int sig : kHandledSignals) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
      ::sigaction(sig, &action, nullptr);
  }
}

// The handled signals, blocked in the calling thread while it lives.
class SignalsHeld {
 public:
  SignalsHeld() : previous_(blockFileSignals()) {}
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Takes a free slot for a temporary file; -1 when none is free.
int addPending(const std::string& temporary, const std::string& target, bool putInPlace) {
  installHandler();
  for (int i = 0; i < kSlots; ++i)
    if (gPending[i].temporary.load() == nullptr) {
      gPending[i].target = target.c_str();
      gPending[i].putInPlace = putInPlace;
      gPending[i].temporary.store(temporary.c_str());
      return i;
    }
  return -1;
}

void removePending(int slot) {
  if (slot >= 0) gPending[slot].temporary.store(nullptr);
}

// The permissions a file created now gets.
mode_t creationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// `path` up to its last slash, included; empty for a name in the working
// directory.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows the symbolic links that `path` is (not those of its folders) to
// the name at their end, which need not exist. False with errno set after a
// failed readlink or a loop.
bool followLinks(const std::string& path, std::string& end) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      end = current;
      return true;
    }
    if (hops == 40) {  // the system's own limit on links in a path
      errno = ELOOP;
      return false;
    }
    // /proc's links (/dev/stdout leads through one) tell no size.
    std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t got = ::readlink(current.c_str(), text.data(), text.size());
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) == text.size()) {  // grew since the lstat
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string target(text.data(), static_cast<std::size_t>(got));
    current = target.front() == '/' ? target : folderOf(current) + target;
  }
}

// Moves a descriptor that took the number of a closed standard stream above
// them, so that nothing meant for the stream can end up in the file.
int aboveStandardStreams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

}  // namespace

sigset_t blockFileSignals() {
  sigset_t set, previous;
  sigemptyset(&set);
  for (const int sig : kHandledSignals) sigaddset(&set, sig);
  ::pthread_sigmask(SIG_BLOCK, &set, &previous);
  return previous;
}

void finishPendingFiles() {
  for (PendingFile& file : gPending) finishPending(file);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (temporary_.empty()) return;
  SignalsHeld held;
  if (slot_ >= 0) {
    finishPending(gPending[slot_]);
  } else if (unfinished_ != Unfinished::PutInPlace || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    ::unlink(temporary_.c_str());
  }
}

bool FileReplacement::open(const std::string& path) {
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) {
    error_ = errno;
    return false;
  }
  if (exists && !S_ISREG(status.st_mode)) {
    // Nothing to rename over: written as it is (a directory is refused here).
    fd_ = aboveStandardStreams(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd_ < 0) error_ = errno;
    return fd_ >= 0;
  }
  if (!followLinks(path, target_)) {
    error_ = errno;
    return false;
  }
  // An existing file must be one that may be written: opening it tells.
  int existing = -1;
  if (exists) {
    existing = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (existing < 0) {
      error_ = errno;
      return false;
    }
  }
  const std::string folder = folderOf(target_);
  // The temporary name keeps a short prefix of the file's own, so that it
  // stays within the system's limit on a name where the file's does.
  std::string name = folder + "." + target_.substr(folder.size(), 128) + ".XXXXXX";
  int fd;
  {
    SignalsHeld held;
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
      temporary_ = name;
      slot_ = addPending(temporary_, target_, unfinished_ == Unfinished::PutInPlace);
    }
  }
  if (fd < 0) {
    error_ = errno;
    if (existing >= 0 && unfinished_ == Unfinished::PutInPlace && ::ftruncate(existing, 0) == 0) {
      // A folder that takes no new file: the file itself is rewritten.
      error_ = 0;
      fd_ = aboveStandardStreams(existing);
      if (fd_ < 0) error_ = errno;
      return fd_ >= 0;
    }
    if (existing >= 0) ::close(existing);
    return false;
  }
  if (existing >= 0) ::close(existing);
  // The new file keeps the permissions of the one it replaces.
  ::fchmod(fd, exists ? (status.st_mode & 07777) : creationMode());
  fd_ = aboveStandardStreams(fd);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  return true;
}

bool FileReplacement::close() {
  if (fd_ < 0) return error_ == 0;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) == 0) return true;
  error_ = errno;
  return false;
}

bool FileReplacement::commit() {
  if (!close()) return false;
  if (temporary_.empty()) return true;
  SignalsHeld held;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = errno;
    return false;
  }
  removePending(slot_);
  slot_ = -1;
  temporary_.clear();
  return true;
}

FileDestination destinationOf(const std::string& path) {
  FileDestination destination;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    destination.known = true;
    destination.regular = S_ISREG(status.st_mode);
    destination.device = status.st_dev;
    destination.inode = status.st_ino;
    return destination;
  }
  std::string end;
  if (errno != ENOENT || !followLinks(path, end)) return destination;
  const std::string folder = folderOf(end);
  destination.name = end.substr(folder.size());
  if (destination.name.empty() || ::stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return {};
  destination.known = true;
  destination.regular = true;
  destination.device = status.st_dev;
  destination.inode = status.st_ino;
  return destination;
}

FileDestination destinationOf(int fd) {
  FileDestination destination;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return destination;
  destination.known = true;
  destination.regular = S_ISREG(status.st_mode);
  destination.device = status.st_dev;
  destination.inode = status.st_ino;
  return destination;
}

}  // namespace runtime
