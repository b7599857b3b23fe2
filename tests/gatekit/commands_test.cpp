// Tests of the commands themselves, in-process: how `Gatekit check` reads
// its command line and its files, and how each outcome of its network and
// model forms becomes the exit status and the message on standard error. Import's and export's command
// lines are golden CLI cases (CMakeLists.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gatekit/commands.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for the running test, under the build tree.
std::string testDirectory() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(COMMANDS_WORK_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  ASSERT_TRUE(file.good()) << path;
}

const char* const kCheckUsage =
    "usage: Gatekit check NETWORK REPORT LOG\n"
    "       Gatekit check --model MODEL [--format bnet|booleannet|boolnet|sbml] [--map MAP] REPORT LOG\n"
    "       Gatekit check --entries INPUT OUTPUT\n";

TEST(CheckCommand, ReadsItsCommandLineAndEveryFile) {
  struct Case {
    Arguments args;
    int status;
    const char* err;
  };
  // Every file argument that cannot be read: absent, or a directory.
  const std::string dir = testDirectory();
  const std::string file = dir + "/network.txt";
  writeFile(file, "x1\n");
  const Case cases[] = {
      {{}, 2, kCheckUsage},
      {{"a", "b"}, 2, kCheckUsage},
      {{"--entries", "a"}, 2, kCheckUsage},
      {{"--network", "a", "b"}, 2, kCheckUsage},
      {{"absent.txt", "absent.report", "absent.log"}, 3, "Gatekit check: cannot read absent.txt\n"},
      {{"--entries", "absent.in", "absent.out"}, 3, "Gatekit check: cannot read absent.in\n"},
      {{dir, file, file}, 3, "Gatekit check: cannot read DIR\n"},
      {{file, dir, file}, 3, "Gatekit check: cannot read DIR\n"},
      {{file, file, dir}, 3, "Gatekit check: cannot read DIR\n"},
      {{"--entries", dir, file}, 3, "Gatekit check: cannot read DIR\n"},
      {{"--entries", file, dir}, 3, "Gatekit check: cannot read DIR\n"},
      // The model form: options anywhere, then REPORT and LOG; MODEL, REPORT,
      // LOG and MAP are read in that order.
      {{"--model", "m.bnet", "a"}, 2, kCheckUsage},
      {{"a", "--model", "m.bnet", "--verbose", "b"}, 2, kCheckUsage},
      {{"--model", "m.bnet", "--map"}, 2, "Gatekit check: option '--map' needs a value\n"},
      {{"--model=m.txt", "a", "b"}, 2,
       "Gatekit check: cannot tell the format of 'm.txt' from its extension (.bnet, .booleannet, .boolnet, .sbml, "
       ".xml): give --format\n"},
      {{"--format", "json", "--model", "m.txt", "a", "b"}, 2,
       "Gatekit check: unknown format 'json' (choose bnet, booleannet, boolnet or sbml)\n"},
      {{"--map", dir, "a", "--model", "absent.bnet", "b"}, 3, "Gatekit check: cannot read absent.bnet\n"},
      {{"--model", "m.bnet", "a", "b", "c"}, 2, kCheckUsage},
      {{"--format=bnet", "--model", file, file, file, "--map", dir}, 3, "Gatekit check: cannot read DIR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(c.args, out, err), c.status);
    std::string shown = err.str();
    if (shown.find(dir) != std::string::npos) shown.replace(shown.find(dir), dir.size(), "DIR");
    EXPECT_EQ(shown, c.err);
    EXPECT_EQ(out.str(), "");
  }
}

// Gatewright's output for the network x1 | x2, x2: node 1 is inverted.
const char* const kNetwork = "x1 | x2\nx2\n";
const char* const kReport =
    "2\n3\n1 1 1\n2 1 -1\n2 2 1\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n2\n\nINVERTED_NODES_BN\n1\n";
const char* const kLog = "(s1 & ~x2)\nx2\n";

TEST(CheckCommand, TurnsEachOutcomeIntoItsStatus) {
  struct Case {
    std::string report;
    const char* log;
    int status;
    const char* out;  // the whole standard output, or for a difference its first line
    const char* modelOut;  // the same for the model form, over the model A, A | B and B, B
    const char* err;
  };
  const std::string report = kReport;
  const Case cases[] = {
      {report, kLog, 0, "proven: 2 nodes equal their network functions (0 appended nodes expanded)\n",
       "proven: 2 model nodes equal their functions in the network (0 appended nodes expanded)\n", ""},
      // node 1 no longer listed as inverted
      {report.substr(0, report.size() - 2), kLog, 1, "node 1 differs\n", "node 'A' differs\n", ""},
      {report, "(s1 & x2)\nx2\n", 2, "", "",
       "Gatekit check: report.txt:4: the log gives the edge '2 1 1' here (node 1, literal x2)\n"},
      {"2\n", kLog, 2, "", "", "Gatekit check: report.txt:1: ends before the edge count\n"},
  };
  const std::string dir = testDirectory();
  const Arguments files{dir + "/network.txt", dir + "/report.txt", dir + "/Gatewright.log"};
  const Arguments modelForm{"--model", dir + "/model.bnet", files[1], files[2]};
  writeFile(files[0], kNetwork);
  writeFile(modelForm[1], "A, A | B\nB, B\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    writeFile(files[1], c.report);
    writeFile(files[2], c.log);
    for (const bool model : {false, true}) {
      std::ostringstream out, err;
      EXPECT_EQ(runCheck(model ? modelForm : files, out, err), c.status);
      const std::string shownOut = c.status == 1 ? out.str().substr(0, out.str().find('\n') + 1) : out.str();
      EXPECT_EQ(shownOut, model ? c.modelOut : c.out);
      std::string shown = err.str();
      if (shown.find(dir + "/") != std::string::npos) shown.erase(shown.find(dir + "/"), dir.size() + 1);
      EXPECT_EQ(shown, c.err);
    }
  }
}

}  // namespace
