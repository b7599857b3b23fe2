// `Gatekit check`: reads its arguments and its files, runs the network check,
// with --model the model check or with --entries the entries check, and
// turns the outcome into the exit status. Every file is read whole before
// any is examined, in argument order, so an unreadable one is reported
// before any fault in the others. A verdict that standard output did not
// take is a failed write, whatever the verdict was: a lost "proven" must not
// look like one.
#include <ostream>
#include <vector>

#include "check/check.h"
#include "check/messages.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/options.h"
#include "help/gatekit.h"

namespace gatekit {

int runCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = check::msg::kCheckPrefix;
  CheckArguments check;
  const CommandLine line = readCheckArguments(args, check, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kCheckHelp, prefix, out, err);
  std::vector<reading::TextFile> texts(check.files.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    InputFile in;
    texts[i].name = files::shownName(check.files[i]);
    if (!in.open(check.files[i]) || !in.readAll(texts[i].text)) {
      err << prefix << msg::cannotRead(texts[i].name) << '\n';
      return kStatusIo;
    }
    if (!files::standardOutputApart({{&in, &check.files[i]}}, prefix, err)) return kStatusUsage;
  }
  reading::ReadFailure refusal;
  const check::CheckOutcome outcome =
      check.model     ? check::checkModel(texts[0], check.modelFormat, texts[1], texts[2],
                                      texts.size() > 3 ? &texts[3] : nullptr, out, refusal)
      : check.entries ? check::checkEntries(texts[0], texts[1], out, refusal)
                      : check::checkNetwork(texts[0], texts[1], texts[2], out, refusal);
  if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
  if (outcome == check::CheckOutcome::Refused) err << prefix << reading::locate(refusal) << '\n';
  return statusOf(outcome);
}

}  // namespace gatekit
