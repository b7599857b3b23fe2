// Tests of perturbation screens (screen/ and `Gatekit screen`). Every row is
// checked against the command of its analysis run in-process with the
// row's nodes as --fix, its output read and tallied here: all singles of
// small models and of a few corpus models, and a seeded sample of doubles.
// Then the order of the rows, the same bytes for any --jobs, shards that
// concatenate and merge to the whole, --resume, and the refused command
// lines with their messages.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"  // tests/gatekit/support
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "gatekit/network_step.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = SCREEN_FIXTURES_DIR;
const std::string kCorpus = CORPUS_MODELS_DIR;

std::string testDirectory() { return gatekit_testing::testDirectory(SCREEN_WORK_DIR); }
using gatekit_testing::CommandRun;
using gatekit_testing::readFile;
using gatekit_testing::runCommand;
using gatekit_testing::writeFile;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// The analysis of `screen` as its own command gives it, with `holds` added
// as --fix, turned into the row the screen must write: the command's
// output read line by line, each result's phenotype values counted, the
// shares rounded half up to four decimals.
std::string expectedRow(const std::string& path, const std::vector<gatekit::NodeFix>& fixes,
                        const screen::Screen& screen, std::uint64_t row) {
  const screen::Plan& plan = screen.plan();
  gatekit::Arguments args{path, "--limit", std::to_string(plan.limit)};
  std::string label;
  for (const gatekit::NodeFix& fix : fixes)
    args.insert(args.end(), {"--fix", fix.name + (fix.value ? "=1" : "=0")});
  for (const screen::Hold& hold : screen.perturbationAt(row)) {
    const std::string fix = screen.model().names[hold.node] + (hold.value ? "=1" : "=0");
    args.insert(args.end(), {"--fix", fix});
    label += (label.empty() ? "" : ",") + fix;
  }
  CommandRun result;
  switch (plan.analysis) {
    case screen::Analysis::TrapSpaces:
      result = runCommand(gatekit::runTrapspaces, args);
      break;
    case screen::Analysis::Fixpoints:
      result = runCommand(gatekit::runFixpoints, args);
      break;
    case screen::Analysis::Attractors:
      args.insert(args.end(), {"--update", "async", "--max-states", std::to_string(plan.maxStates)});
      result = runCommand(gatekit::runAttractors, args);
      break;
  }
  EXPECT_TRUE(result.status == 0 || result.status == gatekit::kStatusIncomplete) << result.err;
  std::vector<std::string> lines = split(result.out, '\n');
  const std::vector<std::string> names = split(lines.at(0), '\t');
  const std::size_t skip = plan.analysis == screen::Analysis::Attractors ? 2 : 0;  // attractor, size
  // One value per result and phenotype node: '0', '1' or '*' (free).
  std::vector<std::vector<char>> results;
  std::string lastAttractor;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> cells = split(lines[k], '\t');
    std::vector<char> values;
    for (const std::size_t node : plan.phenotype) {
      const std::size_t column =
          std::find(names.begin(), names.end(), screen.model().names[node]) - names.begin();
      values.push_back(cells.at(column)[0]);
    }
    if (skip != 0 && cells[0] == lastAttractor) {
      // Another state of the same attractor: a node that differs is free.
      for (std::size_t c = 0; c < values.size(); ++c)
        if (results.back()[c] != values[c]) results.back()[c] = '*';
      continue;
    }
    lastAttractor = skip != 0 ? cells[0] : "";
    results.push_back(values);
  }
  std::string status = "done";
  if (result.err.find("stopped at --limit") != std::string::npos) status = "limit";
  const std::size_t incomplete = result.err.find("INCOMPLETE: stopped at ");
  if (incomplete != std::string::npos) {
    const std::size_t from = incomplete + std::string("INCOMPLETE: stopped at ").size();
    status = "resource: " + result.err.substr(from, result.err.find(';', from) - from);
  }
  std::ostringstream line;
  line << row << '\t' << (label.empty() ? "none" : label) << '\t' << status << '\t' << results.size();
  for (std::size_t c = 0; c < plan.phenotype.size(); ++c) {
    if (results.empty()) {
      line << "\t-";
      continue;
    }
    std::size_t counts[3] = {0, 0, 0};
    for (const std::vector<char>& values : results) ++counts[values[c] == '1' ? 0 : values[c] == '0' ? 1 : 2];
    line << '\t';
    for (int kind = 0; kind < 3; ++kind) {
      const long double share =
          static_cast<long double>(counts[kind]) / static_cast<long double>(results.size());
      const auto units = static_cast<long long>(std::floor(share * 10000.0L + 0.5L));
      char text[48];
      std::snprintf(text, sizeof text, "%lld.%04lld", units / 10000, units % 10000);
      line << (kind == 0 ? "" : "/") << text;
    }
  }
  line << '\n';
  return line.str();
}

