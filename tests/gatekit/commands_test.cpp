// Tests of the commands themselves, in-process: how `Gatekit check` reads
// its command line and its files, and how each outcome of its network and
// model forms becomes the exit status and the message on standard error;
// import's summary; the outputs of every command, which never overwrite an
// input or each other, never leave a part of a file behind, write through
// symbolic links, and report a failed write.
// The analyses' fix lists, their notes on misspelt inputs, their --nodes
// and --count, and the blocks of whole rows they write; a signal after the first rename. Failing command
// lines are golden CLI cases (CMakeLists.txt).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "command_run.h"  // tests/gatekit/support
#include "gatekit/commands.h"
#include "gatekit/files.h"
#include "gatekit/tsv.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for the running test, under the build tree.
std::string testDirectory() { return gatekit_testing::testDirectory(COMMANDS_WORK_DIR); }
using gatekit_testing::readFile;
using gatekit_testing::writeFile;

// The names in a folder, sorted, joined by blanks.
std::string listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

// A standard output that takes nothing, as a full disk or a closed pipe.
class FailingBuf : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

const char* const kCheckUsage =
    "usage: Gatekit check NETWORK REPORT LOG\n"
    "       Gatekit check --model MODEL [--format bnet|booleannet|boolnet|sbml] [--map MAP] REPORT LOG\n"
    "       Gatekit check --entries INPUT OUTPUT\n";

