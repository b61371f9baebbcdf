/*
 * Checks how files become lumps: at start-up through W_InitMultipleFiles, one at a time through
 * W_AddFile, and during play through W_RuntimeLoad. Tests write small WADs byte by byte into a
 * temporary folder, load them and look at lumpinfo, numlumps, the bytes read and the printed
 * messages. W_AddFile appends to the directory, while W_InitMultipleFiles starts it again and also
 * loads queued files. Later lumps win over earlier ones of the same name once the hash is built.
 * Files marked with '~' are read from disk at every read, and W_Reload refreshes their entries.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "lumpdir_fixture.h"
#include "resources/w_wadwriter.h"
#include "wad_bytes.h"

namespace {

// Replaces the file if it exists, which the reload tests use to change a WAD between reads. The
// order of the pairs is the order of the lumps.
void WriteWad(const std::string& path, const std::vector<std::pair<std::string, std::string>>& lumps) {
  WriteFileBytes(path, RawWad("PWAD", lumps));
}

// Returns a fixed text when nothing is thrown, so a comparison with the expected message then
// fails with a readable result. Other exceptions pass through.
std::string FatalText(const std::function<void()>& call) {
  try {
    call();
  } catch (const TFatalError& e) {
    return e.what();
  }
  return "(no fatal error)";
}

// Ignores the path and returns a WAD held in memory with the single lump CONV, so a test can tell
// converted lumps from those of the file on disk.
std::shared_ptr<TDStream> ConvertedWad(std::string_view) {
  TWadWriter writer;
  writer.AddString("CONV", "converted");
  auto stream = std::make_shared<TDMemoryStream>();
  writer.SaveToStream(*stream);
  return stream;
}

bool AlwaysForeign(std::string_view) { return true; }

}  // namespace

// The capture lasts for the whole test, so messages pile up in print; tests that compare the full
// text of a single call clear it first.
class WadAddFile : public TLumpDirTest {
 protected:
  TTempDir dir;
  TCapturePrint print;

  // Works on a local list, so changes that W_InitMultipleFiles makes to the names, such as
  // dropping a '~', are lost. Tests that check them build their own list. Returns the number of
  // lumps.
  int32_t AddAll(std::vector<std::string> names) {
    TDStringList list;
    for (const std::string& name : names) list.Add(name);
    return W_InitMultipleFiles(list);
  }
};

TEST_F(WadAddFile, LaterFilesOverrideEarlierOnes) {
  WriteWad(dir.File("one.wad"), {{"X", "first"}, {"A", "a"}});
  WriteWad(dir.File("two.wad"), {{"X", "second"}});
  EXPECT_EQ(AddAll({dir.File("one.wad"), dir.File("two.wad")}), 3);
  // X is in both files as lumps 0 and 2. The lookup ignores case and gives the last one, while
  // W_CheckFirstNumForName gives the first.
  EXPECT_EQ(W_CheckNumForName("x"), 2);
  EXPECT_EQ(W_CheckFirstNumForName("X"), 0);
  EXPECT_EQ(LumpText(2), "second");
  EXPECT_EQ(LumpText(0), "first");
  // Only 2 of 3 lumps are indexed, as the older X is hidden behind the newer.
  EXPECT_NE(print.Text().find("W_InitLumpHash: Hash table indexed 2 out of 3 lumps.\r\n"),
            std::string::npos);
}

TEST_F(WadAddFile, WadsPrintTheirLumpCount) {
  struct {
    int32_t count;
    const char* suffix;
  } cases[] = {{0, "(0 lumps)"}, {1, "(1 lump)"}, {3, "(3 lumps)"}};
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::string>> lumps;
    for (int32_t i = 0; i < c.count; i++) lumps.push_back({"L" + std::to_string(i), "x"});
    const std::string path = dir.File("n" + std::to_string(c.count) + ".wad");
    WriteWad(path, lumps);
    print.Clear();
    std::string name = path;
    EXPECT_NE(W_AddFile(name), nullptr);
    EXPECT_EQ(print.Text(), " adding " + path + " " + c.suffix + "\r\n");
  }
  // W_AddFile keeps what was added before: 0 + 1 + 3 lumps.
  EXPECT_EQ(numlumps, 4);
}

TEST_F(WadAddFile, SingleFilesBecomeOneLumpNamedAfterTheFile) {
  const std::string path = dir.File("map01.lmp");
  WriteFileBytes(path, "whole file");
  std::string name = path;
  EXPECT_NE(W_AddFile(name), nullptr);
  EXPECT_EQ(print.Text(), " adding " + path + "\r\n");
  ASSERT_EQ(numlumps, 1);
  EXPECT_EQ(char8tostring(lumpinfo[0].name), "MAP01");
  EXPECT_EQ(LumpText(0), "whole file");

  // The base name has nine characters, one more than a lump name can hold; it stops the program
  // instead of being cut.
  WriteFileBytes(dir.File("LONGNAME1.LMP"), "x");
  name = dir.File("LONGNAME1.LMP");
  EXPECT_EQ(FatalText([&] { W_AddFile(name); }),
            "ExtractFileBase(): Filename base of " + dir.File("LONGNAME1.LMP") + " >8 chars");
}

// A GL-nodes file (its name as long as its WAD's) is a WAD of GL lumps.
TEST_F(WadAddFile, OutFilesAreWadsOnlyWithAWadId) {
  // The .out extension alone decides nothing: a.out has a WAD id and gives its inner lump, while
  // b.out has none and becomes one lump named B.
  WriteFileBytes(dir.File("a.out"), RawWad("PWAD", {{"INSIDE", "data"}}));
  WriteFileBytes(dir.File("b.out"), "PLAIN bytes");
  WriteFileBytes(dir.File("c.swd"), RawWad("IWAD", {{"SWD", "s"}}));
  WriteFileBytes(dir.File("d.wad"), RawWad("DWAD", {{"DW", "d"}}));
  // This base name is longer than 8 characters, so treating the file as a single lump would be
  // fatal.
  WriteFileBytes(dir.File("freedoom1-0a1b2c3d.gwa"), RawWad("PWAD", {{"GL_E1M1", ""}}));
  AddAll({dir.File("a.out"), dir.File("b.out"), dir.File("c.swd"), dir.File("d.wad"),
          dir.File("freedoom1-0a1b2c3d.gwa")});
  ASSERT_EQ(numlumps, 5);
  EXPECT_EQ(char8tostring(lumpinfo[0].name), "INSIDE");
  EXPECT_EQ(char8tostring(lumpinfo[1].name), "B");
  EXPECT_EQ(LumpText(1), "PLAIN bytes");
  EXPECT_EQ(char8tostring(lumpinfo[2].name), "SWD");
  EXPECT_EQ(char8tostring(lumpinfo[3].name), "DW");
  EXPECT_EQ(char8tostring(lumpinfo[4].name), "GL_E1M1");
}

TEST_F(WadAddFile, NamesStopAtTheirFirstNul) {
  // The explicit length of 7 keeps the bytes after the NUL, which a plain literal would lose.
  WriteWad(dir.File("nul.wad"), {{std::string("abc\0xyz", 7), "data"}});
  AddAll({dir.File("nul.wad")});
  // Compares all 8 bytes, as a string comparison would end at the first NUL and miss what follows
  // it.
  EXPECT_EQ(std::memcmp(lumpinfo[0].name.c, "ABC\0\0\0\0\0", 8), 0);
  EXPECT_EQ(W_CheckNumForName("abc"), 0);
  // A runtime load keeps all 8 bytes, upper-cased.
  W_RuntimeLoad(dir.File("nul.wad"), false);
  ASSERT_EQ(numlumps, 2);
  EXPECT_EQ(std::memcmp(lumpinfo[1].name.c, "ABC\0XYZ\0", 8), 0);
}

TEST_F(WadAddFile, BadFilesWarnOrStopWithTheirName) {
  const std::string missing = dir.File("missing.wad");
  std::string name = missing;
  EXPECT_EQ(W_AddFile(name), nullptr);
  EXPECT_NE(print.Text().find("W_AddFile(): File " + missing + " does not exist\r\n"),
            std::string::npos);

  // Directories and lumps that pass the end, negative counts: warned, skipped.
  struct {
    const char* file;
    std::string bytes;
  } broken[] = {
      {"past.wad", RawHeader("PWAD", 4, 12)},
      {"negative.wad", RawHeader("PWAD", -1, 12)},
      {"hugecount.wad", RawHeader("PWAD", 0x7FFFFFFF, 12)},
      {"lumppast.wad", RawHeader("PWAD", 1, 12) + RawEntry({0, 1000, "BIG"})},
      {"dirpast.wad", RawHeader("PWAD", 1, 0x7FFFFFF0)},
  };
  for (const auto& b : broken) {
    WriteFileBytes(dir.File(b.file), b.bytes);
    print.Clear();
    name = dir.File(b.file);
    EXPECT_EQ(W_AddFile(name), nullptr) << b.file;
    EXPECT_NE(print.Text().find(dir.File(b.file)), std::string::npos) << print.Text();
  }
  // A refused file leaves no lumps behind, not even part of its directory.
  EXPECT_EQ(numlumps, 0);

  // A ".WAD" that is no WAD, even an empty one, is fatal.
  for (const char* file : {"text.wad", "empty.wad"}) {
    WriteFileBytes(dir.File(file), file[0] == 't' ? "just some text" : "");
    name = dir.File(file);
    EXPECT_EQ(FatalText([&] { W_AddFile(name); }),
              "W_AddFile(): Wad file " + dir.File(file) + " doesn't have IWAD, PWAD or DWAD id\r\n");
  }
}

// Nothing is read from a marker, so its position may be anything a tool
// wrote; data that lies past the end still refuses the file.
TEST_F(WadAddFile, EmptyLumpsMayLieAnywhereButDataMustFit) {
  const std::string markers = dir.File("markers.wad");
  // Four entries end at 12 + 4 x 16 = 76, which is where the real data lies.
  WriteFileBytes(markers, RawHeader("PWAD", 4, 12) + RawEntry({0x7FFFFFF0, 0, "S_START"}) +
                              RawEntry({76, 4, "DATA"}) + RawEntry({-100, 0, "S_END"}) +
                              RawEntry({5000, 0, "EMPTY"}) + "data");
  std::string name = markers;
  EXPECT_NE(W_AddFile(name), nullptr);
  EXPECT_EQ(print.Text(), " adding " + markers + " (4 lumps)\r\n");
  ASSERT_EQ(numlumps, 4);
  // W_AddFile does not index the names it adds, so the hash has to be built before
  // W_GetNumForName.
  W_InitLumpHash();
  char data[4] = {};
  W_ReadLump(W_GetNumForName("DATA"), data);
  EXPECT_EQ(std::string(data, 4), "data");
  // Reading an empty lump must work whatever its position says, even -100.
  for (const char* empty : {"S_START", "S_END", "EMPTY"}) {
    EXPECT_EQ(W_LumpLength(W_GetNumForName(empty)), 0) << empty;
    W_ReadLump(W_GetNumForName(empty), data);
  }

  print.Clear();
  const std::string past = dir.File("datapast.wad");
  // Two entries end at 44, and the 3 bytes there make a file of 47, one short of the 4 that FLAT
  // needs. The empty F_START before it is fine, yet it is not added either: the count stays 4.
  WriteFileBytes(past, RawHeader("PWAD", 2, 12) + RawEntry({-1, 0, "F_START"}) +
                           RawEntry({44, 4, "FLAT"}) + "abc");
  name = past;
  EXPECT_EQ(W_AddFile(name), nullptr);
  EXPECT_EQ(print.Text(), "I_Warning: W_AddFile(): WAD file " + past +
                              " has lump #1 (FLAT, 4 bytes at 44) past its end (47 bytes)\r\n");
  EXPECT_EQ(numlumps, 4);
}

TEST_F(WadAddFile, ConvertersTakeOverGameDataAndForeignWads) {
  WriteFileBytes(dir.File("TARNO.DAT"), std::string("QVRes:Tarno") + std::string(30, 'z'));
  WriteFileBytes(dir.File("other.dat"), "not the game's data");
  WriteWad(dir.File("foreign.wad"), {{"RAW", "r"}});
  // Without a converter the game data is skipped with a warning.
  W_GameDataConverter = nullptr;
  std::string name = dir.File("TARNO.DAT");
  EXPECT_EQ(W_AddFile(name), nullptr);
  EXPECT_NE(print.Text().find("W_AddFile(): couldn't convert"), std::string::npos);

  // The foreign hook says yes to whatever it is asked, yet other.dat still becomes the plain lump
  // OTHER. Only foreign.wad goes to the second converter, so its own lump RAW does not appear.
  W_GameDataConverter = ConvertedWad;
  W_IsForeignWADHook = AlwaysForeign;
  W_ForeignWADConverter = ConvertedWad;
  AddAll({dir.File("TARNO.DAT"), dir.File("other.dat"), dir.File("foreign.wad")});
  ASSERT_EQ(numlumps, 3);
  EXPECT_EQ(char8tostring(lumpinfo[0].name), "CONV");
  EXPECT_EQ(LumpText(0), "converted");
  EXPECT_EQ(char8tostring(lumpinfo[1].name), "OTHER");
  EXPECT_EQ(char8tostring(lumpinfo[2].name), "CONV");
}

TEST_F(WadAddFile, InitStartsAgainAndLoadsQueuedFilesLast) {
  WriteWad(dir.File("base.wad"), {{"X", "base"}});
  WriteWad(dir.File("queued.wad"), {{"X", "queued"}});
  AddAll({dir.File("base.wad")});
  // Queued while a directory is already loaded, the file is not added at once but by the next
  // W_InitMultipleFiles, after the listed files. Its X therefore wins over the one in base.wad.
  W_QueueRuntimeFile(dir.File("queued.wad"));
  EXPECT_EQ(AddAll({dir.File("base.wad")}), 2);
  EXPECT_EQ(LumpText(W_GetNumForName("X")), "queued");
  // The queue was emptied.
  EXPECT_EQ(AddAll({dir.File("base.wad")}), 1);
}

class WadReloadable : public WadAddFile {};

TEST_F(WadReloadable, TildeFileIsReadFromDiskAndReloaded) {
  const std::string path = dir.File("live.wad");
  WriteWad(path, {{"A", "aaaa"}, {"B", "bbbb"}});
  TDStringList list;
  list.Add("~" + path);
  W_InitMultipleFiles(list);
  // The '~' is only a mark: it is taken off the list entry, and the plain path is kept in
  // reloadname. The lumps have no stream of their own, which is what sends each read to that file.
  EXPECT_EQ(list[0], path);
  EXPECT_EQ(reloadname, path);
  EXPECT_EQ(lumpinfo[0].stream, nullptr);
  EXPECT_EQ(LumpText(1), "bbbb");

  // Same layout, new bytes: read again from the file at every read.
  WriteWad(path, {{"A", "AAAA"}, {"B", "BBBB"}});
  EXPECT_EQ(LumpText(1), "BBBB");
  // New sizes need W_Reload; the cached copies are dropped.
  W_CacheLumpNum(0, ZONE_STATIC);
  WriteWad(path, {{"A", "longer a"}, {"B", "b"}, {"C", "extra"}});
  // Refreshes the positions and sizes of the entries already there. The third lump C is not added,
  // so lump numbers stay as they were. Without dropping the cached lump 0, later users would keep
  // getting its old bytes.
  W_Reload();
  EXPECT_EQ(W_CachedLump(0), nullptr);
  EXPECT_EQ(numlumps, 2);
  EXPECT_EQ(LumpText(0), "longer a");
  EXPECT_EQ(LumpText(1), "b");

  std::remove(path.c_str());
  // A reloadable file that has gone is fatal here, unlike one that was missing at start-up.
  EXPECT_EQ(FatalText([] { W_Reload(); }), "W_Reload(): File " + path + " does not exist\r\n");
}

TEST_F(WadReloadable, AFileAfterTheTildeFileEndsItsReloading) {
  const std::string live = dir.File("live.wad");
  WriteWad(live, {{"A", "aaaa"}});
  WriteWad(dir.File("next.wad"), {{"B", "b"}});
  // Only the last file can be reloaded. Once another follows, the lumps of the first have neither
  // a stream nor a file to read from, while those of next.wad read from their own stream.
  AddAll({"~" + live, dir.File("next.wad")});
  EXPECT_NE(print.Text().find("follows the reloadable file " + live), std::string::npos);
  EXPECT_EQ(reloadname, "");
  EXPECT_EQ(FatalText([] { LumpText(0); }), "W_ReadLump(): couldn't open \r\n");
  W_Reload();  // nothing to reload
  EXPECT_EQ(LumpText(1), "b");
}

TEST_F(WadReloadable, TildeFilesThatAreNotAddedOrAreConvertedAreNotReloaded) {
  // Start-up only warns about a missing '~' file: level set-up must not stop over it.
  const std::string missing = dir.File("gone.wad");
  AddAll({"~" + missing});
  EXPECT_NE(print.Text().find("W_AddFile(): File " + missing + " does not exist\r\n"), std::string::npos);
  EXPECT_EQ(reloadname, "");
  W_Reload();

  // Converted lumps live in memory; rereading the file on disk would give other bytes.
  W_GameDataConverter = ConvertedWad;
  const std::string dat = dir.File("TARNO.DAT");
  WriteFileBytes(dat, std::string("QVRes:Tarno") + std::string(30, 'z'));
  print.Clear();
  // A list of its own, so that the removal of the '~' can be checked even for a file that will not
  // be reloaded.
  TDStringList list;
  list.Add("~" + dat);
  W_InitMultipleFiles(list);
  EXPECT_EQ(list[0], dat);
  EXPECT_NE(print.Text().find("W_AddFile(): " + dat + " is converted in memory and can not be reloaded\r\n"),
            std::string::npos);
  EXPECT_EQ(reloadname, "");
  EXPECT_EQ(LumpText(W_GetNumForName("CONV")), "converted");
  W_Reload();
  EXPECT_EQ(LumpText(W_GetNumForName("CONV")), "converted");
}

class WadRuntimeLoad : public WadAddFile {};

// W_RuntimeLoad remembers the block of lumps each file last filled. The same number of lumps
// overwrites that block; another number goes to the end of the directory, and the old block stays
// but is hidden by name.
TEST_F(WadRuntimeLoad, SameCountReplacesInPlaceOtherCountAppends) {
  WriteWad(dir.File("base.wad"), {{"X", "base"}});
  const std::string rt = dir.File("rt.wad");
  WriteWad(rt, {{"X", "rt one"}, {"Y", "y1"}});
  AddAll({dir.File("base.wad")});

  W_RuntimeLoad(rt, false);
  EXPECT_NE(print.Text().find("W_RuntimeLoad(): adding " + rt + "\r\n"), std::string::npos);
  ASSERT_EQ(numlumps, 3);
  // Base X is lump 0 and the runtime file fills 1 and 2, so its X wins.
  EXPECT_EQ(W_CheckNumForName("X"), 1);
  W_CacheLumpNum(1, ZONE_STATIC);

  WriteWad(rt, {{"X", "rt two"}, {"Y", "y2"}});
  W_RuntimeLoad(rt, false);
  EXPECT_EQ(numlumps, 3);
  // Lump 1 was cached from the first version; overwriting the entry has to drop that copy, or "rt
  // one" would be returned again.
  EXPECT_EQ(W_CachedLump(1), nullptr);
  EXPECT_EQ(LumpText(W_GetNumForName("X")), "rt two");

  WriteWad(rt, {{"Y", "y3"}, {"X", "rt three"}, {"Z", "z"}});
  W_RuntimeLoad(rt, false);
  EXPECT_EQ(numlumps, 6);
  // Three lumps do not fit the old block of two, so they become 3, 4 and 5, and X is now the
  // second of them.
  EXPECT_EQ(W_CheckNumForName("X"), 4);
  EXPECT_EQ(LumpText(4), "rt three");
  // The earlier block still reads from the stream it was loaded with.
  EXPECT_EQ(LumpText(1), "rt two");
  const TDStringList* records = W_RuntimeLoadList();
  ASSERT_NE(records, nullptr);
  // Loading the same file three times leaves one record, moved to the newest block.
  ASSERT_EQ(records->Count(), 1);
  const auto* record = static_cast<const rtlinfo_t*>(records->GetObject(0));
  EXPECT_EQ(record->firstlump, 3);
  EXPECT_EQ(record->numlumps, 3);
}

TEST_F(WadRuntimeLoad, HeldLumpsSurviveTheCacheGrowing) {
  WriteWad(dir.File("base.wad"), {{"HELD", "held"}});
  AddAll({dir.File("base.wad")});
  void* held = W_CacheLumpNum(0, ZONE_CACHE);
  std::vector<std::pair<std::string, std::string>> many;
  // Enough lumps to force the cache table to grow while a block is still held.
  for (int32_t i = 0; i < 3000; i++) many.push_back({"M" + std::to_string(i), "m"});
  WriteWad(dir.File("many.wad"), many);
  W_RuntimeLoad(dir.File("many.wad"), false);
  EXPECT_EQ(numlumps, 3001);
  // The held block must not move, as its user keeps the bare pointer.
  EXPECT_EQ(W_CachedLump(0), held);
  // Freeing the block clears the lump's own slot.
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  EXPECT_EQ(W_CachedLump(0), nullptr);
  EXPECT_EQ(static_cast<const char*>(W_CacheLumpNum(0, ZONE_STATIC))[0], 'h');
}

TEST_F(WadRuntimeLoad, FailedLoadsWarnAndChangeNothing) {
  WriteWad(dir.File("base.wad"), {{"X", "base"}});
  AddAll({dir.File("base.wad")});
  // Promises 50 entries in a file that ends after its 12-byte header.
  WriteFileBytes(dir.File("broken.wad"), RawHeader("PWAD", 50, 12));
  const std::string missing = dir.File("missing.wad");
  print.Clear();
  W_RuntimeLoad(missing, false);
  W_RuntimeLoad(dir.File("broken.wad"), false);
  // The message shows the name in upper case, though the file is looked for on disk, so the
  // expected text is converted as well.
  EXPECT_NE(print.Text().find("W_RuntimeLoad(): File " + UpperCaseAscii(missing) + " does not exist\r\n"),
            std::string::npos);
  EXPECT_NE(print.Text().find(UpperCaseAscii(dir.File("broken.wad"))), std::string::npos);
  // Not in any archive: the name is upper-cased as in the other messages.
  print.Clear();
  W_RuntimeLoad(missing, true);
  EXPECT_NE(print.Text().find("W_RuntimeLoad(): couldn't open " + UpperCaseAscii(missing)), std::string::npos)
      << print.Text();
  EXPECT_EQ(numlumps, 1);
  // No list exists until a load succeeds, so callers have to expect a null pointer.
  EXPECT_EQ(W_RuntimeLoadList(), nullptr);
}