// A screen of the model at `path`, as the command would set it up.
// The phenotype columns are every node, none, or the nodes named.
screen::Screen screenOf(const std::string& path, screen::Analysis analysis, bool doubles,
                        const std::vector<gatekit::NodeFix>& fixes, std::uint64_t limit,
                        bool phenotype = true, const std::vector<std::string>& phenotypeNodes = {}) {
  model::BooleanModel model;
  std::ostringstream err;
  model::ModelFormat format = model::ModelFormat::Bnet;
  EXPECT_TRUE(gatekit::readFixedModel(path, format, fixes, true, "", model, err).ok()) << err.str();
  screen::Plan plan;
  plan.analysis = analysis;
  plan.doubles = doubles;
  plan.values = {false, true};
  plan.limit = limit;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    bool held = false;
    for (const gatekit::NodeFix& fix : fixes) held = held || fix.name == model.names[node];
    if (!held) plan.nodes.push_back(node);
    // Every node a phenotype column: each share is checked.
    if (phenotype && phenotypeNodes.empty()) plan.phenotype.push_back(node);
  }
  for (const std::string& name : phenotypeNodes)
    plan.phenotype.push_back(std::find(model.names.begin(), model.names.end(), name) - model.names.begin());
  return screen::Screen(
      std::move(model), std::move(plan),
      [](const model::BooleanModel& fixed, fixpoints::Network& network, std::string& reason) {
        std::ostringstream messages;
        reason = "";
        return gatekit::buildNetwork(fixed, network, messages).ok();
      });
}

constexpr screen::Analysis kAnalyses[] = {screen::Analysis::TrapSpaces, screen::Analysis::Fixpoints,
                                          screen::Analysis::Attractors};

void expectEveryRow(const std::string& path, const std::vector<gatekit::NodeFix>& fixes, bool doubles,
                    std::uint64_t limit, std::size_t sample, bool phenotype = true,
                    const std::vector<std::string>& phenotypeNodes = {}) {
  for (const screen::Analysis analysis : kAnalyses) {
    SCOPED_TRACE(static_cast<int>(analysis));
    screen::Screen screen = screenOf(path, analysis, doubles, fixes, limit, phenotype, phenotypeNodes);
    std::vector<std::uint64_t> rows;
    for (std::uint64_t row = 0; row < screen.rows(); ++row) rows.push_back(row);
    if (sample != 0 && rows.size() > sample) {
      std::mt19937_64 generator(20270103);
      std::shuffle(rows.begin() + 1, rows.end(), generator);
      rows.resize(sample);
    }
    for (const std::uint64_t row : rows) {
      SCOPED_TRACE(screen.labelOf(row));
      ASSERT_EQ(screen.row(row), expectedRow(path, fixes, screen, row));
    }
  }
}

TEST(ScreenRows, EveryRowOfTheSmallModelIsItsCommandsAnswer) {
  const std::string cell = kFixtures + "/cell.bnet";
  expectEveryRow(cell, {}, false, 1000, 0);
  expectEveryRow(cell, {}, true, 1000, 0);
  // --fix stays on every row; a limit of 2 makes rows stop at it.
  expectEveryRow(cell, {{"Signal", true}}, true, 2, 0);
}