TEST(CheckCommand, ReadsItsCommandLineAndEveryFile) {
  struct Case {
    gatekit::Arguments args;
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
      {{"--model", "m.bnet", "--map"}, 2, kCheckUsage},
      {{"--model=m.txt", "a", "b"},
       2,
       "Gatekit check: cannot tell the format of 'm.txt' from its extension (.bnet, .booleannet, .boolnet, "
       ".sbml, "
       ".xml): give --format\n"},
      {{"--format", "json", "--model", "m.txt", "a", "b"},
       2,
       "Gatekit check: unknown format 'json' (choose bnet, booleannet, boolnet or sbml)\n"},
      {{"--map", dir, "a", "--model", "absent.bnet", "b"}, 3, "Gatekit check: cannot read absent.bnet\n"},
      {{"--model", "m.bnet", "a", "b", "c"}, 2, kCheckUsage},
      {{"--format=bnet", "--model", file, file, file, "--map", dir}, 3, "Gatekit check: cannot read DIR\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::ostringstream out, err;
    EXPECT_EQ(gatekit::runCheck(c.args, out, err), c.status);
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
    const char* out;       // the whole standard output, or for a difference its first line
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
  const gatekit::Arguments files{dir + "/network.txt", dir + "/report.txt", dir + "/Gatewright.log"};
  const gatekit::Arguments modelForm{"--model", dir + "/model.bnet", files[1], files[2]};
  writeFile(files[0], kNetwork);
  writeFile(modelForm[1], "A, A | B\nB, B\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    writeFile(files[1], c.report);
    writeFile(files[2], c.log);
    for (const bool model : {false, true}) {
      std::ostringstream out, err;
      EXPECT_EQ(gatekit::runCheck(model ? modelForm : files, out, err), c.status);
      const std::string shownOut = c.status == 1 ? out.str().substr(0, out.str().find('\n') + 1) : out.str();
      EXPECT_EQ(shownOut, model ? c.modelOut : c.out);
      std::string shown = err.str();
      if (shown.find(dir + "/") != std::string::npos) shown.erase(shown.find(dir + "/"), dir.size() + 1);
      EXPECT_EQ(shown, c.err);
    }
  }
}

// The network x1 | x2, x2 and Gatewright's output for it, as check's files.
gatekit::Arguments checkFiles(const std::string& dir, const char* report) {
  const gatekit::Arguments files{dir + "/network.txt", dir + "/report.txt", dir + "/Gatewright.log"};
  writeFile(files[0], kNetwork);
  writeFile(files[1], report);
  writeFile(files[2], kLog);
  return files;
}

TEST(CheckCommand, AVerdictThatCannotBeWrittenIsAFailedWrite) {
  const std::string dir = testDirectory();
  const std::string report = kReport;
  // proven, then a difference (node 1 no longer listed as inverted)
  for (const std::string& text : {report, report.substr(0, report.size() - 2)}) {
    SCOPED_TRACE(text);
    FailingBuf failing;
    std::ostream out(&failing);
    std::ostringstream err;
    EXPECT_EQ(gatekit::runCheck(checkFiles(dir, text.c_str()), out, err), 3);
    EXPECT_EQ(err.str(), "Gatekit check: cannot write 'standard output': input/output error\n");
  }
}

TEST(CheckCommand, ReadsTheWholeEntryListBeforeAnyVerdict) {
  // F1 of line 1 differs from x1, and line 2's entry is malformed.
  const std::string dir = testDirectory();
  writeFile(dir + "/in", "x1\nx2\n");
  writeFile(dir + "/out", "F1 : x2\nF1 : (\n");
  std::ostringstream out, err;
  EXPECT_EQ(gatekit::runCheck({"--entries", dir + "/in", dir + "/out"}, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "Gatekit check: " + dir + "/out:2: column 7: expected a literal or (\n");
}

TEST(ImportCommand, SummarisesTheModelOnStandardError) {
  struct Case {
    const char* model;
    gatekit::Arguments options;
    const char* err;
  };
  const Case cases[] = {
      {"A, B & !C\nB, A\nC, C | 0\n", {}, "Gatekit import: 3 targets, 0 free inputs, 1 constant folded\n"},
      // A typo shows up as a free input, one edit away from a target.
      {"A, Bb & 1\nB, !A\n",
       {},
       "Gatekit import: 2 targets, 1 free input (Bb), 1 constant folded; 1 free input is one edit from a "
       "target's name (--verbose names them)\n"},
      // At most five names; constants that stand alone are not folded.
      {"A, z & y & x & w & v & u\nB, 1\nC, 0 | !1\nD, !0\n",
       {},
       "Gatekit import: 4 targets, 6 free inputs (z, y, x, w, v, ...), 3 constants folded\n"},
      // --verbose names them all, and suggests the target for each one that
      // an insertion, a deletion or a replacement makes a target's name.
      {"Ab, z & y & x & w & v & u & A & Abc & Ax & b\nB, 1\n",
       {"--verbose"},
       "Gatekit import: 2 targets, 10 free inputs (z, y, x, w, v, u, A, Abc, Ax, b), 0 constants folded\n"
       "Gatekit import: the free input 'A' is no target: did you mean 'Ab'?\n"
       "Gatekit import: the free input 'Abc' is no target: did you mean 'Ab'?\n"
       "Gatekit import: the free input 'Ax' is no target: did you mean 'Ab'?\n"
       "Gatekit import: the free input 'b' is no target: did you mean 'Ab'?\n"},
      {"A, B\n", {"--quiet"}, ""},
      {"A, B\n", {"--quiet", "--verbose"}, ""},
  };
  const std::string dir = testDirectory();
  const std::string model = dir + "/model.bnet";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    writeFile(model, c.model);
    gatekit::Arguments args{model};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::ostringstream out, err;
    EXPECT_EQ(gatekit::runImport(args, out, err), 0);
    EXPECT_EQ(err.str(), c.err);
  }
}

// bbm-064's v_Enterococcus reads four nodes under both polarities, yet its
// function is increasing in them: each activates it, and v_Coprobacillus,
// read under a NOT only, inhibits it. The model form says so in SIF and in
// SBML-qual's signs.
TEST(ConvertCommand, SignsComeFromTheFunction) {
  const std::string dir = testDirectory();
  writeFile(
      dir + "/gut.bnet",
      "v_Enterococcus, ((((v_Enterobacteriaceae | v_Mollicutes) | v_Blautia) | v_Clostridium_difficile) | "
      "!((((v_Enterobacteriaceae | v_Clostridium_difficile) | v_Coprobacillus) | v_Blautia) | "
      "v_Mollicutes))\n");
  std::ostringstream sif, sbml, err;
  ASSERT_EQ(
      gatekit::runConvert({dir + "/gut.bnet", "--format", "sif", "--form", "model", "--quiet"}, sif, err), 0)
      << err.str();
  EXPECT_EQ(sif.str(),
            "v_Enterobacteriaceae\tactivates\tv_Enterococcus\n"
            "v_Mollicutes\tactivates\tv_Enterococcus\n"
            "v_Blautia\tactivates\tv_Enterococcus\n"
            "v_Clostridium_difficile\tactivates\tv_Enterococcus\n"
            "v_Coprobacillus\tinhibits\tv_Enterococcus\n"
            "v_Enterobacteriaceae\tactivates\tv_Enterobacteriaceae\n"
            "v_Mollicutes\tactivates\tv_Mollicutes\n"
            "v_Blautia\tactivates\tv_Blautia\n"
            "v_Clostridium_difficile\tactivates\tv_Clostridium_difficile\n"
            "v_Coprobacillus\tactivates\tv_Coprobacillus\n");
  ASSERT_EQ(
      gatekit::runConvert({dir + "/gut.bnet", "--format", "sbml", "--form", "model", "--quiet"}, sbml, err),
      0)
      << err.str();
  // The free inputs have no transitions: the one transition's inputs.
  const auto count = [&](const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = sbml.str().find(piece); at != std::string::npos;
         at = sbml.str().find(piece, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("qual:sign=\"positive\""), 4u);
  EXPECT_EQ(count("qual:sign=\"negative\""), 1u);
  EXPECT_EQ(count("qual:sign=\"dual\""), 0u);
}

// SBML-qual to SBML-qual keeps what the map carries: labels (qual:name,
// escaped), compartments and constant species, with the free input as a
// species without a transition. The export imports back as the same map.
TEST(ConvertCommand, SbmlKeepsLabelsCompartmentsAndConstants) {
  const std::string species =
      "<qual:qualitativeSpecies qual:id=\"A\" qual:name=\"Alpha &amp; &quot;a&quot; &lt;1&gt;\" "
      "qual:compartment=\"cyto\" qual:maxLevel=\"1\" qual:constant=\"false\"/>\n"
      "<qual:qualitativeSpecies qual:id=\"B\" qual:name=\"B\" qual:compartment=\"nucleus\" "
      "qual:maxLevel=\"1\" qual:constant=\"false\"/>\n"
      "<qual:qualitativeSpecies qual:id=\"C\" qual:compartment=\"cyto\" qual:maxLevel=\"1\" "
      "qual:constant=\"true\" qual:initialLevel=\"1\"/>\n"
      "<qual:qualitativeSpecies qual:id=\"D\" qual:maxLevel=\"1\" qual:constant=\"false\"/>\n";
  const auto transition = [](const char* output, const std::string& math) {
    return std::string("<qual:transition><qual:listOfOutputs><qual:output qual:qualitativeSpecies=\"") +
           output +
           "\" qual:transitionEffect=\"assignmentLevel\"/></qual:listOfOutputs><qual:listOfFunctionTerms>"
           "<qual:defaultTerm qual:resultLevel=\"0\"/><qual:functionTerm qual:resultLevel=\"1\">"
           "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" +
           math + "</math></qual:functionTerm></qual:listOfFunctionTerms></qual:transition>\n";
  };
  const auto is = [](const char* name) {
    return std::string("<apply><eq/><ci>") + name + "</ci><cn type=\"integer\">1</cn></apply>";
  };
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<sbml xmlns=\"http://www.sbml.org/sbml/level3/version1/core\" level=\"3\" version=\"1\" "
      "xmlns:qual=\"http://www.sbml.org/sbml/level3/version1/qual/version1\" qual:required=\"true\">\n"
      "<model><listOfCompartments><compartment id=\"cyto\" constant=\"true\"/>"
      "<compartment id=\"nucleus\" constant=\"true\"/></listOfCompartments>\n"
      "<qual:listOfQualitativeSpecies>\n" +
      species + "</qual:listOfQualitativeSpecies>\n<qual:listOfTransitions>\n" +
      transition("A", "<apply><and/>" + is("B") + is("C") + "</apply>") +
      transition("B", "<apply><or/><apply><not/>" + is("A") + "</apply>" + is("D") + "</apply>") +
      "</qual:listOfTransitions></model></sbml>\n";
  const std::string dir = testDirectory();
  writeFile(dir + "/in.sbml", text);
  const char* const expectedMap =
      "node\tname\tkind\tlabel\tcompartment\n"
      "1\tA\tdefined\tAlpha & \"a\" <1>\tcyto\n"
      "2\tB\tdefined\t\tnucleus\n"
      "3\tC\tconstant\t\tcyto\n"
      "4\tD\tinput\t\t\n";
  std::ostringstream out, err;
  ASSERT_EQ(gatekit::runConvert(
                {dir + "/in.sbml", "--format", "sbml", "--form", "model", "-o", dir + "/out.sbml", "--map",
                 dir + "/in.map", "--report", dir + "/report", "--log", dir + "/log", "--quiet"},
                out, err),
            0)
      << err.str();
  EXPECT_EQ(readFile(dir + "/in.map"), expectedMap);
  // Export reads the same from the map file.
  std::ostringstream exported, exportErr;
  ASSERT_EQ(gatekit::runExport({"--map", dir + "/in.map", "--report", dir + "/report", "--log", dir + "/log",
                                "--format", "sbml", "--form", "model"},
                               exported, exportErr),
            0)
      << exportErr.str();
  EXPECT_EQ(exported.str(), readFile(dir + "/out.sbml"));
  const std::string written = readFile(dir + "/out.sbml");
  for (const char* piece :
       {"<compartment id=\"cyto\" constant=\"true\"/>\n      <compartment id=\"nucleus\" "
        "constant=\"true\"/>\n"
        "      <compartment id=\"network\" constant=\"true\"/>",
        "qual:id=\"A\" qual:name=\"Alpha &amp; &quot;a&quot; &lt;1&gt;\" qual:compartment=\"cyto\"",
        "qual:id=\"C\" qual:compartment=\"cyto\" qual:constant=\"true\" qual:initialLevel=\"1\"",
        "qual:id=\"D\" qual:compartment=\"network\""})
    EXPECT_NE(written.find(piece), std::string::npos) << piece << "\nin\n" << written;
  EXPECT_EQ(written.find("qual:qualitativeSpecies=\"C\" qual:transitionEffect=\"assignmentLevel\""),
            std::string::npos);
  std::ostringstream input, importErr;
  ASSERT_EQ(gatekit::runImport({dir + "/out.sbml", "--map", dir + "/back.map", "--quiet"}, input, importErr),
            0)
      << importErr.str();
  // D, which named no compartment, is now in the one the export gave it.
  std::string back = expectedMap;
  back.replace(back.rfind("\t\n"), 3, "\tnetwork\n");
  EXPECT_EQ(readFile(dir + "/back.map"), back);
}

using Command = int (*)(const gatekit::Arguments&, std::ostream&, std::ostream&);

TEST(Outputs, NeverOverwriteAFileTheCommandReads) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet";
  const std::string text = "A, !A\n";
  writeFile(model, text);
  fs::create_symlink(model, dir + "/link.bnet");
  struct Case {
    Command run;
    const char* prefix;
    const char* option;
    gatekit::Arguments args;  // the output's path follows the option
  };
  const Case cases[] = {
      {gatekit::runImport, "Gatekit import: ", "--map", {model}},
      {gatekit::runConvert, "Gatekit convert: ", "-o", {model, "--format", "bnet"}},
      {gatekit::runConvert, "Gatekit convert: ", "--map", {model, "--format", "aig"}},
      {gatekit::runConvert, "Gatekit convert: ", "--report", {model, "--format", "sif"}},
      {gatekit::runConvert, "Gatekit convert: ", "--log", {model, "--format", "dot"}},
  };
  for (const Case& c : cases)
    for (const std::string& output : {model, dir + "/./m.bnet", dir + "/link.bnet"}) {
      SCOPED_TRACE(c.prefix + std::string(c.option) + " " + output);
      gatekit::Arguments args = c.args;
      args.push_back(c.option);
      args.push_back(output);
      std::ostringstream out, err;
      EXPECT_EQ(c.run(args, out, err), 2);
      EXPECT_EQ(err.str(), c.prefix + std::string("will not write ") + c.option + " '" + output +
                               "': it is the file read as '" + model + "'\n");
      EXPECT_EQ(out.str(), "");
      EXPECT_EQ(readFile(model), text);
      EXPECT_EQ(listing(dir), "link.bnet m.bnet");
    }
}

TEST(Outputs, NeverShareAFile) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet", old = dir + "/old.txt";
  writeFile(model, "A, !B\nB, A\n");
  writeFile(old, "old\n");
  fs::create_symlink("old.txt", dir + "/to_old");
  fs::create_symlink("sub/new", dir + "/dangling");
  fs::create_directories(dir + "/sub");
  struct Case {
    gatekit::Arguments args;
    const char* err;  // after "Gatekit convert: will not write "
  };
  const Case cases[] = {
      {{"-o", "DIR/out", "--map", "DIR/out"}, "--map 'DIR/out': it is the file written as -o 'DIR/out'"},
      {{"--report", "DIR/X", "--log", "DIR/./X"},
       "--log 'DIR/./X': it is the file written as --report 'DIR/X'"},
      {{"--map", "DIR/old.txt", "-o", "DIR/to_old"},
       "--map 'DIR/old.txt': it is the file written as -o 'DIR/to_old'"},
      {{"--log", "DIR/sub/../sub/new", "--report", "DIR/dangling"},
       "--log 'DIR/sub/../sub/new': it is the file written as --report 'DIR/dangling'"},
  };
  for (const Case& c : cases) {
    gatekit::Arguments args{model, "--format", "sif", "--quiet"};
    for (const std::string& arg : c.args)
      args.push_back(arg.rfind("DIR", 0) == 0 ? dir + arg.substr(3) : arg);
    std::ostringstream out, err;
    EXPECT_EQ(gatekit::runConvert(args, out, err), 2);
    std::string shown = err.str();
    for (std::size_t at; (at = shown.find(dir)) != std::string::npos;) shown.replace(at, dir.size(), "DIR");
    EXPECT_EQ(shown, "Gatekit convert: will not write " + std::string(c.err) + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readFile(old), "old\n");
    EXPECT_EQ(listing(dir), "dangling m.bnet old.txt sub to_old");
    EXPECT_EQ(listing(dir + "/sub"), "");
  }
  // A device takes every output given to it.
  std::ostringstream out, err;
  EXPECT_EQ(gatekit::runConvert(
                {model, "--format", "sif", "--quiet", "--map", "/dev/null", "--log", "/dev/null"}, out, err),
            0)
      << err.str();
}

TEST(Outputs, AFailedRunLeavesTheOldFileOrNone) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet", map = dir + "/m.map", result = dir + "/m.aig";
  writeFile(model, "A, B\n");
  writeFile(map, "old map\n");
  struct Case {
    Command run;
    gatekit::Arguments args;
    bool failingOut;
    int status;
    const char* err;
  };
  const Case cases[] = {
      // Standard output fails after the map has been written.
      {gatekit::runImport,
       {model, "--map", map, "--quiet"},
       true,
       3,
       "Gatekit import: cannot write 'standard output': input/output error\n"},
      {gatekit::runConvert,
       {model, "--format", "bnet", "--map", map, "--quiet"},
       true,
       3,
       "Gatekit convert: cannot write 'standard output': input/output error\n"},
      // A file written after the map fails: the map stays as it was.
      {gatekit::runConvert,
       {model, "--format", "sif", "--map", map, "--report", "/dev/full", "--quiet"},
       false,
       3,
       "Gatekit convert: cannot write '/dev/full': No space left on device\n"},
      // The model is wrong: no output is touched.
      {gatekit::runConvert,
       {dir + "/bad.bnet", "--format", "aig", "-o", map, "--report", result},
       false,
       1,
       "DIR/bad.bnet:1:4: the function of 'A' is empty\n"},
  };
  writeFile(dir + "/bad.bnet", "A, \n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    FailingBuf failing;
    std::ostringstream written, err;
    std::ostream failingOut(&failing);
    EXPECT_EQ(c.run(c.args, c.failingOut ? failingOut : written, err), c.status);
    std::string shown = err.str();
    if (shown.find(dir) != std::string::npos) shown.replace(shown.find(dir), dir.size(), "DIR");
    EXPECT_EQ(shown, c.err);
    EXPECT_EQ(written.str(), "");
    EXPECT_EQ(readFile(map), "old map\n");
    EXPECT_EQ(listing(dir), "bad.bnet m.bnet m.map");
  }
}

