// libSBML parses the document; this file checks what it read and writes each
// transition's function out in postfix. libSBML's errors stop the import only
// when they are of the XML kind (or internal or system errors): real models
// omit required attributes such as qual:compartment or leave a list of inputs
// empty, which libSBML logs as errors too, although the content reads fine.
// The MathML trees are walked with an explicit stack, so a function nested ten
// thousand deep costs heap, not stack; libSBML's own MathML reader and its
// tree destructor recurse, which the large stack that Gatekit runs on absorbs.
#include "model/sbml_document.h"

// The catalogue comes before libSBML's headers, which declare std::quoted:
// argument-dependent lookup would prefer it to msg::quoted in the messages.
#include "model/messages.h"
#include "model/name_map.h"
#include "runtime/fd_streams.h"

#include <sbml/SBMLTypes.h>
#include <sbml/packages/qual/common/QualExtensionTypes.h>

#include <algorithm>
#include <cctype>
#include <istream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unordered_map>

namespace model {

LIBSBML_CPP_NAMESPACE_USE

namespace {

std::string numberText(const ASTNode* node) {
  if (node->isInteger()) return std::to_string(node->getInteger());
  std::ostringstream text;
  text << node->getReal();
  return text.str();
}

// The node's name (a <ci>'s text, an operator's element name), "" if none.
std::string nameOf(const ASTNode* node) {
  const char* name = node->getName();
  return name != nullptr ? name : "";
}

bool isNumber(const ASTNode* node) { return node->isInteger() || node->isReal(); }

// The value of a number node if it is exactly 0 or 1, else -1.
int booleanNumber(const ASTNode* node) {
  if (node->isInteger()) {
    const long value = node->getInteger();
    return value == 0 || value == 1 ? static_cast<int>(value) : -1;
  }
  const double value = node->getReal();
  return value == 0.0 ? 0 : value == 1.0 ? 1 : -1;
}

bool isComparison(ASTNodeType_t type) {
  return type == AST_RELATIONAL_EQ || type == AST_RELATIONAL_NEQ || type == AST_RELATIONAL_GEQ ||
         type == AST_RELATIONAL_GT || type == AST_RELATIONAL_LEQ || type == AST_RELATIONAL_LT;
}

// `level op threshold` for a level 0 or 1.
bool compareLevel(ASTNodeType_t op, int level, int threshold) {
  switch (op) {
    case AST_RELATIONAL_EQ:
      return level == threshold;
    case AST_RELATIONAL_NEQ:
      return level != threshold;
    case AST_RELATIONAL_GEQ:
      return level >= threshold;
    case AST_RELATIONAL_GT:
      return level > threshold;
    case AST_RELATIONAL_LEQ:
      return level <= threshold;
    default:
      return level < threshold;
  }
}

// `threshold op level` written as `level op' threshold`.
ASTNodeType_t mirrored(ASTNodeType_t op) {
  switch (op) {
    case AST_RELATIONAL_GEQ:
      return AST_RELATIONAL_LEQ;
    case AST_RELATIONAL_GT:
      return AST_RELATIONAL_LT;
    case AST_RELATIONAL_LEQ:
      return AST_RELATIONAL_GEQ;
    case AST_RELATIONAL_LT:
      return AST_RELATIONAL_GT;
    default:
      return op;
  }
}

// How a refusal names a MathML construct.
std::string describe(const ASTNode* node) {
  const std::string name = nameOf(node);
  switch (node->getType()) {
    case AST_FUNCTION:
      return "a call of " + reading::msg::quoted(name);
    case AST_NAME_TIME:
    case AST_NAME_AVOGADRO:
    case AST_FUNCTION_DELAY:
    case AST_FUNCTION_RATE_OF:
      return "the csymbol " + reading::msg::quoted(name);
    default:
      break;
  }
  if (const char* op = node->getOperatorName()) return std::string("<") + op + ">";
  if (!name.empty()) return "<" + name + ">";
  return "an element of libSBML type " + std::to_string(static_cast<int>(node->getType()));
}

// An operator whose operands are being converted. They are taken off it one
// by one, from the front: libSBML keeps an operator's children in a linked
// list, where getChild(n) walks n steps, so reading them by index would cost
// time quadratic in the width of an AND. Taken off, each is freed as soon as
// it is converted, which also spares libSBML's recursive destructor the depth.
struct Pending {
  ASTNode* node;
  std::unique_ptr<ASTNode> owned;  // `node` once taken off its parent; empty for a term's math
  unsigned operands;               // as read, for the step
};

// What the internal subset of the document type declaration holds: the line
// of its first markup and, for a declaration, its keyword (ENTITY, ATTLIST,
// ...); line 0 where the subset is absent or blank. libxml2 leaks what a
// declared entity costs, libSBML reads attributes that an attribute list
// declares by default out of bounds, and SBML files declare nothing, so any
// markup there is refused: libxml2 recovers from a malformed comment or
// processing instruction in the subset and reads the declarations after it,
// so skipping those would let a declaration through. Only the prolog holds
// the document type declaration: blanks, the XML declaration, processing
// instructions and comments may stand before it, and quoted literals before
// its subset are skipped.
struct SubsetDeclaration {
  std::size_t line = 0;
  std::string keyword;
};

SubsetDeclaration subsetDeclaration(const std::string& text) {
  std::size_t at = 0;
  const auto skipTo = [&](const char* end) {
    const std::size_t found = text.find(end, at);
    at = found == std::string::npos ? text.size() : found + std::char_traits<char>::length(end);
  };
  for (;;) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
      ++at;
    if (text.compare(at, 2, "<?") == 0) {
      skipTo("?>");
    } else if (text.compare(at, 4, "<!--") == 0) {
      skipTo("-->");
    } else {
      break;
    }
  }
  if (text.compare(at, 9, "<!DOCTYPE") != 0) return {};
  bool subset = false;
  for (at += 9; at < text.size();) {
    const char c = text[at];
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!subset && (c == '"' || c == '\'')) {
      const std::size_t close = text.find(c, at + 1);
      at = close == std::string::npos ? text.size() : close + 1;
    } else if (subset && !blank && c != ']') {
      SubsetDeclaration found;
      found.line = static_cast<std::size_t>(
                       std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
                   1;
      if (text.compare(at, 2, "<!") == 0)
        for (std::size_t k = at + 2;
             k < text.size() && k < at + 12 && std::isupper(static_cast<unsigned char>(text[k])); ++k)
          found.keyword += text[k];
      return found;
    } else {
      if (c == '[') subset = true;
      if (c == ']') subset = false;
      if (c == '>' && !subset) return {};
      ++at;
    }
  }
  return {};
}

class DocumentReader {
 public:
  DocumentReader(SbmlDocument& document, reading::ReadFailure& failure)
      : document_(document), failure_(failure) {}

