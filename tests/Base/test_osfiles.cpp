/*
 * Checks the file calls under the program's platform layer against real files: resolving paths
 * through links, telling terminals from other streams, and creating a file that has to be new and
 * private. Each test builds what it needs in its own temporary folder and compares the results
 * with plain system calls such as stat, mkdir and symlink.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Base/platform/i_osfiles.h"
#include "support/test_support.h"

namespace {

TEST(OSFiles, RealPathResolvesLinksAndStepsAndNothingForMissingPaths) {
  TTempDir dir;
  // The temporary folder's own path may run through a link, so the expected values are built from
  // its resolved form.
  const std::string real = I_OSRealPath(dir.Path());
  ASSERT_FALSE(real.empty());
  ASSERT_EQ(mkdir((real + "/folder").c_str(), 0755), 0);
  std::ofstream(real + "/folder/file") << "x";
  ASSERT_EQ(symlink((real + "/folder").c_str(), (real + "/link").c_str()), 0);
  ASSERT_EQ(symlink((real + "/gone").c_str(), (real + "/dangling").c_str()), 0);
  struct Case {
    std::string path, expected;
  } cases[] = {
      {real + "/link", real + "/folder"},
      {real + "/link/file", real + "/folder/file"},
      {real + "/folder/../folder/./file", real + "/folder/file"},
      {real + "/missing", ""},
      {real + "/dangling", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(I_OSRealPath(c.path), c.expected) << c.path;
}

TEST(OSFiles, FilesAndPipesAreNoTerminals) {
  TTempDir dir;
  std::FILE* file = std::fopen(dir.File("plain").c_str(), "w+");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(I_OSIsTerminal(file));
  std::fclose(file);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* pipeend = fdopen(ends[0], "r");
  EXPECT_FALSE(I_OSIsTerminal(pipeend));
  std::fclose(pipeend);
  // fclose above closed just the read end; the write end has no FILE around it and needs its own
  // close.
  close(ends[1]);
  EXPECT_FALSE(I_OSIsTerminal(nullptr));
}

TEST(OSFiles, APrivateFileIsNewAndOnlyItsOwnersWhateverTheMask) {
  TTempDir dir;
  const std::string path = dir.File("private");
  const mode_t mask = umask(0);  // the owner-only rights must not come from the mask
  const int fd = I_OSOpenFile(path, 3);
  // Put back before the assertion, since a failing ASSERT leaves the test at once.
  umask(mask);
  ASSERT_GE(fd, 0);
  int32_t error = 0;
  EXPECT_EQ(I_OSWriteFile(fd, "abc", 3, error), 3);
  I_OSCloseFile(fd);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Anything already at the path refuses: a file, a link, a folder.
  EXPECT_EQ(I_OSOpenFile(path, 3), -1);
  // The link's target does not exist, so an open that followed the link would create elsewhere,
  // and the check below would show it.
  ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("link").c_str()), 0);
  EXPECT_EQ(I_OSOpenFile(dir.File("link"), 3), -1);
  EXPECT_FALSE(I_OSPathExists(dir.File("elsewhere")));
  EXPECT_EQ(I_OSOpenFile(dir.Path(), 3), -1);
}

}  // namespace
