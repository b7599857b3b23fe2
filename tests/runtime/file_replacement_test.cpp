// Files replaced through a temporary file: what a reader sees while one is
// written and after each way its writing can end, links written through, and
// which paths land on one file.
#include "runtime/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for the running test, under the build tree.
std::string testDirectory() { return testing_support::testDirectory(RUNTIME_WORK_DIR); }
using testing_support::readFile;
using testing_support::writeFile;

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

void writeText(int fd, const std::string& text) {
  // A short write counts as a failure too, since the whole length must be reported back.
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

using Unfinished = runtime::FileReplacement::Unfinished;

// Runs each way of ending against the same old file and checks text, folder listing and
// permissions afterwards. The two choices differ only when commit is not called: Discarded keeps
// "old\n", PutInPlace leaves "new".
TEST(FileReplacement, AReaderSeesTheOldFileUntilTheEndThenWhatTheChoiceSays) {
  struct Case {
    const char* label;
    Unfinished unfinished;
    bool commit;
    bool bySignal;  // ended as a signal or exhausted memory ends it, without unwinding
    const char* after;
  };
  const Case cases[] = {
      {"committed", Unfinished::Discarded, true, false, "new"},
      {"discarded", Unfinished::Discarded, false, false, "old\n"},
      {"discarded by a signal", Unfinished::Discarded, false, true, "old\n"},
      {"put in place", Unfinished::PutInPlace, false, false, "new"},
      {"put in place by a signal", Unfinished::PutInPlace, false, true, "new"},
  };
  const std::string dir = testDirectory();
  const std::string path = dir + "/out.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts again from the old text, since the one before may have left "new" in place.
    writeFile(path, "old\n");
    ::chmod(path.c_str(), 0640);
    {
      // The inner block matters: where a case neither commits nor calls finishPendingFiles,
      // leaving the block is what ends the replacement.
      runtime::FileReplacement file(c.unfinished);
      ASSERT_TRUE(file.open(path)) << file.error();
      // Descriptors 0 to 2 belong to the standard streams, so the file must lie above them.
      EXPECT_GT(file.fd(), 2);
      writeText(file.fd(), "new");
      EXPECT_EQ(readFile(path), "old\n");
      const std::string during = listing(dir);
      // A dot sorts before "o", so the temporary file comes first in the listing. What follows the
      // first blank must be exactly " out.txt", which rules out a second temporary file.
      EXPECT_EQ(during.rfind(".out.txt.", 0), 0u) << during;
      EXPECT_EQ(during.substr(during.find(' ')), " out.txt") << during;
      if (c.commit) {
        EXPECT_TRUE(file.commit());
      }
      if (c.bySignal) {
        // Called while the object is still alive. The checks after the block then show that its
        // destructor does not alter the result.
        runtime::finishPendingFiles();
        EXPECT_EQ(readFile(path), c.after);
        EXPECT_EQ(listing(dir), "out.txt");
      }
    }
    EXPECT_EQ(readFile(path), c.after);
    EXPECT_EQ(listing(dir), "out.txt");
    // The new text must arrive under the old file's mode, not under that of a freshly made
    // temporary file.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
  }
}

TEST(FileReplacement, WritesThroughSymbolicLinksAndDevicesAsTheyAre) {
  const std::string dir = testDirectory();
  fs::create_directories(dir + "/sub");
  // A chain of relative links whose end does not exist yet, and a link to an
  // existing file by its absolute path.
  fs::create_symlink("next", dir + "/first");
  // Relative targets count from the folder of the link, so first leads to next and on to sub/end,
  // which the write has to create.
  fs::create_symlink("sub/end", dir + "/next");
  writeFile(dir + "/sub/existing", "old\n");
  fs::create_symlink(dir + "/sub/existing", dir + "/absolute");
  for (const char* link : {"first", "absolute"}) {
    runtime::FileReplacement file(Unfinished::Discarded);
    ASSERT_TRUE(file.open(dir + "/" + link)) << file.error();
    // The text is the link's own name, so the contents below show which link led to which file.
    writeText(file.fd(), link);
    EXPECT_TRUE(file.commit());
  }
  EXPECT_EQ(readFile(dir + "/sub/end"), "first");
  EXPECT_EQ(readFile(dir + "/sub/existing"), "absolute");
  for (const char* link : {"first", "next", "absolute"})
    EXPECT_TRUE(fs::is_symlink(dir + "/" + link)) << link;
  // Both folders are listed, because a temporary file could have been left beside the link or
  // beside its target.
  EXPECT_EQ(listing(dir), "absolute first next sub");
  EXPECT_EQ(listing(dir + "/sub"), "end existing");

  // A device is written directly, and a loop of links is refused.
  runtime::FileReplacement null(Unfinished::Discarded);
  ASSERT_TRUE(null.open("/dev/null"));
  writeText(null.fd(), "gone");
  EXPECT_TRUE(null.commit());
  // Renaming a temporary file over the path would have turned the device into a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // The link names itself, so following it never reaches a file.
  fs::create_symlink("loop", dir + "/loop");
  runtime::FileReplacement loop(Unfinished::Discarded);
  EXPECT_FALSE(loop.open(dir + "/loop"));
  EXPECT_EQ(loop.error(), ELOOP);
}

