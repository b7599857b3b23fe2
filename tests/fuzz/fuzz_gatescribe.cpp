// libFuzzer target for the expression converter: the input bytes are
// Gatescribe's standard input, run in-process through runConverter with string
// streams. It predicts the status, the error lines and the number of entries
// of every line from an independent parse, checks the entry names and that
// every entry is an AND of literals, and evaluates entry F1, with the Nk read
// as their entries, against the line on a few assignments. tools/fuzz.sh
// builds and runs it.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "converter/driver.h"
#include "converter/exit_status.h"
#include "converter/messages.h"
#include "fuzz_support.h"
#include "tests/support/random.h"

using namespace fuzzsupport;

namespace {

struct Shape {
  std::size_t ors = 0;            // OR nodes
  std::size_t underOr = 0;        // operator nodes whose parent is an OR
  bool notOverOperator = false;   // a NOT over anything but a variable
  bool namesLikeEntries = false;  // a variable named like an entry (N<digits>)
};

// Recursive over the height of the line; -max_len keeps that small.
void measure(const ParserTreeOf* n, bool parentIsOr, Shape& shape) {
  if (n == nullptr) return;
  switch (n->getType()) {
    case ParserTreeOf::VALUE: {
      const std::string& v = n->getValue();
      if (v.size() > 1 && v[0] == 'N' && v.find_first_not_of("0123456789", 1) == std::string::npos)
        shape.namesLikeEntries = true;
      return;
    }
    case ParserTreeOf::NOT:
      if (n->getRight() == nullptr || n->getRight()->getType() != ParserTreeOf::VALUE)
        shape.notOverOperator = true;
      measure(n->getRight(), false, shape);
      return;
    default:
      if (parentIsOr) ++shape.underOr;
      const bool isOr = n->getType() == ParserTreeOf::OR;
      if (isOr) ++shape.ors;
      measure(n->getLeft(), isOr, shape);
      measure(n->getRight(), isOr, shape);
  }
}

// The value of a variable of the input line under assignment `round`.
bool inputValue(const std::string& name, std::uint64_t round) {
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return (testing_support::SeededRandom(h ^ round).bits() & 1) != 0;
}

bool evalInput(const ParserTreeOf* n, std::uint64_t round) {
  switch (n->getType()) {
    case ParserTreeOf::VALUE:
      return inputValue(n->getValue(), round);
    case ParserTreeOf::NOT:
      return !evalInput(n->getRight(), round);
    case ParserTreeOf::AND: {
      const bool l = evalInput(n->getLeft(), round);
      const bool r = evalInput(n->getRight(), round);
      return l && r;
    }
    default: {
      const bool l = evalInput(n->getLeft(), round);
      const bool r = evalInput(n->getRight(), round);
      return l || r;
    }
  }
}

// Values of the entries of one line, each an AND of literals in which Nk is
// entry k; a reference cycle breaks the check.
struct EntryNetwork {
  std::vector<std::vector<Literal>> entries;  // index k-1 holds entry k
  std::vector<int> state;                     // 0 unknown, 1 on the path, 2 false, 3 true

  bool value(std::size_t k, std::uint64_t round) {
    int& s = state[k - 1];
    require(s != 1, "the entries refer to each other in a cycle");
    if (s >= 2) return s == 3;
    s = 1;
    bool result = true;
    for (const Literal& literal : entries[k - 1]) {
      bool v;
      if (literal.name.size() > 1 && literal.name[0] == 'N' &&
          literal.name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const std::size_t ref = std::stoul(literal.name.substr(1));
        require(ref >= 2 && ref <= entries.size(), "an Nk literal names an entry of its line");
        v = value(ref, round);
      } else {
        v = inputValue(literal.name, round);
      }
      if (literal.complemented) v = !v;
      result = result && v;
    }
    state[k - 1] = result ? 3 : 2;
    return result;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::ostringstream out, err;
  const int status = gatescribe::runConverter(in, out, err, false);

  const std::vector<std::string> printed = splitLines(out.str());
  require(out.str().empty() || out.str().back() == '\n', "every output line ends with a line feed");
  boolstuff::BoolExprParser parser;
  std::string expectedErr;
  bool rejected = false;
  std::size_t at = 0;  // next line of output to match
  for (const std::string& line : splitLines(text)) {
    ParsedLine parsed = parseLine(parser, line);
    if (parsed.rejected) {
      expectedErr += parsed.report + "\n";
      rejected = true;
      continue;
    }
    require(parsed.tree != nullptr, "the parser gives a tree or an error");
    Shape shape;
    measure(parsed.tree.get(), false, shape);
    if (shape.notOverOperator) {
      require(status == gatescribe::kStatusNotOverVariable, "a NOT over a group stops with status 1");
      require(at + 1 == printed.size() &&
                  printed[at] == gatescribe::kStops.messageOf(gatescribe::Stop::NotOverVariable),
              "the NOT stop's message follows the earlier lines' entries");
      require(err.str() == expectedErr, "stderr must be exactly the parser error lines");
      return 0;
    }
    // One entry per OR and per operator below an OR, plus F1.
    const std::size_t count = 1 + shape.ors + shape.underOr;
    require(at + count <= printed.size(), "a line gives 1 + ORs + operators below ORs entries");
    EntryNetwork network;
    for (std::size_t k = 1; k <= count; ++k) {
      const std::string name = k == 1 ? "F1" : "N" + std::to_string(k);
      const std::string& entry = printed[at + k - 1];
      require(entry.compare(0, name.size() + 3, name + " : ") == 0, "entries are F1, N2, N3, ... in order");
      std::vector<Literal> literals;
      require(literalsOf(entry.substr(name.size() + 3), literals), "every entry is an AND of literals");
      require(!literals.empty(), "every entry has a literal");
      network.entries.push_back(literals);
    }
    at += count;
    if (shape.namesLikeEntries) continue;
    for (std::uint64_t round = 0; round < 4; ++round) {
      network.state.assign(count, 0);
      require(network.value(1, round) == evalInput(parsed.tree.get(), round),
              "entry F1 computes the line's function");
    }
  }
  require(status == (rejected ? gatescribe::kStatusLinesRejected : gatescribe::kStatusOk),
          "status must be 0, or 2 when a line was rejected");
  require(at == printed.size(), "no output beyond the entries");
  require(err.str() == expectedErr, "stderr must be exactly the parser error lines");
  return 0;
}
