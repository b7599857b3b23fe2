// `Gatekit info`: a short summary of a model (summary/): its nodes, free
// inputs, constants, signed interactions, largest function, strongly
// connected components and feedback loops, and the free inputs that look
// like misspelt targets. Its --format names the form of the summary, so it
// reads its command line as convert does (the model's format is --from),
// then the model with its fixes as the analyses do, builds the AND-NOT
// network that the interaction signs are read from, and writes the summary
// as text or, with --format tsv, as tab-separated lines.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/network_step.h"
#include "gatekit/options.h"
#include "help/gatekit.h"
#include "summary/model_summary.h"

namespace gatekit {

int runInfo(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kInfoPrefix;
  const Complaint complain{prefix, nullptr};
  std::string from, format, maxLoops;
  std::vector<std::string> fixValues;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--from", &from},
                                          {"--format", &format},
                                          {"--fix", nullptr, nullptr, &fixValues},
                                          {"--max-loops", &maxLoops}},
                                         files, complain, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kInfoHelp, prefix, out, err);
  // --fix A=0,B=1 is --fix A=0 --fix B=1, as for the analyses.
  std::vector<std::string> pieces;
  for (const std::string& fix : fixValues)
    for (std::string& piece : commaSeparated(fix)) pieces.push_back(std::move(piece));
  std::string path;
  model::ModelFormat modelFormatRead;
  std::vector<NodeFix> fixes;
  std::uint64_t loops = 10000;
  const bool knownFormat = format.empty() || format == "text" || format == "tsv";
  if (!oneModel(files, path, complain, err) ||
      !modelFormat(path, from, "--from", modelFormatRead, complain, err) ||
      !readFixes(pieces, fixes, complain, err) ||
      (!knownFormat && !complain(err, msg::unknownFormat(format, "text or tsv"))) ||
      (!maxLoops.empty() && !wholeNumber(maxLoops, "--max-loops", false, loops, complain, err)))
    return kStatusUsage;

  // The summary names the misspelt inputs itself, on standard output.
  model::BooleanModel model;
  if (const StepOutcome read = readFixedModel(path, modelFormatRead, fixes, true, prefix, model, err);
      !read.ok())
    return read;
  results::AndNotNetwork network;
  if (const StepOutcome built = buildNetwork(model, network, err); !built.ok()) return built;
  const summary::ModelSummary summary = summary::summarize(model, network, summary::loopLimitsFor(loops));
  if (format == "tsv")
    summary::writeTsv(out, summary, model);
  else
    summary::writeText(out, summary, model);
  return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
}

}  // namespace gatekit
