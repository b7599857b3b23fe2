// Line splitting over whole texts.
#include "reading/text_file.h"

#include <algorithm>

namespace reading {

// The views point into `text`, which must outlive the result.
std::vector<std::string_view> splitLines(std::string_view text, LineEnds ends) {
  std::vector<std::string_view> lines;
  LineCursor cursor(text, ends);
  for (std::string_view line; cursor.next(line);) lines.push_back(line);
  return lines;
}

// Counts line ends, plus one for an unended last line: "a\nb" gives 1 + 1, "a\n" gives 1 and an
// empty text 0.
std::size_t countLines(std::string_view text) {
  const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return ends + (lastLineEnded(text) ? 0 : 1);
}

}  // namespace reading
