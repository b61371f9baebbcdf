/*
 * Checks how the start-up code finds data files and puts them in order. Folders come from
 * environment variables, a setting and store install records; files come from switches, loose
 * words and response files, and are gathered in the list that Loaded() prints. D_InitLumpDirectory
 * then builds the lump directory from that list and turns to fallbacks when no palette is found.
 * Order matters throughout, as files given later come later in the directory and their lumps win.
 * The fixtures set globals, environment variables and the current folder, and put them back
 * afterwards.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Base/i_storepath.h"
#include "Base/m_paths.h"
#include "Base/z_zone.h"
#include "../resources/pak_fixtures.h"
#include "Base/m_stream.h"
#include "resources/pak_manager.h"
#include "resources/tz_datwriter.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "startup_fixture.h"

namespace {

// Creates the parent folders first; binary mode keeps line ends in the text as given.
void Touch(const std::string& name, const std::string& text = "x") {
  std::filesystem::create_directories(std::filesystem::path(name).parent_path());
  std::ofstream(name, std::ios::binary) << text;
}

// Brings an expected path into the form the folder search returns, with a separator at the end.
std::string Folder(const std::string& path) { return NormalizePath(path + "/"); }

class FilesTest : public TStartUpStateTest {
 protected:
  void SetUp() override {
    TStartUpStateTest::SetUp();
    // Variables set on the machine itself would add folders the tests do not expect.
    for (const char* name : {"KURNWADDIR", "KURNWADPATH"}) unsetenv(name);
    savedreader_ = I_InstallRecordReader;
    // Install records are read through this hook, so the tests can offer a store folder without
    // one being installed.
    I_InstallRecordReader = StoreRecords;
  }
  void TearDown() override {
    for (const char* name : {"KURNWADDIR", "KURNWADPATH"}) unsetenv(name);
    I_InstallRecordReader = savedreader_;
    storefolder.clear();
    storeapplication = 0;
    PAK_ShutDown();
    TStartUpStateTest::TearDown();
  }
  // A static function has no fixture object to look at, so the answer is held in static members,
  // which TearDown must reset.
  static std::optional<std::string> StoreRecords(uint32_t, const std::string& key, const std::string&) {
    // Only the record of the store application picked answers.
    if (storefolder.empty() || !key.ends_with("App " + std::to_string(storeapplication)))
      return std::nullopt;
    return storefolder;
  }
  static inline std::string storefolder;
  static inline int32_t storeapplication = 0;
  TInstallRecordReader savedreader_ = nullptr;
  TTempDir dir_;
};

TEST_F(FilesTest, SearchFoldersInOrderEachBehindItsSwitch) {
  setenv("KURNWADDIR", dir_.File("dir").c_str(), 1);
  // The doubled and the trailing separator must not yield empty folders; the count of 7 below
  // depends on it.
  setenv("KURNWADPATH", (dir_.File("a") + ";;" + dir_.File("b") + ";").c_str(), 1);
  additionalwadpaths = dir_.File("extra");
  storefolder = dir_.File("store");
  // Picking the second application shows that the search goes on when the first has no record. The
  // one record yields three folders: itself, "base" and "base/wads".
  storeapplication = STOREAPPLICATIONS[1];
  auto folders = D_DataFileFolders();
  const std::vector<std::string> all = {Folder(dir_.File("dir")),   Folder(dir_.File("a")),
                                        Folder(dir_.File("b")),     Folder(dir_.File("extra")),
                                        Folder(dir_.File("store")), Folder(dir_.File("store/base")),
                                        Folder(dir_.File("store/base/wads"))};
  ASSERT_EQ(folders->GetCount(), 7) << folders->GetTextStr();
  for (int i = 0; i < 7; i++) EXPECT_EQ((*folders)[i], all[i]) << i;

  searchkurnwaddir = searchkurnwadpath = searchsteampaths = false;
  folders = D_DataFileFolders();
  ASSERT_EQ(folders->GetCount(), 1);
  EXPECT_EQ((*folders)[0], all[3]);  // additionalwadpaths has no switch
}

TEST_F(FilesTest, FindDataFileTakesTheFirstFolderThatHasTheName) {
  setenv("KURNWADPATH", (dir_.File("a") + ";;" + dir_.File("b") + ";").c_str(), 1);
  additionalwadpaths = dir_.File("c");
  Touch(dir_.File("b/game.wad"));
  Touch(dir_.File("c/game.wad"));
  Touch(dir_.File("c/only.wad"));
  // The folder part of the name is dropped for the search. Folder "a" lacks the file, and "b"
  // comes before "c", which also has it.
  EXPECT_EQ(D_FindDataFile("sub/game.wad"), Folder(dir_.File("b")) + "game.wad");
  EXPECT_EQ(D_FindDataFile("only.wad"), Folder(dir_.File("c")) + "only.wad");
  // Found nowhere, or existing as given: unchanged.
  EXPECT_EQ(D_FindDataFile("nowhere.wad"), "nowhere.wad");
  EXPECT_EQ(D_FindDataFile(dir_.File("c/game.wad")), dir_.File("c/game.wad"));
  // The store folders follow, behind their switch.
  storefolder = dir_.File("store");
  // "deep.wad" exists only below the store folder, so it can be found in no other way, and
  // switching the store search off loses it again.
  storeapplication = STOREAPPLICATIONS[0];
  Touch(dir_.File("store/base/wads/deep.wad"));
  EXPECT_EQ(D_FindDataFile("deep.wad"), Folder(dir_.File("store/base/wads")) + "deep.wad");
  searchsteampaths = false;
  EXPECT_EQ(D_FindDataFile("deep.wad"), "deep.wad");
}

TEST_F(FilesTest, FilesAreAddedOnceAndListsInOrder) {
  D_AddFile("A.wad");
  // Names that differ only in case count as the same file, and the first spelling stays.
  D_AddFile("a.WAD");
  D_AddFile("");
  // Both ';' and ',' separate names, and the blanks around the list are removed.
  D_AddFileList(" x.wad;y.wad,z.wad ");
  D_AddFileList("p.wad,q.wad");
  EXPECT_EQ(Loaded(), "A.wad|x.wad|y.wad|z.wad|p.wad|q.wad|");
  // Adding files directly leaves the flag alone; it is the switches in the next test that raise
  // it.
  EXPECT_FALSE(ExternalFilesAdded);
}

TEST_F(FilesTest, FileSwitchesAddTheirWordsAndSetTheFlags) {
  Args({"-file", "one.wad", "two.wad", "-pakfile", "p.pk3", "-deh", "x.deh"});
  // This switch is not on the command line, so nothing is added and no flag changes.
  D_AddFilesFromParm("-file1");
  EXPECT_FALSE(ExternalFilesAdded);
  D_AddFilesFromParm("-file");
  // The words of a switch end where the next switch begins, so "p.pk3" is not among them.
  EXPECT_EQ(Loaded(), "one.wad|two.wad|");
  EXPECT_TRUE(ExternalFilesAdded);
  EXPECT_FALSE(ExternalArchivesAdded);
  D_AddPakFilesFromParm("-pakfile");
  EXPECT_TRUE(ExternalArchivesAdded);
  EXPECT_EQ(Loaded(), "one.wad|two.wad|");  // archives are not resource files

  D_ResetFiles();
  Args({"-deh", "x.deh"});
  D_AddPatchFilesFromParm("-deh");
  EXPECT_TRUE(ExternalFilesAdded);
  EXPECT_FALSE(ExternalArchivesAdded);

  D_ResetFiles();
  // Loose words are sorted by extension whatever its case: the WAD joins the list, the archive
  // only raises its flag, and the text file is not loaded.
  Args({"maps.WAD", "art.PK3", "notes.txt"});
  D_AddCommandLineFiles();
  EXPECT_EQ(Loaded(), "maps.WAD|");
  EXPECT_TRUE(ExternalFilesAdded && ExternalArchivesAdded);
}

TEST_F(FilesTest, ResponseFilesFeedBothArgumentLists) {
  Touch(dir_.File("r.txt"), "-file a.wad B.wad\r\n-nomonsters");
  Args({"-devparm", "@" + dir_.File("r.txt"), "@" + dir_.File("missing.txt"), "-fast"});
  TCapturePrint out;
  D_ExpandResponseFiles();
  EXPECT_EQ(out.Text(), "Found response file " + dir_.File("r.txt") + "!\r\n\r\nNo such response file: " +
                            dir_.File("missing.txt") + "!\r\n");
  const std::vector<std::string> upper = {"-DEVPARM", "-FILE", "A.WAD", "B.WAD", "-NOMONSTERS", "-FAST"};
  const std::vector<std::string> typed = {"-devparm", "-file", "a.wad", "B.wad", "-nomonsters", "-fast"};
  // Slot 0 is not compared, so 7 means six words. The file's four words replace its "@" argument
  // in place, between "-devparm" and "-fast", and the missing one leaves nothing behind.
  ASSERT_EQ(ArgCount, 7);
  for (int i = 1; i < 7; i++) {
    EXPECT_EQ(ArgList[i], upper[i - 1]);
    EXPECT_EQ(ArgOriginal[i], typed[i - 1]);
  }
  EXPECT_EQ(ArgList[7], "");
  // The names keep the case in which they were typed, so they come from ArgOriginal and not from
  // the upper-case list.
  D_AddFilesFromParm("-file");
  EXPECT_EQ(Loaded(), "a.wad|B.wad|");
}

TEST_F(FilesTest, GameDirectoriesPutTheLoadedFilesFirst) {
  D_AddFile(dir_.File("data/TARNO.DAT"));
  D_AddFile("mods/Mod1.wad");
  D_AddFile("MOD2.WAD");
  D_AddFile("mod2.extra.wad");  // the same name before its first '.'
  TCapturePrint out;
  // Folder and extension are cut off and the rest is put in upper case. The data file was added
  // first, but its directory follows those of the WADs, and TARNO1 is there without any file of
  // that name.
  D_IdentifyGameDirectories();
  EXPECT_EQ(out.Text(), " MOD1\\\r\n MOD2\\\r\n TARNO\\\r\n TARNO1\\\r\n");
  EXPECT_EQ(D_GameDirectories().GetTextStr(), "MOD1\\\r\nMOD2\\\r\nTARNO\\\r\nTARNO1\\\r\n");
}

TEST_F(FilesTest, SystemArchiveAndDataFileWarnWhenMissing) {
  TCapturePrint out;
  D_AddSystemWAD();
  D_AddTarnoDAT();
  EXPECT_EQ(out.Text(),
            "I_Warning: D_AddSystemWAD(): System WAD \"MOX.pk3\" not found.\r\n"
            "I_Warning: D_AddTarnoDAT(): Tarno data file \"TARNO.DAT\" not found.\r\n");
  EXPECT_EQ(Loaded(), "");
}

TEST_F(FilesTest, DataFileFromIdatOrTheRememberedSetting) {
  Touch(dir_.File("remembered.dat"));
  Touch(dir_.File("given.dat"));
  tarno_dat_file = dir_.File("remembered.dat");
  D_AddTarnoDAT();
  EXPECT_EQ(Loaded(), dir_.File("remembered.dat") + "|");

  D_ResetFiles();
  Args({"-idat", dir_.File("given.dat")});
  D_AddTarnoDAT();
  EXPECT_EQ(Loaded(), dir_.File("given.dat") + "|");

  // A remembered file that is gone falls back to the usual name.
  D_ResetFiles();
  // An empty command line takes the -idat from above away, so the remembered setting counts again.
  Args({});
  tarno_dat_file = dir_.File("gone.dat");
  TCapturePrint out;
  D_AddTarnoDAT();
  EXPECT_EQ(out.Text(), "I_Warning: D_AddTarnoDAT(): Tarno data file \"TARNO.DAT\" not found.\r\n");
  // A missing -idat file is named in the warning.
  Args({"-idat", "elsewhere.dat"});
  // Drops the warning already checked, so that the next comparison sees just the new one.
  out.Clear();
  D_AddTarnoDAT();
  EXPECT_EQ(out.Text(), "I_Warning: D_AddTarnoDAT(): Tarno data file \"elsewhere.dat\" not found.\r\n");
}

// The lump directory's fallbacks run in the current folder.
class LumpDirectoryTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    Z_Init();
    W_ShutDown();
    previous_ = std::filesystem::current_path();
    // The fallback looks for WADs in the current folder, so the test moves into its own empty one.
    std::filesystem::current_path(dir_.Path());
  }
  void TearDown() override {
    // Leaves the temporary folder first. The lump directory is then shut down while the zone still
    // exists.
    std::filesystem::current_path(previous_);
    W_ShutDown();
    Z_ShutDown();
    FilesTest::TearDown();
  }
  // 768 bytes are 256 colours of 3 bytes. Naming the lump OTHER gives a WAD without a palette,
  // which calls for the fallback.
  void Wad(const std::string& name, bool palette) {
    TWadWriter wad;
    wad.AddString(palette ? "PALETTE" : "OTHER", std::string(768, '\1'));
    ASSERT_TRUE(wad.SaveToFile(dir_.File(name)));
  }
  std::filesystem::path previous_;
};

TEST_F(LumpDirectoryTest, NothingAtAllIsFatal) {
  TCapturePrint quiet;
  try {
    D_InitLumpDirectory();
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "W_InitMultipleFiles(): no files found");
  }
}

TEST_F(LumpDirectoryTest, AWadWithAPaletteNeedsNoFallback) {
  Wad("game.wad", true);
  // This WAD is in the folder but not in the list; it must stay out, because the palette is
  // already there.
  Wad("other.wad", false);
  D_AddFile(dir_.File("game.wad"));
  TCapturePrint out;
  D_InitLumpDirectory();
  EXPECT_EQ(out.Text().find("I_Warning"), std::string::npos) << out.Text();
  EXPECT_GE(W_CheckNumForName("PALETTE"), 0);
  EXPECT_EQ(Loaded(), dir_.File("game.wad") + "|");
}

TEST_F(LumpDirectoryTest, WithoutAPaletteTheFirstWadOfTheFolderIsLoaded) {
  Wad("b.wad", true);
  Wad("c.wad", false);
  Wad("mine.wad", false);
  // Written last but first by name, so the order of creation does not decide.
  Wad("A.wad", true);
  Touch(dir_.File("sub/mine2.wad"));
  D_AddFile(dir_.File("mine.wad"));
  TCapturePrint out;
  D_InitLumpDirectory();
  EXPECT_NE(out.Text().find("I_Warning: Loading unspecified wad file: A.wad\r\n"), std::string::npos) << out.Text();
  EXPECT_GE(W_CheckNumForName("PALETTE"), 0);
  // The fallback WAD goes behind the files already listed. The list holds its full path, although
  // the warning gives the bare name.
  EXPECT_EQ(Loaded(), dir_.File("mine.wad") + "|" + dir_.File("A.wad") + "|");
}

TEST_F(LumpDirectoryTest, TheFallbackFileComesBeforeAnyWad) {
  Wad("z.wad", true);
  std::filesystem::create_directories(dir_.File("data"));
  // A data file without entries: it can be found and loaded, but has no palette to offer.
  ASSERT_TRUE(TarnoDatWriter().SaveToFile(dir_.File("data/MOXSAMPLE.DAT")));
  setenv("KURNWADDIR", dir_.File("data").c_str(), 1);
  TCapturePrint out;
  D_InitLumpDirectory();
  // The fallback file brings no palette, so the folder's WAD follows.
  EXPECT_EQ(Loaded(), Folder(dir_.File("data")) + "MOXSAMPLE.DAT|" + dir_.File("z.wad") + "|");
}

// A missing default data file goes unmentioned when the fallback file stands
// in for it; one named by -idat is still told missing. The fallback takes the
// data file's place, ahead of the -file WADs, and is loaded only once.
TEST_F(LumpDirectoryTest, AFoundFallbackTakesTheDataFilesPlace) {
  std::filesystem::create_directories(dir_.File("data"));
  TarnoDatWriter sample;
  // This entry becomes the PALETTE lump, so here the fallback file alone would satisfy the search.
  sample.Add("Palette[1]", std::vector<uint8_t>(768, 9));
  ASSERT_TRUE(sample.SaveToFile(dir_.File("data/MOXSAMPLE.DAT")));
  Wad("z.wad", true);
  setenv("KURNWADDIR", dir_.File("data").c_str(), 1);
  const std::string fallback = Folder(dir_.File("data")) + "MOXSAMPLE.DAT";
  for (bool idat : {false, true}) {
    D_ResetFiles();
    if (idat) Args({"-idat", "elsewhere.dat", "-file", dir_.File("z.wad")});
    else Args({"-file", dir_.File("z.wad")});
    TCapturePrint out;
    // The data file is added before the -file WADs, as its place in the list decides which palette
    // wins.
    D_AddTarnoDAT();
    EXPECT_EQ(out.Text(), idat ? "I_Warning: D_AddTarnoDAT(): Tarno data file \"elsewhere.dat\" not found.\r\n" : "");
    D_AddFilesFromParm("-file");
    EXPECT_EQ(Loaded(), fallback + "|" + dir_.File("z.wad") + "|");
  }
  TCapturePrint out;
  D_InitLumpDirectory();
  EXPECT_EQ(out.Text().find("I_Warning"), std::string::npos) << out.Text();
  // The list is as before, so the fallback was not added twice. The WAD comes last with a single
  // lump, which is why its palette has the highest number.
  EXPECT_EQ(Loaded(), fallback + "|" + dir_.File("z.wad") + "|");
  // The WAD's palette wins over the fallback's.
  EXPECT_EQ(W_CheckNumForName("PALETTE"), numlumps - 1);
}

// The directory built again for the fallback file keeps the WADs of the
// archives given before it.
TEST_F(LumpDirectoryTest, ArchiveWadsOutliveTheFallbackFile) {
  std::filesystem::create_directories(dir_.File("data"));
  TarnoDatWriter sample;
  sample.Add("Palette[1]", std::vector<uint8_t>(768, 9));
  ASSERT_TRUE(sample.SaveToFile(dir_.File("data/MOXSAMPLE.DAT")));
  setenv("KURNWADDIR", dir_.File("data").c_str(), 1);
  TWadWriter inner;
  // This lump exists only in the WAD inside the archive, so finding it later proves that the WAD
  // is still in the directory.
  inner.AddString("TNT1A0", "engine");
  TDMemoryStream bytes;
  inner.SaveToStream(bytes);
  pakfix::WriteFile(dir_.File("engine.pak"),
                    pakfix::PackBytes({{"engine.wad", std::string(reinterpret_cast<const char*>(bytes.Data()),
                                                                  static_cast<size_t>(bytes.Size()))}}));
  TCapturePrint out;
  PAK_InitFileSystem();
  // The archive has to be added before the directory is built, since its WADs are taken in there.
  ASSERT_TRUE(pakmanager->AddFile(dir_.File("engine.pak")));
  D_InitLumpDirectory();
  // No file was listed, so the palette can only come from the fallback file, found through
  // KURNWADDIR.
  EXPECT_GE(W_CheckNumForName("PALETTE"), 0);
  EXPECT_GE(W_CheckNumForName("TNT1A0"), 0) << out.Text();
  PAK_ShutDown();
}

}  // namespace