TEST(ScreenRows, CorpusSinglesAndSampledDoublesAreTheCommandsAnswers) {
  const std::vector<std::string> models = {"bbm-003_MAMMALIAN-CELL-CYCLE",
                                           "bbm-043_BORDETELLA-BRONCHISEPTICA", "bbm-081_TLR5-SIGNALING-2018",
                                           "bbm-006_HGF-SIGNALING-IN-KERATINOCYTES"};
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "the corpus models are absent: " << kCorpus;
  for (const std::string& name : models) {
    SCOPED_TRACE(name);
    const std::string path = kCorpus + "/" + name + ".bnet";
    expectEveryRow(path, {}, false, 1000, 0);
    expectEveryRow(path, {}, true, 1000, 40);
  }
  // Rows at the limit, on a model with more minimal trap spaces than it.
  expectEveryRow(kCorpus + "/bbm-001_SIGNALING-IN-MACROPHAGE-ACTIVATION.bnet", {}, false, 50, 30);
}

// Rows without phenotype columns, where the free inputs alone may show that
// the limit is reached (2^3 minimal trap spaces at least, 2^2 in a row that
// holds an input, 2^1 in a double that holds two).
TEST(ScreenRows, RowsWithoutPhenotypeAroundTheInputsBound) {
  const std::string path = testDirectory() + "/inputs.bnet";
  writeFile(path, "targets, factors\nA, a & !B\nB, b | A & B\nC, c & C | !A\n");
  for (const std::uint64_t limit : {2, 4, 5, 8, 9, 1000}) {
    SCOPED_TRACE(limit);
    expectEveryRow(path, {}, false, limit, 0, false);
    expectEveryRow(path, {}, true, limit, 0, false);
  }
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "the corpus models are absent: " << kCorpus;
  expectEveryRow(kCorpus + "/bbm-001_SIGNALING-IN-MACROPHAGE-ACTIVATION.bnet", {}, false, 50, 30, false);
}

// Rows whose phenotype columns come first: where the free inputs that reach
// none of the columns up to the last phenotype column are enough for the
// limit, the first trap space is the row. Here x03..x12 reach only the y
// nodes (2^10 = 1,024 trap spaces at least share the first one's a and b
// columns); x01 and x02 reach a3 through b1, and z reaches a1. A row that
// holds one of x03..x12 has 2^9 of them; one that holds b1 cuts x01 and x02
// off (2^12); --limit 1,024 is just reached, 1,025 not. The later phenotype
// column y01 comes after every input that reaches it.
TEST(ScreenRows, RowsOfTheFirstTrapSpaceAroundTheInputsBound) {
  const std::string path = testDirectory() + "/early.bnet";
  std::string text = "targets, factors\na1, !a2 | z\na2, a1\na3, a3 & b1 | !a3 & !b1\nb1, x01 & !x02\n";
  for (int k = 1; k <= 12; ++k) {
    const std::string x = (k < 10 ? "x0" : "x") + std::to_string(k);
    text += x + ", " + x + "\n";
  }
  text += "y01, x03 | x04 & y02\ny02, !x05 & y01 | x12\ny03, x06 & !x07 | !x06 & x07\nz, z\n";
  writeFile(path, text);
  // Trap spaces only: the other analyses list every row.
  const auto expectRows = [&](const std::vector<gatekit::NodeFix>& fixes, bool doubles, std::uint64_t limit,
                              const std::vector<std::string>& phenotype) {
    screen::Screen screen =
        screenOf(path, screen::Analysis::TrapSpaces, doubles, fixes, limit, true, phenotype);
    for (std::uint64_t row = 0; row < screen.rows(); row += doubles ? 29 : 1) {
      SCOPED_TRACE(screen.labelOf(row));
      ASSERT_EQ(screen.row(row), expectedRow(path, fixes, screen, row));
    }
  };
  for (const std::uint64_t limit : {1000, 1024, 1025}) {
    SCOPED_TRACE(limit);
    expectRows({}, false, limit, {"a1", "a3"});
  }
  expectRows({}, true, 1000, {"a2", "a3"});
  // 64 inputs that reach nothing before them: at least 2^64 share the first
  // one's columns, so a limit of 10^18 is reached at once (the shares are
  // added at once, not once per result).
  std::string wide = "targets, factors\na, !b\nb, a\n";
  for (int k = 1; k <= 64; ++k) wide += "i" + std::to_string(k) + ", i" + std::to_string(k) + "\n";
  const std::string widePath = path.substr(0, path.rfind('/')) + "/wide.bnet";
  writeFile(widePath, wide);
  screen::Screen huge =
      screenOf(widePath, screen::Analysis::TrapSpaces, false, {}, 1000000000000000000u, true, {"a", "b"});
  EXPECT_EQ(huge.row(0), "0\tnone\tlimit\t1000000000000000000\t0.0000/0.0000/1.0000\t0.0000/0.0000/1.0000\n");
  EXPECT_EQ(huge.row(1), "1\ta=0\tlimit\t1000000000000000000\t0.0000/1.0000/0.0000\t0.0000/1.0000/0.0000\n");
  expectRows({}, false, 1000, {"a1", "y01"});
  expectRows({{"z", true}}, true, 1000, {"a1", "a2", "a3"});
}

