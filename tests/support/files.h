// Files for the tests that run programs or commands on real files (the
// runtime's file replacement, Gatekit's commands and screens): a fresh
// folder per test under the build tree, a file written whole, a file read
// back. Header-only, so that any test binary can take it without linking
// the filters' test support.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// A fresh, empty folder under `root` named after the running test.
inline std::string testDirectory(const std::string& root) {
  namespace fs = std::filesystem;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(root) / (std::string(info->test_suite_name()) + "." + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// Writes `text` to `path` as it is; fails the test when it cannot.
inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  EXPECT_TRUE(file.good()) << path;
}

// The bytes of `path`; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
