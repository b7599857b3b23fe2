// Gatekit: dispatches to its subcommands, on a large stack like the filters
// (model functions can be nested thousands deep).
#include <iostream>
#include <string>

#include "gatekit/commands.h"
#include "runtime/large_stack.h"

namespace {

constexpr const char* kUsage =
    "usage: Gatekit import [--format bnet|booleannet|boolnet|sbml] MODEL [--map MAP]\n"
    "       Gatekit export --map MAP --report REPORT --log LOG --format bnet|sif|dot|aag|aig|sbml\n"
    "       Gatekit check NETWORK REPORT LOG\n"
    "       Gatekit check --entries INPUT OUTPUT\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  const Arguments args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  return runOnLargeStack("Gatekit", [&] {
    int status;
    if (command == "import")
      status = runImport(args, std::cout, std::cerr);
    else if (command == "export")
      status = runExport(args, std::cout, std::cerr);
    else if (command == "check")
      status = runCheck(args, std::cout, std::cerr);
    else {
      std::cerr << "Gatekit: unknown command '" << command << "'\n" << kUsage;
      status = 2;
    }
    std::cout.flush();
    return status;
  });
}