// The order of the rows, as the manual states it.
TEST(ScreenRows, OrderOfSinglesAndDoubles) {
  const std::string path = testDirectory() + "/three.bnet";
  writeFile(path, "targets, factors\nA, B\nB, A\nC, A & B\n");
  struct Case {
    bool doubles;
    std::vector<bool> values;
    std::vector<std::size_t> nodes;
    std::string labels;
  };
  const Case cases[] = {
      {false, {false, true}, {0, 1, 2}, "none A=0 A=1 B=0 B=1 C=0 C=1"},
      {false, {true}, {2, 0}, "none C=1 A=1"},
      {true,
       {false, true},
       {0, 1, 2},
       "none A=0,B=0 A=0,B=1 A=1,B=0 A=1,B=1 A=0,C=0 A=0,C=1 A=1,C=0 A=1,C=1 B=0,C=0 B=0,C=1 B=1,C=0 "
       "B=1,C=1"},
      {true,
       {true, false},
       {2, 1, 0},
       "none C=1,B=1 C=1,B=0 C=0,B=1 C=0,B=0 C=1,A=1 C=1,A=0 C=0,A=1 C=0,A=0 "
       "B=1,A=1 B=1,A=0 B=0,A=1 B=0,A=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels);
    screen::Screen screen = screenOf(path, screen::Analysis::TrapSpaces, c.doubles, {}, 1000);
    screen::Plan plan = screen.plan();
    plan.nodes = c.nodes;
    plan.values = c.values;
    screen::Screen ordered(screen.model(), plan, nullptr);
    std::string labels;
    for (std::uint64_t row = 0; row < ordered.rows(); ++row)
      labels += (row == 0 ? "" : " ") + ordered.labelOf(row);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(ScreenRows, DoublesOfManyNodesAreEveryPairOnce) {
  // The pair of a row comes from a square root: check it on every row of
  // a screen of 300 nodes against the pairs counted out in order.
  std::string text = "targets, factors\n";
  for (int node = 0; node < 300; ++node)
    text += "n" + std::to_string(node) + ", n" + std::to_string(node) + "\n";
  const std::string path = testDirectory() + "/many.bnet";
  writeFile(path, text);
  screen::Screen screen = screenOf(path, screen::Analysis::TrapSpaces, true, {}, 1000);
  screen::Plan plan = screen.plan();
  plan.values = {true};
  screen::Screen ones(screen.model(), plan, nullptr);
  ASSERT_EQ(ones.rows(), 1 + 300 * 299 / 2);
  std::uint64_t row = 1;
  for (std::size_t i = 0; i < 300; ++i)
    for (std::size_t j = i + 1; j < 300; ++j, ++row) {
      const std::vector<screen::Hold> holds = ones.perturbationAt(row);
      ASSERT_EQ(holds.size(), 2u);
      ASSERT_EQ(holds[0].node, i) << row;
      ASSERT_EQ(holds[1].node, j) << row;
    }
}

TEST(ScreenRows, SharesAndShardRanges) {
  const std::pair<std::pair<std::uint64_t, std::uint64_t>, const char*> shares[] = {
      {{0, 3}, "0.0000"},     {{1, 3}, "0.3333"},
      {{2, 3}, "0.6667"},     {{3, 3}, "1.0000"},
      {{1, 32}, "0.0313"},    {{1, 20000}, "0.0001"},
      {{1, 20001}, "0.0000"}, {{~std::uint64_t{0} - 1, ~std::uint64_t{0}}, "1.0000"}};
  for (const auto& [fraction, text] : shares)
    EXPECT_EQ(screen::shareText(fraction.first, fraction.second), text);
  // Contiguous parts that cover every row once, the sizes within one.
  for (const std::uint64_t rows : {0ull, 1ull, 7ull, 1000ull, 200000000ull})
    for (const std::uint64_t count : {1ull, 3ull, 4ull, 1000ull}) {
      std::uint64_t at = 0;
      for (std::uint64_t index = 1; index <= count; ++index) {
        const screen::RowRange range = screen::shardRange(rows, index, count);
        EXPECT_EQ(range.first, at);
        EXPECT_LE(range.end - range.first, rows / count + 1);
        at = range.end;
      }
      EXPECT_EQ(at, rows);
    }
}

// The command: the same bytes for every --jobs, shards, merge, resume.
class ScreenCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testDirectory();
    model_ = kFixtures + "/cell.bnet";
  }
  CommandRun screenRun(gatekit::Arguments args) {
    args.insert(args.begin(), model_);
    return runCommand(gatekit::runScreen, args);
  }
  std::string dir_, model_;
};

TEST_F(ScreenCommand, TheSameBytesForEveryJobsAndShardCount) {
  const gatekit::Arguments base = {"--perturb", "double", "--phenotype", "Cycle,Arrest", "--quiet"};
  const CommandRun whole = screenRun(base);
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.out.substr(0, whole.out.find('\n') + 1),
            "index\tperturbation\tstatus\tresults\tCycle\tArrest\n");
  EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 2 + 7 * 6 / 2 * 4);
  for (const char* jobs : {"1", "3", "8"}) {
    gatekit::Arguments args = base;
    args.insert(args.end(), {"--jobs", jobs});
    EXPECT_EQ(screenRun(args).out, whole.out) << jobs;
  }
  for (const int count : {1, 4, 7, 100}) {
    std::string joined;
    std::vector<std::string> files;
    for (int index = 1; index <= count; ++index) {
      gatekit::Arguments args = base;
      const std::string file = dir_ + "/part" + std::to_string(index);
      args.insert(args.end(), {"--shard", std::to_string(index) + "/" + std::to_string(count), "-o", file,
                               "--jobs", "2"});
      ASSERT_EQ(screenRun(args).status, 0);
      joined += readFile(file);
      files.push_back(file);
    }
    EXPECT_EQ(joined, whole.out) << count;
    // Merged in any order, a part given twice as well.
    std::reverse(files.begin(), files.end());
    gatekit::Arguments merge = {"--merge"};
    merge.insert(merge.end(), files.begin(), files.end());
    merge.push_back(files.front());
    const CommandRun merged = runCommand(gatekit::runScreen, merge);
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out);
  }
}

