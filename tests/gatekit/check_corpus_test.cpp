// Every corpus model proven end to end through the programs as a user runs
// them: Gatekit import, Gatewright in a directory of its own, Gatekit check.
// Skipped when the shared models are absent, or while import is not there.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Drives three programs as shell commands for each model, handing data from one step to the next
// as files in that model's own folder. A step counts as passed when its exit status is 0, and the
// captured text explains an import or check failure.
std::string quotedPath(const fs::path& path) { return "'" + path.string() + "'"; }

// std::system returns a wait status, not an exit code: on Linux, exit 1 arrives as 256 and is
// decoded to 1. An abnormal end gives -1, which no caller takes for success.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as empty text.
std::string contents(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CheckCorpus, EveryModelIsProven) {
  const fs::path models(CHECK_MODELS_DIR);
  if (!fs::is_directory(models)) GTEST_SKIP() << "no shared models at " << models;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(models))
    if (entry.path().extension() == ".bnet") files.push_back(entry.path());
  // Directory iteration has no specified order; sorting keeps runs repeatable.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no .bnet model in " << models;

  const fs::path work = fs::path(CHECK_WORK_DIR) / "corpus";
  for (const fs::path& model : files) {
    SCOPED_TRACE(model.filename().string());
    const fs::path dir = work / model.stem();
    // Clears an earlier run's files, so a stale log cannot be checked.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int imported = run(std::string(CHECK_GATEKIT) + " import " + quotedPath(model) + " --map " +
                             quotedPath(dir / "names.map") + " > " + quotedPath(dir / "network.txt") + " 2> " +
                             quotedPath(dir / "import.err"));
    const std::string importErr = contents(dir / "import.err");
    // Tested before the status, since the skip must win over a failure; it ends the whole test,
    // later models included.
    if (importErr.find("not available yet") != std::string::npos) GTEST_SKIP() << "Gatekit import " << importErr;
    ASSERT_EQ(imported, 0) << importErr;
    // The cd affects only the spawned shell; Gatewright.log is then read from this folder.
    const int built = run("cd " + quotedPath(dir) + " && " + CHECK_GATEWRIGHT + " < network.txt > report.txt");
    ASSERT_EQ(built, 0);
    const int checked = run(std::string(CHECK_GATEKIT) + " check " + quotedPath(dir / "network.txt") + " " +
                            quotedPath(dir / "report.txt") + " " + quotedPath(dir / "Gatewright.log") + " > " +
                            quotedPath(dir / "check.out") + " 2>&1");
    // Unlike the assertions above, a failure here lets the remaining models run.
    EXPECT_EQ(checked, 0) << contents(dir / "check.out");
  }
}

}  // namespace
