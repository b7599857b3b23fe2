// libFuzzer target for `Gatekit stg`, run in-process: the input is a .bnet
// model, then (after a NUL byte) the options: a first byte whose low bit
// picks the update (1: sync) and whose next bit adds --quiet, the rest --fix
// holds (tests/fuzz/fuzz_commands.h). The command must end as the holds and
// the model say, refuse more than 12 nodes not held, and otherwise write
// whole lines of DOT that a parser written here reads: on models of at most
// 8 nodes it declares each of the 2^free states once, labelled with its
// values, has exactly the transitions of the tests' simulator, and clusters
// exactly the attractors of the whole state graph (tests/gatekit/support),
// in the order of their smallest states. tools/fuzz.sh builds and runs it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "attractors.h"  // tests/gatekit/support
#include "fuzz_commands.h"

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 8;
constexpr std::size_t kMostFree = 12;  // the command's own bound

// A DOT token: an identifier, a number or a quoted string (unquoted, with its
// escapes kept), or one punctuation mark.
struct Token {
  std::string text;
  bool word;
};

bool wordCharacter(char c) {
  return c == '_' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<Token> tokensOf(const std::string& dot) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < dot.size();) {
    const char c = dot[i];
    if (c == ' ' || c == '\n' || c == '\t') {
      ++i;
    } else if (dot.compare(i, 2, "//") == 0) {
      i = dot.find('\n', i);
      require(i != std::string::npos, "a comment ends with its line");
    } else if (c == '"') {
      std::string text;
      for (++i; i < dot.size() && dot[i] != '"'; ++i) {
        if (dot[i] == '\\') text += dot[i++];
        require(i < dot.size(), "a string does not end in an escape");
        text += dot[i];
      }
      require(i < dot.size(), "a string is closed");
      ++i;
      tokens.push_back({text, true});
    } else if (dot.compare(i, 2, "->") == 0) {
      tokens.push_back({"->", false});
      i += 2;
    } else if (wordCharacter(c)) {
      std::size_t j = i;
      while (j < dot.size() && wordCharacter(dot[j])) ++j;
      tokens.push_back({dot.substr(i, j - i), true});
      i = j;
    } else {
      require(std::string("{}[];=,").find(c) != std::string::npos, "DOT holds no other character");
      tokens.push_back({std::string(1, c), false});
      ++i;
    }
  }
  return tokens;
}

// The statements of the graph that the checks read.
struct Dot {
  std::map<std::string, std::pair<std::string, std::size_t>> states;  // id: its label and cluster (0: none)
  std::size_t declarations = 0;
  std::vector<std::pair<std::string, std::string>> edges;
  std::size_t clusters = 0;
};

class DotParser {
 public:
  explicit DotParser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  Dot parse() {
    expect("digraph");
    if (peekWord()) next();
    expect("{");
    statements(0);
    expect("}");
    require(at_ == tokens_.size(), "nothing follows the graph");
    return dot_;
  }

 private:
  bool peekWord() const { return at_ < tokens_.size() && tokens_[at_].word; }
  bool peek(const char* text) const {
    return at_ < tokens_.size() && !tokens_[at_].word && tokens_[at_].text == text;
  }
  const Token& next() {
    require(at_ < tokens_.size(), "the graph is whole");
    return tokens_[at_++];
  }
  void expect(const char* text) {
    require(next().text == text, "DOT has its braces, brackets and signs in place");
  }
  std::string word() {
    const Token& token = next();
    require(token.word, "an identifier where DOT wants one");
    return token.text;
  }

  // [name=value, ...]... as a map; a repeated name keeps its last value.
  std::map<std::string, std::string> attributes() {
    std::map<std::string, std::string> found;
    while (peek("[")) {
      next();
      while (!peek("]")) {
        const std::string name = word();
        expect("=");
        found[name] = word();
        if (peek(",") || peek(";")) next();
      }
      next();
    }
    return found;
  }

  void statements(std::size_t cluster) {
    while (!peek("}")) {
      const std::string first = word();
      if (first == "subgraph") {
        const std::string name = word();
        require(name == "cluster_" + std::to_string(dot_.clusters + 1),
                "clusters are numbered from 1 in order");
        expect("{");
        statements(++dot_.clusters);
        expect("}");
      } else if (first == "graph" || first == "node" || first == "edge") {
        attributes();
      } else if (peek("=")) {
        next();
        word();
      } else if (peek("->")) {
        std::string from = first;
        while (peek("->")) {
          next();
          const std::string to = word();
          dot_.edges.emplace_back(from, to);
          from = to;
        }
        attributes();
      } else {
        const std::map<std::string, std::string> attrs = attributes();
        const auto label = attrs.find("label");
        require(label != attrs.end(), "a state is declared with its label");
        ++dot_.declarations;
        dot_.states[first] = {label->second, cluster};
      }
      if (peek(";")) next();
    }
  }

  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  Dot dot_;
};

// The command's state number of model state s: the free nodes' values, the
// first one most significant.
std::uint32_t stgNumber(std::uint32_t s, const std::vector<std::size_t>& free) {
  std::uint32_t k = 0;
  for (const std::size_t node : free) k = k << 1 | ((s >> node) & 1);
  return k;
}

