// Output text gathered in a 64 KiB buffer and handed to a stream in big
// blocks: the report, the tree log, the converter's entries and the
// benchmark's generated inputs are written token by token, and a stream call
// per token costs more than the token. Nothing is reordered; drain() passes
// on what has been gathered so far.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace runtime {

class TextSink {
 public:
  explicit TextSink(std::ostream& out)
      : out_(out), buffer_(new char[kSize]), next_(buffer_.get()), end_(buffer_.get() + kSize) {}
  // A stream that has failed takes nothing more: with badbit among its
  // exceptions (a text in memory whose std::bad_alloc goes on), another
  // write would throw again while that exception unwinds.
  ~TextSink() {
    if (out_) drain();
  }
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void put(char c) {
    if (next_ == end_) drain();
    *next_++ = c;
  }
  void append(const char* text, std::size_t size) {
    if (size > static_cast<std::size_t>(end_ - next_)) {
      drain();
      if (size > kSize) {
        out_.write(text, static_cast<std::streamsize>(size));
        return;
      }
    }
    std::memcpy(next_, text, size);
    next_ += size;
  }
  void append(const std::string& text) { append(text.data(), text.size()); }
  template <typename Int>
  void number(Int value) {
    if (end_ - next_ < 24) drain();
    next_ = std::to_chars(next_, end_, value).ptr;
  }

  // Writing in place: room() gives at least `size` free bytes (`size` at most
  // 4096), to be filled and handed back with commit(end of what was written).
  // Short pieces of text written this way cost no call.
  char* room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - next_) < size) drain();
    return next_;
  }
  void commit(char* end) { next_ = end; }

  // Hands the gathered text to the stream.
  void drain() {
    if (next_ == buffer_.get()) return;
    out_.write(buffer_.get(), next_ - buffer_.get());
    next_ = buffer_.get();
  }
  // Hands it on and flushes the stream; false when the stream has failed.
  bool flush() {
    drain();
    return static_cast<bool>(out_.flush());
  }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;
  char* next_;
  char* end_;
};

}  // namespace runtime