TEST(Outputs, ReplaceARegularFileAndWriteAPipeDirectly) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet", map = dir + "/m.map", fifo = dir + "/pipe";
  const std::string expected = "node\tname\tkind\n1\tA\tdefined\n2\tB\tinput\n";
  writeFile(model, "A, B\n");
  writeFile(map, "an older and longer map than the new one\n");
  ::chmod(map.c_str(), 0640);
  fs::create_symlink(map, dir + "/link.map");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // through the symbolic link: the file it names is replaced, with its permissions
  std::ostringstream out, err;
  EXPECT_EQ(gatekit::runImport({model, "--quiet", "--map", dir + "/link.map"}, out, err), 0) << err.str();
  EXPECT_EQ(readFile(map), expected);
  EXPECT_TRUE(fs::is_symlink(dir + "/link.map"));
  EXPECT_EQ(fs::status(map).permissions() & fs::perms::all, fs::perms(0640));
  // a dangling link, through a second one: the file at its end is created
  fs::create_directories(dir + "/sub");
  fs::create_symlink("sub/made.map", dir + "/dangling.map");
  fs::create_symlink("dangling.map", dir + "/twice.map");
  EXPECT_EQ(gatekit::runImport({model, "--quiet", "--map", dir + "/twice.map"}, out, err), 0) << err.str();
  EXPECT_EQ(readFile(dir + "/sub/made.map"), expected);
  EXPECT_TRUE(fs::is_symlink(dir + "/dangling.map") && fs::is_symlink(dir + "/twice.map"));
  EXPECT_EQ(listing(dir + "/sub"), "made.map");
  fs::remove_all(dir + "/sub");
  fs::remove(dir + "/dangling.map");
  fs::remove(dir + "/twice.map");
  // a pipe is written as it is, never renamed over
  std::string piped;
  std::thread reader([&] { piped = readFile(fifo); });
  EXPECT_EQ(gatekit::runImport({model, "--quiet", "--map", fifo}, out, err), 0) << err.str();
  reader.join();
  EXPECT_EQ(piped, expected);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(listing(dir), "link.map m.bnet m.map pipe");
}