  bool read(std::istream& in);

 private:
  bool fail(std::size_t line, std::string message) {
    failure_ =
        reading::ReadFailure{reading::FailureKind::Malformed, failure_.file, line, 0, std::move(message)};
    return false;
  }
  bool readErrors(const SBMLDocument& parsed);
  bool readSpecies(const QualModelPlugin& qual);
  bool readLevel(const SBase& term, bool set, int level, int& value);
  bool readTransition(const Transition& transition);
  bool convert(ASTNode* math);
  bool enter(ASTNode* node, std::unique_ptr<ASTNode>& owned);
  bool leaf(const ASTNode* node);
  bool comparison(const ASTNode* node);
  bool speciesOf(const ASTNode* node, std::uint32_t& index);
  bool level(const ASTNode* node);
  void step(SbmlOp op, std::uint32_t value = 0) { document_.steps.push_back({op, value}); }

  SbmlDocument& document_;
  reading::ReadFailure& failure_;
  std::unique_ptr<SBMLDocument> parsed_;  // declared before stack_, which goes first
  std::unordered_map<std::string, std::uint32_t> speciesIndex_;
  std::vector<std::size_t> transitionLine_;  // by species: its transition's line, 0 if none
  std::uint32_t uses_ = 0;                   // species read so far, for firstUse

