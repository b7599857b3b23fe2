// One tokenizer and one expression parser serve the three model formats; they
// differ in the rule line around the function and in the operator spelling
// (signs in .bnet and BoolNet, words in BooleanNet). The expression parser
// keeps one frame per open parenthesis on an explicit stack, so the nesting
// depth of a function (over ten thousand in real models) costs heap, not
// stack, and every operand is folded as soon as it is complete.
#include "model/model_reader.h"

#include <cctype>
#include <cstdint>
#include <istream>
#include <iterator>
#include <vector>

#include "model/fold.h"
#include "model/messages.h"
#include "model/name_table.h"
#include "model/sbml_reader.h"
#include "runtime/fd_streams.h"

namespace model {

namespace {

// The formats by name; the name is also the extension that tells it (and
// .xml tells SBML-qual).
struct ModelFormatName {
  const char* name;
  ModelFormat format;
};
constexpr ModelFormatName kModelFormats[] = {
    {"bnet", ModelFormat::Bnet},
    {"booleannet", ModelFormat::BooleanNet},
    {"boolnet", ModelFormat::BoolNet},
    {"sbml", ModelFormat::Sbml},
};

// The names joined for a message, each after `before`, the last after `last`.
std::string joined(const char* before, const char* last) {
  std::string text;
  const std::size_t count = std::size(kModelFormats);
  for (std::size_t i = 0; i < count; ++i)
    text += (i == 0 ? "" : i + 1 == count ? last : ", ") + std::string(before) + kModelFormats[i].name;
  return text;
}

}  // namespace

bool modelFormatFromName(const std::string& name, ModelFormat& format) {
  for (const ModelFormatName& known : kModelFormats)
    if (name == known.name) {
      format = known.format;
      return true;
    }
  return false;
}

bool modelFormatFromPath(const std::string& path, ModelFormat& format) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = path.substr(dot + 1);
  return modelFormatFromName(extension == "xml" ? "sbml" : extension, format);
}

std::string modelFormatChoices() { return joined("", " or "); }

std::string modelFormatExtensions() { return joined(".", ", ") + ", .xml"; }

namespace {

enum class Tok { Name, False, True, Not, And, Or, Open, Close, Comma, Star, Equals, Colon, End, Bad };

struct Token {
  Tok kind;
  std::size_t begin;  // 0-based offset in the line
  std::size_t end;
};

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `word` is in lower case.
bool equalsIgnoringCase(const std::string& line, const Token& token, const char* word) {
  std::size_t i = token.begin;
  for (; *word != '\0'; ++word, ++i) {
    if (i == token.end) return false;
    const char c = line[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != *word) return false;
  }
  return i == token.end;
}

// Splits one line (comment already cut off) into tokens. In BooleanNet
// (`words`) the operators are the words and/or/not; otherwise the signs.
class Lexer {
 public:
  Lexer(const std::string& line, std::size_t end, bool words) : line_(line), end_(end), words_(words) {}

  std::size_t position() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }

