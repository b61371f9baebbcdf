// The foreign WAD converter: which files it takes, the colour remap, what
// happens to each lump, and broken pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lumpdir_fixture.h"
#include "picture_fixtures.h"
#include "resources/tz_palette.h"
#include "resources/w_wadconverter.h"
#include "wad_bytes.h"

namespace {

using picfix::PatchBytes;
using picfix::TPost;

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
std::vector<uint8_t> Vec(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Game colour i is (i, 0, 0); source colour i is (255 - i, 0, 0), so the
// remap turns i into 255 - i, except that source 1 meets game 254 exactly and
// goes to 253, the lower of its two nearest neighbours.
std::string SourcePalette() {
  std::string p;
  // Gives three bytes per colour, so the red byte of source colour i is at 3 * i; the tie test
  // below edits the palette by that rule.
  for (int i = 0; i < 256; i++) p += {static_cast<char>(255 - i), 0, 0};
  return p + std::string(768 * 13, '\x7f');  // the further palettes are not read
}

uint8_t Expected(uint8_t b) { return b == 1 ? 253 : static_cast<uint8_t>(255 - b); }

// Maps the whole string, which is right for flats only: there each byte is a pixel. In a picture
// it would damage the header and offsets.
std::string Remapped(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(Expected(static_cast<uint8_t>(c)));
  return out;
}

// Two columns: one post of three pixels, then two posts; and the same with
// the pixels remapped.
std::string Picture() { return PatchBytes(2, 8, 1, 2, {{{0, {1, 2, 3}}}, {{1, {4}}, {5, {254, 0}}}}); }
// Built from the same layout as Picture, so the two differ in pixels only. The values become 253,
// 253, 252 for the first post, then 251, then 1 and 255; source colours 1 and 2 end up on the same
// game colour.
std::string RemappedPicture() {
  return PatchBytes(2, 8, 1, 2,
                    {{{0, {Expected(1), Expected(2), Expected(3)}}}, {{1, {Expected(4)}}, {5, {Expected(254), Expected(0)}}}});
}

// Runs with the global game palette replaced by a red ramp, so that the expected remap can be
// computed by hand. Files go to a temporary directory, and printed text is captured for the whole
// test.
class WadConverterTest : public TLumpDirTest {
 protected:
  TTempDir dir;
  TCapturePrint print;
  uint8_t saved[TZ_PALETTESIZE];

  void SetUp() override {
    TLumpDirTest::SetUp();
    // Must come before the loop, which overwrites the palette that other tests in the same program
    // share.
    std::memcpy(saved, TZ_GamePalette, TZ_PALETTESIZE);
    for (int i = 0; i < 256; i++) {
      TZ_GamePalette[3 * i] = static_cast<uint8_t>(i);
      TZ_GamePalette[3 * i + 1] = TZ_GamePalette[3 * i + 2] = 0;
    }
  }
  void TearDown() override {
    // Restored here and not at the end of a test body, so that it also happens when an ASSERT
    // leaves the test early.
    std::memcpy(TZ_GamePalette, saved, TZ_PALETTESIZE);
    TLumpDirTest::TearDown();
  }

  // The default name is always the same, so a test that needs two files side by side has to pass
  // different names.
  std::string Write(const std::vector<std::pair<std::string, std::string>>& lumps, const std::string& name = "f.wad") {
    const std::string path = dir.File(name);
    WriteFileBytes(path, RawWad("PWAD", lumps));
    return path;
  }

  // The converted lumps, in order, as name and bytes.
  std::vector<std::pair<std::string, std::string>> Convert(const std::string& path) {
    TDMemoryStream stream;
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(TWADConverter::ConvertToStream(path, stream));
    // The converter has just written to this stream, so it is rewound before the directory reader
    // takes it.
    stream.Seek(0, 0);
    wadinfo_t header;
    std::vector<filelump_t> directory;
    // The reader reports errors as text; an empty string means success.
    EXPECT_EQ(W_ReadWadDirectory(stream, "converted", header, directory), "");
    std::vector<std::pair<std::string, std::string>> lumps;
    for (const filelump_t& e : directory) {
      // Sized up front from the directory entry, so the read below fills it in place and an empty
      // lump stays an empty string.
      std::string bytes(static_cast<size_t>(e.size), '\0');
      stream.Seek(e.filepos, 0);
      if (e.size > 0) stream.Read(bytes.data(), e.size);
      lumps.emplace_back(char8tostring(e.name), bytes);
    }
    return lumps;
  }
};

TEST_F(WadConverterTest, OnlyWadsWithAPaletteAreForeign) {
  const std::string plain = Write({{"THINGS", "t"}}, "plain.wad");
  // The palette is recognised in lower case too.
  const std::string lower = Write({{"playpal", SourcePalette()}}, "lower.wad");
  // Has a palette but the wrong identification, so the name of a lump alone does not make a file
  // foreign.
  WriteFileBytes(dir.File("iwadless.wad"), RawWad("DWAD", {{"PLAYPAL", SourcePalette()}}));
  WriteFileBytes(dir.File("short.wad"), "PWAD");
  // A bare header that promises three lumps at offset 400, far behind the end of the file.
  WriteFileBytes(dir.File("broken.wad"), RawHeader("PWAD", 3, 400));
  EXPECT_FALSE(TWADConverter::IsForeignWAD(plain));
  EXPECT_TRUE(TWADConverter::IsForeignWAD(lower));
  for (const char* name : {"iwadless.wad", "short.wad", "broken.wad", "missing.wad"})
    EXPECT_FALSE(TWADConverter::IsForeignWAD(dir.File(name))) << name;
  EXPECT_EQ(print.Text(), "");  // asking is quiet

  TWADConverter converter;
  EXPECT_FALSE(converter.Convert(plain));
  // A refused file leaves no writer behind, so callers can tell from the null pointer that there
  // is no result.
  EXPECT_EQ(converter.Writer(), nullptr);
  EXPECT_FALSE(converter.Convert(dir.File("missing.wad")));
  TDMemoryStream stream;
  EXPECT_FALSE(TWADConverter::ConvertToStream(plain, stream));
  // Nothing may be written before the file is accepted; a caller can go on using the stream as if
  // the call had not been made.
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(W_ForeignWADMemoryStream(plain), nullptr);

  // The lump directory reads the palette-less WAD as it is.
  std::string name = plain;
  ASSERT_NE(W_AddFile(name), nullptr);
  ASSERT_EQ(numlumps, 1);
  EXPECT_EQ(LumpText(0), "t");
}

TEST_F(WadConverterTest, RemapFindsTheNearestGameColourButNever254) {
  TWADConverter fresh;
  for (int i = 0; i < 256; i++) ASSERT_EQ(fresh.Remap()[i], i);  // identity until built

  const std::string path = Write({{"PLAYPAL", SourcePalette()}});
  TWADConverter converter;
  ASSERT_TRUE(converter.Convert(path));
  // Source 1 is (254, 0, 0). Game colour 254 would match exactly but is passed over, leaving 253
  // and 255 at equal distance, and the lower one wins.
  for (int i = 0; i < 256; i++) EXPECT_EQ(converter.Remap()[i], Expected(static_cast<uint8_t>(i))) << i;

  // Equal distances: the lower index; exact matches end the search at once.
  TZ_GamePalette[3 * 10] = 100;  // entries 10 and 100 are both (100, 0, 0)
  std::string tie = SourcePalette();
  // Source colour 7 becomes (100, 0, 0), which game colours 10 and 100 now both match exactly; the
  // search has to stop at 10.
  tie[3 * 7] = 100;
  tie[3 * 8] = 50;  // between 49 and 51 at equal distance once 50 is gone
  // Takes the exact match for source colour 8 away. Red 50 is then one step from both 49 and 51,
  // and 49 is expected.
  TZ_GamePalette[3 * 50] = 200;
  // The same converter runs a second time, so the table has to be rebuilt from the new palette and
  // not kept from the first file.
  ASSERT_TRUE(converter.Convert(Write({{"PLAYPAL", tie}}, "tie.wad")));
  EXPECT_EQ(converter.Remap()[7], 10);
  EXPECT_EQ(converter.Remap()[8], 49);
}

TEST_F(WadConverterTest, ShortPaletteTakesTheMissingColoursAsBlack) {
  // Six bytes are two colours, (255, 0, 0) and (254, 0, 0). Entries 2 to 255 count as black and
  // map to game colour 0.
  const std::string path = Write({{"PLAYPAL", SourcePalette().substr(0, 6)}});
  TWADConverter converter;
  ASSERT_TRUE(converter.Convert(path));
  EXPECT_EQ(converter.Remap()[0], 255);
  EXPECT_EQ(converter.Remap()[1], 253);
  EXPECT_EQ(converter.Remap()[2], 0);  // black
  EXPECT_EQ(converter.Remap()[255], 0);
  EXPECT_NE(print.Text().find("TWADConverter.BuildRemap(): PLAYPAL of " + path +
                              " has 6 bytes, the missing colours are black\r\n"),
            std::string::npos);
}

// Fourteen lumps go in and ten come out, since DEMO1 to DEMO4 are dropped. The rest keep their
// order, which the indices into the result below depend on.
TEST_F(WadConverterTest, NamedLumpsAreReplacedRenamedDroppedOrRemapped) {
  const std::string picture = Picture();
  const std::string path = Write({{"MAP01", ""},
                                  {"PLAYPAL", SourcePalette()},
                                  {"ENKURN", "\x01\x02 end text"},
                                  {"DEMO1", "d"},
                                  {"DEMO2", "d"},
                                  {"DEMO3", "d"},
                                  {"DEMO4", "d"},
                                  {"DEMO5", "kept"},
                                  {"M_KURN", picture},
                                  {"TITLEPIC", picture},
                                  {"STKEYS5", picture},
                                  {"BRDR_BR", picture},
                                  {"SOMEPIC", picture},
                                  {"help1", picture}});
  const auto lumps = Convert(path);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : lumps) names.push_back(name);
  // ENKURN and M_KURN come out renamed, and help1 in upper case.
  EXPECT_EQ(names, (std::vector<std::string>{"MAP01", "PLAYPAL", "ENDTARNO", "DEMO5", "M_TARNO", "TITLEPIC",
                                             "STKEYS5", "BRDR_BR", "SOMEPIC", "HELP1"}));
  // The palette is replaced by the game's own, because the remapped pixels are indices into that
  // one.
  EXPECT_EQ(lumps[1].second, std::string(reinterpret_cast<const char*>(TZ_GamePalette), TZ_PALETTESIZE));
  // Only the name changes here; the bytes pass through without a remap.
  EXPECT_EQ(lumps[2].second, "\x01\x02 end text");
  EXPECT_EQ(lumps[3].second, "kept");

  // Only post pixels change: header, offsets, deltas, lengths and the unused bytes stay.
  for (size_t i : {4u, 5u, 6u, 7u, 9u}) EXPECT_EQ(lumps[i].second, RemappedPicture()) << names[i];
  // A valid picture is not enough to be remapped: the lump must have a listed name or lie in a
  // namespace that calls for it.
  EXPECT_EQ(lumps[8].second, picture);  // not a listed name, in no namespace
}

TEST_F(WadConverterTest, NamespacesDecideBetweenFlatPictureAndCopy) {
  const std::string picture = Picture();
  // Needs the explicit length, since the first byte is NUL. The remap turns the five values into
  // 255, 253, 253, 1 and 0.
  const std::string flat = std::string("\x00\x01\x02\xfe\xff", 5);
  const std::string path = Write({{"PLAYPAL", SourcePalette()},
                                  {"TROOA1", picture},
                                  {"S_START", ""},
                                  {"TROOA1", picture},
                                  {"S_END", ""},
                                  {"FF_START", ""},
                                  {"FLOOR0", flat},
                                  {"F1_START", ""},
                                  {"NESTED", flat},
                                  {"F1_END", ""},
                                  {"FLOOR1", flat},
                                  {"FF_END", ""},
                                  {"FLOOR2", flat},
                                  {"P3_START", ""},
                                  {"WALL", picture},
                                  {"P3_END", ""},
                                  {"HI_START", ""},
                                  {"HIRES", picture},
                                  {"HI_END", ""}});
  const auto lumps = Convert(path);
  ASSERT_EQ(lumps.size(), 19u);
  EXPECT_EQ(lumps[2].first, "S_START");  // markers are kept
  EXPECT_EQ(lumps[18].first, "HI_END");
  EXPECT_EQ(lumps[1].second, picture);  // outside every pair
  EXPECT_EQ(lumps[3].second, RemappedPicture());
  EXPECT_EQ(lumps[6].second, Remapped(flat));
  EXPECT_EQ(lumps[8].second, Remapped(flat));
  // The number of open pairs goes 1, 2, 1, 0 across the two flat pairs. A simple flag would
  // already be cleared by F1_END and leave FLOOR1 in the wrong colours.
  EXPECT_EQ(lumps[10].second, Remapped(flat));  // FF still open after the inner F1 pair
  EXPECT_EQ(lumps[12].second, flat);
  EXPECT_EQ(lumps[14].second, RemappedPicture());
  EXPECT_EQ(lumps[17].second, picture);  // hires pictures keep their colours
  // Properly paired markers, nested ones included, cause no warning.
  EXPECT_EQ(print.Text(), "");
}

TEST_F(WadConverterTest, StrayEndMarkerWarnsAndLeavesTheNextPairWorking) {
  const std::string flat = "\x05\x06";
  const std::string path = Write(
      {{"PLAYPAL", SourcePalette()}, {"f_end", ""}, {"F_START", ""}, {"FLAT", flat}, {"F_END", ""}, {"AFTER", flat}});
  const auto lumps = Convert(path);
  EXPECT_NE(print.Text().find("TWADConverter.Convert(): Lump indicators misplaced, lump #f_end (F_END)\r\n"),
            std::string::npos);
  ASSERT_EQ(lumps.size(), 6u);
  EXPECT_EQ(lumps[1].first, "F_END");  // markers are kept
  // The stray end marker must not be counted. If it took the count to -1, the following F_START
  // would only bring it back to 0 and FLAT would be copied with its old colours. Here 5 and 6
  // become 250 and 249.
  EXPECT_EQ(lumps[3].second, Remapped(flat));
  EXPECT_EQ(lumps[5].second, flat);
}

TEST(WadConverterPicture, OtherFormatsAndTinyLumpsStay) {
  uint8_t remap[256];
  // Flipping bits leaves no value unchanged, so a single byte touched by mistake would show up in
  // the comparison.
  for (int i = 0; i < 256; i++) remap[i] = static_cast<uint8_t>(i ^ 0x55);
  for (const std::string& bytes : {std::string("\x89PNG\r\n\x1a\n____", 12), std::string("BM\x06\x00\x00\x00", 6),
                                   std::string("\x01\x00\x01", 3), std::string(), std::string("\0\0\0\0", 4)}) {
    std::vector<uint8_t> lump = Vec(bytes);
    // True although nothing is remapped: another format or a lump too short for a picture header
    // is no error, unlike the broken pictures tested further down.
    EXPECT_TRUE(TWADConverter::RemapPicture(lump, remap));
    EXPECT_EQ(Bytes(lump), bytes);
  }
}

TEST(WadConverterPicture, SharedColumnsAreRemappedOnce) {
  uint8_t remap[256];
  // Adding one makes a repeated pass visible: 10 becomes 11 after one pass but 12 after two.
  for (int i = 0; i < 256; i++) remap[i] = static_cast<uint8_t>(i + 1);
  std::string bytes = PatchBytes(2, 4, 0, 0, {{{0, {10, 20}}}, {}});
  // Column 1 shares column 0's posts.
  std::memcpy(bytes.data() + 12, bytes.data() + 8, 4);
  std::vector<uint8_t> lump = Vec(bytes);
  ASSERT_TRUE(TWADConverter::RemapPicture(lump, remap));
  // The header takes 8 bytes and the two column offsets another 8, so the first post starts at 16.
  // Its start row, length and one unused byte come before the pixels.
  EXPECT_EQ(lump[16 + 3], 11);
  EXPECT_EQ(lump[16 + 4], 21);
}

TEST(WadConverterPicture, BrokenPicturesAreLeftAlone) {
  uint8_t remap[256];
  for (int i = 0; i < 256; i++) remap[i] = static_cast<uint8_t>(i + 1);
  // The layout the cases below cut into, 29 bytes long: header at 0, offsets at 8 and 12, column 0
  // from 16 to 22, column 1 from 23 to 28.
  const std::string good = PatchBytes(2, 4, 0, 0, {{{0, {10, 20}}}, {{1, {30}}}});
  // Overwrites bytes in place and keeps the length, so a case differs from the good picture only
  // in the damaged field.
  auto with = [&good](size_t at, std::string part) {
    std::string s = good;
    s.replace(at, part.size(), part);
    return s;
  };
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"more columns than offsets", with(0, std::string("\x09\x00", 2))},
      {"negative width", with(0, std::string("\xff\xff", 2))},
      {"offset past the end", with(12, std::string("\x40\x00\x00\x00", 4))},
      {"negative offset", with(8, std::string("\xf0\xff\xff\xff", 4))},
      {"post longer than the lump", with(17, std::string("\x30", 1))},
      {"no end of column", good.substr(0, good.size() - 1)},
      {"length byte missing", good.substr(0, 8 + 8 + 7 + 1)},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> lump = Vec(c.bytes);
    EXPECT_FALSE(TWADConverter::RemapPicture(lump, remap)) << c.what;
    // In several cases column 0 is intact and the damage sits in column 1. The lump must still
    // come back unchanged, so no pixel may be altered for good before the whole picture has been
    // checked.
    EXPECT_EQ(Bytes(lump), c.bytes) << c.what;
  }
  std::vector<uint8_t> lump = Vec(good);
  // The undamaged picture passes with the same table, which shows that the cases above fail
  // because of their damage.
  EXPECT_TRUE(TWADConverter::RemapPicture(lump, remap));
}