  // The transition and term being read, for the refusals.
  const std::string* output_ = nullptr;
  std::size_t termLine_ = 0;
  std::vector<Pending> stack_;
};

bool DocumentReader::read(std::istream& in) {
  std::string text;
  if (!runtime::readRest(in, text)) {
    failure_ = reading::ReadFailure{reading::FailureKind::Unreadable, failure_.file, 0, 0,
                                    reading::msg::readError("the input")};
    return false;
  }
  // libSBML puts a declaration line in front of text that does not start with
  // one (a byte order mark counts as a start), which would shift every line it
  // reports; a declaration on the first line itself shifts nothing.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (const SubsetDeclaration declared = subsetDeclaration(text); declared.line != 0)
    return fail(declared.line, declared.keyword.empty() ? msg::sbml::markupInDoctype()
                                                        : msg::sbml::declarationInDoctype(declared.keyword));
  if (text.compare(0, 5, "<?xml") != 0) text.insert(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  parsed_.reset(readSBMLFromString(text.c_str()));
  std::string().swap(text);
  if (!readErrors(*parsed_)) return false;
  const Model* model = parsed_->getModel();
  if (model == nullptr) return fail(parsed_->getLine(), msg::sbml::noModel());
  const auto* qual = dynamic_cast<const QualModelPlugin*>(model->getPlugin("qual"));
  if (qual == nullptr) return fail(model->getLine(), msg::sbml::noQual());
  if (!readSpecies(*qual)) return false;
  transitionLine_.assign(document_.species.size(), 0);
  for (unsigned i = 0; i < qual->getNumTransitions(); ++i)
    if (!readTransition(*qual->getTransition(i))) return false;
  return true;
}

// The first error that keeps libSBML from reading the file; a document without
// a model (not SBML at all) is refused with libSBML's first error of any kind.
bool DocumentReader::readErrors(const SBMLDocument& parsed) {
  const SBMLError* first = nullptr;
  for (unsigned i = 0; i < parsed.getNumErrors(); ++i) {
    const SBMLError* error = parsed.getError(i);
    if (error->getSeverity() < LIBSBML_SEV_ERROR) continue;
    if (first == nullptr) first = error;
    const unsigned category = error->getCategory();
    if (category == LIBSBML_CAT_XML || category == LIBSBML_CAT_INTERNAL || category == LIBSBML_CAT_SYSTEM)
      return fail(error->getLine(), msg::sbml::libsbmlRefuses(error->getShortMessage()));
  }
  if (parsed.getModel() == nullptr && first != nullptr)
    return fail(first->getLine(), msg::sbml::libsbmlRefuses(first->getShortMessage()));
  return true;
}

bool DocumentReader::readSpecies(const QualModelPlugin& qual) {
  for (unsigned i = 0; i < qual.getNumQualitativeSpecies(); ++i) {
    const QualitativeSpecies& read = *qual.getQualitativeSpecies(i);
    const std::string& id = read.getId();
    if (id.empty()) return fail(read.getLine(), msg::sbml::speciesWithoutId());
    // libSBML keeps an id that is no SId; the map and the other formats
    // could not hold it.
    if (!isNodeName(id)) return fail(read.getLine(), msg::sbml::speciesIdNotAName(id));
    // Written into .bnet, such an id would read back as a constant.
    if (readsAsConstant(id)) return fail(read.getLine(), msg::sbml::speciesIdConstant(id));
    const auto index = static_cast<std::uint32_t>(document_.species.size());
    const auto inserted = speciesIndex_.emplace(id, index);
    if (!inserted.second)
      return fail(read.getLine(),
                  msg::sbml::speciesTwice(id, document_.species[inserted.first->second].line));
    if (read.isSetMaxLevel() && read.getMaxLevel() != 1)
      return fail(read.getLine(), msg::sbml::maxLevel(id, read.getMaxLevel()));
    SbmlSpecies species;
    species.id = id;
    species.line = read.getLine();
    species.name = read.getName();
    species.compartment = read.getCompartment();
    species.constant = read.getConstant();
    if (species.constant) {
      if (!read.isSetInitialLevel()) return fail(read.getLine(), msg::sbml::noInitialLevel(id));
      species.initialLevel = read.getInitialLevel();
      if (species.initialLevel != 0 && species.initialLevel != 1)
        return fail(read.getLine(), msg::sbml::initialLevel(id, species.initialLevel));
    }
    document_.species.push_back(std::move(species));
  }
  return true;
}

// A term's result level, which must be 0 or 1.
bool DocumentReader::readLevel(const SBase& term, bool set, int level, int& value) {
  if (!set) return fail(term.getLine(), msg::sbml::noResultLevel(*output_));
  if (level != 0 && level != 1) return fail(term.getLine(), msg::sbml::resultLevel(*output_, level));
  value = level;
  return true;
}

// The output is 1 when a term of result level 1 holds, else the default 0; or,
// with the default 1, 0 when a term of result level 0 holds. The terms of the
// default's level change nothing: they are checked, not written.
bool DocumentReader::readTransition(const Transition& transition) {
  if (transition.getNumOutputs() != 1) {
    std::vector<std::string> outputs;
    for (unsigned i = 0; i < transition.getNumOutputs(); ++i)
      outputs.push_back(transition.getOutput(i)->getQualitativeSpecies());
    return fail(transition.getLine(), msg::sbml::outputCount(outputs));
  }
  const Output& output = *transition.getOutput(0);
  const auto found = speciesIndex_.find(output.getQualitativeSpecies());
  if (found == speciesIndex_.end())
    return fail(output.getLine(), msg::sbml::outputNotSpecies(output.getQualitativeSpecies()));
  const std::uint32_t target = found->second;
  const SbmlSpecies& species = document_.species[target];
  output_ = &species.id;
  if (species.constant) return fail(output.getLine(), msg::sbml::outputConstant(species.id));
  if (output.getTransitionEffect() == OUTPUT_TRANSITION_EFFECT_PRODUCTION)
    return fail(output.getLine(), msg::sbml::outputProduction(species.id));
  if (transitionLine_[target] != 0)
    return fail(transition.getLine(), msg::sbml::outputTwice(species.id, transitionLine_[target]));
  transitionLine_[target] = transition.getLine();
  // Without terms the output keeps its level: it stays a free input.
  if (transition.getNumFunctionTerms() == 0 && !transition.isSetDefaultTerm()) return true;
  if (!transition.isSetDefaultTerm()) return fail(transition.getLine(), msg::sbml::noDefaultTerm(species.id));

  const DefaultTerm& defaultTerm = *transition.getDefaultTerm();
  int defaultLevel = 0;
  if (!readLevel(defaultTerm, defaultTerm.isSetResultLevel(), defaultTerm.getResultLevel(), defaultLevel))
    return false;
  const std::size_t first = document_.steps.size();
  std::uint32_t conditions = 0;
  for (unsigned i = 0; i < transition.getNumFunctionTerms(); ++i) {
    const FunctionTerm& term = *transition.getFunctionTerm(i);
    int level = 0;
    if (!readLevel(term, term.isSetResultLevel(), term.getResultLevel(), level)) return false;
    if (term.getMath() == nullptr) return fail(term.getLine(), msg::sbml::noMath(species.id));
    termLine_ = term.getLine();
    const std::size_t before = document_.steps.size();
    // The walk takes the operands apart; the document is ours and read once.
    if (!convert(const_cast<ASTNode*>(term.getMath()))) return false;
    if (level == defaultLevel)
      document_.steps.resize(before);
    else
      ++conditions;
  }
  step(SbmlOp::Or, conditions);
  if (defaultLevel == 1) step(SbmlOp::Not);
  document_.transitions.push_back({target, transition.getLine(), first, document_.steps.size()});
  return true;
}

// Writes one condition in postfix: an operator waits on stack_ while its
// operands are written, left to right (document order, which gives the free
// inputs their order of first use).
bool DocumentReader::convert(ASTNode* math) {
  stack_.clear();
  std::unique_ptr<ASTNode> root;  // stays with its function term
  if (!enter(math, root)) return false;
  while (!stack_.empty()) {
    Pending& top = stack_.back();
    if (top.node->getNumChildren() > 0) {
      std::unique_ptr<ASTNode> operand(top.node->getChild(0));
      top.node->removeChild(0);
      if (!enter(operand.get(), operand)) return false;  // may grow stack_: `top` is not used again
      continue;
    }
    switch (top.node->getType()) {
      case AST_LOGICAL_NOT:
        step(SbmlOp::Not);
        break;
      case AST_LOGICAL_IMPLIES:
        step(SbmlOp::Implies);
        break;
      case AST_LOGICAL_AND:
        step(SbmlOp::And, top.operands);
        break;
      case AST_LOGICAL_OR:
        step(SbmlOp::Or, top.operands);
        break;
      default:
        step(SbmlOp::Xor, top.operands);
        break;
    }
    stack_.pop_back();
  }
  return true;
}

// An operator waits for its operands (and takes `owned` over); anything else
// is written at once.
bool DocumentReader::enter(ASTNode* node, std::unique_ptr<ASTNode>& owned) {
  const ASTNodeType_t type = node->getType();
  if (type == AST_LOGICAL_NOT || type == AST_LOGICAL_IMPLIES) {
    const std::size_t expected = type == AST_LOGICAL_NOT ? 1 : 2;
    if (node->getNumChildren() != expected)
      return fail(termLine_, msg::sbml::operands(*output_, nameOf(node), expected, node->getNumChildren()));
  } else if (type != AST_LOGICAL_AND && type != AST_LOGICAL_OR && type != AST_LOGICAL_XOR) {
    return leaf(node);
  }
  stack_.push_back({node, std::move(owned), node->getNumChildren()});
  return true;
}

bool DocumentReader::leaf(const ASTNode* node) {
  const ASTNodeType_t type = node->getType();
  if (isComparison(type)) return comparison(node);
  switch (type) {
    case AST_CONSTANT_TRUE:
      step(SbmlOp::True);
      return true;
    case AST_CONSTANT_FALSE:
      step(SbmlOp::False);
      return true;
    case AST_NAME:
      return level(node);
    case AST_UNKNOWN:
      return fail(termLine_, msg::sbml::unknownElement(*output_));
    default:
      break;
  }
  if (!isNumber(node)) return fail(termLine_, msg::sbml::unsupported(*output_, describe(node)));
  const int number = booleanNumber(node);
  if (number < 0) return fail(termLine_, msg::sbml::truthValue(*output_, numberText(node)));
  step(number == 1 ? SbmlOp::True : SbmlOp::False);
  return true;
}

// The species that a <ci> names, noted as used.
bool DocumentReader::speciesOf(const ASTNode* node, std::uint32_t& index) {
  const std::string name = nameOf(node);
  const auto found = speciesIndex_.find(name);
  if (found == speciesIndex_.end()) return fail(termLine_, msg::sbml::notSpecies(*output_, name));
  index = found->second;
  SbmlSpecies& species = document_.species[index];
  if (species.firstUse == kSbmlUnused) species.firstUse = uses_++;
  return true;
}

// A species read as a truth value: its level is 1.
bool DocumentReader::level(const ASTNode* node) {
  std::uint32_t index = 0;
  if (!speciesOf(node, index)) return false;
  step(SbmlOp::Level, index);
  return true;
}

// A species compared with 0 or 1, in either order, is the species, its
// complement or a constant: whichever the comparison gives at levels 0 and 1.
bool DocumentReader::comparison(const ASTNode* node) {
  const std::string op = nameOf(node);
  if (node->getNumChildren() != 2) return fail(termLine_, msg::sbml::comparison(*output_, op));
  ASTNodeType_t type = node->getType();
  const ASTNode* read = node->getChild(0);
  const ASTNode* number = node->getChild(1);
  if (read->getType() != AST_NAME) {
    std::swap(read, number);
    type = mirrored(type);
  }
  if (read->getType() != AST_NAME || !isNumber(number))
    return fail(termLine_, msg::sbml::comparison(*output_, op));
  std::uint32_t index = 0;
  if (!speciesOf(read, index)) return false;
  const int threshold = booleanNumber(number);
  if (threshold < 0) return fail(termLine_, msg::sbml::threshold(*output_, nameOf(read), numberText(number)));
  const bool atZero = compareLevel(type, 0, threshold);
  const bool atOne = compareLevel(type, 1, threshold);
  if (atZero == atOne) {
    step(atOne ? SbmlOp::True : SbmlOp::False);
  } else {
    step(SbmlOp::Level, index);
    if (atZero) step(SbmlOp::Not);
  }
  return true;
}

}  // namespace

bool readSbmlDocument(std::istream& in, SbmlDocument& document, reading::ReadFailure& failure) {
  DocumentReader reader(document, failure);
  return reader.read(in);
}

}  // namespace model
