// `Gatekit fixpoints`: the steady states of a model. Reads the model as
// import does, applies --fix, builds the AND-NOT network in this process as
// convert does (buildNetwork, gatekit/steps.h) and hands that
// network to the analysis in fixpoints/, which lists the states in order or
// counts them. The states go out as they are found, so a consumer can stop
// early.
#include <chrono>
#include <ostream>
#include <string>

#include "fixpoints/count.h"
#include "fixpoints/enumerate.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "gatekit/steps.h"
#include "help/gatekit.h"
#include "runtime/large_stack.h"
#include "runtime/text_sink.h"

namespace gatekit {

int runFixpoints(const Arguments& args, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const char* prefix = msg::kFixpointsPrefix;
  FixpointsOptions options;
  const CommandLine line = readFixpointsOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kFixpointsHelp, prefix, out, err);

  model::BooleanModel model;
  if (const int status = readFixedModel(options.model, options.format, options.fixes, prefix, model, err);
      status != kStatusOk)
    return status;
  fixpoints::Network network;
  if (const int status = buildNetwork(model, network, err); status != kStatusOk) return status;

  if (options.count) {
    std::string number;
    try {
      number = fixpoints::countSteadyStates(network).decimal();
    } catch (const fixpoints::CountTooLarge&) {
      err << prefix << msg::kCountGivesUp << '\n';
      return runtime::kStatusOutOfMemory;
    }
    out << number << '\n';
    if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
    if (!options.quiet)
      err << msg::fixpointsSummary(number, msg::FixpointsEnd::Counted, secondsSince(start)) << '\n';
    return kStatusOk;
  }

  // The header of model names, then one line of 0/1 columns per state.
  fixpoints::EnumerationResult result;
  {
    runtime::TextSink sink(out);
    // A model without nodes has an empty header and one empty state.
    writeNameHeader(model, sink);
    result = fixpoints::enumerateSteadyStates(
        network, options.limit,
        [&](const fixpoints::State& state) {
          for (std::size_t column = 0; column < state.size(); ++column) {
            if (column != 0) sink.put('\t');
            sink.put(state[column] ? '1' : '0');
          }
          sink.put('\n');
          return static_cast<bool>(out);
        },
        fixpoints::ListingMethod::Mixed, fixpoints::SolverMemory::KeptToExit);
  }
  if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
  if (!options.quiet)
    err << msg::fixpointsSummary(std::to_string(result.found),
                                 result.complete ? msg::FixpointsEnd::All : msg::FixpointsEnd::StoppedAtLimit,
                                 secondsSince(start))
        << '\n';
  return kStatusOk;
}

}  // namespace gatekit
