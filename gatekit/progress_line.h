// A progress line on standard error for a long analysis: shown only when
// standard error is a terminal and --quiet is not given, rewritten in place
// at most once a second, and erased before the summary, so that nothing of
// it reaches a file or a pipe. The attractors and reach commands use it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>

namespace gatekit {

class ProgressLine {
 public:
  ProgressLine(std::ostream& err, const char* prefix, bool quiet)
      : err_(err),
        prefix_(prefix),
        shown_(!quiet && ::isatty(2) == 1),
        last_(std::chrono::steady_clock::now()) {}
  ~ProgressLine() { erase(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether a line would be shown now: a second has passed since the last.
  bool due() const { return shown_ && std::chrono::steady_clock::now() - last_ >= std::chrono::seconds(1); }
  void show(const std::string& text) {
    last_ = std::chrono::steady_clock::now();
    err_ << '\r' << prefix_ << text << "\x1b[K" << std::flush;
    written_ = true;
  }
  // Takes the line away; the next message starts at the left margin.
  void erase() {
    if (!written_) return;
    err_ << "\r\x1b[K" << std::flush;
    written_ = false;
  }

 private:
  std::ostream& err_;
  const char* prefix_;
  bool shown_;
  bool written_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace gatekit
