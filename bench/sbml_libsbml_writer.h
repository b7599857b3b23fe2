// The SBML-qual export built as a libSBML document and written by libSBML,
// for sbml_writer_bench only. Plain types, so that libSBML's headers stay in
// sbml_libsbml_writer.cpp.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct SbmlLiteral {
  std::uint32_t node;
  bool complemented;
};

// The same document as writeSbml: one species per name, and per node a
// transition whose function term is the AND of its literals.
void writeSbmlWithLibsbml(std::ostream& out, const std::vector<std::string>& names,
                          const std::vector<std::vector<SbmlLiteral>>& functions);