std::string bitsOf(std::uint32_t k, std::size_t width) {
  std::string bits;
  for (std::size_t i = width; i-- > 0;) bits += ((k >> i) & 1) != 0 ? '1' : '0';
  return bits;
}

void compare(const HeldModel& held, bool sync, const std::string& out) {
  const model::BooleanModel& model = held.model;
  std::vector<std::size_t> free;
  std::uint32_t base = 0;  // the held nodes at their values
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    if (held.held[node] < 0) free.push_back(node);
    if (held.held[node] == 1) base |= std::uint32_t{1} << node;
  }
  const std::size_t m = free.size();
  const std::uint32_t states = std::uint32_t{1} << m;
  // Model state of command state k.
  const auto stateOf = [&](std::uint32_t k) {
    std::uint32_t s = base;
    for (std::size_t i = 0; i < m; ++i)
      if (((k >> (m - 1 - i)) & 1) != 0) s |= std::uint32_t{1} << free[i];
    return s;
  };

  const Dot dot = DotParser(tokensOf(out)).parse();
  require(dot.declarations == states && dot.states.size() == states, "the graph declares each state once");
  const StateGraph graph = stateGraphOf(model);
  std::vector<std::pair<std::string, std::string>> expected;
  for (std::uint32_t k = 0; k < states; ++k) {
    const std::string bits = bitsOf(k, m);
    const auto found = dot.states.find("s" + bits);
    require(found != dot.states.end() && found->second.first == bits,
            "state s<values> is labelled with its values");
    const std::uint32_t s = stateOf(k);
    if (sync) {
      expected.emplace_back("s" + bits, "s" + bitsOf(stgNumber(graph.image[s], free), m));
    } else {
      for (const std::uint32_t t : graph.asyncSuccessors(s))
        expected.emplace_back("s" + bits, "s" + bitsOf(stgNumber(t, free), m));
    }
  }
  std::vector<std::pair<std::string, std::string>> edges = dot.edges;
  std::sort(edges.begin(), edges.end());
  std::sort(expected.begin(), expected.end());
  require(edges == expected, "the transitions are the simulator's");

  // The attractors of the held model lie where the held nodes have their
  // values; each cluster is one, in the order of their smallest states.
  std::vector<std::vector<std::uint32_t>> attractors;
  for (const gatekit_testing::Attractor& attractor : sync ? gatekit_testing::synchronousAttractors(model)
                                                          : gatekit_testing::asynchronousAttractors(model)) {
    std::vector<std::uint32_t> numbers;
    for (const std::uint32_t s : attractor) numbers.push_back(stgNumber(s, free));
    std::sort(numbers.begin(), numbers.end());
    attractors.push_back(numbers);
  }
  std::sort(attractors.begin(), attractors.end());
  std::vector<std::vector<std::uint32_t>> clusters(dot.clusters);
  for (std::uint32_t k = 0; k < states; ++k) {
    const std::size_t cluster = dot.states.at("s" + bitsOf(k, m)).second;
    if (cluster > 0) clusters[cluster - 1].push_back(k);
  }
  require(clusters == attractors, "the clusters are the attractors of the whole state graph, in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 2);
  const std::string options = parts[1];
  const unsigned flags = options.empty() ? 0 : static_cast<unsigned char>(options[0]);
  const bool sync = (flags & 1) != 0, quiet = (flags & 2) != 0;
  const HeldModel held = heldModel(parts[0], options.empty() ? std::string() : options.substr(1));
  const bool accepted = held.refusal() == gatekit::kStatusOk;
  const std::size_t free =
      accepted ? static_cast<std::size_t>(std::count(held.held.begin(), held.held.end(), -1)) : 0;
  // A graph of up to 2^12 states is fine for the command but slow here.
  if (accepted && held.model.nodeCount() > kMostNodes && free <= kMostFree) return 0;

  gatekit::Arguments args{scratchFile("model.bnet", parts[0]), "--update", sync ? "sync" : "async"};
  args.insert(args.end(), held.fixArgs.begin(), held.fixArgs.end());
  if (quiet) args.push_back("--quiet");
  const Run stg = run(args, gatekit::runStg);
  require(wholeLines(stg.out) && wholeLines(stg.err), "stg writes whole lines");
  const int refusal = !accepted          ? held.refusal()
                      : free > kMostFree ? gatekit::kStatusUsage
                                         : gatekit::kStatusOk;
  require(stg.status == refusal, "stg ends as the holds, the model and the number of free nodes say");
  if (refusal != gatekit::kStatusOk) {
    require(stg.out.empty() && !stg.err.empty(), "a refusal writes its reason only");
    return 0;
  }
  require(quiet == stg.err.empty(), "a summary unless --quiet");
  if (!quiet) {
    const std::vector<std::string> lines = splitLines(stg.err);
    const std::string count = std::to_string(1u << free) + " state";
    require(lines.back().compare(0, count.size(), count) == 0, "the summary, last, counts the states");
  }
  compare(held, sync, stg.out);
  return 0;
}
