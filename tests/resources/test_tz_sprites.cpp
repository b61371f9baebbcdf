/*
 * Checks how sprite numbers, frames and rotations become lump names, and what a converted data
 * file then holds under those names. The first tests call the table builders and the name repair
 * directly, without a data file. The TarnoSprites tests write a small data file, convert it and
 * look at the lumps from S_START to S_END and at the alias text. Both halves meet in
 * TZ_BuildSpriteTable: its order is the order of the sprite lumps, and its sources are the bitmap
 * names looked up once underscores are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "Base/m_format.h"
#include "datfile_fixture.h"
#include "patch_fixture.h"
#include "resources/m_lebytes.h"
#include "resources/tz_builtins.h"
#include "resources/tz_spritetable.h"

using patchfixture::Decode;
using patchfixture::TDecoded;

namespace {

using TBytes = std::vector<uint8_t>;

// A linear search that gives the first match, or null when no entry has the name. The pointer
// leads into the caller's table, so it holds only while that vector lives and does not grow. The
// name itself may be a temporary, since it is read only during the call.
const TZ_SpriteEntry* FindEntry(const std::vector<TZ_SpriteEntry>& table, std::string_view lump) {
  for (const TZ_SpriteEntry& entry : table)
    if (entry.lump == lump) return &entry;
  return nullptr;
}

// A bitmap of one colour, the given rows transparent (255) in every column.
TarnoDatWriter::TTableBitmap Solid(std::string name, int32_t width, int32_t height, uint8_t colour) {
  // The cast comes before the multiplication, so the pixel count is worked out in size_t and not
  // in 32 bits.
  TBytes pixels(static_cast<size_t>(width) * height, colour);
  return {std::move(name), width, height, TarnoDatWriter::ObjectBitmap(width, height, pixels)};
}

}  // namespace

TEST(TarnoSpriteTable, PrefixesOfEveryRange) {
  // The cases sit on the edges of the ranges: 66 is the last number with ZT and two digits, 67 the
  // first with X and three, 1000 to 1005 have fixed names, and from 1006 the plain number serves.
  // All of these prefixes are four characters long, which leaves four of a lump name's eight for
  // two pairs of frame and rotation.
  const std::pair<int32_t, const char*> cases[] = {{0, "ZT00"},     {66, "ZT66"},     {67, "X067"},
                                                   {999, "X999"},   {1000, "EXPB"},   {1001, "EXPS"},
                                                   {1002, "SMOB"},  {1003, "SMOS"},   {1004, "PUFF"},
                                                   {1005, "PLAY"},  {1006, "1006"},   {9001, "9001"}};
  for (const auto& [sprite, prefix] : cases) EXPECT_EQ(TZ_SpritePrefix(sprite), prefix) << sprite;
  // A doubled underscore goes as a whole, while the digit behind it stays.
  EXPECT_EQ(TZ_StripUnderscores("Second_Coolant__1"), "SecondCoolant1");
}

TEST(TarnoSpriteTable, TheGameTableInOrder) {
  const std::vector<TZ_SpriteEntry> table = TZ_BuildSpriteTable();
  // The conversion test below counts on the same 843 entries, so a change of the table has to
  // change both numbers.
  ASSERT_EQ(table.size(), 843u);
  EXPECT_EQ(table.front().lump, "ZT00A0");
  EXPECT_EQ(table.front().source, "FullArmour_1");
  EXPECT_TRUE(table.front().standardoffsets);
  EXPECT_EQ(table.back().lump, "9001A0");
  EXPECT_EQ(table.back().source, "MissileWallBitmap");

  // Lump names are unique, at most 8 characters.
  std::set<std::string> lumps;
  for (const TZ_SpriteEntry& entry : table) {
    EXPECT_LE(entry.lump.size(), 8u) << entry.lump;
    // insert() reports false in second when the name is already in the set, so a duplicate fails
    // here under its own name.
    EXPECT_TRUE(lumps.insert(entry.lump).second) << entry.lump;
  }

  // A sample from the different builders. With eight rotations the picture number is 8 times the
  // frame index plus the rotation: ZT30C8 is frame index 2, so 2 * 8 + 8 = 24. A name with two
  // pairs, such as ZT38D2E8, lets one picture serve frame D from side 2 and, mirrored, frame E
  // from side 8.
  struct {
    const char* lump;
    const char* source;
  } sources[] = {
      {"ZT30C8", "AlienFodder_24"},   {"ZT30B1", "AlienFodder_9"},     {"ZT30S0", "FodderShot"},
      {"ZT38D2E8", "ExoDroidFire2"},  {"ZT38D1E1", "ExoDroidFire1"},   {"ZT45B5C5", "BioMechBodyBust5"},
      {"ZT63A2A8", "Dozer2"},         {"ZT63A5", "Dozer5"},            {"ZT60A0", "RotatingLight2"},
      {"ZT60I0", "RotatingLightBUST"}, {"ZT62K0", "BarrelRotate3(end)"}, {"ZT34J8", "MissileBoatBody_8"},
      {"X069AG", "Seeker_16"},        {"X069A9", "Seeker_2"},          {"X081AA", "Missile_4"},
      {"EXPBJ0", "10FrameExplosion_10"}, {"X091G0", "WaterSplash7"}, {"X093F0", "LavaSplash_6"},
      {"ZT44C0", "SecondCoolant_3"},  {"ZT65A0", "SecondCoolant_1"},   {"PLAYW8", "NetTarnoPlane_8"},
      {"9000A0", "EndLevelDoor"},     {"ZT54D0", "RuiBust_1"},         {"X086G0", "MetalChunk4"},
  };
  for (const auto& s : sources) {
    const TZ_SpriteEntry* entry = FindEntry(table, s.lump);
    ASSERT_NE(entry, nullptr) << s.lump;
    EXPECT_EQ(entry->source, s.source) << s.lump;
  }
  // The mirrored second pair stands in one lump only.
  EXPECT_EQ(FindEntry(table, "ZT38E8"), nullptr);

  // Four sprites show the same drone, each with lumps of its own.
  for (const char* prefix : {"ZT31", "ZT32", "ZT47", "ZT53"})
    for (char r = '1'; r <= '8'; r++) {
      // The drones' names have the frame letter A and then the rotation digit, and the same digit
      // ends the source name, so ZT47A3 shows DroneB_3.
      const TZ_SpriteEntry* entry = FindEntry(table, std::string(prefix) + 'A' + r);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->source, std::string("DroneB_") + r);
      EXPECT_FALSE(entry->standardoffsets);
      EXPECT_EQ(entry->leftoffset, 63);
      EXPECT_EQ(entry->topoffset, 67);
    }
  // The ship: 23 frames of the same eight views.
  int32_t play = 0;
  for (const TZ_SpriteEntry& entry : table)
    if (entry.lump.starts_with("PLAY")) {
      // Character 5 of the lump name, after the four of the prefix and the frame letter, is the
      // rotation. The frame does not enter into the source, which is why all frames share eight
      // pictures.
      EXPECT_EQ(entry.source, std::string("NetTarnoPlane_") + entry.lump[5]);
      EXPECT_TRUE(entry.standardoffsets);
      play++;
    }
  // 184 lumps, frames A to W; the conversion test walks the same letters and finds no frame X.
  EXPECT_EQ(play, 23 * 8);

  const TZ_SpriteEntry* fall = FindEntry(table, "ZT28D0");
  EXPECT_EQ(fall->source, "WeakBio-MineFall");
  EXPECT_EQ(std::make_pair(fall->leftoffset, fall->topoffset), std::make_pair(31, 37));
  const TZ_SpriteEntry* exo = FindEntry(table, "ZT38C8");
  EXPECT_EQ(std::make_pair(exo->leftoffset, exo->topoffset), std::make_pair(113, 188));
  const int32_t missileleft[16] = {14, 22, 32, 37, 37, 36, 31, 23, 14, 23, 31, 36, 38, 37, 32, 22};
  // The rotation characters in the order of the numbered pictures. Sixteen directions interleave
  // the eight usual ones with 9 and A to G, so picture 2 is rotation 9 and picture 4 is rotation
  // A: index 3 gives X081AA, Missile_4 and a left offset of 37.
  const char rotations[] = "192A3B4C5D6E7F8G";
  for (int32_t i = 0; i < 16; i++) {
    const TZ_SpriteEntry* missile = FindEntry(table, std::string("X081A") + rotations[i]);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->source, "Missile_" + std::to_string(i + 1));
    EXPECT_EQ(missile->leftoffset, missileleft[i]);
    EXPECT_GE(missile->topoffset, 12);
    EXPECT_LE(missile->topoffset, 14);
  }
}

TEST(TarnoSpriteTable, AFullTableRefusesTheNextEntry) {
  // 1022 blank entries leave room for exactly two more, so the two frames added next land at 1022
  // and 1023 and fill the table to its limit of 1024.
  std::vector<TZ_SpriteEntry> table(1022);
  TZ_AddSpriteFrames(table, "Two", 0, 2, 'A', TZ_STANDARDOFFSETS);
  EXPECT_EQ(table.size(), 1024u);
  EXPECT_EQ(table[1023].lump, "ZT00B0");
  // The entry past the limit is refused before it is stored: the error reports 1024 and the size
  // checked afterwards is still 1024.
  EXPECT_EQ(DatFatalText([&] { TZ_AddSpriteEntry(table, "One", 1, 'A', '0', 0, 0, TZ_STANDARDOFFSETS); }),
            "TTarnoToWADConverter.GenerateSprites(): Sprite table overflow, numsprinfo=1024");
  EXPECT_EQ(table.size(), 1024u);
}

TEST(TarnoSpriteTable, RotationBuildersNumberTheirPictures) {
  std::vector<TZ_SpriteEntry> table;
  // Two frames from C on with eight views: entry 15 is the last view of frame D, and its picture
  // number runs on across the frames to 16.
  TZ_AddSpriteRotations8(table, "Ship", 30, 2, 'C', TZ_SpriteOffsets(5, 6));
  ASSERT_EQ(table.size(), 16u);
  EXPECT_EQ(table[0].lump, "ZT30C1");
  EXPECT_EQ(table[15].lump, "ZT30D8");
  EXPECT_EQ(table[15].source, "Ship_16");
  EXPECT_EQ(table[15].leftoffset, 5);
  table.clear();
  // A fifth argument of 0 asks for all sixteen rotations of both frames. Entry 1 has rotation 9,
  // not 2, because entries follow the picture order; entry 31 is the last rotation, G, of frame B.
  TZ_AddSpriteRotations16(table, "Shot", 70, 2, 'A', 0, TZ_STANDARDOFFSETS);
  ASSERT_EQ(table.size(), 32u);
  EXPECT_EQ(table[1].lump, "X070A9");
  EXPECT_EQ(table[31].lump, "X070BG");
  EXPECT_EQ(table[31].source, "Shot_32");
  table.clear();
  // A fifth argument other than 0 picks a single view: 4 gives just picture 4, whose rotation
  // character is A.
  TZ_AddSpriteRotations16(table, "Shot", 70, 1, 'A', 4, TZ_STANDARDOFFSETS);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].lump, "X070AA");
  EXPECT_EQ(table[0].source, "Shot_4");
}

TEST(TarnoSpriteTable, DuplicateNamesOfTheDataAreRepaired) {
  std::vector<std::string> names = {"SecondCoolant1", "SecondCoolant1", "SecondCoolant1", "x", "y", "z",
                                    "CoolantGener1",  "CoolantGener1",  "CoolantGener1",  "WaterSplash2",
                                    "WaterSplash2",   "MudSplash1",     "MudSplash1",     "MudSplash1",
                                    "LavaSplash3",    "LavaSplash3"};
  // The repair goes by position. The threes at 0 and 6 are numbered 1 to 3, while of the pairs at
  // 9 and 14 only the first name changes, to WaterSplash8 and LavaSplash9. The three equal
  // MudSplash1 at 11 stay as they are.
  TZ_RepairObjectNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"SecondCoolant1", "SecondCoolant2", "SecondCoolant3", "x", "y", "z",
                                             "CoolantGener1", "CoolantGener2", "CoolantGener3", "WaterSplash8",
                                             "WaterSplash2", "MudSplash1", "MudSplash1", "MudSplash1",
                                             "LavaSplash9", "LavaSplash3"}));
  // Only at those places, and only when all three agree.
  std::vector<std::string> other = {"x", "SecondCoolant1", "SecondCoolant1", "SecondCoolant1", "q", "r",
                                    "CoolantGener1", "CoolantGener1", "s"};
  // Here the coolant names start one place too late and the third name at 8 differs, so neither
  // group qualifies and the list must come back unchanged.
  const std::vector<std::string> before = other;
  TZ_RepairObjectNames(other);
  EXPECT_EQ(other, before);
  // A list that ends before the third name is left alone too.
  std::vector<std::string> few = {"SecondCoolant1", "SecondCoolant1"};
  TZ_RepairObjectNames(few);
  EXPECT_EQ(few[1], "SecondCoolant1");
}

// Turns a list of bitmaps into converted lumps and cuts out the sprite section. Tests that look at
// aliases keep the whole lump list, because TARNOINF is searched there and not in the section.
class TarnoSprites : public TDatFileTest {
 protected:
  std::vector<TConvertedLump> ConvertObjects(const std::vector<TarnoDatWriter::TTableBitmap>& bitmaps) {
    TarnoDatWriter writer;
    writer.Add("Palette[1]", GreyPalette6());
    writer.AddBitmapTable("ObjectBitmaps", bitmaps);
    return Convert(writer);
  }

  // Copies the section with both markers, so S_START is at index 0, the gear at 1 and table entry
  // i at i + 2. Use it only where the conversion writes both markers; the test without object
  // bitmaps searches the full list instead.
  static std::vector<TConvertedLump> SpriteLumps(const std::vector<TConvertedLump>& lumps) {
    auto start = std::find_if(lumps.begin(), lumps.end(), [](const auto& l) { return l.name == "S_START"; });
    auto end = std::find_if(lumps.begin(), lumps.end(), [](const auto& l) { return l.name == "S_END"; });
    EXPECT_TRUE(start != lumps.end() && end != lumps.end());
    return std::vector<TConvertedLump>(start, end + 1);
  }
};

TEST_F(TarnoSprites, EveryEntryGetsALumpAndFoundPicturesAnAlias) {
  // Column 0 is 7, 255, 9 and column 1 is 255 throughout, which gives one column with a gap and
  // one with nothing to draw.
  TBytes armour = {7, 255, 9, 255, 255, 255};  // 2 x 3, column-major
  std::vector<TarnoDatWriter::TTableBitmap> bitmaps = {
      // The data's first three names are alike.
      Solid("SecondCoolant1", 4, 4, 20),
      Solid("SecondCoolant1", 4, 4, 21),
      Solid("SecondCoolant1", 4, 4, 22),
      {"FullArmour_1", 2, 3, TarnoDatWriter::ObjectBitmap(2, 3, armour)},
      Solid("DroneB_3", 10, 8, 30),
      Solid("NetTarnoPlane_2", 6, 6, 40),
  };
  const std::vector<TConvertedLump> lumps = ConvertObjects(bitmaps);
  const std::vector<TConvertedLump> sprites = SpriteLumps(lumps);
  // The three extra lumps are S_START, GEAR1A0 and S_END. Missing pictures do not lower the count,
  // although only a handful of bitmaps were supplied.
  ASSERT_EQ(sprites.size(), 843u + 3);
  EXPECT_EQ(sprites[0].name, "S_START");
  EXPECT_TRUE(sprites[0].bytes.empty());
  EXPECT_EQ(sprites[1].name, "GEAR1A0");
  EXPECT_EQ(sprites[2].name, "ZT00A0");
  EXPECT_EQ(sprites.back().name, "S_END");
  const std::vector<TZ_SpriteEntry> table = TZ_BuildSpriteTable();
  for (size_t i = 0; i < table.size(); i++) ASSERT_EQ(sprites[i + 2].name, table[i].lump) << i;

  // The gear: 64 x 64 about its centre.
  const TDecoded gear = Decode(sprites[1].bytes);
  EXPECT_EQ(sprites[1].bytes.size(), 2913u);
  EXPECT_EQ(std::make_tuple(gear.width, gear.height, gear.left, gear.top), std::make_tuple(64, 64, 32, 32));

  // The armour's transparent source pixels stay out; standard offsets.
  const TDecoded a = Decode(sprites[2].bytes);
  // Standard offsets come from the picture's size: half the width, rounded down, and the full
  // height, so 2 x 3 gives 1 and 3.
  EXPECT_EQ(std::make_tuple(a.width, a.height, a.left, a.top), std::make_tuple(2, 3, 1, 3));
  EXPECT_EQ(a.columns[0], (std::vector<int>{7, -1, 9}));
  EXPECT_EQ(a.columns[1], (std::vector<int>{-1, -1, -1}));

  // A missing picture is the empty sprite, without an alias line.
  const TConvertedLump* empty = Find(sprites, "ZT00B0");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->bytes, TBytes(TZ_EmptySprite, TZ_EmptySprite + TZ_EMPTYSPRITESIZE));
  const TDecoded e = Decode(empty->bytes);
  // No posts at all means that nothing is drawn, though the picture still has a size and a centre.
  EXPECT_EQ(std::make_tuple(e.width, e.height, e.left, e.top, e.postcount), std::make_tuple(16, 16, 8, 8, 0));

  // The repaired names are found without their underscores.
  EXPECT_EQ(Decode(Find(sprites, "ZT44B0")->bytes).columns[0][0], 21);
  EXPECT_EQ(Decode(Find(sprites, "ZT44C0")->bytes).columns[0][0], 22);
  EXPECT_EQ(Decode(Find(sprites, "ZT65A0")->bytes).columns[0][0], 20);

  // Each drone sprite has its own lump of the same picture and offsets.
  for (const char* lump : {"ZT31A3", "ZT32A3", "ZT47A3", "ZT53A3"}) {
    EXPECT_EQ(Find(sprites, lump)->bytes, Find(sprites, "ZT31A3")->bytes) << lump;
    const TDecoded d = Decode(Find(sprites, lump)->bytes);
    // The bitmap is only 10 wide, so 63 and 67 can only be the table's own offsets and not the
    // standard ones.
    EXPECT_EQ(std::make_tuple(d.width, d.left, d.top), std::make_tuple(10, 63, 67));
  }
  for (char frame = 'A'; frame <= 'W'; frame++)
    EXPECT_EQ(Find(sprites, std::string("PLAY") + frame + "2")->bytes, Find(sprites, "PLAYA2")->bytes) << frame;
  EXPECT_EQ(Find(sprites, "PLAYX2"), nullptr);

  const std::string aliases = Find(lumps, "TARNOINF")->Text();
  // Three fixed lines come first, then the sprites in table order, which puts ZT00A0 at their
  // head. The lines end in a carriage return and a line feed.
  const std::string expected = "TITLEPIC=MainTitle\r\nM_TARNO=DemoDecal\r\nM_BRIEF=BriefScreen\r\nZT00A0=FullArmour_1\r\n";
  EXPECT_TRUE(aliases.starts_with(expected)) << aliases;
  EXPECT_NE(aliases.find("ZT44A0=SecondCoolant1\r\nZT44B0=SecondCoolant2\r\nZT44C0=SecondCoolant3\r\n"),
            std::string::npos);
  // One picture may serve several lumps, and each of them gets its own alias line.
  EXPECT_NE(aliases.find("ZT65A0=SecondCoolant1\r\nZT66A0=SecondCoolant1\r\n"), std::string::npos);
  EXPECT_NE(aliases.find("PLAYW2=NetTarnoPlane_2\r\n"), std::string::npos);
  EXPECT_EQ(aliases.find("ZT00B0"), std::string::npos);
  // Aliases carry the stripped name, not the table's spelling with the underscore.
  EXPECT_EQ(aliases.find("ZT44A0=SecondCoolant_1"), std::string::npos);
}

TEST_F(TarnoSprites, RepairsOfSinglePictures) {
  std::vector<TarnoDatWriter::TTableBitmap> bitmaps = {
      Solid("FodderHead1", 60, 60, 5),  // ZT30K0
      Solid("Lift_4", 3, 100, 6),       // ZT64A4: cut
      Solid("Lift_6", 3, 50, 7),        // ZT64A6: extended
      Solid("Lift_5", 3, 50, 7),        // ZT64A5: kept
      Solid("ExoDroid_9", 4, 5, 0),     // ZT38B1: top row
      Solid("ExoDroid_5", 4, 5, 0),     // ZT38A5: bottom row
      Solid("ExoDroid_4", 4, 5, 0),     // ZT38A4: kept
  };
  const std::vector<TConvertedLump> sprites = SpriteLumps(ConvertObjects(bitmaps));
  const TDecoded fodder = Decode(Find(sprites, "ZT30K0")->bytes);
  // The offsets are worked out after the picture has grown from 60 x 60 to 63 x 62: half of 63 is
  // 31, and the top is the new height of 62.
  EXPECT_EQ(std::make_tuple(fodder.width, fodder.height, fodder.left, fodder.top), std::make_tuple(63, 62, 31, 62));
  // The old corner pixel keeps its place, so the picture grows to the right and downwards only.
  EXPECT_EQ(fodder.columns[59][59], 5);
  EXPECT_EQ(fodder.columns[62][0], 0);   // the grown area is colour 0, not transparent
  EXPECT_EQ(fodder.columns[0][61], 0);
  EXPECT_EQ(Decode(Find(sprites, "ZT64A4")->bytes).height, 96);
  const TDecoded extended = Decode(Find(sprites, "ZT64A6")->bytes);
  EXPECT_EQ(extended.height, 96);
  // Row 49 is the last of the source and keeps its colour; the rows added below it, down to 95,
  // are colour 0.
  EXPECT_EQ(extended.columns[2][49], 7);
  EXPECT_EQ(extended.columns[2][95], 0);
  // Lift_5 is as short as Lift_6 but stays at 50 rows, so the repair depends on which picture it
  // is and not on its height.
  EXPECT_EQ(Decode(Find(sprites, "ZT64A5")->bytes).height, 50);
  const TDecoded top = Decode(Find(sprites, "ZT38B1")->bytes);
  EXPECT_EQ(top.left, 113);
  EXPECT_EQ(top.top, 188);
  // The source is opaque colour 0 everywhere, so a -1 can only come from the repair that clears
  // the row.
  EXPECT_EQ(top.columns[3], (std::vector<int>{-1, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(Find(sprites, "ZT38A5")->bytes).columns[0], (std::vector<int>{0, 0, 0, 0, -1}));
  EXPECT_EQ(Decode(Find(sprites, "ZT38A4")->bytes).columns[0], (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(TarnoSprites, WithoutObjectBitmapsNoSpriteIsWritten) {
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6());
  const std::vector<TConvertedLump> lumps = Convert(writer);
  EXPECT_EQ(Find(lumps, "S_START"), nullptr);
  // The gear is not in the data file's bitmaps, yet it too is left out when the file has no object
  // bitmaps.
  EXPECT_EQ(Find(lumps, "GEAR1A0"), nullptr);
  EXPECT_EQ(Find(lumps, "S_END"), nullptr);
}

TEST_F(TarnoSprites, BrokenTablesAndBitmapsAreFatal) {
  // Gives back the path along with the error text, because some of the messages name the file.
  const auto fatal = [&](const TarnoDatWriter& writer) {
    const std::string path = Save(writer, "broken.dat");
    return std::make_pair(DatFatalText([&] { TZ_DATToWADMemoryStream(path); }), path);
  };
  {
    TarnoDatWriter writer;
    writer.Add("ObjectBitmaps", TBytes{1, 0});
    EXPECT_EQ(fatal(writer).first,
              "TTarnoToWADConverter.ReadResource(): resource ObjectBitmaps has 2 bytes, fewer than 6\r\n");
  }
  {
    TarnoDatWriter writer;
    // A count of 3 in two bytes, then the offset 25 in four, low byte first. The message's 120
    // bytes are three records of 40.
    writer.Add("ObjectBitmaps", TBytes{3, 0, 25, 0, 0, 0});  // three records where the file ends
    const auto [text, path] = fatal(writer);
    EXPECT_EQ(text, FormatText("TTarnoToWADConverter.ReadBitmapTable(): the table of ObjectBitmaps (120 bytes at "
                               "25) lies outside %s\r\n",
                               path));
  }
  struct {
    const char* name;
    int32_t width, height;
    TBytes data;
    const char* message;
  } cases[] = {
      {"FullArmour_1", -1, 4, {}, "TTarnoToWADConverter.GenerateSprites(): object bitmap FullArmour_1 has a size "
                                  "of -1 x 4\r\n"},
      {"FullArmour_1", 5000, 5000, TBytes(20000, 0), "TTarnoToWADConverter.GenerateSprites(): object bitmap "
                                                     "FullArmour_1 has a size of 5000 x 5000\r\n"},
      // The last column's pixels end past the file.
      {"FullArmour_2", 1, 4, {4, 0, 0, 200}, "TTarnoToWADConverter.GenerateSprites(): object bitmap FullArmour_2 "
                                             "(204 bytes at 25) lies outside %s\r\n"},
      // A column before the last points past the data.
      {"FullArmour_3", 2, 4, {8, 0, 0, 40, 8, 0, 0, 1, 9},
       "TTarnoToWADConverter.GenerateSprites(): column 0 of object bitmap FullArmour_3 lies outside its data\r\n"},
  };
  // One bitmap to a file, so the error can only concern that one. The path is handed to FormatText
  // for all cases, though just one message has a place for it.
  for (const auto& c : cases) {
    TarnoDatWriter writer;
    writer.AddBitmapTable("ObjectBitmaps", {{c.name, c.width, c.height, c.data}});
    const auto [text, path] = fatal(writer);
    EXPECT_EQ(text, FormatText(c.message, path)) << c.name;
  }
}
