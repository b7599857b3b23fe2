// `Gatekit info`: a short summary of a model (summary/): its nodes, free
// inputs, constants, signed interactions, largest function, strongly
// connected components and feedback loops, and the free inputs that look
// like misspelt targets. Reads the model as import does, applies --fix,
// builds the AND-NOT network that the interaction signs are read from, and
// writes the summary as text or, with --format tsv, as tab-separated lines.
#include <ostream>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "gatekit/steps.h"
#include "help/gatekit.h"
#include "summary/model_summary.h"

namespace gatekit {

int runInfo(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kInfoPrefix;
  InfoOptions options;
  const CommandLine line = readInfoOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kInfoHelp, prefix, out, err);

  model::BooleanModel model;
  if (const int status = readFixedModel(options.model, options.format, options.fixes, prefix, model, err);
      status != kStatusOk)
    return status;
  results::AndNotNetwork network;
  if (const int status = buildNetwork(model, network, err); status != kStatusOk) return status;
  const summary::ModelSummary summary =
      summary::summarize(model, network, summary::loopLimitsFor(options.maxLoops));
  if (options.tsv)
    summary::writeTsv(out, summary, model);
  else
    summary::writeText(out, summary, model);
  return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
}

}  // namespace gatekit
