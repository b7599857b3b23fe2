// The model step that the commands and the Python module share: reading a
// model with its summary, holding nodes with --fix, and the names a wrong
// name may have meant. Each step writes its messages after the caller's
// prefix and returns a StepOutcome (gatekit/exit_status.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/options.h"
#include "model/model.h"
#include "model/model_reader.h"

namespace gatekit {

// What readModelFile writes about the model read: nothing (--quiet), the
// summary with the first free inputs' names and the number of those one
// edit away from a target's name, or (--verbose) the summary with all of
// them and a "did you mean" line for each such one.
enum class ModelSummary { None, Short, Full };
inline ModelSummary summaryOf(bool quiet, bool verbose) {
  return quiet ? ModelSummary::None : verbose ? ModelSummary::Full : ModelSummary::Short;
}

// Reads the model that `in` (opened on `path`) holds and writes its summary
// on `err`: targets, free inputs with their names, constants folded.
StepOutcome readModelFile(InputFile& in, const std::string& path, model::ModelFormat format,
                          ModelSummary summary, const char* prefix, model::BooleanModel& model,
                          std::ostream& err);
// The same, with the short summary unless `quiet`.
inline StepOutcome readModelFile(InputFile& in, const std::string& path, model::ModelFormat format,
                                 bool quiet, const char* prefix, model::BooleanModel& model,
                                 std::ostream& err) {
  return readModelFile(in, path, format, quiet ? ModelSummary::None : ModelSummary::Short, prefix, model,
                       err);
}

// The node name that `name`, no node of `model`, may stand for: one that
// differs in case only, else the first one edit away; empty when none is.
std::string nearestNodeName(const model::BooleanModel& model, const std::string& name);

// Holds each node that `fixes` names at its value: its function becomes the
// constant. A name that is no node of the model is Failure::Usage, with the
// node it may stand for.
StepOutcome applyFixes(model::BooleanModel& model, const std::vector<NodeFix>& fixes, const char* prefix,
                       std::ostream& err);

// The free inputs one edit from a target's name: the one with the target
// it may stand for, or how many there are, as import's summary counts them.
void writeNearTargets(const model::BooleanModel& model, const char* prefix, std::ostream& err);

// The first steps of the analyses: opens the model at `path` (refusing a
// standard output that writes to it), reads it without a summary, notes the
// free inputs that look like misspelt targets unless `quiet`, then holds
// the nodes that `fixes` names.
StepOutcome readFixedModel(const std::string& path, model::ModelFormat format,
                           const std::vector<NodeFix>& fixes, bool quiet, const char* prefix,
                           model::BooleanModel& model, std::ostream& err);

}  // namespace gatekit