// What is written directly is decided by the file's type, not by its folder:
// a regular file under /dev is replaced like any other, and created there.
TEST(Outputs, AFileUnderDevIsReplacedLikeAnyOther) {
  const std::string shm = "/dev/shm";
  if (!fs::is_directory(shm) || ::access(shm.c_str(), W_OK) != 0) GTEST_SKIP() << "no writable " << shm;
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet";
  writeFile(model, "A, B\n");
  const std::string name = "gatekit-test-" + std::to_string(::getpid());
  const std::string kept = shm + "/" + name + ".map", fresh = shm + "/" + name + "-new.map";
  writeFile(kept, "old map\n");
  FailingBuf failing;
  std::ostream failingOut(&failing);
  std::ostringstream out, err;
  EXPECT_EQ(gatekit::runImport({model, "--quiet", "--map", kept}, failingOut, err), 3);
  EXPECT_EQ(readFile(kept), "old map\n");
  EXPECT_EQ(gatekit::runImport({model, "--quiet", "--map", fresh}, out, err), 0) << err.str();
  EXPECT_EQ(readFile(fresh), "node\tname\tkind\n1\tA\tdefined\n2\tB\tinput\n");
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(shm))
    if (entry.path().filename().string().find(name) != std::string::npos) left.push_back(entry.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{fresh, kept}));
  fs::remove(kept);
  fs::remove(fresh);
}

