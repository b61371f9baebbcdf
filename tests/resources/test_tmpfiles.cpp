/*
 * Checks the list of temporary files: I_NewTempFile hands out a path under DATA/TMP and lists it,
 * I_DeclareTempFile lists a file made elsewhere, and I_ShutDownTempFiles deletes what is listed.
 * The fixture points the writable base folder at a temporary folder before the list is started and
 * resets the paths afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "resources/i_tmpfiles.h"
#include "resources/wad_bytes.h"
#include "support/test_support.h"

namespace {

class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    I_SetWritableBaseFolder(base.Path());
    I_InitTempFiles();
  }
  // Some tests have already shut the list down by now, so a second shut-down must be harmless.
  void TearDown() override {
    I_ShutDownTempFiles();
    I_ResetPathFolders();
  }

  TTempDir base;
};

TEST_F(TempFilesTest, NewTempFileKeepsOnlyTheFileName) {
  const struct {
    const char* given;
    const char* file;
  } cases[] = {{"glbsp.exe", "glbsp.exe"},
               {"DATA\\WADS\\map01.wad", "map01.wad"},
               {"/some/unix/folder/music.mid", "music.mid"},
               {"mixed\\and/forward.txt", "forward.txt"}};
  for (const auto& c : cases) {
    const std::string path = I_NewTempFile(c.given);
    EXPECT_EQ(path, base.Path() + "/DATA/TMP/" + c.file) << c.given;
    EXPECT_FALSE(IsFile(path)) << "the file itself is not created";
  }
  EXPECT_TRUE(IsDirectory(base.Path() + "/DATA/TMP"));
}

TEST_F(TempFilesTest, ShutDownDeletesListedFilesOnly) {
  const std::string made = I_NewTempFile("made.tmp");
  WriteFileBytes(made, "x");
  const std::string never = I_NewTempFile("never.tmp");  // listed but not written
  const std::string declared = base.File("declared.bin");
  WriteFileBytes(declared, "y");
  I_DeclareTempFile(declared);
  I_DeclareTempFile(declared);  // the second deletion finds nothing
  const std::string kept = base.File("kept.bin");
  WriteFileBytes(kept, "z");

  I_ShutDownTempFiles();
  EXPECT_FALSE(IsFile(made));
  EXPECT_FALSE(IsFile(never));
  EXPECT_FALSE(IsFile(declared));
  EXPECT_TRUE(IsFile(kept));

  // The list is gone: a new file after shut-down is not deleted by an old list.
  I_ShutDownTempFiles();
  I_InitTempFiles();
  // The path is the same as before, but it has not been listed again since the first shut-down
  // emptied the list.
  WriteFileBytes(made, "again");
  I_ShutDownTempFiles();
  EXPECT_TRUE(IsFile(made));
}

TEST_F(TempFilesTest, FilesListedBeforeStartUpAreStillDeleted) {
  I_ShutDownTempFiles();
  const std::string early = I_NewTempFile("early.tmp");
  WriteFileBytes(early, "e");
  // Start-up must keep entries made before it; emptying the list is the job of shut-down.
  I_InitTempFiles();
  I_ShutDownTempFiles();
  EXPECT_FALSE(IsFile(early));
}

TEST_F(TempFilesTest, ExistingFoldersOfAnyCaseAreReused) {
  // Made after SetUp, so the folder lookup has to happen in I_NewTempFile; the check on DATA below
  // needs a case-sensitive file system.
  MakeDirs(base.Path() + "/data/tmp");
  const std::string path = I_NewTempFile("a.tmp");
  EXPECT_EQ(path, base.Path() + "/data/tmp/a.tmp");
  // No second folder in upper case beside it (checked without the path policy).
  EXPECT_FALSE(std::filesystem::exists(base.Path() + "/DATA"));
}

}  // namespace