TEST_F(WadConverterTest, BrokenPictureIsCopiedWithAWarning) {
  // Declares 40 columns but lists posts for one. A full offset table would need 40 * 4 = 160
  // bytes.
  const std::string broken = PatchBytes(40, 4, 0, 0, {{{0, {10, 20}}}});
  const std::string path = Write({{"PLAYPAL", SourcePalette()}, {"S_START", ""}, {"BAD", broken}, {"S_END", ""}});
  const auto lumps = Convert(path);
  ASSERT_EQ(lumps.size(), 4u);
  // A picture that cannot be remapped costs only a warning; the conversion itself succeeds and the
  // lump keeps its bytes.
  EXPECT_EQ(lumps[2].second, broken);
  EXPECT_NE(print.Text().find("TWADConverter.Convert(): picture BAD of " + path +
                              " has columns outside the lump, copied unchanged\r\n"),
            std::string::npos);
}

TEST_F(WadConverterTest, LumpDirectoryReadsTheConvertedWad) {
  std::string path = Write({{"PLAYPAL", SourcePalette()}, {"ENKURN", "bye"}, {"DEMO1", "d"}});
  ASSERT_NE(W_AddFile(path), nullptr);
  // Three lumps are in the file; two remain because DEMO1 is dropped, so the directory was read
  // from the converted data and not from the file itself.
  ASSERT_EQ(numlumps, 2);
  EXPECT_EQ(char8tostring(lumpinfo[1].name), "ENDTARNO");
  EXPECT_EQ(LumpText(0), std::string(reinterpret_cast<const char*>(TZ_GamePalette), TZ_PALETTESIZE));
}

}  // namespace
