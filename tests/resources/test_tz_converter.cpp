/*
 * Tests the path from a packed data file to an in-memory WAD. A typical case fills a
 * TarnoDatWriter, saves it to a path, runs TTarnoToWADConverter.Convert on that path and reads
 * back the lumps that SaveToStream wrote. The first test pins the byte layout the writer produces,
 * because later ones patch counts and offsets at fixed positions in it. The others cover lookup,
 * fatal errors, palettes, sounds, music, texts, pictures and lump order, and the last loads a data
 * file through the lump directory. Convert has to come first, since the palette, resource and save
 * calls work on what it loaded.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Base/m_stringlist.h"
#include "datfile_fixture.h"
#include "lumpdir_fixture.h"
#include "Base/m_format.h"
#include "resources/m_lebytes.h"
#include "resources/tz_soundnames.h"
#include "resources/tz_release.h"
#include "resources/w_aliases.h"

namespace {

using TBytes = std::vector<uint8_t>;

int32_t LE32(const uint8_t* p) { return GetLE32(p); }

// A literal passed here ends at its first NUL, because string_view measures it by scanning. Text
// with a NUL inside must arrive as a std::string built with an explicit length.
TBytes Bytes(std::string_view text) { return TBytes(text.begin(), text.end()); }

}  // namespace

class TarnoContainer : public TDatFileTest {};

// The header takes 25 bytes, so data starts there and each offset adds the sizes before it: 25 + 3
// = 28, then 28 + 2 = 30. Offsets count from the start of the file, not from the end of the
// header.
TEST_F(TarnoContainer, WriterLaysOutHeaderDirectoryAndAbsoluteOffsets) {
  TarnoDatWriter writer;
  EXPECT_EQ(writer.Add("Palette[1]", Bytes("abc")), 25);
  // AddBlock stores bytes without a directory entry: the next offset moves by 2, yet the entry
  // count stays at 2.
  EXPECT_EQ(writer.AddBlock(Bytes("zz")), 28);
  const std::string longest(32, 'N');
  EXPECT_EQ(writer.Add(longest, Bytes("d")), 30);
  const TBytes file = writer.Bytes();
  // Six data bytes and two directory entries of 46 bytes make 123. The directory follows the data,
  // at 25 + 6 = 31.
  ASSERT_EQ(file.size(), 25u + 6 + 2 * 46);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 11), "QVRes:Tarno");
  // Count and directory offset are little-endian fields at 17 and 21, so the low byte is enough
  // for values below 256.
  EXPECT_EQ(file[17], 2);   // entries
  EXPECT_EQ(file[21], 31);  // directory offset
  // Skips the first entry. Within an entry the name fills 32 bytes, the offset sits at 32 and the
  // size at 36.
  const uint8_t* second = file.data() + 31 + 46;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second), 32), longest);  // no NUL
  EXPECT_EQ(second[32], 30);
  EXPECT_EQ(second[36], 1);
  EXPECT_EQ(DatFatalText([&] { writer.Add(longest + "X", Bytes("")); }),
            "TarnoDatWriter.Add(): resource name " + longest + "X is longer than 32 characters\r\n");
}

// Indices follow the order of adding: the duplicate takes 1, the lower-case name 2 and the longest
// name 3.
TEST_F(TarnoContainer, LookupIsExactAndTheFirstDuplicateWins) {
  TarnoDatWriter writer;
  writer.Add("MissionText[1][1]", Bytes("first"));
  writer.Add("MissionText[1][1]", Bytes("second"));
  writer.Add("missiontext[1][2]", Bytes("lower case"));
  // 15 + 17 = 32 characters fill the name field, so the lookup has to stop at the field's end
  // without finding a NUL.
  const std::string longest = "EndEpisode1Text" + std::string(17, '_');
  writer.Add(longest, Bytes("long"));
  TTarnoToWADConverter converter;
  converter.Convert(Save(writer));
  EXPECT_EQ(converter.FindResource("MissionText[1][1]"), 0);
  // A compare that ignored case would return 2 here, and one that read the bracketed numbers as
  // integers would return 0 on the next line.
  EXPECT_EQ(converter.FindResource("MissionText[1][2]"), -1);
  EXPECT_EQ(converter.FindResource("MissionText[01][1]"), -1);
  EXPECT_EQ(converter.FindResource(longest), 3);
  // Starts non-empty to show that ReadResource replaces old contents on success and empties the
  // block on failure.
  TBytes block = Bytes("stale");
  EXPECT_TRUE(converter.ReadResource("MissionText[1][1]", block));
  EXPECT_EQ(block, Bytes("first"));
  EXPECT_FALSE(converter.ReadResource("Nothing", block));
  EXPECT_TRUE(block.empty());

  // The shared_ptr the lambda returns is a temporary that lives to the end of this full
  // expression, so the stream still exists while Lumps reads it.
  const std::vector<TConvertedLump> lumps = Lumps(*[&] {
    auto s = std::make_shared<TDMemoryStream>();
    converter.SaveToStream(*s);
    return s;
  }());
  EXPECT_EQ(Find(lumps, "MNTEXT11")->Text(), "first");
  EXPECT_EQ(Find(lumps, "MNTEXT12"), nullptr);
}

TEST_F(TarnoContainer, BrokenFilesAreFatalAndNameWhatDoesNotFit) {
  // Writes the bytes over the same path each time and returns the text of the fatal error that
  // converting them raises, or "(no fatal error)" when the conversion ends normally.
  const auto fatal = [&](const TBytes& file) {
    const std::string path = dir.File("broken.dat");
    {
      // The inner block ends the TFile's life before the converter opens the same path.
      TFile out(path, 0);
      out.Write(file.data(), static_cast<int32_t>(file.size()));
    }
    return DatFatalText([&] {
      TTarnoToWADConverter converter;
      converter.Convert(path);
    });
  };
  const std::string path = dir.File("broken.dat");
  // The baseline that the loops below damage: 6 bytes at 25 and one entry at 31, 77 bytes in all.
  TarnoDatWriter good;
  good.Add("IntroMusic", Bytes("module"));
  const TBytes sound = good.Bytes();

  EXPECT_EQ(fatal(TBytes(sound.begin(), sound.begin() + 24)),
            "TTarnoToWADConverter.ReadHeader(): " + path + " is too short for a data file header\r\n");
  // In turn: an offset past the end, a count whose product with 46 overflows 32 bits, a negative
  // count, one entry too many (31 + 92 = 123 > 77) and a negative offset.
  struct {
    int32_t count, offset;
  } directories[] = {{1, 1000}, {0x7A7A7A7A, 25}, {-1, 31}, {2, 31}, {1, -5}};
  for (const auto& d : directories) {
    TBytes file = sound;
    PutLE32(file.data() + 17, d.count);
    PutLE32(file.data() + 21, d.offset);
    EXPECT_EQ(fatal(file), FormatText("TTarnoToWADConverter.ReadDirectory(): the directory of %s (%d entries at %d) "
                                      "lies outside the file\r\n",
                                      path, d.count, d.offset));
  }
  // 25 + 53 = 78 is one byte past the end. The negative offset and size must fail on their own,
  // and the last pair must fail although its 32-bit sum overflows.
  struct {
    int32_t offset, size;
  } resources[] = {{25, 53}, {-1, 2}, {25, -1}, {0x7FFFFFF0, 0x20}};
  for (const auto& r : resources) {
    TBytes file = sound;
    // The only entry starts at 31, which puts its offset field at 63 and its size field at 67.
    PutLE32(file.data() + 31 + 32, r.offset);
    PutLE32(file.data() + 31 + 36, r.size);
    EXPECT_EQ(fatal(file), FormatText("TTarnoToWADConverter.ReadResource(): resource IntroMusic (%d bytes at %d) "
                                      "lies outside %s\r\n",
                                      r.size, r.offset, path));
  }
  // One byte short of 256 colours of 3 bytes. The entry lies inside the file, so only the minimum
  // size can reject it.
  TarnoDatWriter shortpalette;
  shortpalette.Add("Palette[1]", TBytes(767, 1));
  EXPECT_EQ(fatal(shortpalette.Bytes()),
            "TTarnoToWADConverter.ReadResource(): resource Palette[1] has 767 bytes, fewer than 768\r\n");
  // A directory of no entries is a sound file; a missing file converts to nothing.
  EXPECT_EQ(fatal(TarnoDatWriter().Bytes()), "(no fatal error)");
  // An absent file raises no error but leaves Writer() null, so callers must test it before use.
  TTarnoToWADConverter missing;
  missing.Convert(dir.File("absent.dat"));
  EXPECT_EQ(missing.Writer(), nullptr);
}

class TarnoConversion : public TDatFileTest {};

TEST_F(TarnoConversion, PalettesShadesAndTranslations) {
  TarnoDatWriter writer;
  // 6-bit: scaled by 4. Entry 0 black, 1 a red, 2 a green, 3 a yellow.
  writer.Add("Palette[1]", GreyPalette6({{0, {0, 0, 0}}, {1, {60, 0, 0}}, {2, {0, 60, 0}}, {3, {60, 60, 0}}}));
  // Entry 5 of each source is close to a game colour without equalling it, so the translation must
  // search: (61, 1, 0) is nearest to (60, 0, 0), entry 1.
  writer.Add("RedFromBluePal", GreyPalette6({{5, {61, 1, 0}}}));
  writer.Add("GreenFromBluePal", GreyPalette6({{5, {0, 62, 1}}}));
  writer.Add("YellowFromBluePal", GreyPalette6({{5, {59, 59, 2}}}));
  TTarnoToWADConverter converter;
  converter.Convert(Save(writer));
  // Byte 3 is the red of entry 1, 60 * 4 = 240. Colors32 packs 0x00RRGGBB, and Convert also fills
  // the global TZ_GamePalette, where 3 * 3 + 1 is the green of entry 3.
  EXPECT_EQ(converter.Palette()[3], 240);
  EXPECT_EQ(converter.Colors32()[3], 0xF0F000u);
  EXPECT_EQ(TZ_GamePalette[3 * 3 + 1], 240);

  auto wad = std::make_shared<TDMemoryStream>();
  converter.SaveToStream(*wad);
  const std::vector<TConvertedLump> lumps = Lumps(*wad);
  // Names leaves out the built-in font glyphs that a palette also brings in. They stand before
  // TRN_MENU, so indexes 0 to 4 match this list, but TRN_MENU must be found by name.
  EXPECT_EQ(Names(lumps), (std::vector<std::string>{"PALETTE", "SHADES", "TRN_RED", "TRN_GREE", "TRN_YELL",
                                                    "TRN_MENU", "TARNOINF"}));
  EXPECT_EQ(lumps[0].bytes.size(), 16896u);
  EXPECT_EQ(lumps[1].bytes.size(), 8704u);
  EXPECT_EQ(lumps[0].bytes[3], 240);
  EXPECT_EQ(lumps[2].bytes[5], 1);
  EXPECT_EQ(lumps[3].bytes[5], 2);
  EXPECT_EQ(lumps[4].bytes[5], 3);
  // This table moves 210 down by 80 and leaves 224 alone. It does not depend on the three source
  // palettes and is written without them too.
  EXPECT_EQ(Find(lumps, "TRN_MENU")->bytes[210], 130);
  EXPECT_EQ(Find(lumps, "TRN_MENU")->bytes[224], 224);
  // The greys of the three sources map to the same greys.
  EXPECT_EQ(lumps[2].bytes[100], 100);

  // With one of the three sources missing no translation is written.
  TarnoDatWriter two;
  two.Add("Palette[1]", GreyPalette6());
  two.Add("RedFromBluePal", GreyPalette6());
  two.Add("YellowFromBluePal", GreyPalette6());
  EXPECT_EQ(Names(Convert(two)), (std::vector<std::string>{"PALETTE", "SHADES", "TRN_MENU", "TARNOINF"}));
}

TEST_F(TarnoConversion, SoundsBecomeNumberedLumpsAndSndinfo) {
  TarnoDatWriter writer;
  const TBytes missile = TarnoDatWriter::Wave(11025, {128, 130, 126});
  writer.Add("SndMissile", missile);
  writer.Add("SndScrape", TarnoDatWriter::Wave(22050, {1, 2}));
  // A wave without samples still counts as a resource and gets its lump.
  writer.Add("SndSplash", TarnoDatWriter::Wave(8000, {}));
  const std::vector<TConvertedLump> lumps = Convert(writer);
  // Lumps follow the sound number, not the order of adding, and absent sounds leave gaps in the
  // numbering.
  EXPECT_EQ(Names(lumps), (std::vector<std::string>{"TRN_MENU", "DS_00000", "DS_00007", "DS_00044", "SNDINFO",
                                                    "TARNOINF"}));
  EXPECT_EQ(Find(lumps, "DS_00007")->bytes, missile);
  EXPECT_EQ(std::string(missile.begin(), missile.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(missile.begin() + 8, missile.begin() + 12), "WAVE");
  EXPECT_EQ(Find(lumps, "SNDINFO")->Text(),
            "// Tarno Sounds\r\n\r\ntarno/SndScrape DS_00000\r\ntarno/SndMissile DS_00007\r\n"
            "tarno/SndSplash DS_00044\r\n");
  // The first three lines appear although none of those pictures is in the file. The other lines
  // pair a lump with the resource it came from.
  EXPECT_EQ(Find(lumps, "TARNOINF")->Text(),
            "TITLEPIC=MainTitle\r\nM_TARNO=DemoDecal\r\nM_BRIEF=BriefScreen\r\n"
            "DS_00000=SndScrape\r\nDS_00007=SndMissile\r\nDS_00044=SndSplash\r\n");
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) EXPECT_NE(TZ_SoundResourceNames[i], nullptr) << i;
}

TEST_F(TarnoConversion, MusicNeedsTheIntroAndTextsKeepTheirBytes) {
  TarnoDatWriter nointro;
  // A mission module alone yields no music lump: without IntroMusic the others are skipped as
  // well.
  nointro.Add("MusicModule[1][1]", Bytes("M.K."));
  EXPECT_EQ(Names(Convert(nointro)), (std::vector<std::string>{"TRN_MENU", "TARNOINF"}));

  TarnoDatWriter writer;
  // The explicit length, 7 + 1 + 5 = 13, carries the text past its NUL, and the C3TEXT check
  // expects all 13 bytes back.
  writer.Add("EndEpisode3Text", Bytes(std::string("the end\0three", 13)));
  writer.Add("MissionBrief[3][9]", Bytes("brief"));
  writer.Add("MusicModule[3][9]", Bytes("SCRM"));
  writer.Add("IntroMusic", Bytes("intro"));
  writer.Add("MissionText[2][5]", Bytes("text"));
  writer.Add("MusicModule[1][2]", Bytes("IMPM"));
  const std::vector<TConvertedLump> lumps = Convert(writer);
  // The digits in a lump name come from the resource name. Order runs by kind, and music by
  // episode and mission, so D_E1M2 precedes D_E3M9 though added later.
  EXPECT_EQ(Names(lumps), (std::vector<std::string>{"TRN_MENU", "D_INTRO", "D_E1M2", "D_E3M9", "MNTEXT25",
                                                    "BRIEF_39", "C3TEXT", "TARNOINF"}));
  EXPECT_EQ(Find(lumps, "D_E3M9")->Text(), "SCRM");
  EXPECT_EQ(Find(lumps, "C3TEXT")->Text(), std::string("the end\0three", 13));
  // Texts and briefs get a line here, while the music lumps do not.
  EXPECT_EQ(Find(lumps, "TARNOINF")->Text(),
            "TITLEPIC=MainTitle\r\nM_TARNO=DemoDecal\r\nM_BRIEF=BriefScreen\r\n"
            "MNTEXT25=MissionText[2][5]\r\nBRIEF_39=MissionBrief[3][9]\r\nC3TEXT=EndEpisode3Text\r\n");
}

TEST_F(TarnoConversion, LumpOrderOfAFullFixture) {
  TarnoDatWriter writer;
  // Added in an order unlike the output's: the steps decide the order.
  writer.Add("EndEpisode1Text", Bytes("e"));
  writer.Add("SndSecComplete", TarnoDatWriter::Wave(11025, {1}));
  writer.Add("MissionBrief[1][1]", Bytes("b"));
  writer.Add("MissionText[3][1]", Bytes("t"));
  writer.Add("SndShot", TarnoDatWriter::Wave(11025, {2}));
  writer.Add("MusicModule[2][1]", Bytes("m"));
  writer.Add("IntroMusic", Bytes("i"));
  writer.Add("GreenFromBluePal", GreyPalette6());
  // Five bytes do not make a level: the expected list has no map lumps, and the conversion goes on
  // without a fatal error.
  writer.Add("WorldData[1][1]", Bytes("level"));
  writer.Add("YellowFromBluePal", GreyPalette6());
  writer.Add("RedFromBluePal", GreyPalette6());
  writer.Add("Palette[1]", GreyPalette6());
  EXPECT_EQ(Names(Convert(writer)),
            (std::vector<std::string>{"PALETTE", "SHADES", "TRN_RED", "TRN_GREE", "TRN_YELL", "TRN_MENU", "D_INTRO",
                                      "D_E2M1", "DS_00001", "DS_00043", "SNDINFO", "MNTEXT31", "BRIEF_11", "C1TEXT",
                                      "TARNOINF"}));

  // Every node of a network game builds the same bytes; a second Convert
  // starts afresh, and a WAD written after other bytes counts from the start.
  const std::string path = Save(writer);
  TTarnoToWADConverter converter;
  converter.Convert(path);
  TDMemoryStream once;
  converter.SaveToStream(once);
  converter.Convert(path);
  TDMemoryStream twice;
  // Three bytes ahead of the WAD make its start differ from the start of the stream.
  twice.Write("pre", 3);
  converter.SaveToStream(twice);
  ASSERT_EQ(twice.Size(), once.Size() + 3);
  EXPECT_EQ(std::memcmp(twice.Data(), "pre", 3), 0);
  // Stored offsets are stream positions, so the 3 bytes shift both the place of this field (3 + 8)
  // and the value in it.
  EXPECT_EQ(LE32(twice.Data() + 3 + 8), LE32(once.Data() + 8) + 3);  // directory
  // The count is at 4 and 16-byte entries start at 12, each with the data position first and the
  // size at 4. In the shifted stream they start at 15.
  for (int32_t i = 0; i < LE32(once.Data() + 4); i++) {
    const uint8_t* entry = once.Data() + 12 + 16 * i;
    EXPECT_EQ(LE32(twice.Data() + 15 + 16 * i), LE32(entry) + 3);
    ASSERT_EQ(std::memcmp(once.Data() + LE32(entry), twice.Data() + LE32(entry) + 3, LE32(entry + 4)), 0) << i;
  }
  // Written at the start of an empty stream again, so even the stored offsets must agree and the
  // whole output can be compared at once.
  converter.Convert(path);
  TDMemoryStream again;
  converter.SaveToStream(again);
  ASSERT_EQ(again.Size(), once.Size());
  EXPECT_EQ(std::memcmp(again.Data(), once.Data(), static_cast<size_t>(once.Size())), 0);
}

TEST_F(TarnoConversion, ConvertedPictureLayoutsAndTheirErrors) {
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6({{7, {63, 0, 0}}}));
  writer.Add("Raw", TarnoDatWriter::RowMajorPicture(2, 1, {5, 254}));
  writer.Add("Own", TarnoDatWriter::OwnPalettePicture(1, 1, GreyPalette6({{0, {63, 0, 0}}}), {0}));
  writer.Add("Short", TarnoDatWriter::RowMajorPicture(4, 4, {1, 2}));
  TTarnoToWADConverter converter;
  converter.Convert(Save(writer));
  // -1 makes no index transparent. The last argument decides about a stored 254: true keeps it,
  // false turns it into 252.
  EXPECT_TRUE(converter.ConvertRawPicture("Raw", "RAWKEEP", -1, true));
  EXPECT_TRUE(converter.ConvertRawPicture("Raw", "RAWMASK", 5, false));
  // The picture's own entry 0 is (63, 0, 0), the game's entry 7, so pixel 0 comes out as 7.
  EXPECT_TRUE(converter.ConvertPalettedPicture("Own", "OWN", true));
  // The transparent index is compared with the stored pixel 0, before the colour match that would
  // make it 7.
  EXPECT_TRUE(converter.ConvertPalettedPictureMasked("Own", "OWNMASK", 0));
  EXPECT_FALSE(converter.ConvertRawPicture("Missing", "NONE", -1, true));
  // A missing resource only returns false, but a 4 by 4 picture holding 2 of its 16 pixels is
  // fatal.
  EXPECT_EQ(DatFatalText([&] { converter.ConvertRawPicture("Short", "SHORT", -1, true); }),
            "TTarnoToWADConverter.ConvertRawPicture(): resource Short does not hold its picture\r\n");

  auto wad = std::make_shared<TDMemoryStream>();
  converter.SaveToStream(*wad);
  const std::vector<TConvertedLump> lumps = Lumps(*wad);
  // Column bytes after the 8-byte header and the column offsets.
  const TBytes keep = Find(lumps, "RAWKEEP")->bytes;
  // Two column offsets of 4 bytes put the first column at 8 + 8 = 16. A column here is top row,
  // length, 0, the pixel, 0, then 255 and 0 to close it.
  EXPECT_EQ(TBytes(keep.begin() + 16, keep.end()), (TBytes{0, 1, 0, 5, 0, 255, 0, 0, 1, 0, 254, 0, 255, 0}));
  // Index 5 turns transparent, the stored 254 becomes 252.
  const TBytes mask = Find(lumps, "RAWMASK")->bytes;
  // A fully transparent column shrinks to its closing pair, 255 and 0.
  EXPECT_EQ(TBytes(mask.begin() + 16, mask.end()), (TBytes{255, 0, 0, 1, 0, 252, 0, 255, 0}));
  EXPECT_EQ(TBytes(Find(lumps, "OWN")->bytes.begin() + 12, Find(lumps, "OWN")->bytes.end()),
            (TBytes{0, 1, 0, 7, 0, 255, 0}));
  EXPECT_EQ(TBytes(Find(lumps, "OWNMASK")->bytes.begin() + 12, Find(lumps, "OWNMASK")->bytes.end()),
            (TBytes{255, 0}));
}

class TarnoLumpDirectory : public TLumpDirTest {
 protected:
  TTempDir dir;
};

TEST_F(TarnoLumpDirectory, AddingTheDataFileAddsItsConvertedLumpsAndAliases) {
  TarnoDatWriter writer;
  writer.Add("SndMissile", TarnoDatWriter::Wave(11025, {9, 9}));
  writer.Add("Palette[1]", GreyPalette6());
  const std::string path = dir.File("TARNO.DAT");
  ASSERT_TRUE(writer.SaveToFile(path));
  TarnoDatWriter plain;
  const std::string other = dir.File("OTHER.DAT");
  TBytes bytes = plain.Bytes();
  // With its first byte changed, the file is no longer taken for a data file and goes in whole as
  // one lump named after it.
  bytes[0] = 'q';  // not the magic
  {
    TFile out(other, 0);
    out.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  TCapturePrint print;
  TDStringList list;
  list.Add(path);
  list.Add(other);
  W_InitMultipleFiles(list);
  // The data file gives PALETTE, SHADES, the glyphs, TRN_MENU, DS_00007, SNDINFO and TARNOINF, six
  // besides the glyphs; OTHER is the seventh and comes last.
  ASSERT_EQ(numlumps, 7 + kBuiltInFontLumps);
  EXPECT_EQ(W_CheckNumForName("PALETTE", 0), 0);
  EXPECT_EQ(W_LumpLength(W_CheckNumForName("SHADES", 0)), 8704);
  const int32_t otherlump = 6 + kBuiltInFontLumps;
  EXPECT_EQ(W_CheckNumForName("OTHER", 0), otherlump);
  EXPECT_EQ(W_LumpLength(otherlump), static_cast<int32_t>(bytes.size()));
  // Until the aliases are set up, the directory knows the sound by its lump name. Afterwards the
  // resource name leads to the same lump.
  TZ_InitTarnoAlias();
  EXPECT_EQ(W_CheckNumForName("SndMissile", 0), W_CheckNumForName("DS_00007", 0));
  TZ_ShutDownTarnoAlias();

  // A broken data file stops start-up with its reason.
  TBytes broken = writer.Bytes();
  // Puts the directory offset far past the end while the magic stays intact, so the file is still
  // handed to the converter.
  PutLE32(broken.data() + 21, 1 << 30);
  {
    TFile out(path, 0);
    out.Write(broken.data(), static_cast<int32_t>(broken.size()));
  }
  std::string name = path;
  EXPECT_EQ(DatFatalText([&] { W_AddFile(name); }),
            FormatText("TTarnoToWADConverter.ReadDirectory(): the directory of %s (2 entries at %d) lies outside "
                       "the file\r\n",
                       path, 1 << 30));
}