TEST_F(ScreenCommand, MergeRefusesPartsThatAreNotOneScreen) {
  const CommandRun whole = screenRun({"--quiet"});
  const std::string full = whole.out;
  const std::string header = full.substr(0, full.find('\n') + 1);
  const std::vector<std::string> lines = split(full, '\n');
  writeFile(dir_ + "/whole", full);
  writeFile(dir_ + "/gap", header + lines[1] + "\n" + lines[3] + "\n");
  writeFile(dir_ + "/cut", full.substr(0, full.size() - 3));
  writeFile(dir_ + "/other", "index\tperturbation\tstatus\tresults\tCycle\n");
  writeFile(dir_ + "/changed", header + "1\tGrowth=0\tdone\t7\n");
  writeFile(dir_ + "/noheader", lines[1] + "\n");
  writeFile(dir_ + "/junk", "hello\n");
  struct Case {
    std::vector<std::string> files;
    std::string err;
  };
  const Case cases[] = {
      {{"gap"}, "Gatekit screen: cannot merge: rows 1 to 1 are missing (re-run the shard that holds them)\n"},
      {{"cut"},
       "Gatekit screen: cannot merge: " + dir_ +
           "/cut, line 16: the file ends inside a row (was its run stopped?)\n"},
      {{"whole", "other"},
       "Gatekit screen: cannot merge: " + dir_ +
           "/other, line 1: its header differs from the first file's: not the same screen\n"},
      {{"whole", "changed"},
       "Gatekit screen: cannot merge: " + dir_ +
           "/changed, line 2: row 1 differs from the same row in an earlier file\n"},
      {{"noheader"},
       "Gatekit screen: cannot merge: no file has the header (it comes with the first shard)\n"},
      {{"junk"}, "Gatekit screen: cannot merge: " + dir_ + "/junk, line 1: not a row of a screen\n"},
  };
  for (const Case& c : cases) {
    gatekit::Arguments args = {"--merge"};
    for (const std::string& file : c.files) args.push_back(dir_ + "/" + file);
    const CommandRun merged = runCommand(gatekit::runScreen, args);
    EXPECT_EQ(merged.status, gatekit::kStatusBadInput);
    EXPECT_EQ(merged.err, c.err);
    EXPECT_EQ(merged.out, "");
  }
}

