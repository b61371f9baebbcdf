/*
 * Converts small Tarno data files and checks the screen, HUD and cockpit lumps that come out. A
 * test adds named resources to a TarnoDatWriter, Convert runs them through the converter, and Find
 * and Decode give back a lump and its columns, in which -1 marks a pixel that is not drawn. Lump
 * order, numbering and the TARNOINF text, which pairs lump names with resource names, are compared
 * as a whole, so a change to one step's table shifts later expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datfile_fixture.h"
#include "patch_decode.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The lump names from the first of `first` on, `count` of them.
std::vector<std::string> Slice(const std::vector<std::string>& names, const std::string& first, size_t count) {
  // A missing first name gives an empty list and a list that ends early gives a shorter one, so
  // the comparison fails instead of reading past the end.
  const auto start = std::find(names.begin(), names.end(), first);
  if (start == names.end()) return {};
  return std::vector<std::string>(start, start + std::min<ptrdiff_t>(count, names.end() - start));
}

// The picture carries the same grey palette that the tests add as Palette[1], so its pixel values
// come out with the numbers given here.
TBytes OwnPicture(int width, int height, const TBytes& pixels) {
  return TarnoDatWriter::OwnPalettePicture(width, height, GreyPalette6(), pixels);
}

}  // namespace

class TarnoScreens : public TDatFileTest {};

TEST_F(TarnoScreens, HelpPagesTitleAndMaskedScreens) {
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6());
  writer.Add("OrderInfo[2]", TarnoDatWriter::RowMajorPicture(1, 2, {254, 3}));
  writer.Add("OrderInfo[1]", TarnoDatWriter::RowMajorPicture(1, 1, {1}));
  writer.Add("OrderInfo[4]", TarnoDatWriter::RowMajorPicture(1, 1, {4}));  // after the gap: not taken
  const TBytes title = OwnPicture(2, 1, {8, 12});
  writer.Add("MainTitle", title);
  writer.Add("DemoDecal", OwnPicture(1, 3, {0, 8, 0}));
  writer.Add("BriefScreen", OwnPicture(1, 1, {0}));
  // Started before the conversion because the title is opened by name through it further down;
  // PAK_ShutDown at the end pairs with it.
  PAK_InitFileSystem();
  const std::vector<TConvertedLump> lumps = Convert(writer);

  EXPECT_EQ(Slice(Names(lumps), "HELP01", 5),
            (std::vector<std::string>{"HELP01", "HELP02", "TITLEPIC", "M_TARNO", "M_BRIEF"}));
  EXPECT_EQ(Find(lumps, "HELP03"), nullptr);
  EXPECT_EQ(Find(lumps, "HELP04"), nullptr);
  // Help pages are fully opaque; the masked screens lose their index 0.
  EXPECT_EQ(Decode(Find(lumps, "HELP02")->bytes).columns[0], (std::vector<int>{254, 3}));
  const TDecoded titlepic = Decode(Find(lumps, "TITLEPIC")->bytes);
  EXPECT_EQ(titlepic.columns, (std::vector<std::vector<int>>{{8}, {12}}));
  EXPECT_EQ(Decode(Find(lumps, "M_TARNO")->bytes).columns[0], (std::vector<int>{-1, 8, -1}));
  EXPECT_EQ(Decode(Find(lumps, "M_BRIEF")->bytes).postcount, 0);
  EXPECT_EQ(Find(lumps, "TARNOINF")->Text(),
            "HELP01=OrderInfo[1]\r\nHELP02=OrderInfo[2]\r\nTITLEPIC=MainTitle\r\nM_TARNO=DemoDecal\r\n"
            "M_BRIEF=BriefScreen\r\n");

  // The title's own bytes, read through the archive file system from the data file.
  TPakStream stream("TITLEPIC.TARNO32", "", nullptr, 1);
  ASSERT_EQ(stream.IOResult(), 0);
  // The size is that of the whole resource, header and palette included, so the stream delivers
  // the stored bytes and not the converted TITLEPIC lump.
  ASSERT_EQ(stream.Size(), static_cast<int32_t>(title.size()));
  TBytes read(title.size());
  EXPECT_EQ(stream.Read(read.data(), static_cast<int32_t>(read.size())), static_cast<int32_t>(read.size()));
  EXPECT_EQ(read, title);
  PAK_ShutDown();
}

TEST_F(TarnoScreens, MenuHudObjectiveAndDigitPicturesAreNumberedInOrder) {
  TarnoDatWriter writer;
  writer.Add("Palette[1]", GreyPalette6());
  // Added out of order: the step's tables decide the numbers.
  writer.Add("VosticLogo", OwnPicture(1, 1, {4}));
  writer.Add("SkillButton3", OwnPicture(1, 1, {0}));  // opaque: index 0 stays
  writer.Add("SkillButton1", OwnPicture(1, 1, {1}));
  writer.Add("SelectSkill", OwnPicture(1, 1, {2}));
  // The same three bytes go in twice to show that the two resources use different transparent
  // values.
  writer.Add("CrossHair", TarnoDatWriter::RowMajorPicture(3, 1, {0, 254, 5}));
  writer.Add("ArmourBar", TarnoDatWriter::RowMajorPicture(3, 1, {0, 254, 5}));
  writer.Add("MissionSecondary[3][9]", TarnoDatWriter::RowMajorPicture(2, 1, {254, 9}));
  writer.Add("MissionPrimary[1][1]", TarnoDatWriter::RowMajorPicture(1, 1, {7}));
  // The digit strip: 56 x 9 row-major, pixel (x, y) = 30 x digit + 3 x column + row.
  TBytes strip;
  // Seven digits of 8 columns fill the 56. Column 17 of row 4, for example, holds 30 * 2 + 3 * 1 +
  // 4 = 67.
  for (int y = 0; y < 9; y++)
    for (int x = 0; x < 56; x++) strip.push_back(static_cast<uint8_t>(30 * (x / 8) + 3 * (x % 8) + y));
  strip[2 * 56 + 17] = 254;  // digit 3, column 1, row 2
  writer.Add("WeaponNumOn", TarnoDatWriter::RowMajorPicture(56, 9, strip));
  // 509 and 507 bytes: converted whole, but no digits.
  TBytes longer = strip;
  // The 504 pixels and 4 header bytes make 508, the size that is split into digits; one byte more
  // or less is not.
  longer.push_back(1);
  writer.Add("WeaponNumOff", TarnoDatWriter::RowMajorPicture(56, 9, longer));
  writer.Add("WeaponNumUse", TarnoDatWriter::RowMajorPicture(503, 1, TBytes(503, 1)));
  const std::vector<TConvertedLump> lumps = Convert(writer);

  // The two objective pictures take numbers 10 and 11 although their names do not show them, so
  // the digits go on at TARNO012. The three fixed screens are listed even though this file has
  // none of them.
  EXPECT_EQ(Find(lumps, "TARNOINF")->Text(),
            "TITLEPIC=MainTitle\r\nM_TARNO=DemoDecal\r\nM_BRIEF=BriefScreen\r\n"
            "TARNO001=SelectSkill\r\nTARNO002=SkillButton1\r\nTARNO003=SkillButton3\r\nTARNO004=VosticLogo\r\n"
            "TARNO005=ArmourBar\r\nTARNO006=CrossHair\r\nTARNO007=WeaponNumOff\r\nTARNO008=WeaponNumOn\r\n"
            "TARNO009=WeaponNumUse\r\nOBJ11PRI=MissionPrimary[1][1]\r\nOBJ39SEC=MissionSecondary[3][9]\r\n"
            "TARNO012=WeaponNumOn1\r\nTARNO013=WeaponNumOn2\r\nTARNO014=WeaponNumOn3\r\nTARNO015=WeaponNumOn4\r\n"
            "TARNO016=WeaponNumOn5\r\nTARNO017=WeaponNumOn6\r\nTARNO018=WeaponNumOn7\r\n");
  EXPECT_EQ(Slice(Names(lumps), "TARNO001", 19),
            (std::vector<std::string>{"TARNO001", "TARNO002", "TARNO003", "TARNO004", "TARNO005", "TARNO006",
                                      "TARNO007", "TARNO008", "TARNO009", "OBJ11PRI", "OBJ39SEC", "TARNO012",
                                      "TARNO013", "TARNO014", "TARNO015", "TARNO016", "TARNO017", "TARNO018",
                                      "TRN_MENU"}));
  EXPECT_EQ(Decode(Find(lumps, "TARNO003")->bytes).columns[0], (std::vector<int>{0}));
  // Index 0 transparent (a stored 254 shown as 252), or the stored 254 transparent.
  const auto row = [&](const std::string& name) {
    // Takes the first pixel of each column, enough for pictures one pixel high.
    std::vector<int> pixels;
    for (const std::vector<int>& column : Decode(Find(lumps, name)->bytes).columns) pixels.push_back(column[0]);
    return pixels;
  };
  EXPECT_EQ(row("TARNO006"), (std::vector<int>{-1, 252, 5}));
  EXPECT_EQ(row("TARNO005"), (std::vector<int>{0, -1, 5}));
  EXPECT_EQ(row("OBJ39SEC"), (std::vector<int>{-1, 9}));
  EXPECT_EQ(Decode(Find(lumps, "TARNO008")->bytes).columns[17][2], -1);

  // Digit 3: columns 16 to 23 of the strip, 8 x 9 at offsets 0, the 254 kept as 252.
  const TDecoded three = Decode(Find(lumps, "TARNO014")->bytes);
  EXPECT_EQ((std::vector<int>{three.width, three.height, three.left, three.top}), (std::vector<int>{8, 9, 0, 0}));
  // Digit 3 has the base 30 * 2 = 60. Its 254 is drawn as 252, while the same pixel in the whole
  // strip, TARNO008, is transparent.
  for (int c = 0; c < 8; c++)
    for (int y = 0; y < 9; y++)
      EXPECT_EQ(three.columns[c][y], c == 1 && y == 2 ? 252 : 60 + 3 * c + y) << c << "," << y;
  EXPECT_EQ(Decode(Find(lumps, "TARNO018")->bytes).columns[7][8], 180 + 21 + 8);
}

// A 0 byte and a count skip that many pixels, 255 ends the plane and another byte is a pixel.
// Pixel n of plane k is drawn at x = 4 * (n % 80) + k, y = n / 80; for plane 0, n = 81 gives (4,
// 1) and 82 gives (8, 1).
TEST_F(TarnoScreens, CockpitPlanesLandInEveryFourthColumn) {
  TBytes planes[4] = {
      // Plane 0: skip 81, two pixels, the end; what follows the end is ignored.
      {0, 81, 7, 3, 255, 9},
      // Plane 1: pixel 0 of the plane, then skip to 81.
      {20, 0, 80, 8, 255},
      {0, 81, 10, 255},
      {},
  };
  // Plane 3: skips past 64000 (that pixel is dropped), then a record beyond
  // its count of 66 records.
  planes[3] = {0, 81, 11};
  // Pixel 82 plus 63 * 255 is 16147, past the 16000 pixels a plane has. The first skip, the 11,
  // these 63 skips and the 13 make 66 records, so the 14 is left over.
  for (int i = 0; i < 63; i++) planes[3].insert(planes[3].end(), {0, 255});
  planes[3].insert(planes[3].end(), {13, 14});
  const int16_t counts[4] = {6, 5, 4, 66};
  TBytes overlay;
  // Counts are little-endian 16-bit numbers; these are below 256, so the high byte is 0.
  for (int k = 0; k < 4; k++) overlay.insert(overlay.end(), {static_cast<uint8_t>(counts[k]), 0});
  overlay.insert(overlay.end(), 4, 0xAA);  // not read
  for (const TBytes& plane : planes) overlay.insert(overlay.end(), plane.begin(), plane.end());
  TarnoDatWriter writer;
  writer.Add("CockPitOverlay", overlay);
  const std::vector<TConvertedLump> lumps = Convert(writer);
  EXPECT_EQ(Slice(Names(lumps), "COCKPIT", 2), (std::vector<std::string>{"COCKPIT", "TARNOINF"}));
  const TDecoded cockpit = Decode(Find(lumps, "COCKPIT")->bytes);
  EXPECT_EQ((std::vector<int>{cockpit.width, cockpit.height, cockpit.left, cockpit.top}),
            (std::vector<int>{320, 200, 0, 0}));
  struct {
    int x, y, value;
  } const expected[] = {{4, 1, 7}, {8, 1, 3}, {1, 0, 20}, {5, 1, 8}, {6, 1, 10}, {7, 1, 11}};
  int drawn = 0;
  for (const std::vector<int>& column : cockpit.columns)
    drawn += static_cast<int>(std::count_if(column.begin(), column.end(), [](int v) { return v >= 0; }));
  EXPECT_EQ(drawn, static_cast<int>(std::size(expected)));
  for (const auto& e : expected) EXPECT_EQ(cockpit.columns[e.x][e.y], e.value) << e.x << "," << e.y;
}

// The header gives counts of 32639, 32767, -32768 and -16 with only two bytes behind it. The 5 is
// drawn at (0, 0), and the 0 after it has no count byte to read.
TEST_F(TarnoScreens, CockpitReadsStayInsideTheResource) {
  // A skip whose count byte is missing, and counts far beyond the bytes.
  TBytes overlay = {0x7F, 0x7F, 0xFF, 0x7F, 0, 0x80, 0xF0, 0xFF, 0, 0, 0, 0, 5, 0};
  TarnoDatWriter writer;
  writer.Add("CockPitOverlay", overlay);
  const std::vector<TConvertedLump> lumps = Convert(writer);
  const TDecoded cockpit = Decode(Find(lumps, "COCKPIT")->bytes);
  EXPECT_EQ(cockpit.columns[0][0], 5);
  EXPECT_EQ(cockpit.postcount, 1);

  TarnoDatWriter tooshort;
  tooshort.Add("CockPitOverlay", TBytes(11, 0));
  EXPECT_EQ(DatFatalText([&] { Convert(tooshort); }),
            "TTarnoToWADConverter.ReadResource(): resource CockPitOverlay has 11 bytes, fewer than 12\r\n");
  EXPECT_EQ(Find(Convert(TarnoDatWriter()), "COCKPIT"), nullptr);
}
