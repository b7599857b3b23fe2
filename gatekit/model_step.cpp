// The summary names the free inputs in node order, which is their order of
// first use: a misspelt name shows up there, and one that is one edit away
// from a target's name is counted (with --verbose, named on a line of its
// own). The analyses, which write no such summary, note those inputs on a
// line of their own.
#include "gatekit/model_step.h"

#include <ostream>
#include <vector>

#include "gatekit/messages.h"
#include "model/near_names.h"

namespace gatekit {

StepOutcome readModelFile(InputFile& in, const std::string& path, model::ModelFormat format,
                          ModelSummary summary, const char* prefix, model::BooleanModel& model,
                          std::ostream& err) {
  reading::ReadFailure failure;
  if (!model::readModel(in.stream(), format, model, failure)) {
    failure.file = files::shownName(path);
    err << reading::locate(failure) << '\n';
    return failure.kind == reading::FailureKind::Unreadable ? Failure::Unreadable : Failure::Malformed;
  }
  if (summary != ModelSummary::None) {
    const bool full = summary == ModelSummary::Full;
    std::vector<std::string> named;
    for (std::size_t node = model.targetCount;
         node < model.nodeCount() && (full || named.size() < msg::kSummaryNames); ++node)
      named.push_back(model.names[node]);
    const std::vector<model::NearName> near = model::freeInputsNearTargets(model);
    err << prefix
        << msg::modelSummary(model.targetCount, named, model.nodeCount() - model.targetCount,
                             model.constantsFolded, full ? 0 : near.size())
        << '\n';
    if (full)
      for (const model::NearName& input : near)
        err << prefix << msg::nearTarget(model.names[input.input], model.names[input.target]) << '\n';
  }
  return Failure::None;
}

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `a` and `b` are one edit apart, or none, with case ignored: the
// longer one is the shorter with one character inserted, or both have one
// length and differ in one place.
bool withinOneEdit(const std::string& a, const std::string& b) {
  const std::string& shorter = a.size() <= b.size() ? a : b;
  const std::string& longer = a.size() <= b.size() ? b : a;
  if (longer.size() - shorter.size() > 1) return false;
  std::size_t i = 0;
  while (i < shorter.size() && lowered(shorter[i]) == lowered(longer[i])) ++i;
  if (i == shorter.size()) return true;
  // Past the first difference, the rest must match after a replacement
  // (same lengths) or after skipping the inserted character.
  const std::size_t skip = shorter.size() == longer.size() ? 1 : 0;
  for (std::size_t j = i + skip; j < shorter.size(); ++j)
    if (lowered(shorter[j]) != lowered(longer[j + 1 - skip])) return false;
  return true;
}

}  // namespace

std::string nearestNodeName(const model::BooleanModel& model, const std::string& name) {
  // A name that differs in case only comes first: "cycd" for "CycD".
  const std::string* nearest = nullptr;
  for (const std::string& candidate : model.names) {
    if (candidate.size() != name.size()) continue;
    bool sameLetters = true;
    for (std::size_t i = 0; i < name.size(); ++i)
      sameLetters = sameLetters && lowered(candidate[i]) == lowered(name[i]);
    if (sameLetters) return candidate;
  }
  // Two names of one character are not taken for each other.
  for (const std::string& candidate : model.names)
    if (nearest == nullptr && (candidate.size() > 1 || name.size() > 1) && withinOneEdit(candidate, name))
      nearest = &candidate;
  return nearest == nullptr ? std::string() : *nearest;
}

StepOutcome applyFixes(model::BooleanModel& model, const std::vector<NodeFix>& fixes, const char* prefix,
                       std::ostream& err) {
  for (const NodeFix& fix : fixes) {
    const std::size_t node = model::nodeNamed(model, fix.name);
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownNode(fix.name, nearestNodeName(model, fix.name)) << '\n';
      return Failure::Usage;
    }
    model.functions[node] = fix.value ? model::kTrueExpr : model::kFalseExpr;
  }
  return Failure::None;
}

void writeNearTargets(const model::BooleanModel& model, const char* prefix, std::ostream& err) {
  // A real model often has a few such pairs by design (v_IL10, v_IL12), so
  // several take one line, as in import's summary.
  const std::vector<model::NearName> near = model::freeInputsNearTargets(model);
  if (near.size() == 1)
    err << prefix << msg::nearTarget(model.names[near[0].input], model.names[near[0].target]) << '\n';
  else if (near.size() > 1)
    err << prefix << msg::nearTargets(near.size()) << '\n';
}

StepOutcome readFixedModel(const std::string& path, model::ModelFormat format,
                           const std::vector<NodeFix>& fixes, bool quiet, const char* prefix,
                           model::BooleanModel& model, std::ostream& err) {
  InputFile in;
  if (!in.open(path)) {
    err << prefix << msg::cannotOpen(path, in.reason()) << '\n';
    return Failure::Unreadable;
  }
  if (!files::standardOutputApart({{&in, &path}}, prefix, err)) return Failure::Usage;
  if (const StepOutcome read = readModelFile(in, path, format, ModelSummary::None, prefix, model, err);
      !read.ok())
    return read;
  // The model as read: a misspelt input is one whether or not --fix holds it.
  if (!quiet) writeNearTargets(model, prefix, err);
  return applyFixes(model, fixes, prefix, err);
}

}  // namespace gatekit
