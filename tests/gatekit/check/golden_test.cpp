// Every golden case of both programs, proven: the network builder's cases
// that produced a report (the others stopped before it), and all of the
// converter's. The folders are read when the test runs, so new cases count
// without a new build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "check/check.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> casesIn(const fs::path& folder) {
  std::vector<fs::path> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".in") cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  return cases;
}

reading::TextFile fileAt(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {path.string(), std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

TEST(CheckGolden, EveryNetworkBuilderCaseIsProven) {
  std::size_t proven = 0;
  for (const fs::path& input : casesIn(fs::path(CHECK_GOLDEN_DIR) / "gatewright")) {
    fs::path report = input, log = input;
    report.replace_extension(".out");
    log.replace_extension(".log");
    if (!fs::exists(log) || fs::file_size(report) == 0) continue;  // stopped before the report
    SCOPED_TRACE(input.string());
    std::ostringstream out;
    reading::ReadFailure refusal;
    EXPECT_EQ(check::checkNetwork(fileAt(input), fileAt(report), fileAt(log), out, refusal),
              check::CheckOutcome::Proven)
        << out.str() << reading::locate(refusal);
    ++proven;
  }
  EXPECT_GT(proven, 0u);
}

TEST(CheckGolden, EveryConverterCaseIsProven) {
  std::size_t proven = 0;
  for (const fs::path& input : casesIn(fs::path(CHECK_GOLDEN_DIR) / "gatescribe")) {
    fs::path output = input;
    output.replace_extension(".out");
    SCOPED_TRACE(input.string());
    std::ostringstream out;
    reading::ReadFailure refusal;
    EXPECT_EQ(check::checkEntries(fileAt(input), fileAt(output), out, refusal), check::CheckOutcome::Proven)
        << out.str() << reading::locate(refusal);
    ++proven;
  }
  EXPECT_GT(proven, 0u);
}

}  // namespace
