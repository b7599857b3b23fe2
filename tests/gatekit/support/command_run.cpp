// The in-process command runs and the files of command_run.h.
#include "command_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gatekit_testing {

CommandRun runCommand(Command command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {out.str(), err.str(), status};
}

std::string writeFileIn(const std::string& directory, const std::string& name, const std::string& text) {
  ::mkdir(directory.c_str(), 0755);
  const std::string path = directory + "/" + name;
  const std::string own = path + "." + std::to_string(::getpid());
  std::ofstream(own, std::ios::binary) << text;
  std::rename(own.c_str(), path.c_str());
  return path;
}

std::string testDirectory(const std::string& root) {
  namespace fs = std::filesystem;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(root) / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  EXPECT_TRUE(file.good()) << path;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace gatekit_testing