// Expects the error codes that opening the path for writing would give, even where replacing the
// file by a rename would be possible.
TEST(FileReplacement, RefusesWhatARedirectionRefuses) {
  const std::string dir = testDirectory();
  fs::create_directories(dir + "/folder");
  runtime::FileReplacement folder(Unfinished::Discarded), missing(Unfinished::PutInPlace);
  EXPECT_FALSE(folder.open(dir + "/folder"));
  EXPECT_EQ(folder.error(), EISDIR);
  EXPECT_FALSE(missing.open(dir + "/none/out"));
  EXPECT_EQ(missing.error(), ENOENT);
  // The skip leaves the test here, so the checks above still run for the superuser.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // A file that may not be written; a folder that takes no new file, in
  // which a log that exists and may be written is rewritten in place.
  writeFile(dir + "/locked", "kept\n");
  ::chmod((dir + "/locked").c_str(), 0444);
  runtime::FileReplacement locked(Unfinished::PutInPlace);
  // The folder would allow a rename over the file, yet the file's own mode decides.
  EXPECT_FALSE(locked.open(dir + "/locked"));
  EXPECT_EQ(locked.error(), EACCES);
  const std::string readOnly = dir + "/read-only";
  fs::create_directories(readOnly);
  writeFile(readOnly + "/log", "an earlier and longer log\n");
  ::chmod(readOnly.c_str(), 0555);
  // Gives the folder its write permission back even when an assertion returns early; otherwise the
  // next run could not clear it. It is declared before the replacements below, so they are
  // destroyed first.
  struct Restore {
    const std::string& folder;
    ~Restore() { ::chmod(folder.c_str(), 0755); }
  } restore{readOnly};
  runtime::FileReplacement output(Unfinished::Discarded), fresh(Unfinished::PutInPlace),
      log(Unfinished::PutInPlace);
  // The same log is refused to Discarded, which has to keep the old text until the commit, but
  // opens for PutInPlace further down.
  EXPECT_FALSE(output.open(readOnly + "/log"));
  EXPECT_EQ(output.error(), EACCES);
  EXPECT_FALSE(fresh.open(readOnly + "/new"));
  ASSERT_TRUE(log.open(readOnly + "/log"));
  writeText(log.fd(), "log\n");
  EXPECT_TRUE(log.commit());
  // The new text is shorter than the old, so an exact match also shows that the old tail was cut
  // off.
  EXPECT_EQ(readFile(readOnly + "/log"), "log\n");
  EXPECT_EQ(readFile(dir + "/locked"), "kept\n");
}

// Compares destinations by spelling, symbolic link, hard link and missing file. The paths are only
// resolved, so files named "new" stay absent throughout.
TEST(FileDestination, TellsWhetherTwoPathsLandOnOneFile) {
  const std::string dir = testDirectory();
  fs::create_directories(dir + "/sub");
  writeFile(dir + "/a", "a\n");
  fs::create_symlink("a", dir + "/to_a");
  fs::create_hard_link(dir + "/a", dir + "/hard_a");
  // Points to a file that does not exist, so the link has to be resolved without its target.
  fs::create_symlink("sub/new", dir + "/dangling");
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"a", "./a", true},
      {"a", "to_a", true},
      {"a", "hard_a", true},
      {"a", "sub/../a", true},
      {"new", "./new", true},  // neither exists yet
      {"dangling", "sub/new", true},
      {"dangling", "sub/../sub/new", true},
      {"a", "b", false},
      {"new", "sub/new", false},
      {"none/x", "none/x", false},  // in no folder: nothing to compare
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    const runtime::FileDestination first = runtime::destinationOf(dir + "/" + c.first);
    EXPECT_EQ(first == runtime::destinationOf(dir + "/" + c.second), c.same);
    if (c.same) {
      // Holds for the files that do not exist yet as well, such as "new" and the end of
      // "dangling".
      EXPECT_TRUE(first.regular);
    }
  }
  EXPECT_FALSE(runtime::destinationOf("/dev/null").regular);
  // Devices compare equal across spellings too, although they are not regular.
  EXPECT_TRUE(runtime::destinationOf("/dev/null") == runtime::destinationOf("/dev/./null"));
}

}  // namespace
