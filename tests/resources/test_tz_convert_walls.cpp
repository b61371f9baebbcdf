/*
 * Converts data files with wall bitmaps and sky pictures and checks the patches, the TEXTURE0 and
 * PNAMES0 directories and the flats made from them. The readers at the top turn the directory
 * lumps back into records and check their layout while doing so; the tables of wall sizes and flat
 * use are read from the converter object. Walls and skies are written first, the levels come next
 * and the flats last, since levels can mark a wall as used for a flat. The final tests cover
 * broken tables and that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/m_format.h"
#include "datfile_fixture.h"
#include "level_fixture.h"
#include "patch_fixture.h"
#include "resources/m_lebytes.h"

using namespace patchfixture;

namespace {
using TTableBitmap = TarnoDatWriter::TTableBitmap;

// A name of the full 8 characters has no zero byte; find then gives npos and substr keeps it
// whole. The caller must make sure that 8 bytes are there.
std::string Name8(const TBytes& b, size_t at) {
  std::string name(reinterpret_cast<const char*>(b.data() + at), 8);
  return name.substr(0, name.find('\0'));
}

// One patch of a texture: its place inside the texture and its zero-based entry in the patch-name
// lump.
struct TPatchRef {
  int x, y, index;
};
// One texture as the directory stores it, with the offset counted from the start of the lump.
struct TTextureRecord {
  int32_t offset;
  std::string name;
  int width, height;
  std::vector<TPatchRef> patches;
};

// The texture directory read back; every record must lie inside the lump and
// end where the next begins.
std::vector<TTextureRecord> Textures(const TBytes& lump) {
  // The lump starts with a count and one 32-bit offset per texture. A record has 22 fixed bytes
  // (name 8, zero 4, width 2, height 2, zero 4, patch count 2) and then 10 bytes a patch.
  std::vector<TTextureRecord> records;
  const int32_t count = GetLE32(lump.data());
  for (int32_t i = 0; i < count; i++) {
    TTextureRecord r;
    r.offset = GetLE32(lump.data() + 4 + 4 * i);
    EXPECT_LE(static_cast<size_t>(r.offset) + 22, lump.size()) << i;
    // EXPECT_LE only notes the failure, so the loop has to stop itself before it reads outside the
    // lump.
    if (static_cast<size_t>(r.offset) + 22 > lump.size()) break;
    r.name = Name8(lump, r.offset);
    EXPECT_EQ(GetLE32(lump.data() + r.offset + 8), 0);
    r.width = Int16At(lump, r.offset + 12);
    r.height = Int16At(lump, r.offset + 14);
    EXPECT_EQ(GetLE32(lump.data() + r.offset + 16), 0);
    const int patches = Int16At(lump, r.offset + 20);
    EXPECT_LE(static_cast<size_t>(r.offset) + 22 + 10 * patches, lump.size()) << r.name;
    // 32 is the 22 fixed bytes plus one 10-byte patch: a patch is read only if it lies wholly
    // inside the lump.
    for (int p = 0; p < patches && static_cast<size_t>(r.offset) + 32 + 10 * p <= lump.size(); p++) {
      const size_t at = static_cast<size_t>(r.offset) + 22 + 10 * p;
      r.patches.push_back({Int16At(lump, at), Int16At(lump, at + 2), Int16At(lump, at + 4)});
      EXPECT_EQ(Int16At(lump, at + 6), 0);
      EXPECT_EQ(Int16At(lump, at + 8), 0);
    }
    // Offset i + 1 is at 4 + 4 * (i + 1) = 8 + 4 * i; the last record must end with the lump.
    const size_t end = i + 1 < count ? static_cast<size_t>(GetLE32(lump.data() + 8 + 4 * i)) : lump.size();
    EXPECT_EQ(static_cast<size_t>(r.offset) + 22 + 10 * patches, end) << r.name;
    records.push_back(r);
  }
  return records;
}

std::vector<std::string> PatchNames(const TBytes& lump) {
  std::vector<std::string> names;
  const int32_t count = GetLE32(lump.data());
  EXPECT_EQ(lump.size(), 4u + 8u * count);
  for (int32_t i = 0; i < count; i++) names.push_back(Name8(lump, 4 + 8 * i));
  return names;
}

// A sky picture: rows, columns, then every column of one value.
TBytes Sky(int rows, int columns, uint8_t first) {
  TBytes pixels;
  // Values wrap at 256: with 300 columns from 1, column 255 is 0 and column 299 is 44.
  for (int x = 0; x < columns; x++) pixels.insert(pixels.end(), rows, static_cast<uint8_t>(first + x));
  return TarnoDatWriter::SkyPicture(rows, columns, pixels);
}

// Column-major pixels whose value is 10 x column + row.
TBytes Ramp(int width, int height) {
  TBytes pixels;
  // Wraps at 256 too, so column 26 starts again at 4; checks against it need the same cast.
  for (int x = 0; x < width; x++)
    for (int y = 0; y < height; y++) pixels.push_back(static_cast<uint8_t>(10 * x + y));
  return pixels;
}

}  // namespace

class TarnoWalls : public TDatFileTest {
 protected:
  // Every patch a texture names is in the patch-name lump and written as a
  // lump between P_START and P_END.
  static void ExpectConsistent(const std::vector<TConvertedLump>& lumps) {
    const std::vector<std::string> names = PatchNames(Find(lumps, "PNAMES0")->bytes);
    for (const TTextureRecord& t : Textures(Find(lumps, "TEXTURE0")->bytes))
      for (const TPatchRef& p : t.patches) {
        // In a helper a failed ASSERT leaves only the helper, here before names is indexed with a
        // bad number.
        ASSERT_GE(p.index, 0) << t.name;
        ASSERT_LT(p.index, static_cast<int>(names.size())) << t.name;
        EXPECT_NE(Find(lumps, names[p.index]), nullptr) << names[p.index];
      }
  }
};

TEST_F(TarnoWalls, TexturesPatchNamesAndSkies) {
  TarnoDatWriter writer;
  // The fill pictures differ in width from the main ones, so that the sky sizes below show which
  // width is used.
  writer.Add("MainEpisodeImage[1]", Sky(3, 300, 1));
  writer.Add("FillEpisodeImage[1]", Sky(3, 2, 100));
  writer.Add("MainEpisodeImage[2]", Sky(4, 5, 20));
  writer.Add("FillEpisodeImage[2]", Sky(4, 1, 200));
  // No main picture of episode 3: its own fill picture is never taken.
  writer.Add("FillEpisodeImage[3]", Sky(2, 2, 50));
  TBytes wall2 = Ramp(64, 16);
  wall2[5] = 254;  // every wall pixel is opaque
  writer.AddBitmapTable("WallBitmaps", {{"Brick", 32, 32, Ramp(32, 32)}, {"Metal Plate", 64, 16, wall2}});
  // The converter is kept here instead of using Convert, because its wall and flat tables are read
  // at the end.
  TTarnoToWADConverter converter;
  converter.Convert(Save(writer));
  auto wad = std::make_shared<TDMemoryStream>();
  converter.SaveToStream(*wad);
  const std::vector<TConvertedLump> lumps = Lumps(*wad);

  const std::vector<std::string> all = Names(lumps);
  const std::vector<std::string> patches(all.begin(), all.begin() + 13);
  EXPECT_EQ(patches, (std::vector<std::string>{"P_START", "TZXW0000", "TZXW0001", "TZXW0002", "RSKY1", "RSKY1B",
                                               "RSKY2", "RSKY2B", "RSKY3", "RSKY3B", "P_END", "TEXTURE0",
                                               "PNAMES0"}));
  EXPECT_TRUE(lumps[0].bytes.empty());

  // N = 2: N + 7 names, N + 4 textures at 4N + 20 + 32k, skies 42 bytes apart.
  EXPECT_EQ(PatchNames(Find(lumps, "PNAMES0")->bytes),
            (std::vector<std::string>{"TZXW0000", "TZXW0001", "TZXW0002", "RSKY1", "RSKY1B", "RSKY2", "RSKY2B",
                                      "RSKY3", "RSKY3B"}));
  const TBytes& directory = Find(lumps, "TEXTURE0")->bytes;
  const std::vector<TTextureRecord> textures = Textures(directory);
  ASSERT_EQ(textures.size(), 6u);
  // Six textures put the first record at 4 + 6 * 4 = 28. A wall record is 22 + 10 = 32 bytes and a
  // sky record with two patches 22 + 20 = 42, so the last ends at 208 + 42 = 250.
  const int32_t offsets[] = {28, 60, 92, 124, 166, 208};
  for (size_t k = 0; k < 6; k++) EXPECT_EQ(textures[k].offset, offsets[k]) << k;
  EXPECT_EQ(directory.size(), 250u);
  // A sky with a fill picture is twice as wide as its main picture, whatever the fill's width: 300
  // and 2 columns give 600, 5 and 1 give 10.
  struct {
    const char* name;
    int width, height;
    std::vector<int> indices;
  } expected[] = {{"TZXW0000", 32, 32, {0}}, {"TZXW0001", 32, 32, {1}}, {"TZXW0002", 64, 16, {2}},
                  {"SKY1", 600, 3, {3, 4}},  {"SKY2", 10, 4, {5, 6}},   {"SKY3", 600, 3, {7, 8}}};
  for (size_t k = 0; k < 6; k++) {
    EXPECT_EQ(textures[k].name, expected[k].name);
    EXPECT_EQ(textures[k].width, expected[k].width) << k;
    EXPECT_EQ(textures[k].height, expected[k].height) << k;
    ASSERT_EQ(textures[k].patches.size(), expected[k].indices.size()) << k;
    for (size_t p = 0; p < expected[k].indices.size(); p++) {
      EXPECT_EQ(textures[k].patches[p].index, expected[k].indices[p]);
      // The second sky patch starts at 256 whatever the first one's width.
      EXPECT_EQ(textures[k].patches[p].x, p == 0 ? 0 : 256);
      EXPECT_EQ(textures[k].patches[p].y, 0);
    }
  }

  // The filler: 32 x 32 of colour 0, centred at the bottom, all opaque.
  const TDecoded filler = Decode(Find(lumps, "TZXW0000")->bytes);
  EXPECT_EQ((std::vector<int>{filler.width, filler.height, filler.left, filler.top}),
            (std::vector<int>{32, 32, 16, 32}));
  EXPECT_EQ(filler.postcount, 32);
  EXPECT_EQ(filler.columns[31], std::vector<int>(32, 0));
  const TDecoded plate = Decode(Find(lumps, "TZXW0002")->bytes);
  EXPECT_EQ((std::vector<int>{plate.width, plate.height, plate.left, plate.top}), (std::vector<int>{64, 16, 32, 16}));
  EXPECT_EQ(plate.columns[0][5], 254);
  EXPECT_EQ(plate.columns[3][7], 37);
  // Sky 3 is episode 1's picture again; skies are centred at the bottom.
  EXPECT_EQ(Find(lumps, "RSKY3")->bytes, Find(lumps, "RSKY1")->bytes);
  EXPECT_EQ(Find(lumps, "RSKY3B")->bytes, Find(lumps, "RSKY1B")->bytes);
  const TDecoded sky2 = Decode(Find(lumps, "RSKY2")->bytes);
  // The left offset is half the width rounded down, 5 / 2 = 2, and the top offset is the height.
  EXPECT_EQ((std::vector<int>{sky2.width, sky2.height, sky2.left, sky2.top}), (std::vector<int>{5, 4, 2, 4}));
  EXPECT_EQ(sky2.columns[4], std::vector<int>(4, 24));

  // The skies of episode 3 name no resource.
  EXPECT_EQ(Find(lumps, "TARNOINF")->Text(),
            "TZXW0001=Brick\r\nTZXW0002=Metal Plate\r\nRSKY1=MainEpisodeImage[1]\r\n"
            "RSKY1B=FillEpisodeImage[1]\r\nRSKY2=MainEpisodeImage[2]\r\nRSKY2B=FillEpisodeImage[2]\r\n"
            "TITLEPIC=MainTitle\r\nM_TARNO=DemoDecal\r\nM_BRIEF=BriefScreen\r\n");
  EXPECT_EQ(converter.WallWidths(), (std::vector<int32_t>{32, 32, 64}));
  EXPECT_EQ(converter.WallHeights(), (std::vector<int32_t>{32, 32, 16}));
  // Brick is marked although the file has no level; Metal Plate, 64 x 16, is not.
  EXPECT_EQ(converter.FlatUse(), (std::vector<uint8_t>{0, 1, 0}));
  ExpectConsistent(lumps);
}

// Missing sky pictures leave their textures and names out, and the directory
// still describes exactly the records written.
TEST_F(TarnoWalls, MissingSkyPicturesKeepTheDirectoryTrue) {
  TarnoDatWriter writer;
  writer.AddBitmapTable("WallBitmaps", {{"A", 64, 64, TBytes(64 * 64, 3)}});
  writer.Add("MainEpisodeImage[1]", Sky(2, 3, 1));
  writer.Add("MainEpisodeImage[2]", Sky(2, 4, 1));
  writer.Add("FillEpisodeImage[2]", Sky(2, 4, 1));
  const std::vector<TConvertedLump> lumps = Convert(writer);
  // Episode 3 repeats episode 1, which has no fill picture here, so RSKY3B is missing as well as
  // RSKY1B.
  EXPECT_EQ(PatchNames(Find(lumps, "PNAMES0")->bytes),
            (std::vector<std::string>{"TZXW0000", "TZXW0001", "RSKY1", "RSKY2", "RSKY2B", "RSKY3"}));
  const std::vector<TTextureRecord> textures = Textures(Find(lumps, "TEXTURE0")->bytes);
  ASSERT_EQ(textures.size(), 5u);
  EXPECT_EQ(textures[2].name, "SKY1");
  // Without its fill picture a sky is as wide as its one patch.
  EXPECT_EQ(textures[2].width, 3);
  ASSERT_EQ(textures[2].patches.size(), 1u);
  EXPECT_EQ(textures[3].name, "SKY2");
  EXPECT_EQ(textures[3].width, 8);
  // Indices close up over the missing name: RSKY1 is 2, RSKY2 3, RSKY2B 4 and RSKY3 5.
  EXPECT_EQ(textures[3].patches[1].index, 4);
  EXPECT_EQ(textures[4].patches[0].index, 5);
  ExpectConsistent(lumps);

  // No sky picture at all: the walls and the filler only.
  TarnoDatWriter bare;
  // The table is there but empty, which still gives the filler; a file with no table is a
  // different case, further down.
  bare.AddBitmapTable("WallBitmaps", {});
  const std::vector<TConvertedLump> none = Convert(bare);
  EXPECT_EQ(PatchNames(Find(none, "PNAMES0")->bytes), (std::vector<std::string>{"TZXW0000"}));
  EXPECT_EQ(Find(none, "TEXTURE0")->bytes.size(), 8u + 32u);
  EXPECT_EQ(Names(none), (std::vector<std::string>{"P_START", "TZXW0000", "P_END", "TEXTURE0", "PNAMES0", "F_START",
                                                   "F_SKY1", "F_END", "TRN_MENU", "TARNOINF"}));

  // Without the wall table neither step writes anything.
  TarnoDatWriter nowalls;
  nowalls.Add("MainEpisodeImage[1]", Sky(2, 3, 1));
  // 4 header bytes and 4096 pixels are the size that would give a tile flat if there were a wall
  // table.
  nowalls.Add("TileBitmap", TBytes(4100, 0));
  TTarnoToWADConverter converter;
  converter.Convert(Save(nowalls));
  EXPECT_TRUE(converter.FlatUse().empty());
  auto wad = std::make_shared<TDMemoryStream>();
  converter.SaveToStream(*wad);
  for (const char* name : {"P_START", "RSKY1", "TEXTURE0", "F_START", "TZXF0000", "F_SKY1"})
    EXPECT_EQ(Find(Lumps(*wad), name), nullptr) << name;
}

TEST_F(TarnoWalls, FlatsTileTheWallsRowByRow) {
  // The flat is the smaller of 64 x 64 and 128 x 128 that holds the wall, and the wall repeats to
  // fill it: 32 x 128 is put side by side four times.
  struct {
    int width, height, flatwidth, flatheight;
  } cases[] = {{32, 32, 64, 64},   {32, 64, 64, 64},   {32, 128, 128, 128}, {64, 128, 128, 128}, {128, 64, 128, 128},
               {64, 64, 64, 64},   {128, 128, 128, 128}};
  std::vector<TTableBitmap> walls;
  for (const auto& c : cases) walls.push_back({"W", c.width, c.height, Ramp(c.width, c.height)});
  walls.push_back({"Odd", 3, 2, {1, 2, 3, 4, 5, 6}});
  TarnoDatWriter writer;
  // Sky-flat colour: entry 9 is the nearest to (77, 179, 255).
  writer.Add("Palette[1]", GreyPalette6({{9, {19, 45, 63}}}));
  writer.AddBitmapTable("WallBitmaps", walls);
  TBytes tilepixels(4096, 7);
  tilepixels[0] = tilepixels[4095] = 0;
  tilepixels[96] = 63;
  const TBytes tile = TarnoDatWriter::RowMajorPicture(64, 64, tilepixels);
  writer.Add("TileBitmap", tile);
  const std::vector<TConvertedLump> lumps = Convert(writer);

  const std::vector<std::string> all = Names(lumps);
  const auto start = std::find(all.begin(), all.end(), "F_START");
  ASSERT_NE(start, all.end());
  EXPECT_EQ(std::vector<std::string>(start, start + 13),
            (std::vector<std::string>{"F_START", "TZXF0000", "TZXF0001", "TZXF0002", "TZXF0003", "TZXF0004",
                                      "TZXF0005", "TZXF0006", "TZXF0007", "TZXF0008", "F_SKY1", "F_END",
                                      "TARNO001"}));
  for (size_t i = 0; i < std::size(cases); i++) {
    const auto& c = cases[i];
    // Flat numbers start at 1 for the walls, since TZXF0000 is the tile picture.
    const TBytes& flat = Find(lumps, FormatText("TZXF%04d", static_cast<int>(i + 1)))->bytes;
    ASSERT_EQ(flat.size(), static_cast<size_t>(c.flatwidth) * c.flatheight) << i;
    for (int y = 0; y < c.flatheight; y++)
      for (int x = 0; x < c.flatwidth; x++)
        ASSERT_EQ(flat[static_cast<size_t>(y) * c.flatwidth + x],
                  static_cast<uint8_t>(10 * (x % c.width) + y % c.height))
            << i << " at " << x << "," << y;
  }
  // A size outside that list is neither tiled nor turned: the flat keeps the column-major bytes,
  // where rows would have given 1, 3, 5, 2, 4, 6.
  EXPECT_EQ(Find(lumps, "TZXF0008")->bytes, (TBytes{1, 2, 3, 4, 5, 6}));

  // The header is not part of the flat; every 0 becomes 63.
  TBytes expectedtile = tilepixels;
  expectedtile[0] = expectedtile[4095] = 63;
  EXPECT_EQ(Find(lumps, "TZXF0000")->bytes, expectedtile);
  // Entry 9 was given as (19, 45, 63); times 4 that is (76, 180, 252), close to the wanted colour.
  EXPECT_EQ(Find(lumps, "F_SKY1")->bytes, TBytes(4096, 9));

  // Any other size gives no tile flat (the HUD step still takes the picture).
  for (const TBytes& other : {TarnoDatWriter::RowMajorPicture(1, 4095, TBytes(4095, 1)),
                              TarnoDatWriter::RowMajorPicture(64, 64, TBytes(4097, 1)),
                              TarnoDatWriter::RowMajorPicture(0, 0, {})}) {
    TarnoDatWriter file;
    // An empty wall table is enough to run the flat step, so a missing TZXF0000 is due to the
    // tile's size.
    file.AddBitmapTable("WallBitmaps", {});
    file.Add("TileBitmap", other);
    const std::vector<TConvertedLump> converted = Convert(file);
    EXPECT_EQ(Find(converted, "TZXF0000"), nullptr) << other.size();
    EXPECT_NE(Find(converted, "TARNO001"), nullptr) << other.size();
  }
}

TEST_F(TarnoWalls, BrokenTablesAreFatalAndNameWhatDoesNotFit) {
  // The file is saved outside the captured call, so only the conversion can produce the text that
  // is compared.
  const auto fatal = [&](const TarnoDatWriter& writer) {
    const std::string path = Save(writer);
    return DatFatalText([&] {
      TTarnoToWADConverter converter;
      converter.Convert(path);
    });
  };
  const std::string path = dir.File("TARNO.DAT");
  TarnoDatWriter shortheader;
  // The resource needs 6 bytes, a 16-bit count and a 32-bit offset; a record of the table it
  // points to takes 40.
  shortheader.Add("WallBitmaps", TBytes{1, 0, 0, 0, 0});
  EXPECT_EQ(fatal(shortheader),
            "TTarnoToWADConverter.ReadResource(): resource WallBitmaps has 5 bytes, fewer than 6\r\n");

  // 2 records at 25: 80 bytes, but the file ends before.
  TarnoDatWriter outside;
  outside.Add("WallBitmaps", TBytes{2, 0, 25, 0, 0, 0});
  EXPECT_EQ(fatal(outside), "TTarnoToWADConverter.ReadBitmapTable(): the table of WallBitmaps (80 bytes at 25) "
                            "lies outside " + path + "\r\n");
  TarnoDatWriter negative;
  negative.Add("WallBitmaps", TBytes{1, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(fatal(negative), "TTarnoToWADConverter.ReadBitmapTable(): the table of WallBitmaps (40 bytes at -1) "
                             "lies outside " + path + "\r\n");

  // Pixels that leave the file, and sizes below zero.
  TarnoDatWriter pixels;
  // Fine passes with its 4 bytes, so Big is the one reported: 64 * 64 = 4096 bytes are claimed and
  // 10 are stored.
  pixels.AddBitmapTable("WallBitmaps", {{"Fine", 2, 2, TBytes(4, 1)}, {"Big", 64, 64, TBytes(10, 1)}});
  EXPECT_EQ(fatal(pixels), "TTarnoToWADConverter.ReadBitmapBytes(): bitmap Big of WallBitmaps (4096 bytes at 29) "
                           "lies outside " + path + "\r\n");
  TarnoDatWriter sizes;
  // -2 * -3 is 6, exactly the bytes stored, so the product alone would hide the bad size.
  sizes.AddBitmapTable("WallBitmaps", {{"Flipped", -2, -3, TBytes(6, 1)}});
  EXPECT_EQ(fatal(sizes), "TTarnoToWADConverter.ReadBitmapBytes(): bitmap Flipped of WallBitmaps has the size -2 x -3\r\n");
}

// The levels run between the two steps and mark what they use as flats; a
// floor beyond the table is left alone, and every wall is a flat anyway.
TEST_F(TarnoWalls, LevelsMarkTheFlatsTheyUse) {
  TarnoLevelWriter level;
  tzsector_t sector = RealSector();
  sector.floortexture = 0;    // flat 1
  sector.ceilingtexture = 5;  // flat 6: no such wall
  level.sectors = {sector};
  constexpr int32_t x = 32767;  // game x of map x 0
  // Each wall starts where the one before ends: a closed square room with sides of 128.
  level.walls = {Wall(x, 0, x + 128, 0, 0, -1), Wall(x + 128, 0, x + 128, 128, 0, -1),
                 Wall(x + 128, 128, x, 128, 0, -1), Wall(x, 128, x, 0, 0, -1)};
  TarnoDatWriter writer;
  writer.AddBitmapTable("WallBitmaps",
                        {{"Tall", 32, 64, Ramp(32, 64)}, {"Small", 16, 8, Ramp(16, 8)}, {"Square", 64, 64, Ramp(64, 64)}});
  writer.Add("WorldData[1][1]", level.Bytes());
  TTarnoToWADConverter converter;
  converter.Convert(Save(writer));
  // Floor number 0 goes to entry 1, as entry 0 is the filler. Entry 3 is set although the sector
  // names only flats 1 and 6; the ceiling's 6 adds no entry.
  EXPECT_EQ(converter.FlatUse(), (std::vector<uint8_t>{0, 1, 0, 1}));
  auto wad = std::make_shared<TDMemoryStream>();
  converter.SaveToStream(*wad);
  const std::vector<TConvertedLump> lumps = Lumps(*wad);
  ASSERT_NE(Find(lumps, "E1M1"), nullptr);
  const std::vector<std::string> names = Names(lumps);
  EXPECT_LT(std::find(names.begin(), names.end(), "PNAMES0"), std::find(names.begin(), names.end(), "E1M1"));
  EXPECT_LT(std::find(names.begin(), names.end(), "E1M1"), std::find(names.begin(), names.end(), "F_START"));
  for (const char* flat : {"TZXF0001", "TZXF0002", "TZXF0003"}) EXPECT_NE(Find(lumps, flat), nullptr) << flat;
  // Small is not marked and still becomes a flat, with its bytes unchanged.
  EXPECT_EQ(Find(lumps, "TZXF0002")->bytes, Ramp(16, 8));
}