TEST_F(ScreenCommand, ResumeRunsOnlyTheMissingRows) {
  const gatekit::Arguments base = {"--perturb", "double", "--phenotype", "Cycle", "--quiet"};
  const std::string whole = screenRun(base).out;
  const std::vector<std::string> lines = split(whole, '\n');
  const std::string file = dir_ + "/out";
  // What a stop leaves: the rows in order with a gap, a row cut short.
  std::string stopped = lines[0] + "\n";
  for (std::size_t k = 1; k < 20; ++k) stopped += lines[k] + "\n";
  stopped += lines[22] + "\n" + lines[25] + "\n" + lines[26].substr(0, 5);
  for (const bool inPlace : {true, false}) {
    writeFile(file, stopped);
    gatekit::Arguments args = base;
    const std::string output = inPlace ? file : dir_ + "/other";
    args.insert(args.end(), {"--resume", file, "-o", output, "--jobs", "3"});
    const CommandRun resumed = screenRun(args);
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(readFile(output), whole) << inPlace;
  }
  // A header cut short holds no row: the file is begun again.
  for (const std::size_t cut : {std::size_t{1}, lines[0].size()}) {
    writeFile(file, lines[0].substr(0, cut));
    gatekit::Arguments args = base;
    args.insert(args.end(), {"--resume", file, "-o", file});
    const CommandRun resumed = screenRun(args);
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(readFile(file), whole) << cut;
  }
  // Kept rows past the first are not run again: their text stays as it was.
  gatekit::Arguments args = base;
  args.insert(args.end(), {"--resume", file});
  const std::string fake = "2\t" + split(lines[3], '\t')[1] + "\tdone\t42\t-\n";
  writeFile(file, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + fake);
  const std::size_t rest = lines[0].size() + lines[1].size() + lines[2].size() + lines[3].size() + 4;
  EXPECT_EQ(screenRun(args).out,
            lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + fake + whole.substr(rest));
  // Another screen's output is refused before anything runs: another
  // header, a perturbation that is not this screen's, a row that another
  // --limit wrote, a first row that this screen computes otherwise.
  const std::string limited = screenRun({"--perturb", "double", "--phenotype", "Cycle", "--limit", "2"}).out;
  const std::string prefix = "Gatekit screen: cannot resume from '" + file + "': ";
  const struct {
    std::string text, err;
  } refused[] = {
      {"index\tperturbation\tstatus\tresults\n", prefix + "its header is not this screen's\n"},
      {lines[0] + "\n" + "1\tCycle=0,Growth=0\tdone\t42\t-\n",
       prefix + "a line is no row of this screen's part: '1\\tCycle=0,Growth=0\\tdone\\t42\\t-'\n"},
      {limited.substr(0, limited.find('\n', limited.find('\n') + 1) + 1),
       prefix +
           "its row 0 (none) says limit with 2 results, which --limit 1000 does not give (was it written "
           "with another --limit?)\n"},
      {lines[0] + "\n" + "1\t" + split(lines[2], '\t')[1] + "\tdone\t42\t-\n",
       prefix + "its row 1 (" + split(lines[2], '\t')[1] +
           ") is not what this screen gives for it (was it written with another --analysis, --fix or "
           "--max-states, or of another model?)\n"},
  };
  for (const auto& c : refused) {
    writeFile(file, c.text);
    const CommandRun other = screenRun(args);
    EXPECT_EQ(other.status, gatekit::kStatusBadInput) << c.text;
    EXPECT_EQ(other.err, c.err);
    EXPECT_EQ(other.out, "");
  }
}

