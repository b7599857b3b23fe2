/*
 * Parses the text with libSBML and gathers errors in two passes, after reading and after the
 * consistency check, both through the document's one log.
 */
#include "libsbml_check.h"

#include <sbml/SBMLTypes.h>

#include <memory>

LIBSBML_CPP_NAMESPACE_USE

namespace gatekit_testing {

namespace {

void collect(const SBMLDocument& document, std::vector<std::string>& errors) {
  for (unsigned i = 0; i < document.getNumErrors(); ++i) {
    const SBMLError* error = document.getError(i);
    if (error->getSeverity() >= LIBSBML_SEV_ERROR)
      errors.push_back(std::to_string(error->getLine()) + ": " + error->getMessage());
  }
}

}  // namespace

std::vector<std::string> libsbmlErrors(const std::string& text) {
  // The caller owns the returned document, hence the unique_ptr.
  const std::unique_ptr<SBMLDocument> document(readSBMLFromString(text.c_str()));
  std::vector<std::string> errors;
  collect(*document, errors);
  // Read errors are already collected; left in the log, they would be reported twice.
  document->getErrorLog()->clearLog();
  document->checkConsistency();
  collect(*document, errors);
  return errors;
}

}  // namespace gatekit_testing
