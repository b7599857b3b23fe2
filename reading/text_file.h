// Files read whole, and their lines cut the way std::getline cuts them: a
// last line without a line end counts, nothing follows a final line end. The
// readers of Gatewright's and Gatescribe's outputs take whole texts; `Gatekit
// check` keeps them, so that a difference is shown with the lines as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reading {

struct TextFile {
  std::string name;  // the file as the user named it, for messages
  std::string text;  // the whole file
};

// How a line ends: at '\n' only (a '\r' before it belongs to the line), or
// also at "\r\n", as files written on other systems end their lines.
enum class LineEnds { Newline, CrLfToo };

// Walks the lines of a text from the first; the text must outlive the cursor.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text, LineEnds ends = LineEnds::Newline)
      : text_(text), crlf_(ends == LineEnds::CrLfToo) {}

  // The next line, without its line end; false after the last line.
  bool next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', position_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(position_, stop - position_);
    if (crlf_ && end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    position_ = stop + 1;
    ++number_;
    return true;
  }
  // How many lines have been taken: the number of the last one.
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  bool crlf_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

// Every line of `text`, as views into it.
std::vector<std::string_view> splitLines(std::string_view text, LineEnds ends = LineEnds::Newline);
// How many lines `text` has.
std::size_t countLines(std::string_view text);
// False when the last line has no line end.
inline bool lastLineEnded(std::string_view text) { return text.empty() || text.back() == '\n'; }

}  // namespace reading
