// Streams over texts in memory, for the steps that convert runs in one
// process: the reader walks a text without copying it, the writer appends to
// a string. Both work in blocks (TextSink and getline use the bulk calls).
#pragma once

#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace gatekit {

class TextInBuf : public std::streambuf {
 public:
  // `text` must outlive the buffer.
  explicit TextInBuf(std::string_view text) {
    char* begin = const_cast<char*>(text.data());  // only ever read
    setg(begin, begin, begin + text.size());
  }
};

class TextOutBuf : public std::streambuf {
 public:
  // Appends to `text`, which must outlive the buffer.
  explicit TextOutBuf(std::string& text) : text_(text) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& text_;
};

// A stream that appends to a text in memory. It fails only where memory runs
// out, and then the std::bad_alloc goes on (status 6) instead of making the
// stream bad, which would pass for a short text or for a failed write.
class TextOut : public std::ostream {
 public:
  explicit TextOut(std::string& text) : std::ostream(nullptr), buf_(text) {
    rdbuf(&buf_);
    exceptions(std::ios::badbit);
  }

 private:
  TextOutBuf buf_;
};

}  // namespace gatekit
