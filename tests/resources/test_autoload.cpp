/*
 * Checks two steps that follow the loading of WADs: AUTOLOAD text adds archives to the pak
 * manager, and sounds found in archives without a matching lump get placeholder lumps. The tests
 * write real archives and WADs to a temporary folder that is also the working folder. They then
 * read back the pak manager's entry table, or the lumps appended to the directory. Archives have
 * to be added before W_InitPK3Sounds, which looks through their entries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_sha1.h"
#include "Base/m_strings.h"
#include "lumpdir_fixture.h"
#include "pak_fixtures.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_manager.h"
#include "resources/w_autoload.h"
#include "resources/w_wadwriter.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class AutoLoad : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    PAK_ShutDown();
    PAK_InitFileSystem();
    // The working folder belongs to the whole process, so it is kept here and put back in TearDown
    // for the tests that follow.
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // AUTOLOAD names are relative: absolute ones are refused.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  }
  void TearDown() override {
    PAK_ShutDown();
    ASSERT_EQ(chdir(previous), 0);
    TLumpDirTest::TearDown();
  }

  void Pak(const std::string& name, const std::vector<pakfix::TItem>& items) {
    // Makes the parent folder first, so that a name such as mods/b.pak works.
    MakeDirs(ExtractPath(dir.File(name)));
    pakfix::WriteFile(dir.File(name), pakfix::PackBytes(items));
  }

  // The archive of every entry, in table order, without the folder.
  static std::vector<std::string> EntryArchives() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < pakmanager->Count(); i++) {
      const std::string pak = ExtractName(pakmanager->Entry(i).pakname);
      // Only neighbouring entries of one archive are merged, so an archive that came back after
      // another would be listed twice.
      if (out.empty() || out.back() != pak) out.push_back(pak);
    }
    return out;
  }

  void LoadWad(const std::vector<std::pair<std::string, std::string>>& lumps) {
    TWadWriter writer;
    // Lumps are written in the given order and names may repeat, which the test with two AUTOLOAD
    // lumps relies on.
    for (const auto& [name, text] : lumps) writer.AddString(name, text);
    ASSERT_TRUE(writer.SaveToFile(dir.File("main.wad")));
    TDStringList files;
    files.Add(dir.File("main.wad"));
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }

  TTempDir dir;
  char previous[4096] = {};
};

TEST_F(AutoLoad, TokensAddArchivesAndFoldersInOrder) {
  Pak("one.pak", {{"x1.txt", "1"}});
  Pak("mods/b.pak", {{"b.txt", "b"}});
  pakfix::WriteFile(dir.File("mods/a.pk3"), pakfix::ZipBytes({{"a.txt", "a"}}));
  Pak("Two Words.pak", {{"x2.txt", "2"}});
  TCapturePrint capture;
  // Blanks and line ends part the names, quotes keep a blank inside one, and // hides the rest of
  // its line. That leaves five names, of which the last two are refused with a message.
  W_ParseAutoLoadText("one.pak mods // folders too\n\"Two Words.pak\" ../one.pak C:\\x\\one.pak");
  // A folder's PAK files come before its PK3 files.
  EXPECT_EQ(EntryArchives(), (std::vector<std::string>{"ONE.PAK", "B.PAK", "A.PK3", "TWO WORDS.PAK"}));
  EXPECT_NE(capture.Text().find("W_ParseAutoLoadText(): the name ../one.pak"), std::string::npos);
  EXPECT_NE(capture.Text().find("W_ParseAutoLoadText(): the name C:\\x\\one.pak"), std::string::npos);
}

TEST_F(AutoLoad, EveryAutoloadLumpCountsInLumpOrder) {
  Pak("first.pak", {{"f.txt", "f"}});
  Pak("second.pak", {{"s.txt", "s"}});
  Pak("third.pak", {{"t.txt", "t"}});
  // third.pak is named only in a lump that is not called AUTOLOAD, so it stays out; missing.pak
  // adds no entry.
  LoadWad({{"AUTOLOAD", "second.pak"}, {"OTHER", "third.pak"}, {"AUTOLOAD", "first.pak\r\nmissing.pak"}});
  TCapturePrint quiet;
  W_AutoLoadPakFiles();
  EXPECT_EQ(EntryArchives(), (std::vector<std::string>{"SECOND.PAK", "FIRST.PAK"}));
}

class PK3Sounds : public AutoLoad {
 protected:
  void SetUp() override {
    AutoLoad::SetUp();
    // The placeholder WAD goes below the writable base folder in CD-ROM mode.
    M_ResetArgv();
    M_AddParam("mox");
    M_AddParam("-cdrom");
    I_SetWritableBaseFolder(dir.Path());
    ASSERT_TRUE(M_IsCDROMMode());
    I_InitTempFiles();
  }
  // Undoes SetUp in reverse: the temporary files are removed while the base folder is still set,
  // and the working folder is restored last.
  void TearDown() override {
    I_ShutDownTempFiles();
    M_ResetArgv();
    I_ResetPathFolders();
    AutoLoad::TearDown();
  }

  // New lumps are appended, so the count taken before a call is the number of the first lump it
  // added.
  static std::vector<std::string> LumpNamesFrom(int32_t first) {
    std::vector<std::string> out;
    for (int32_t i = first; i < numlumps; i++) out.push_back(char8tostring(W_GetNameForNum(i)));
    return out;
  }

  std::vector<std::string> WrittenWads() const {
    const auto list = ListMatchingFiles(dir.File("DATA/TMP/pk3sounds_*.wad"));
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->Count(); i++) out.push_back((*list)[i]);
    return out;
  }
};

// A leading "ds" is dropped when something follows it. What is left may have up to eight letters,
// and up to six get DS in front: beep gives DSBEEP, rockets stays ROCKETS, dsexplosio gives
// EXPLOSIO, and explosion with its nine letters gives nothing. DSDOOR, ROAR and DSHISS are lumps
// already, so door, roar and hiss add nothing.
TEST_F(PK3Sounds, ArchiveSoundsWithoutLumpsGetPlaceholders) {
  LoadWad({{"DSDOOR", "d"}, {"ROAR", "r"}, {"DSHISS", "h"}});
  Pak("snd.pak", {{"sounds/dspistol.wav", "w"},
                  {"pistol.ogg", "o"},
                  {"sounds/explosion.wav", "x"},
                  {"rockets.wav", "r"},
                  {"dsexplosio.flac", "e"},
                  {"door.oga", "d"},
                  {"roar.voc", "r"},
                  {"hiss.au", "h"},
                  {"beep.snd", "b"},
                  {"ds.wav", "s"},
                  {"music.mid", "m"},
                  {"wave.wave", "w"},
                  {"rockets.voc", "r"}});
  ASSERT_TRUE(PAK_AddFile(dir.File("snd.pak")));
  const int32_t before = numlumps;
  {
    TCapturePrint quiet;
    W_InitPK3Sounds();
  }
  // dspistol and pistol are different file names and both give DSPISTOL, while the second rockets
  // file adds no second lump. The order is that of the archive.
  EXPECT_EQ(LumpNamesFrom(before),
            (std::vector<std::string>{"DSPISTOL", "DSPISTOL", "ROCKETS", "EXPLOSIO", "DSBEEP", "DSDS"}));

  // The length is passed because the literal holds zero bytes, at which a plain C string would
  // end. 0x8E is 142, the number of bytes appended next.
  std::string expected("\x03\x00\x11\x2b\x8e\x00\x00\x00", 8);
  expected.append(142, '\x80');
  for (int32_t i = before; i < numlumps; i++) EXPECT_EQ(LumpText(i), expected);

  const auto wads = WrittenWads();
  ASSERT_EQ(wads.size(), 1u);
  const std::string bytes = ReadAll(dir.File("DATA/TMP/" + wads[0]));
  // The file name carries the SHA-1 of the file's own bytes, so it can be worked out again from
  // what was written.
  EXPECT_EQ(wads[0], "pk3sounds_" + MakeIdentifier(SHA1BufferText(bytes.data(), bytes.size())) + ".wad");
  ASSERT_NE(W_RuntimeLoadList(), nullptr);
  EXPECT_EQ(W_RuntimeLoadList()->Count(), 1);

  // A temporary file: gone at shut-down.
  I_ShutDownTempFiles();
  EXPECT_TRUE(WrittenWads().empty());
}

TEST_F(PK3Sounds, NothingQualifiesNothingIsWritten) {
  LoadWad({{"DSPISTOL", "p"}});
  // Both pistol names lead to DSPISTOL, which the WAD has; explosion is too long and tune.mid is
  // no sound file.
  Pak("snd.pak", {{"pistol.wav", "w"}, {"dspistol.ogg", "o"}, {"explosion.wav", "x"}, {"tune.mid", "m"}});
  ASSERT_TRUE(PAK_AddFile(dir.File("snd.pak")));
  const int32_t before = numlumps;
  TCapturePrint capture;
  W_InitPK3Sounds();
  EXPECT_EQ(numlumps, before);
  // Not even the folder is made when there is no placeholder to write.
  EXPECT_FALSE(IsDirectory(dir.File("DATA/TMP")));
  EXPECT_EQ(W_RuntimeLoadList(), nullptr);
}
