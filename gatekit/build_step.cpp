// The builder reads and writes streams; here they are texts in memory, so
// that convert runs no child process and writes no Gatewright.log.
#include "gatekit/build_step.h"

#include <istream>
#include <ostream>

#include "builder/driver.h"
#include "builder/messages.h"
#include "gatekit/text_streams.h"

namespace gatekit {

bool buildAndNotNetwork(std::string_view input, std::string& report, std::string& log, std::ostream& err) {
  TextInBuf inBuf(input);
  std::istream in(&inBuf);
  TextOut reportOut(report), logOut(log);
  return gatewright::runBuilder(in, reportOut, err, logOut) == gatewright::kStatusOk;
}

}  // namespace gatekit