  Token next() {
    while (pos_ < end_ && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    Token token{Tok::End, pos_, pos_};
    if (pos_ == end_) return token;
    const char c = line_[pos_];
    if (isWordChar(c)) {
      while (pos_ < end_ && isWordChar(line_[pos_])) ++pos_;
      token.end = pos_;
      token.kind = classify(token);
      return token;
    }
    ++pos_;
    token.end = pos_;
    switch (c) {
      case '(':
        token.kind = Tok::Open;
        break;
      case ')':
        token.kind = Tok::Close;
        break;
      case ',':
        token.kind = Tok::Comma;
        break;
      case '*':
        token.kind = Tok::Star;
        break;
      case '=':
        token.kind = Tok::Equals;
        break;
      case ':':
        token.kind = Tok::Colon;
        break;
      case '!':
        token.kind = words_ ? Tok::Bad : Tok::Not;
        break;
      case '&':
        token.kind = words_ ? Tok::Bad : Tok::And;
        break;
      case '|':
        token.kind = words_ ? Tok::Bad : Tok::Or;
        break;
      default:
        token.kind = Tok::Bad;
        break;
    }
    return token;
  }

 private:
  Tok classify(const Token& token) const {
    const char first = line_[token.begin];
    if (token.end - token.begin == 1 && (first == '0' || first == '1'))
      return first == '0' ? Tok::False : Tok::True;
    if (equalsIgnoringCase(line_, token, "true")) return Tok::True;
    if (equalsIgnoringCase(line_, token, "false")) return Tok::False;
    if (words_) {
      if (equalsIgnoringCase(line_, token, "and")) return Tok::And;
      if (equalsIgnoringCase(line_, token, "or")) return Tok::Or;
      if (equalsIgnoringCase(line_, token, "not")) return Tok::Not;
    }
    if (std::isdigit(static_cast<unsigned char>(first)) != 0) return Tok::Bad;
    return Tok::Name;
  }

  const std::string& line_;
  std::size_t end_;
  bool words_;
  std::size_t pos_ = 0;
};

struct Frame {
  std::vector<std::uint32_t> terms;    // finished terms of the OR at this level
  std::vector<std::uint32_t> factors;  // finished factors of the current AND term
  std::uint32_t nots = 0;              // NOTs waiting for the next factor
  std::size_t open = 0;                // offset of the '(' that opened the frame
};

class Reader {
 public:
  Reader(ModelFormat format, BooleanModel& model, reading::ReadFailure& failure)
      : format_(format), words_(format == ModelFormat::BooleanNet), model_(model), failure_(failure) {}

  bool read(std::istream& in);

 private:
  bool fail(std::size_t column0, std::string message) {
    failure_ = reading::ReadFailure{reading::FailureKind::Malformed, failure_.file, lineNumber_, column0 + 1,
                                    std::move(message)};
    return false;
  }
  std::string describe(const Token& token) const;
  std::string text(const Token& token) const { return line_.substr(token.begin, token.end - token.begin); }
  bool badToken(const Token& token);
  std::uint32_t symbolOf(const Token& token);
  bool ruleLine(std::size_t end);
  bool booleanNetLine(std::size_t end);
  // Adds to the failure a hint at the format that the first rule line,
  // [first, end) of line_, reads as.
  void hintAtOtherFormat(std::size_t first, std::size_t end);
  bool header(Lexer& lexer);
  bool defineTarget(const Token& target, Lexer& lexer);
  bool parseFunction(Lexer& lexer, const Token& target, std::uint32_t& root);
  void finish();

  ModelFormat format_;
  bool words_;
  BooleanModel& model_;
  reading::ReadFailure& failure_;
  std::string line_;
  std::size_t lineNumber_ = 0;
  bool sawRule_ = false;  // a rule or header line has been read (header detection)