// An output written to -o says which screen it is (an extended attribute,
// not its bytes): on this model every row is the same for the three
// analyses, so only that tells a steady-state screen from a trap-space one.
// A file that says another screen is refused as a wrong command line; one
// that says nothing (written to standard output, copied) is read as before.
TEST_F(ScreenCommand, ResumeRefusesTheOutputOfAnotherScreen) {
  const std::string file = dir_ + "/out";
  const gatekit::Arguments base = {"--perturb", "double", "--phenotype", "Cycle", "--quiet"};
  gatekit::Arguments written = base;
  written.insert(written.end(), {"--analysis", "fixpoints", "--limit", "10"});
  gatekit::Arguments toFile = written;
  toFile.insert(toFile.end(), {"-o", file});
  ASSERT_EQ(screenRun(toFile).status, 0);
  const std::string whole = readFile(file);
  if (::getxattr(file.c_str(), "user.gatekit.screen", nullptr, 0) < 0)
    GTEST_SKIP() << "the file system of " << dir_ << " keeps no extended attributes";
  // The header and the first row, "none", which every one of these screens has.
  const std::size_t firstRows = whole.find('\n', whole.find('\n') + 1) + 1;
  std::filesystem::resize_file(file, firstRows);
  const std::string prefix = "Gatekit screen: cannot resume from '" + file + "': it was written ";
  const struct {
    gatekit::Arguments options;
    std::string err;
  } refused[] = {
      {{"--analysis", "trapspaces", "--limit", "10"},
       prefix + "with --analysis fixpoints, not --analysis trapspaces\n"},
      {{"--analysis", "fixpoints", "--limit", "20"}, prefix + "with --limit 10, not --limit 20\n"},
      {{"--analysis", "fixpoints", "--limit", "10", "--fix", "Arrest=1", "--nodes", "Growth,Cycle"},
       prefix + "with --fix none, not --fix Arrest=1\n"},
      {{"--analysis", "fixpoints", "--limit", "10", "--nodes", "Cycle,Growth"},
       prefix + "for other --nodes\n"},
      {{"--analysis", "fixpoints", "--limit", "10", "--values", "1"},
       prefix + "with --values 0,1, not --values 1\n"},
  };
  for (const auto& c : refused) {
    gatekit::Arguments args = base;
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--resume", file});
    const CommandRun other = screenRun(args);
    EXPECT_EQ(other.status, gatekit::kStatusUsage) << c.err;
    EXPECT_EQ(other.err, c.err);
    EXPECT_EQ(other.out, "");
  }
  // The same screen goes on in place, and the file still says which it is.
  gatekit::Arguments again = written;
  again.insert(again.end(), {"--resume", file, "-o", file});
  EXPECT_EQ(screenRun(again).status, 0);
  EXPECT_EQ(readFile(file), whole);
  gatekit::Arguments trapSpaces = base;
  trapSpaces.insert(trapSpaces.end(), {"--limit", "10", "--resume", file});
  EXPECT_EQ(screenRun(trapSpaces).status, gatekit::kStatusUsage);
  // Without the attribute, the rows alone are checked, as before.
  const std::string copy = dir_ + "/copy";
  writeFile(copy, whole.substr(0, firstRows));
  trapSpaces.back() = copy;
  const CommandRun resumed = screenRun(trapSpaces);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.out, whole);
}

