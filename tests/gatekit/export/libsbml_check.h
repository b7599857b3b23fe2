// What libSBML itself says about an SBML text, for the tests of the export.
// Only libsbml_check.cpp includes libSBML's headers.
#pragma once

#include <string>
#include <vector>

namespace gatekit_testing {

// The messages of severity error or fatal that libSBML reports while reading
// `text` and in its consistency check of the document, as "LINE: message".
std::vector<std::string> libsbmlErrors(const std::string& text);

}  // namespace gatekit_testing
