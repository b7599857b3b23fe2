// Readers of the model formats that users bring: .bnet, BoolNet and
// BooleanNet, and SBML-qual through gatekit/sbml_reader.h. Each fills a Model (node k = k-th target in file order, free
// inputs numbered after the targets in order of first use) with constants
// folded, or reports the first error with its line and column. Used by
// `Gatekit import`, by the export tests that read the exported .bnet back,
// and by other Gatekit commands that need a model.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "gatekit/model.h"

enum class ModelFormat { Bnet, BooleanNet, BoolNet, Sbml };

// "bnet", "booleannet", "boolnet" or "sbml"; false for anything else.
bool modelFormatFromName(const std::string& name, ModelFormat& format);
// By the file's extension: .bnet, .booleannet, .boolnet, .sbml or .xml; false
// for others.
bool modelFormatFromPath(const std::string& path, ModelFormat& format);

struct ReadFailure {
  std::size_t line = 0;    // 1-based; 0 when the failure has no line (a read error)
  std::size_t column = 0;  // 1-based byte column; 0 when the failure has no column
  std::string message;
};

// "FILE:LINE:COLUMN: message", leaving out the parts that are 0.
std::string locate(const std::string& file, const ReadFailure& failure);

// Reads a whole model from `in`. On failure returns false with `failure` set;
// `model` then holds a partial read and must not be used. The caller owns both.
[[nodiscard]] bool readModel(std::istream& in, ModelFormat format, Model& model,
                             ReadFailure& failure);