  // Names are numbered in order of first use while reading; node numbers are
  // given at the end, when it is known which names have rules.
  NameTable symbols_;
  std::vector<std::size_t> symbolLine_;  // line of the symbol's rule, 0 if none yet
  std::vector<std::uint32_t> targets_;   // symbols with rules, in file order
  std::vector<std::uint32_t> roots_;     // their functions
  std::vector<Frame> frames_;
};

std::string Reader::describe(const Token& token) const {
  switch (token.kind) {
    case Tok::End:
      return reading::msg::endOfLine();
    case Tok::Name:
      return msg::theName(text(token));
    default:
      return reading::msg::quoted(text(token));
  }
}

// The message for a Tok::Bad token, with the hints that each format deserves.
bool Reader::badToken(const Token& token) {
  const char c = line_[token.begin];
  if (isWordChar(c)) return fail(token.begin, msg::badName(text(token)));
  // '-' and '.' inside a name (IL-6, p53.a), as other tools allow them: the
  // message shows the whole would-be name.
  const auto inName = [&](std::size_t i) {
    return i < line_.size() && (isWordChar(line_[i]) || line_[i] == '-' || line_[i] == '.');
  };
  if ((c == '-' || c == '.') && ((token.begin > 0 && isWordChar(line_[token.begin - 1])) ||
                                 (token.end < line_.size() && isWordChar(line_[token.end])))) {
    std::size_t begin = token.begin, end = token.end;
    while (begin > 0 && inName(begin - 1)) --begin;
    while (inName(end)) ++end;
    return fail(begin, msg::nameCharacters(line_.substr(begin, end - begin)));
  }
  if (words_ && (c == '!' || c == '&' || c == '|')) return fail(token.begin, msg::symbolInBooleanNet(c));
  if (format_ == ModelFormat::BoolNet && c == '[') return fail(token.begin, msg::timeDelay());
  return fail(token.begin, msg::unexpectedCharacter(c));
}

std::uint32_t Reader::symbolOf(const Token& token) {
  const std::uint32_t symbol =
      symbols_.intern(std::string_view(line_).substr(token.begin, token.end - token.begin));
  if (symbol == symbolLine_.size()) symbolLine_.push_back(0);
  return symbol;
}

bool Reader::read(std::istream& in) {
  // readLine lets exhausted memory through as std::bad_alloc, not as a failed read.
  while (runtime::readLine(in, line_)) {
    ++lineNumber_;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // A byte-order mark, as some editors put before UTF-8 text.
    if (lineNumber_ == 1 && line_.rfind(reading::msg::kByteOrderMark, 0) == 0)
      line_.erase(0, reading::msg::kByteOrderMark.size());
    std::size_t end = line_.find('#');
    if (end == std::string::npos) end = line_.size();
    std::size_t first = 0;
    while (first < end && (line_[first] == ' ' || line_[first] == '\t')) ++first;
    if (first == end) continue;
    const bool firstRule = !sawRule_;
    if (!(words_ ? booleanNetLine(end) : ruleLine(end))) {
      if (!words_ && firstRule) hintAtOtherFormat(first, end);
      return false;
    }
  }
  if (in.bad()) {
    failure_ = reading::ReadFailure{reading::FailureKind::Unreadable, failure_.file, 0, 0,
                                    reading::msg::readError("the input")};
    return false;
  }
  if (format_ == ModelFormat::BoolNet && !sawRule_) {
    failure_ = reading::ReadFailure{reading::FailureKind::Malformed, failure_.file, lineNumber_ + 1, 0,
                                    msg::boolnetHeaderMissing()};
    return false;
  }
  finish();
  return true;
}

void Reader::hintAtOtherFormat(std::size_t first, std::size_t end) {
  if (line_[first] == '<') {
    failure_.message += msg::looksLikeXml();
    return;
  }
  // BooleanNet: an optional rank "12:", a name, then "*=" (blanks allowed
  // around the '*').
  std::size_t i = first;
  const auto blanks = [&] {
    while (i < end && (line_[i] == ' ' || line_[i] == '\t')) ++i;
  };
  const std::size_t digits = i;
  while (i < end && line_[i] >= '0' && line_[i] <= '9') ++i;
  if (i > digits && i < end && line_[i] == ':') {
    ++i;
    blanks();
  } else {
    i = digits;
  }
  const std::size_t name = i;
  while (i < end && isWordChar(line_[i])) ++i;
  if (i == name) return;
  blanks();
  if (i == end || line_[i] != '*') return;
  ++i;
  blanks();
  if (i < end && line_[i] == '=') failure_.message += msg::looksLikeBooleanNet();
}

// `target, function`, or the header `targets, factors` as the first rule line.
bool Reader::ruleLine(std::size_t end) {
  Lexer lexer(line_, end, false);
  const Token target = lexer.next();
  if (!sawRule_) {
    sawRule_ = true;
    if (target.kind == Tok::Name && equalsIgnoringCase(line_, target, "targets")) {
      const std::size_t after = lexer.position();
      const Token comma = lexer.next();
      const Token factors = lexer.next();
      if (comma.kind == Tok::Comma && factors.kind == Tok::Name &&
          equalsIgnoringCase(line_, factors, "factors"))
        return header(lexer);
      lexer.seek(after);
    }
    if (format_ == ModelFormat::BoolNet) return fail(target.begin, msg::boolnetHeaderMissing());
  }
  if (target.kind == Tok::Bad) return badToken(target);
  if (target.kind != Tok::Name) return fail(target.begin, msg::expectedTarget(describe(target)));
  const Token comma = lexer.next();
  if (comma.kind == Tok::Bad) return badToken(comma);
  if (comma.kind != Tok::Comma) return fail(comma.begin, msg::expectedComma(describe(comma)));
  return defineTarget(target, lexer);
}

// The rest of the header after `targets, factors`: nothing in .bnet; BoolNet
// may name a third column, which marks a probabilistic network.
bool Reader::header(Lexer& lexer) {
  const Token next = lexer.next();
  if (next.kind == Tok::End) return true;
  if (next.kind == Tok::Comma) {
    const Token column = lexer.next();
    if (format_ == ModelFormat::BoolNet && column.kind == Tok::Name &&
        equalsIgnoringCase(line_, column, "probabilities"))
      return fail(column.begin, msg::probabilisticBoolnet());
    return fail(column.begin, msg::unexpectedHeaderColumn(describe(column)));
  }
  return fail(next.begin, msg::unexpectedHeaderColumn(describe(next)));
}

// `[rank:] A* = function` or `A = True` (an initial value, skipped).
bool Reader::booleanNetLine(std::size_t end) {
  Lexer lexer(line_, end, true);
  Token target = lexer.next();
  // A rank prefix such as `1:` (an update priority) is skipped.
  bool digits = target.begin < target.end;
  for (std::size_t i = target.begin; i < target.end; ++i)
    digits = digits && std::isdigit(static_cast<unsigned char>(line_[i])) != 0;
  if (digits) {
    const std::size_t after = lexer.position();
    if (lexer.next().kind == Tok::Colon)
      target = lexer.next();
    else
      lexer.seek(after);
  }
  if (target.kind == Tok::Bad) return badToken(target);
  if (target.kind != Tok::Name) return fail(target.begin, msg::expectedTarget(describe(target)));
  Token sign = lexer.next();
  if (sign.kind == Tok::Star) {
    sign = lexer.next();
    if (sign.kind != Tok::Equals) return fail(sign.begin, msg::expectedRuleOrValue(describe(sign)));
    return defineTarget(target, lexer);
  }
  if (sign.kind != Tok::Equals) {
    if (sign.kind == Tok::Bad) return badToken(sign);
    return fail(sign.begin, msg::expectedRuleOrValue(describe(sign)));
  }
  // Initial values: `A = True`, also chained as `A = B = False`.
  for (;;) {
    const Token value = lexer.next();
    const bool isValue = value.kind == Tok::True || value.kind == Tok::False ||
                         (value.kind == Tok::Name && equalsIgnoringCase(line_, value, "random"));
    if (isValue) {
      const Token after = lexer.next();
      if (after.kind == Tok::End) return true;
      return fail(after.begin, msg::expectedInitialValue(describe(after)));
    }
    if (value.kind != Tok::Name) return fail(value.begin, msg::expectedInitialValue(describe(value)));
    const Token equals = lexer.next();
    if (equals.kind != Tok::Equals) return fail(value.begin, msg::expectedInitialValue(describe(value)));
  }
}

bool Reader::defineTarget(const Token& target, Lexer& lexer) {
  const std::uint32_t symbol = symbolOf(target);
  if (symbolLine_[symbol] != 0)
    return fail(target.begin, msg::definedTwice(std::string(symbols_.name(symbol)), symbolLine_[symbol]));
  symbolLine_[symbol] = lineNumber_;
  std::uint32_t root = 0;
  if (!parseFunction(lexer, target, root)) return false;
  targets_.push_back(symbol);
  roots_.push_back(root);
  return true;
}

// Precedence climbing over an explicit stack: NOT binds tightest, then AND,
// then OR. A frame collects the terms of one parenthesised OR and the factors
// of its current AND term.
bool Reader::parseFunction(Lexer& lexer, const Token& target, std::uint32_t& root) {
  std::size_t depth = 1;
  if (frames_.empty()) frames_.emplace_back();
  Frame* frame = &frames_[0];
  frame->terms.clear();
  frame->factors.clear();
  frame->nots = 0;
  bool wantOperand = true;
  std::size_t operands = 0, constants = 0;  // names and constants read
  bool negated = false;                     // a NOT was read
  // Hands a finished operand to the current frame, under its pending NOTs.
  auto push = [&](std::uint32_t operand) {
    if (frame->nots % 2 == 1) operand = makeNot(model_, operand);
    frame->nots = 0;
    frame->factors.push_back(operand);
  };
  auto closeFrame = [&]() {
    frame->terms.push_back(makeAnd(model_, frame->factors));
    return makeOr(model_, frame->terms);
  };
  for (;;) {
    const Token token = lexer.next();
    if (wantOperand) {
      switch (token.kind) {
        case Tok::Not:
          ++frame->nots;
          negated = true;
          continue;
        case Tok::Open:
          if (frames_.size() == depth) frames_.emplace_back();
          frame = &frames_[depth++];
          frame->terms.clear();
          frame->factors.clear();
          frame->nots = 0;
          frame->open = token.begin;
          continue;
        case Tok::Name: {
          const Token after = lexer.next();
          if (after.kind == Tok::Open && format_ == ModelFormat::BoolNet)
            return fail(token.begin, msg::predicate(text(token)));
          lexer.seek(after.begin);
          push(makeVar(model_, symbolOf(token)));
          wantOperand = false;
          ++operands;
          continue;
        }
        case Tok::False:
        case Tok::True:
          ++constants;
          push(token.kind == Tok::True ? kTrueExpr : kFalseExpr);
          wantOperand = false;
          ++operands;
          continue;
        case Tok::Bad:
          return badToken(token);
        case Tok::End:
          if (depth == 1 && frame->terms.empty() && frame->factors.empty() && frame->nots == 0)
            return fail(token.begin, msg::emptyFunction(text(target)));
          [[fallthrough]];
        default:
          return fail(token.begin, msg::expectedOperand(describe(token), words_));
      }
    }
    switch (token.kind) {
      case Tok::And:
        wantOperand = true;
        continue;
      case Tok::Or:
        frame->terms.push_back(makeAnd(model_, frame->factors));
        frame->factors.clear();
        wantOperand = true;
        continue;
      case Tok::Close: {
        if (depth == 1) return fail(token.begin, msg::unmatchedClose());
        const std::uint32_t inner = closeFrame();
        frame = &frames_[--depth - 1];
        push(inner);
        continue;
      }
      case Tok::End: {
        if (depth > 1) return fail(frame->open, msg::unclosedOpen());
        root = closeFrame();
        // A function that is one constant, unnegated, keeps it: nothing folded.
        const bool alone =
            operands == 1 && constants == 1 && (root == kFalseExpr || root == kTrueExpr) && !negated;
        model_.constantsFolded += alone ? 0 : constants;
        return true;
      }
      case Tok::Bad:
        return badToken(token);
      default:
        return fail(token.begin, msg::expectedOperator(describe(token), words_));
    }
  }
}

// Numbers the nodes (targets in file order, then the free inputs in order of
// first use) and points every variable at its node.
void Reader::finish() {
  std::vector<std::uint32_t> nodeOf(symbols_.size());
  const auto targetCount = static_cast<std::uint32_t>(targets_.size());
  for (std::uint32_t i = 0; i < targetCount; ++i) nodeOf[targets_[i]] = i;
  std::uint32_t next = targetCount;
  for (std::uint32_t s = 0; s < symbols_.size(); ++s)
    if (symbolLine_[s] == 0) nodeOf[s] = next++;
  for (ExprNode& node : model_.exprs)
    if (node.op == ExprOp::Var) node.first = nodeOf[node.first];
  model_.targetCount = targetCount;
  model_.names.assign(symbols_.size(), std::string());
  model_.functions.assign(symbols_.size(), 0);
  model_.lines.assign(symbols_.size(), 0);
  for (std::uint32_t s = 0; s < symbols_.size(); ++s) {
    model_.names[nodeOf[s]] = symbols_.name(s);
    model_.lines[nodeOf[s]] = symbolLine_[s];
  }
  for (std::uint32_t i = 0; i < targetCount; ++i) model_.functions[i] = roots_[i];
  // A free input keeps its value: its function reads itself.
  for (std::uint32_t node = targetCount; node < symbols_.size(); ++node)
    model_.functions[node] = makeVar(model_, node);
}

}  // namespace

bool readModel(std::istream& in, ModelFormat format, BooleanModel& model, reading::ReadFailure& failure) {
  if (format == ModelFormat::Sbml) return readSbmlModel(in, model, failure);
  Reader reader(format, model, failure);
  return reader.read(in);
}

}  // namespace model