// The summary's last line without its time: "... in 0.00 s" loses " 0.00 s".
std::string withoutSeconds(std::string text) {
  const std::size_t in = text.rfind(" in ");
  if (in != std::string::npos) text.resize(in + 3);
  return text;
}

TEST(AnalysisCommands, TakeFixListsAndNoteMisspeltInputs) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/near.bnet";
  writeFile(model, "CycD, !Rb | Rbb\nRb, !CycD\n");
  const std::string note = "Gatekit fixpoints: the free input 'Rbb' is no target: did you mean 'Rb'?\n";
  struct Case {
    gatekit::Arguments args;
    const char* err;  // up to the time
  };
  const Case cases[] = {
      {{model, "--fix", "CycD=0,Rb=1"}, "2 fixed points (all) in"},
      {{model, "--fix", "CycD=0", "--fix=Rb=1"}, "2 fixed points (all) in"},
      {{model, "--fix", "Rb=1,CycD=0,Rb=1"}, "2 fixed points (all) in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    std::ostringstream out, err;
    EXPECT_EQ(gatekit::runFixpoints(c.args, out, err), 0);
    EXPECT_EQ(out.str(), "CycD\tRb\tRbb\n0\t1\t0\n0\t1\t1\n");
    EXPECT_EQ(withoutSeconds(err.str()), note + c.err);
  }
  // --quiet drops the note with the summary; every analysis writes it.
  std::ostringstream out, err;
  EXPECT_EQ(gatekit::runFixpoints({model, "--quiet", "--fix", "CycD=0,Rb=1"}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  struct Analysis {
    Command run;
    const char* name;
    gatekit::Arguments args;
  };
  const Analysis analyses[] = {{gatekit::runTrapspaces, "trapspaces", {model}},
                               {gatekit::runAttractors, "attractors", {model, "--update", "sync"}},
                               {gatekit::runSimulate, "simulate", {model, "--update", "async"}},
                               {gatekit::runStg, "stg", {model, "--update", "async"}}};
  for (const Analysis& analysis : analyses) {
    SCOPED_TRACE(analysis.name);
    std::ostringstream analysisOut, analysisErr;
    EXPECT_EQ(analysis.run(analysis.args, analysisOut, analysisErr), 0);
    const std::string text = analysisErr.str();
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              std::string("Gatekit ") + analysis.name +
                  ": the free input 'Rbb' is no target: did you mean 'Rb'?\n");
  }
}

// Several such inputs are counted on one line, as import's summary does.
TEST(AnalysisCommands, CountSeveralMisspeltInputs) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet";
  writeFile(model, "Ab, A & Abc & Ax & b & Aa & Ac & Bb\nB, !Ab\n");
  std::ostringstream out, err;
  EXPECT_EQ(gatekit::runTrapspaces({model}, out, err), 0);
  EXPECT_EQ(
      withoutSeconds(err.str()),
      "Gatekit trapspaces: 7 free inputs are one edit from a target's name (import --verbose names them)\n"
      "128 minimal trap spaces (all) in");
}