TEST_F(ScreenCommand, ARowPastTheTimeLimitEndsItsWorkerAndTheScreenGoesOn) {
  // 2^30 minimal trap spaces in every row: each row's worker is ended at
  // one second and replaced for the next row.
  std::string text = "targets, factors\n";
  for (int node = 1; node <= 30; ++node)
    text += "y" + std::to_string(node) + ", x" + std::to_string(node) + "\n";
  model_ = dir_ + "/inputs.bnet";
  writeFile(model_, text);
  const CommandRun slow =
      screenRun({"--nodes", "x1", "--phenotype", "y1", "--limit", "1000000000", "--timeout", "1", "--quiet"});
  EXPECT_EQ(slow.status, 0) << slow.err;
  EXPECT_EQ(slow.out,
            "index\tperturbation\tstatus\tresults\ty1\n"
            "0\tnone\tresource: the time limit of 1 s\t0\t-\n"
            "1\tx1=0\tresource: the time limit of 1 s\t0\t-\n"
            "2\tx1=1\tresource: the time limit of 1 s\t0\t-\n");
}

TEST_F(ScreenCommand, RefusedCommandLines) {
  struct Case {
    gatekit::Arguments args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--perturb", "triple"}, 2, "Gatekit screen: --perturb takes single or double, not 'triple'\n"},
      {{"--analysis", "cycles"},
       2,
       "Gatekit screen: --analysis takes trapspaces, fixpoints or attractors, not 'cycles'\n"},
      {{"--values", "2"}, 2, "Gatekit screen: --values takes 0, 1, 0,1 or 1,0, not '2'\n"},
      {{"--nodes", "Cycle,,Growth"},
       2,
       "Gatekit screen: --nodes takes node names separated by commas, each once, not 'Cycle,,Growth'\n"},
      {{"--nodes", "Cycle,Cycle"},
       2,
       "Gatekit screen: --nodes takes node names separated by commas, each once, not 'Cycle,Cycle'\n"},
      {{"--nodes", "Cycle,Nothing"},
       2,
       "Gatekit screen: --nodes names 'Nothing', which is no node of the model\n"},
      {{"--phenotype", "Nothing"},
       2,
       "Gatekit screen: --phenotype names 'Nothing', which is no node of the model\n"},
      {{"--nodes", "Cycle", "--fix", "Cycle=1"},
       2,
       "Gatekit screen: --nodes names 'Cycle', which --fix holds in every row\n"},
      {{"--nodes", "Cycle", "--perturb", "double"},
       2,
       "Gatekit screen: --perturb double needs at least two nodes to perturb\n"},
      {{"--shard", "5/4"},
       2,
       "Gatekit screen: --shard takes I/N, a part I of N parts with 1 <= I <= N, not '5/4'\n"},
      {{"--shard", "0/4"},
       2,
       "Gatekit screen: --shard takes I/N, a part I of N parts with 1 <= I <= N, not '0/4'\n"},
      {{"--shard", "2"},
       2,
       "Gatekit screen: --shard takes I/N, a part I of N parts with 1 <= I <= N, not '2'\n"},
      {{"--jobs", "0"}, 2, "Gatekit screen: --jobs takes a positive whole number, not '0'\n"},
      {{"--merge", "--jobs", "2", "a"}, 2, "Gatekit screen: unknown option '--jobs'\n"},
      {{"--fix", "Nothing=1"}, 2, "Gatekit screen: --fix names 'Nothing', which is no node of the model\n"},
      {{"--resume", "absent"}, 3, "Gatekit screen: cannot open 'absent': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandRun result = screenRun(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  const CommandRun merge = runCommand(gatekit::runScreen, {"--merge"});
  EXPECT_EQ(merge.status, 2);
  EXPECT_EQ(merge.err, "Gatekit screen: --merge needs the files to merge\n");
}

}  // namespace
