// A file that a program writes whole and puts in place at the end: the bytes
// go to a hidden temporary file in the folder of the file they replace, which
// a rename puts over it. A reader sees the old file or the new one, never a
// part of one or a mixture of two runs. Gatekit's outputs and Gatewright's
// tree log are written this way.
//
// What is written directly instead is decided by the file's type: a file that
// exists and is not a regular file (a character device, a FIFO, a socket,
// /dev/stdout on a terminal or a pipe) has nothing to rename over and is
// opened as it is. A symbolic link, dangling or not, is written through: the
// file it leads to is created or replaced and the link stays, as a shell's
// redirection does.
//
// A program that ends before it has put a file in place leaves no temporary
// file behind: on SIGHUP, SIGINT, SIGPIPE or SIGTERM a handler (installed
// with the first temporary file, for each of these signals that is not
// ignored) finishes every file still pending, then ends the process by the
// signal with its default action, hence the usual status 128 + signal. The
// out-of-memory ends in runtime/large_stack.cpp do the same through
// finishPendingFiles(). How a pending file is finished is its Unfinished
// choice: discarded (the old file stays, or none), or put in place as far as
// it was written (a log that shows what the run did before it stopped).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace runtime {

class FileReplacement {
 public:
  enum class Unfinished {
    Discarded,   // removed: the old file stays, or none
    PutInPlace,  // renamed over the file as it stands
  };

  explicit FileReplacement(Unfinished unfinished) : unfinished_(unfinished) {}
  // A file opened and never committed is finished by its Unfinished choice.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Opens `path` for writing, above the standard streams' descriptors: a
  // temporary file beside the file `path` leads to, or `path` itself when
  // it is not a regular file. An existing file that may not be written is
  // refused, as a redirection refuses it. A PutInPlace file whose folder
  // takes no new file (a read-only folder) is written in place when the file
  // exists and may be written. False when it cannot be opened: error() says
  // why.
  bool open(const std::string& path);
  // The open file's descriptor, -1 once closed.
  int fd() const { return fd_; }
  // Closes the descriptor; false when the close fails (what is written may
  // be lost). The file is not in place yet.
  bool close();
  // Closes the file if need be and renames the temporary file over the file
  // it replaces. False when either fails.
  bool commit();
  // The errno of the failed open, close or rename.
  int error() const { return error_; }

 private:
  Unfinished unfinished_;
  std::string target_;     // the file to replace: a symbolic link's end
  std::string temporary_;  // empty when writing directly
  int slot_ = -1;          // in the registry of pending files
  int fd_ = -1;
  int error_ = 0;
};

// Finishes every pending file by its Unfinished choice; async-signal-safe.
// For a program that ends without unwinding (out of memory on the large
// stack); the signal handler calls it too.
void finishPendingFiles();

// Blocks, in the calling thread, the signals that finish pending files, and
// returns the signal mask it had.
sigset_t blockFileSignals();

// Where writing `path` lands, to tell whether two paths (or a path and an
// open descriptor) name one file: the device and inode of the file it leads
// to, through symbolic links, or, while there is no such file, those of the
// folder it would be created in and its name there. `known` is false when
// neither can be found (the folder does not exist).
struct FileDestination {
  bool known = false;
  bool regular = false;  // an existing regular file, or one to be created
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty for an existing file

  bool operator==(const FileDestination& other) const {
    return known && other.known && device == other.device && inode == other.inode && name == other.name;
  }
};
FileDestination destinationOf(const std::string& path);
// The file an open descriptor writes to.
FileDestination destinationOf(int fd);

}  // namespace runtime