// --nodes on every analysis: the chosen columns in their order; a listing
// merges the rows they make equal, in the order of first appearance, with
// how many rows each stands for (attractors only within one attractor);
// --limit counts the rows found, before the merging; simulate never merges.
// --count on trapspaces, attractors and reach writes only the number.
TEST(AnalysisCommands, ProjectOnTheChosenNodes) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet";
  // Steady states 0000, 0100, 1000; the minimal trap spaces those and 111*,
  // the sync attractors those and the cycle 1110 -> 1111.
  writeFile(model, "A, A\nB, B\nC, A & B\nD, C & !D\n");
  struct Case {
    Command run;
    gatekit::Arguments args;
    const char* out;
    const char* err;  // up to the time
  };
  const Case cases[] = {
      // Merged anywhere (C,A), next to each other (A: the first node), not at all (every node).
      {gatekit::runFixpoints,
       {model, "--nodes", "C,A"},
       "C\tA\tcount\n0\t0\t2\n0\t1\t1\n",
       "3 fixed points (all) in"},
      {gatekit::runFixpoints, {model, "--nodes", "A"}, "A\tcount\n0\t2\n1\t1\n", "3 fixed points (all) in"},
      {gatekit::runFixpoints,
       {model, "--nodes", "D,C", "--nodes", "B,A"},
       "D\tC\tB\tA\tcount\n0\t0\t0\t0\t1\n0\t0\t1\t0\t1\n0\t0\t0\t1\t1\n",
       "3 fixed points (all) in"},
      // --limit stops the search after that many states, merged then.
      {gatekit::runFixpoints,
       {model, "--nodes", "C", "--limit", "2"},
       "C\tcount\n0\t2\n",
       "2 fixed points (stopped at --limit) in"},
      {gatekit::runFixpoints,
       {model, "--nodes", "A", "--limit=2"},
       "A\tcount\n0\t2\n",
       "2 fixed points (stopped at --limit) in"},
      {gatekit::runTrapspaces,
       {model, "--nodes", "D,C"},
       "D\tC\tcount\n0\t0\t3\n*\t1\t1\n",
       "4 minimal trap spaces (all) in"},
      {gatekit::runTrapspaces,
       {model, "--nodes", "B", "--limit", "3"},
       "B\tcount\n0\t2\n1\t1\n",
       "3 minimal trap spaces (stopped at --limit) in"},
      {gatekit::runTrapspaces,
       {model, "--max", "--nodes", "B"},
       "B\tcount\n0\t1\n1\t1\n*\t2\n",
       "4 maximal trap spaces (all) in"},
      {gatekit::runTrapspaces, {model, "--count"}, "4\n", "4 minimal trap spaces (counted) in"},
      {gatekit::runTrapspaces,
       {model, "--count", "--max", "--fix", "A=1"},
       "3\n",
       "3 maximal trap spaces (counted) in"},
      {gatekit::runAttractors,
       {model, "--update", "sync", "--nodes", "C"},
       "attractor\tsize\tC\tcount\n1\t1\t0\t1\n2\t1\t0\t1\n3\t1\t0\t1\n4\t2\t1\t2\n",
       "4 attractors (3 steady states, 1 cycle of 2) in"},
      {gatekit::runAttractors,
       {model, "--update", "sync", "--nodes", "D,A"},
       "attractor\tsize\tD\tA\tcount\n1\t1\t0\t0\t1\n2\t1\t0\t0\t1\n3\t1\t0\t1\t1\n4\t2\t0\t1\t1\n4\t2\t1\t1"
       "\t1\n",
       "4 attractors (3 steady states, 1 cycle of 2) in"},
      {gatekit::runAttractors,
       {model, "--update", "sync", "--nodes", "C", "--limit", "1"},
       "attractor\tsize\tC\tcount\n1\t1\t0\t1\n",
       "1 attractor (1 steady state), stopped at --limit, in"},
      // The asynchronous attractor of 111* is larger than --max-states: one row, its subspace.
      {gatekit::runAttractors,
       {model, "--update", "async", "--max-states", "1", "--nodes", "D,C"},
       "attractor\tsize\tD\tC\tcount\n1\t1\t0\t0\t1\n2\t1\t0\t0\t1\n3\t1\t0\t0\t1\n4\t2\t*\t1\t1\n",
       "4 attractors (3 steady states, 1 attractor of 2 states) in"},
      {gatekit::runAttractors,
       {model, "--update", "async", "--count"},
       "4\n",
       "4 attractors (3 steady states, 1 attractor of 2 states) in"},
      {gatekit::runSimulate,
       {model, "--update", "sync", "--init", "A=1,B=1", "--nodes", "D,C"},
       "run\tstep\tD\tC\n1\t0\t0\t0\n1\t1\t0\t1\n1\t2\t1\t1\n1\t3\t0\t1\n",
       "run 1: step 3 repeats step 1: a cycle of 2\n1 run in"},
      // Reach writes the rows of attractors: the cycle that 1100 enters, the
      // attractor 111* that it reaches one node at a time.
      {gatekit::runReach,
       {model, "--update", "sync", "--init", "A=1,B=1", "--nodes", "D,C"},
       "attractor\tsize\tD\tC\tcount\n1\t2\t0\t1\t1\n1\t2\t1\t1\t1\n",
       "1 attractor (1 cycle of 2) in"},
      {gatekit::runReach,
       {model, "--update", "async", "--init", "A=1,B=1", "--count"},
       "1\n",
       "1 attractor (1 attractor of 2 states) in"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    std::ostringstream out, err;
    EXPECT_EQ(c.run(c.args, out, err), 0);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(withoutSeconds(err.str()), c.err);
  }
}

