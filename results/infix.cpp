// A shift-reduce reader over the fully parenthesised infix form: every "("
// opens a frame that waits for its left operand, its operator and its right
// operand; a finished operand closes frames for as long as they are complete.
#include "results/infix.h"

#include "results/messages.h"

namespace results {

namespace {

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Frame {
  std::int32_t left;   // the finished left operand, -1 while it is being read
  InfixTermKind kind;  // the operator, once read
};

bool fail(InfixLine& line, std::size_t position, const char* what) {
  line.errorColumn = position + 1;
  line.error = what;
  return false;
}

}  // namespace

bool readInfix(std::string_view text, InfixLine& line) {
  line.terms.clear();
  line.error = nullptr;
  std::vector<Frame> frames;
  std::size_t pos = 0;
  for (;;) {
    // an operand: open frames, then one literal
    while (pos < text.size() && text[pos] == '(') {
      frames.push_back({-1, InfixTermKind::Literal});
      ++pos;
    }
    const bool nega = pos < text.size() && text[pos] == '~';
    if (nega) ++pos;
    const std::size_t begin = pos;
    while (pos < text.size() && isNameCharacter(text[pos])) ++pos;
    if (pos == begin) return fail(line, pos, nega ? msg::kInfixNameAfterNot : msg::kInfixOperand);
    line.terms.push_back({InfixTermKind::Literal, nega, -1, -1, text.substr(begin, pos - begin)});
    std::int32_t operand = static_cast<std::int32_t>(line.terms.size() - 1);
    // close every frame that the operand completes
    for (;;) {
      if (frames.empty()) {
        if (pos != text.size()) return fail(line, pos, reading::msg::endOfLine());
        return true;
      }
      Frame& frame = frames.back();
      if (frame.left < 0) {
        if (text.compare(pos, 3, " & ") == 0)
          frame.kind = InfixTermKind::And;
        else if (text.compare(pos, 3, " | ") == 0)
          frame.kind = InfixTermKind::Or;
        else
          return fail(line, pos, msg::kInfixOperator);
        frame.left = operand;
        pos += 3;
        break;
      }
      if (pos >= text.size() || text[pos] != ')') return fail(line, pos, msg::kInfixClose);
      ++pos;
      line.terms.push_back({frame.kind, false, frame.left, operand, std::string_view()});
      operand = static_cast<std::int32_t>(line.terms.size() - 1);
      frames.pop_back();
    }
  }
}

}  // namespace results
