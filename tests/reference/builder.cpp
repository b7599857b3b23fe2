// The reference network builder: every rule in its plain order, with no
// regard for speed (NOTtest is retried step by step, NegateVar walks the
// whole network once per inverted node).
#include "tests/reference/builder.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <ostream>
#include <string>

#include "builder/driver.h"
#include "tests/reference/import.h"
#include "tests/reference/splitting.h"
#include "tree/messages.h"
#include "tree/names.h"

// The rules are restated over the programs' own line-form kinds and names.
using namespace filters;

using namespace gatewright;

// Turns lines of text into a network of functions and reports its edges. runReferenceBuilder
// parses one line at a time, pushes negations down and appends a copy of the tree to Functions and
// Names, where index i stands for node i + 1. Once the input has ended, runAssemblyPasses splits
// and inverts the functions in place, and writeReport prints the result. The passes need the whole
// network, because inverting one node changes literals in other functions.
std::int32_t CountEdges(const bNode* root) {
  if (root == nullptr) return 0;
  if (root->kind == VAR) return root->name.size() > 1 ? 1 : 0;
  const std::int32_t Nleft = CountEdges(root->left);
  const std::int32_t Nright = CountEdges(root->right);
  return Nleft + Nright;
}

void PrintEdges(std::ostream& out, const bNode* root, std::int32_t NodeId) {
  if (root == nullptr) return;
  if (root->kind != VAR) {
    PrintEdges(out, root->left, NodeId);
    PrintEdges(out, root->right, NodeId);
    return;
  }
  if (root->name.size() > 1)
    out << '\n' << nodeNumberOf(root->name) << ' ' << NodeId << ' ' << (root->nega ? "-" : "") << '1';
}

AssemblyPasses runAssemblyPasses(FunctionList& Functions, NameList& Names) {
  AssemblyPasses passes;
  // Taken before splitting appends its own nodes, so that the report can tell how many nodes came
  // from input lines.
  passes.nitial_n_nodes = static_cast<std::int32_t>(Functions.size());
  // convertAndNot2 may append entries, so size() is read afresh on each round and the new nodes
  // are split in their turn.
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    bool ORtest = true;
    while (ORtest) ORtest = convertAndNot2(Functions[i], true, Functions, Names);
  }
  std::vector<bool>& Negatives = passes.Negatives;
  Negatives.assign(Names.size(), false);
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    bNode* root = Functions[i];
    if (root->kind != OR) continue;
    if (!CheckORonly(root)) {
      passes.firstStageFailed = true;
      return passes;
    }
    // x1 | x2 becomes ~x1 & ~x2, the complement of the function, so the flag records that this
    // node now stands for its inverse.
    NegateAllVar(root);
    Negatives[i] = true;
  }
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    bNode* root = Functions[i];
    const std::string VarName = root->name;
    if (root->kind != VAR || VarName.size() != 1) continue;
    root->nega = false;
    // A root with a one-character name ends up as "0" either way, and writeReport prints no edges
    // for it. Only one that was "0" already is flagged as inverted.
    if (VarName == "0")
      Negatives[i] = true;
    else
      root->name = "0";
  }
  for (std::size_t i = 0; i < Negatives.size(); ++i) {
    if (!Negatives[i]) continue;
    // The literals that read an inverted node must follow it: with node 3 flagged, x3 becomes ~s3
    // and ~x3 becomes s3.
    Names[i][0] = 's';
    for (std::size_t j = 0; j < Functions.size(); ++j)
      NegateVar(Functions[j], static_cast<std::int32_t>(i + 1));
  }
  return passes;
}

void writeReport(std::ostream& out, const FunctionList& Functions, std::int32_t nitial_n_nodes,
                 const std::vector<bool>& Negatives) {
  std::int64_t NumEdges = 0;
  for (const bNode* root : Functions) NumEdges += CountEdges(root);
  // No line end here, because PrintEdges begins its lines with one. Roots named "0" are counted
  // but not printed; they add no edge, so the count still agrees.
  out << Functions.size() << '\n' << NumEdges;
  for (std::size_t i = 0; i < Functions.size(); ++i)
    if (Functions[i]->name != "0") PrintEdges(out, Functions[i], static_cast<std::int32_t>(i + 1));
  out << "\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n" << nitial_n_nodes << "\n\nINVERTED_NODES_BN\n";
  for (std::size_t i = 0; i < Negatives.size(); ++i)
    if (Negatives[i]) out << i + 1 << '\n';
}

int runReferenceBuilder(std::istream& in, std::ostream& out, std::ostream& err, std::ostream& log) {
  boolstuff::BoolExprParser parser;
  FunctionList Functions;
  NameList Names;
  std::int32_t counter = 0;
  bool rejected = false;
  std::string line;
  int status = kStatusOk;
  while (status == kStatusOk && std::getline(in, line)) {
    ParserTree* expr;
    try {
      expr = parser.parse(line);
    } catch (const boolstuff::BoolExprParser::Error& e) {
      writeParseError(err, e);
      rejected = true;
      // A rejected line takes no number, so counter keeps step with Functions.size(), from which
      // splitting derives its names.
      continue;
    }
    if (expr == nullptr) continue;
    bool correctNOT = NOTtest(expr);
    for (unsigned ntries = kNotRetries; !correctNOT && ntries > 0; --ntries) correctNOT = NOTtest(expr);
    // This call may still make a step, but passes only if none was needed. A tree that needs
    // kNotRetries + 1 steps just gets through.
    if (!NOTtest(expr)) {
      err << kStops.messageOf(Stop::NotProblems) << std::endl;
      status = kStops.statusOf(Stop::NotProblems);
    } else {
      appendEntry(Functions, Names, CloneTree(expr), "x" + std::to_string(++counter));
    }
    delete expr;
  }
  if (status == kStatusOk) {
    const AssemblyPasses passes = runAssemblyPasses(Functions, Names);
    if (passes.firstStageFailed) {
      err << kStops.messageOf(Stop::FirstStage) << std::endl;
      status = kStops.statusOf(Stop::FirstStage);
    } else {
      writeReport(out, Functions, passes.nitial_n_nodes, passes.Negatives);
      for (const bNode* root : Functions) {
        printTree(log, root);
        log << '\n';
      }
      // Rejected lines do not prevent a report; they show only in the status.
      status = rejected ? kStatusLinesRejected : kStatusOk;
    }
  }
  freeEntries(Functions, Names);
  return status;
}
