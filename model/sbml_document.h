// What the SBML-qual reader takes from a document that libSBML has parsed: the
// qualitative species, and for every transition with function terms the
// Boolean function of its output, in postfix over species indices. Everything
// a Boolean network cannot honour is refused here, with the line of the
// element concerned. Only model/sbml_document.cpp includes libSBML's headers,
// so that its many global names stay out of every other file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "reading/read_failure.h"

namespace model {

// One step of a function in postfix: Level pushes the species' value (its
// level is 1), Not replaces the top value by its complement, And, Or and Xor
// replace the top `value` values by one, Implies the top two (a, then b) by
// !a | b.
enum class SbmlOp : std::uint8_t { False, True, Level, Not, And, Or, Xor, Implies };

struct SbmlStep {
  SbmlOp op;
  std::uint32_t value;  // Level: the species index; And, Or, Xor: the operand count
};

constexpr std::uint32_t kSbmlUnused = UINT32_MAX;

struct SbmlSpecies {
  std::string id;
  std::size_t line = 0;     // of its qualitativeSpecies element
  std::string name;         // qual:name, "" when unset
  std::string compartment;  // qual:compartment, "" when unset
  bool constant = false;
  int initialLevel = 0;  // 0 or 1, read for constants only
  // Rank of its first appearance in a function term, in file order (terms that
  // change nothing included); kSbmlUnused if it appears in none.
  std::uint32_t firstUse = kSbmlUnused;
};

// A transition whose output takes a function; transitions with neither
// function terms nor a default term leave their output a free input and are
// not listed.
struct SbmlTransition {
  std::uint32_t output;  // species index
  std::size_t line;      // of the transition element
  std::size_t first;     // its steps: SbmlDocument::steps[first, end)
  std::size_t end;
};

struct SbmlDocument {
  std::vector<SbmlSpecies> species;         // in list order
  std::vector<SbmlTransition> transitions;  // in file order
  std::vector<SbmlStep> steps;
};

// Parses `in` with libSBML and fills `document`, or returns false with
// `failure` set (a line, no column; the file left for the caller to name).
// The caller owns both.
[[nodiscard]] bool readSbmlDocument(std::istream& in, SbmlDocument& document, reading::ReadFailure& failure);

}  // namespace model
