// Output text gathered in a large buffer and handed to a stream in big
// blocks: the report, the tree log and the converter's entries are written
// token by token, and a stream call per token costs more than the token.
// Nothing is reordered; drain() passes on what has been gathered so far.
#pragma once

#include <charconv>
#include <cstddef>
#include <ostream>
#include <string>

class TextSink {
 public:
  explicit TextSink(std::ostream& out) : out_(out) { buffer_.reserve(kBlock + 256); }
  ~TextSink() { drain(); }
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  void put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kBlock) drain();
  }
  void append(const char* text, std::size_t size) {
    buffer_.append(text, size);
    if (buffer_.size() >= kBlock) drain();
  }
  void append(const std::string& text) { append(text.data(), text.size()); }
  template <typename Int>
  void number(Int value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append(digits, static_cast<std::size_t>(end - digits));
  }

  // Hands the gathered text to the stream.
  void drain() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  // Hands it on and flushes the stream; false when the stream has failed.
  bool flush() {
    drain();
    return static_cast<bool>(out_.flush());
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::ostream& out_;
  std::string buffer_;
};
