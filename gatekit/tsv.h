// The analyses' tab-separated output: the header of node names, and rows
// handed to the stream in blocks of whole rows only, so that a run that a
// signal ends leaves its last row whole or absent, never cut. The
// fixpoints, trapspaces, attractors and simulate commands write through
// RowSink.
#pragma once

#include <charconv>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "model/model.h"

namespace gatekit {

class RowSink {
 public:
  // `eachRow`: every row goes out as soon as it ends (a reader such as
  // `head` sees it while the search goes on).
  explicit RowSink(std::ostream& out, bool eachRow = false);
  // What is gathered goes out; a stream that has failed takes nothing more.
  ~RowSink();
  RowSink(const RowSink&) = delete;
  RowSink& operator=(const RowSink&) = delete;

  void put(char c) {
    if (next_ == end_) grow(1);
    *next_++ = c;
  }
  void append(const char* text, std::size_t size) {
    if (size > static_cast<std::size_t>(end_ - next_)) grow(size);
    for (std::size_t i = 0; i < size; ++i) next_[i] = text[i];
    next_ += size;
  }
  void append(const std::string& text) { append(text.data(), text.size()); }
  template <typename Int>
  void number(Int value) {
    if (end_ - next_ < 24) grow(24);
    next_ = std::to_chars(next_, end_, value).ptr;
  }
  // Ends a row with its newline; the rows gathered go out once they fill a
  // block (or at once, with `eachRow`). False once the stream has failed.
  bool endRow() {
    put('\n');
    rowStart_ = static_cast<std::size_t>(next_ - buffer_.data());
    if (eachRow_ || rowStart_ >= block_) return flush();
    return static_cast<bool>(out_);
  }
  // Hands on every whole row and flushes the stream; false when it has
  // failed.
  bool flush();

 private:
  void grow(std::size_t size);

  std::ostream& out_;
  bool eachRow_;
  std::size_t block_;  // what one write takes at most, where the rows are short enough
  bool holdSignals_;   // standard output is a regular file: no signal ends a write halfway
  std::vector<char> buffer_;
  char* next_;
  char* end_;
  std::size_t rowStart_ = 0;  // where the row being written begins
};

// The header row: the model's names in node order, separated by tabs.
void writeNameHeader(const model::BooleanModel& model, RowSink& sink);

}  // namespace gatekit
