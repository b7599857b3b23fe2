// Readers of the model formats that users bring: .bnet, BoolNet and
// BooleanNet, and SBML-qual through model/sbml_reader.h. Each fills a
// BooleanModel (node k = k-th target in file order, free inputs numbered
// after the targets in order of first use) with constants folded, or reports
// the first error with its line and column. Used by `Gatekit import`, and by
// the tests, which read an exported .bnet back.
#pragma once

#include <iosfwd>
#include <string>

#include "model/model.h"
#include "reading/read_failure.h"

namespace model {

enum class ModelFormat { Bnet, BooleanNet, BoolNet, Sbml };

// "bnet", "booleannet", "boolnet" or "sbml"; false for anything else.
bool modelFormatFromName(const std::string& name, ModelFormat& format);
// By the file's extension: .bnet, .booleannet, .boolnet, .sbml or .xml; false
// for others.
bool modelFormatFromPath(const std::string& path, ModelFormat& format);
// For messages: "bnet, booleannet, boolnet or sbml", ".bnet, .booleannet,
// .boolnet, .sbml, .xml".
std::string modelFormatChoices();
std::string modelFormatExtensions();

// Reads a whole model from `in`. On failure returns false with `failure` set
// (its file left for the caller to name); `model` then holds a partial read
// and must not be used. The caller owns both.
[[nodiscard]] bool readModel(std::istream& in, ModelFormat format, BooleanModel& model,
                             reading::ReadFailure& failure);

}  // namespace model