// A stream that records where each flush falls.
class FlushRecorder : public std::streambuf {
 public:
  std::vector<std::string> blocks{""};

 protected:
  int_type overflow(int_type c) override {
    blocks.back().push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    blocks.back().append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    if (!blocks.back().empty()) blocks.emplace_back();
    return 0;
  }
};

// Each block handed on is whole rows, within one write to a pipe or a file
// where the rows are short, a long row alone; nothing is lost or reordered.
TEST(RowSink, HandsOnWholeRowsOnly) {
  FlushRecorder recorder;
  std::ostream out(&recorder);
  std::string expected;
  {
    gatekit::RowSink sink(out);
    for (int row = 0; row < 20000; ++row) {
      sink.number(row);
      sink.put('\t');
      sink.append(std::string(static_cast<std::size_t>(row % 97), 'x'));
      expected += std::to_string(row) + "\t" + std::string(static_cast<std::size_t>(row % 97), 'x') + "\n";
      EXPECT_TRUE(sink.endRow());
      if (row == 10000) {
        const std::string wide(300000, 'w');
        sink.append(wide);
        sink.endRow();
        expected += wide + "\n";
      }
    }
  }
  std::string joined;
  std::size_t longest = 0;
  for (std::size_t k = 0; k + 1 < recorder.blocks.size(); ++k) {
    const std::string& block = recorder.blocks[k];
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.back(), '\n') << "block " << k;
    if (block.size() < 300000) longest = std::max(longest, block.size());
    joined += block;
  }
  EXPECT_EQ(recorder.blocks.back(), "");
  EXPECT_EQ(joined, expected);
  EXPECT_LE(longest, std::size_t{1} << 16);
  EXPECT_GT(recorder.blocks.size(), 20u);
}

