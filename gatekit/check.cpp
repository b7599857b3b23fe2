// `Gatekit check`: reads its arguments and its files, runs the network check,
// with --model the model check or with --entries the entries check, and
// turns the outcome into the exit status. Every file is read whole before any is examined, in argument
// order, so an unreadable one is reported before any fault in the others.
#include <ostream>
#include <vector>

#include "check/check.h"
#include "check/messages.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"

int runCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
  CheckArguments check;
  if (!readCheckArguments(args, check, err)) return kStatusUsage;
  std::vector<TextFile> files(check.files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    InputFile in;
    files[i].name = check.files[i];
    if (!in.open(check.files[i]) || !in.readAll(files[i].text)) {
      err << msg::kCheckPrefix << msg::cannotRead(check.files[i]) << '\n';
      return kStatusIo;
    }
  }
  ReadFailure refusal;
  const CheckOutcome outcome =
      check.model     ? checkModel(files[0], check.modelFormat, files[1], files[2],
                                   files.size() > 3 ? &files[3] : nullptr, out, refusal)
      : check.entries ? checkEntries(files[0], files[1], out, refusal)
                      : checkNetwork(files[0], files[1], files[2], out, refusal);
  out.flush();
  if (outcome == CheckOutcome::Refused) err << msg::kCheckPrefix << locate(refusal) << '\n';
  return statusOf(outcome);
}
