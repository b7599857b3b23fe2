// The files that Gatekit's commands read and write, opened on file
// descriptors and used through runtime's checked streams, as the filters use
// theirs: a failed open, read or write keeps its own cause for the message.
// Nothing here reads errno after a stream has failed.
//
// An input named "-" is standard input. An output that is a regular file (or
// names no file yet) is written to a temporary file in its folder and renamed
// over it only when the command commits it, so a failed run, or one that a
// signal ends, leaves the old file, or none, and never a part of a new one; a
// device, a FIFO or a socket is written directly (runtime/file_replacement.h).
// Every command writes its named outputs through OutputFile.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "runtime/fd_streams.h"
#include "runtime/file_replacement.h"

namespace gatekit {

// The file argument that stands for standard input.
inline constexpr const char* kStandardInputName = "-";

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when `path` cannot be opened for reading, or is a folder;
  // reason() says why. "-" reads standard input, which stays open.
  bool open(const std::string& path);
  // Read a file either as a stream or whole, not both.
  // The file as a stream: a failed read makes it bad.
  std::istream& stream();
  // Appends the rest of the file to `text`; false when a read fails.
  bool readAll(std::string& text);
  // Why opening or reading failed ("No such file or directory").
  std::string reason() const;
  // Whether `path` names this very file (the same device and inode), through
  // another name or a symbolic link as well.
  bool isFile(const std::string& path) const;
  // Whether standard output writes to this very file, a regular one
  // (`>> model.bnet` as well as `> model.bnet`).
  bool isStandardOutput() const;

 private:
  int fd_ = -1;
  bool owned_ = true;  // false for standard input
  int error_ = 0;      // of the failed open or readAll
  std::unique_ptr<runtime::FdInBuf> buffer_;
  std::unique_ptr<std::istream> stream_;
};

class OutputFile {
 public:
  OutputFile() = default;
  // The temporary file of an output that was never committed is removed.
  ~OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares `path` for writing (see above); false when it cannot be,
  // reason() says why.
  bool open(const std::string& path);
  std::ostream& stream() { return *stream_; }
  // Writes out what is buffered and closes the file; false when a write or
  // the close failed. The file is not in place yet.
  bool close();
  // Closes the file if need be, then puts it in place: renames the
  // temporary file over `path`. False when that fails.
  bool commit();
  std::string reason() const;

 private:
  runtime::FileReplacement file_{runtime::FileReplacement::Unfinished::Discarded};
  std::unique_ptr<runtime::FdOutBuf> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

// How the commands use these files, with their messages after `prefix`
// ("Gatekit import: "): each returns false after writing the message.
namespace files {

// The name of a file argument in messages: "standard input" for "-".
std::string shownName(const std::string& path);

// An output a command was asked to write, with the option that named it.
struct NamedOutput {
  const char* option;
  const std::string* path;  // empty: not asked for
};

// Refuses, before anything is written, every output that is the file
// `input` reads (named `inputPath`), that an earlier output names too, or
// that is the regular file standard error writes to, or standard output when
// the command writes to it (`writesStandardOutput`).
bool outputsApart(std::initializer_list<NamedOutput> outputs, bool writesStandardOutput,
                  const InputFile& input, const std::string& inputPath, const char* prefix,
                  std::ostream& err);
// Refuses standard output when it writes to a regular file that one of
// `inputs` (opened on `paths`, in the same order) reads.
bool standardOutputApart(std::initializer_list<std::pair<const InputFile*, const std::string*>> inputs,
                         const char* prefix, std::ostream& err);
bool open(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err);
bool close(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err);
// Puts `file` in place. The first commit of a run settles the run's end
// first when settleBeforeCommits() has been called: from there to the exit
// the signals that would end the process are ignored, so that its status
// tells whether the outputs stand; a signal that came before is let through
// at that point, and then no output has replaced anything.
bool commit(OutputFile& file, const std::string& path, const char* prefix, std::ostream& err);
// Asks commit() to settle the run's end (Gatekit's main; tests that run
// commands in-process keep their signals).
void settleBeforeCommits();
// Flushes standard output.
bool flushStandardOutput(std::ostream& out, const char* prefix, std::ostream& err);

}  // namespace files

}  // namespace gatekit