// Once the first output has been renamed into place, a signal no longer
// ends the run: its status 0 says that the outputs stand. A signal that came
// before the renames ends it there, with the old files untouched.
TEST(Outputs, ASignalAfterTheFirstRenameKeepsTheStatus) {
  const std::string dir = testDirectory();
  const std::string model = dir + "/m.bnet", output = dir + "/out.bnet", map = dir + "/out.map";
  writeFile(model, "A, !B\nB, A\n");
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "before the renames" : "after them");
    writeFile(output, "old output\n");
    writeFile(map, "old map\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      gatekit::files::settleBeforeCommits();
      if (early) {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &term, nullptr);
        ::raise(SIGTERM);
      }
      std::ostringstream out, err;
      const int status =
          gatekit::runConvert({model, "--quiet", "--format", "bnet", "-o", output, "--map", map}, out, err);
      ::raise(SIGTERM);
      ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (early) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
      EXPECT_EQ(readFile(output), "old output\n");
      EXPECT_EQ(readFile(map), "old map\n");
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_NE(readFile(output), "old output\n");
      EXPECT_EQ(readFile(map), "node\tname\tkind\n1\tA\tdefined\n2\tB\tdefined\n");
    }
    EXPECT_EQ(listing(dir), "m.bnet out.bnet out.map");
  }
}

}  // namespace
