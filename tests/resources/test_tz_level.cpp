// The level converter over level resources made by TarnoLevelWriter.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "Base/m_numtext.h"
#include "level_fixture.h"

namespace {

// Tiny levels are built in memory, run through the level converter and read back as records, raw
// lumps and map text, which are compared with values worked out by hand. Apart from the table of
// light values, the tests start from two rooms that share one wall, change some fields and convert
// the result. One helper balances the points around a sector's sides, another tells on which side
// of a line a point lies. The conversion normally subtracts 32767 from x and negates y, so adding
// kX to a game x keeps the expected map coordinates small.
constexpr int32_t kX = 32767;  // game x of map x 0

// Two squares side by side in game coordinates (y grows downwards there):
// sector 0 over x 0-256, sector 1 over x 256-512, y 0-256; every wall runs
// with its front sector on its right as seen on the game's own map.
TarnoLevelWriter TwoRooms() {
  TarnoLevelWriter level;
  level.sectors = {RealSector(), RealSector()};
  // Later tests address these walls by index. Walls 0 to 3 close room 0, while room 1 is closed by
  // the back of wall 1, run from (256, 256) to (256, 0), and then by walls 4 to 6. Inserting or
  // reordering entries shifts the line numbers those tests check.
  level.walls = {Wall(kX, 0, kX + 256, 0, 0, -1),
                 Wall(kX + 256, 0, kX + 256, 256, 0, 1, TZ_WF_LOWER | TZ_WF_UPPER),
                 Wall(kX + 256, 256, kX, 256, 0, -1),
                 Wall(kX, 256, kX, 0, 0, -1),
                 Wall(kX + 256, 0, kX + 512, 0, 1, -1),
                 Wall(kX + 512, 0, kX + 512, 256, 1, -1),
                 Wall(kX + 512, 256, kX + 256, 256, 1, -1)};
  return level;
}

// Every sector's sides, walked front v1 -> v2 and back v2 -> v1, must enter
// and leave each point equally often: closed loops, as the node builder needs.
void ExpectClosedLoops(const TConvertedLevel& level) {
  std::map<int32_t, std::map<std::pair<int32_t, int32_t>, int32_t>> balance;
  for (const TMapLine& line : level.lines) {
    const TMapPoint a = level.Start(line);
    const TMapPoint b = level.End(line);
    for (int slot = 0; slot < 2; slot++) {
      const int32_t side = slot == 0 ? line.front : line.back;
      if (side == 0xFFFF) continue;
      // A failed ASSERT leaves this helper but not the test that called it. It has to come before
      // the next line, which uses the side number as an index.
      ASSERT_LT(side, static_cast<int32_t>(level.sides.size()));
      auto& points = balance[level.sides[side].sector];
      const TMapPoint from = slot == 0 ? a : b;
      const TMapPoint to = slot == 0 ? b : a;
      points[{from.x, from.y}]++;
      points[{to.x, to.y}]--;
    }
  }
  // A sector without sides has no entry in the map and would slip through the loop below, so the
  // number of entries is compared too.
  EXPECT_EQ(balance.size(), level.sectors.size());
  for (const auto& [sector, points] : balance)
    for (const auto& [point, count] : points)
      EXPECT_EQ(count, 0) << "sector " << sector << " open at (" << point.first << ", " << point.second << ")";
}

// Twice the signed area of (a, b, p): negative when p lies right of a -> b in
// map coordinates (y up), the front side of a line for the engine.
int64_t Cross(TMapPoint a, TMapPoint b, TMapPoint p) {
  // The first factor is widened so that the products are 64-bit; two differences near 65,535 would
  // overflow 32 bits when multiplied. With a = (0, 0), b = (256, 0) and p = (128, -128) the result
  // is 256 * -128 - 0 = -32,768, so p lies on the right.
  return int64_t{b.x - a.x} * (p.y - a.y) - int64_t{b.y - a.y} * (p.x - a.x);
}

// Cuts at CRLF and keeps blank lines as empty strings, since a blank line ends a block of the map
// text. Text after the last CRLF is dropped, so a final line without its ending is missing from
// the count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

}  // namespace

TEST(TarnoLevel, ResourceThatIsNoLevelWritesNothing) {
  TarnoLevelWriter level = TwoRooms();
  // The same level converts with the writer's default magic, so this one field has to be what
  // makes the conversion fail.
  level.magic = -280;
  TConvertedLevel converted = ConvertLevel(level);
  EXPECT_FALSE(converted.result);
  EXPECT_TRUE(converted.lumps.empty());

  TWadWriter wad;
  std::vector<uint8_t> flats;
  // Six bytes are too few for a header. Both failing calls must leave the WAD empty, so not even
  // the level's marker lump may be added before the length is checked.
  const std::vector<uint8_t> shortlevel = {0xE7, 0xFE, 0xFF, 0xFF, 0, 0};
  TCapturePrint capture;
  EXPECT_FALSE(TZ_ConvertLevel("E1M1", shortlevel.data(), 6, wad, true, flats));
  EXPECT_FALSE(TZ_ConvertLevel("E1M1", nullptr, 0, wad, true, flats));
  EXPECT_EQ(wad.Count(), 0);
  EXPECT_NE(capture.Text().find("TZ_ReadLevel(): E1M1 is shorter than a level header"), std::string::npos);
}

TEST(TarnoLevel, LumpOrderAndGameLumpSizes) {
  // Shape 1 lays the grid out as 320 by 128 cells and shape 0 as 1280 by 32. Both make 40,960
  // cells, which is why the same lump sizes hold in both passes.
  for (const auto& [shape, width, height] : {std::tuple{int16_t{1}, 320, 128}, std::tuple{int16_t{0}, 1280, 32}}) {
    TarnoLevelWriter level = TwoRooms();
    level.gridshape = shape;
    level.actions.resize(3);
    level.triggers.resize(2);
    TConvertedLevel converted = ConvertLevel(level, "E2M3");
    ASSERT_TRUE(converted.result);
    std::vector<std::string> names;
    for (const TConvertedLump& lump : converted.lumps) names.push_back(lump.name);
    EXPECT_EQ(names, (std::vector<std::string>{"E2M3", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                                "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP", "RMAP",
                                                "RTHINGS", "RGRID", "RMAPGRID", "RACTION", "RTRIGGER"}));
    for (const char* empty : {"E2M3", "SEGS", "SSECTORS", "NODES", "REJECT", "BLOCKMAP"})
      EXPECT_TRUE(converted.Lump(empty)->bytes.empty()) << empty;
    const std::vector<uint8_t>& grid = converted.Lump("RGRID")->bytes;
    // Two 32-bit dimensions and a 16-bit value per cell: 8 + 40,960 * 2 = 81,928 bytes, so the
    // last cell starts at 81,926. RMAPGRID has no such header and stores a 16-bit x and y per
    // cell, 40,960 * 4 = 163,840.
    ASSERT_EQ(grid.size(), 81928u);
    EXPECT_EQ(GetLE32(grid.data()), width);
    EXPECT_EQ(GetLE32(grid.data() + 4), height);
    EXPECT_EQ(S16(grid.data() + 8), -1);
    EXPECT_EQ(S16(grid.data() + 81926), -1);
    EXPECT_EQ(converted.Lump("RMAPGRID")->bytes.size(), 163840u);
    EXPECT_EQ(converted.Lump("RACTION")->bytes.size(), 3u * 168);
    EXPECT_EQ(converted.Lump("RTRIGGER")->bytes.size(), 2u * 1834);
    EXPECT_EQ(converted.Lump("RTHINGS")->bytes.size(), converted.Lump("THINGS")->bytes.size());
  }

  TConvertedLevel plain = ConvertLevel(TwoRooms(), "E1M1", {}, false);
  // With the fourth argument false the six lumps from RMAP to RTRIGGER are left out: 17 - 6 = 11.
  ASSERT_EQ(plain.lumps.size(), 11u);
  EXPECT_EQ(plain.lumps.back().name, "BLOCKMAP");
}

TEST(TarnoLevel, EightStartsComeFirst) {
  TarnoLevelWriter level = TwoRooms();
  // Angles come in 256 steps to the circle and leave as value * 360 / 256 degrees: 64 gives 90,
  // 255 gives 358.6 and so 359, 1 gives 1.4 and so 1. The values 16 and 48 land on exact halves to
  // pin down the rounding.
  const uint8_t angles[8] = {64, 0, 16, 48, 128, 192, 255, 1};
  for (int i = 0; i < 8; i++) level.starts[i] = {kX + 10 * i, 20 + i, 100 + i, angles[i]};
  TConvertedLevel converted = ConvertLevel(level);
  ASSERT_EQ(converted.things.size(), 8u);
  // The first four starts become player starts 1 to 4; the other four share type 11, the
  // deathmatch start of the Doom map format.
  const int32_t types[8] = {1, 2, 3, 4, 11, 11, 11, 11};
  // Ties round to even: 22.5 -> 22, 67.5 -> 68.
  const int32_t degrees[8] = {90, 0, 22, 68, 180, 270, 359, 1};
  for (int i = 0; i < 8; i++) {
    const TMapThing& t = converted.things[i];
    EXPECT_EQ(t.type, types[i]);
    EXPECT_EQ(t.x, 10 * i);
    EXPECT_EQ(t.y, -(20 + i));
    EXPECT_EQ(t.angle, degrees[i]) << i;
    EXPECT_EQ(t.options, 7);
    // A start passes on its height and has -1 in the last two places, where ordinary things keep
    // their skill and b.
    EXPECT_EQ(converted.rthings[i], (std::array<int32_t, 5>{100 + i, 0, 0, -1, -1}));
  }
}

TEST(TarnoLevel, ThingsTheirSkillOptionsAndSkips) {
  TarnoLevelWriter level = TwoRooms();
  // The fields a and c hold different values, 5 and 9, so that swapping them in the RTHINGS record
  // would show.
  auto thing = [](uint8_t skill, int32_t kind, int16_t b) {
    tzthing_t t;
    t.skill = skill;
    t.x = kX + 64;
    t.y = 32;
    t.angle = 32;
    t.height = 24;
    t.kind = kind;
    t.a = 5;
    t.b = b;
    t.c = 9;
    return t;
  };
  // The first five run through skills 0 to 4 with b equal to the skill, and the next four vary the
  // kind. A kind of -1 or a b of -1 makes a thing drop out, so 11 things go in and 9 come out.
  level.things = {thing(0, 5, 0),  thing(1, 5, 1),  thing(2, 5, 2), thing(3, 5, 3), thing(4, 5, 4),
                  thing(9, 31, 0), thing(0, 32, 0), thing(0, 42, 0), thing(0, 43, 0),
                  thing(0, -1, 0), thing(0, 5, -1)};
  for (const auto& [name, flagged] : {std::pair{"E1M4", true}, std::pair{"E2M4", false}}) {
    TConvertedLevel converted = ConvertLevel(level, name);
    ASSERT_EQ(converted.things.size(), 8u + 9u) << "the last two are no things";
    // Skills 0 and 1 give 7, skill 2 gives 6 and skill 3 gives 4; skills 4 and 9 both give 23,
    // which is 7 plus Doom's multiplayer bit 16. Bit 0x400 goes to kinds 31, 32 and 42 but not to
    // 5 or 43, and the level name decides whether it is set at all.
    const int32_t options[9] = {7, 7, 6, 4, 23, 23 | 0x400, 7 | 0x400, 7 | 0x400, 7};
    for (int i = 0; i < 9; i++) {
      // The eight starts are written even when the level leaves them at their defaults, so thing i
      // of the level is record 8 + i.
      const TMapThing& t = converted.things[8 + i];
      EXPECT_EQ(t.options, flagged ? options[i] : options[i] & ~0x400) << name << " " << i;
      EXPECT_EQ(t.type, 1000 + level.things[i].kind);
      EXPECT_EQ(t.x, 64);
      EXPECT_EQ(t.y, -32);
      EXPECT_EQ(t.angle, 45);
      EXPECT_EQ(converted.rthings[8 + i], (std::array<int32_t, 5>{24, 5, 9, level.things[i].skill, level.things[i].b}));
    }
  }
}

TEST(TarnoLevel, SharedPointsOneVertexSidesNeverShared) {
  TConvertedLevel converted = ConvertLevel(TwoRooms());
  ASSERT_TRUE(converted.result);
  // Seven walls have 14 ends on 6 different points. Six one-sided walls and one two-sided wall
  // need 6 + 2 = 8 sides.
  EXPECT_EQ(converted.vertexes.size(), 6u);
  ASSERT_EQ(converted.lines.size(), 7u);
  EXPECT_EQ(converted.sides.size(), 8u);
  std::vector<int32_t> uses(converted.sides.size(), 0);
  for (const TMapLine& l : converted.lines)
    for (int32_t side : {l.front, l.back})
      if (side != 0xFFFF) uses[side]++;
  for (int32_t n : uses) EXPECT_EQ(n, 1);

  const TMapLine& shared = converted.lines[1];
  // In the Doom map format 0x0004 marks a two-sided line and 0x0001 a blocking one; the shared
  // wall gets the first without the second.
  EXPECT_EQ(shared.flags, 0x0004);
  EXPECT_EQ(converted.sides[shared.front].sector, 0);
  EXPECT_EQ(converted.sides[shared.back].sector, 1);
  for (int i : {0, 2, 3, 4, 5, 6}) {
    EXPECT_EQ(converted.lines[i].flags, 0x0001) << i;
    EXPECT_EQ(converted.lines[i].back, 0xFFFF) << i;
  }
  ExpectClosedLoops(converted);
}

// The y flip between game and map coordinates mirrors the map; a wall's
// front sector must still end on the right of its line (the engine's front).
TEST(TarnoLevel, FrontSidesFaceTheirSectorsAfterTheFlip) {
  TConvertedLevel converted = ConvertLevel(TwoRooms());
  // The centres of the two rooms, indexed by sector: game (128, 128) becomes map (128, -128). Both
  // lie strictly inside, so the cross product cannot be 0 for a wall of their own room.
  const TMapPoint inside[2] = {{128, -128}, {384, -128}};
  for (const TMapLine& line : converted.lines) {
    const int32_t front = converted.sides[line.front].sector;
    EXPECT_LT(Cross(converted.Start(line), converted.End(line), inside[front]), 0) << "front sector " << front;
    if (line.back != 0xFFFF) {
      const int32_t back = converted.sides[line.back].sector;
      EXPECT_GT(Cross(converted.Start(line), converted.End(line), inside[back]), 0) << "back sector " << back;
    }
  }
  // The first wall runs from game (0, 0) to (256, 0): map (0, 0) to (256, 0).
  EXPECT_EQ(converted.Start(converted.lines[0]), (TMapPoint{0, 0}));
  EXPECT_EQ(converted.End(converted.lines[0]), (TMapPoint{256, 0}));
  EXPECT_EQ(converted.End(converted.lines[1]), (TMapPoint{256, -256}));
}

TEST(TarnoLevel, PlaceholderSectorsBlockAndTurnTheLine) {
  TarnoLevelWriter level = TwoRooms();
  tzsector_t placeholder;  // no textures, floor = ceiling
  placeholder.floorheight = placeholder.ceilingheight = 64;
  level.sectors.push_back(placeholder);
  level.walls[1].backsector = 2;  // room 1 now meets a placeholder
  // A wall that only has its back sector: the line turns round.
  level.walls.push_back(Wall(kX + 256, 0, kX + 256, 256, 2, 1, TZ_WF_UPPER));
  level.walls[7].uppertexture = 6;
  TConvertedLevel converted = ConvertLevel(level);
  // The side towards the placeholder is dropped, which leaves a one-sided blocking line for room
  // 0.
  EXPECT_EQ(converted.lines[1].flags, 0x0001);
  EXPECT_EQ(converted.lines[1].back, 0xFFFF);

  const TMapLine& turned = converted.lines[7];
  EXPECT_EQ(turned.flags, 0x0001);
  // The wall ran from game (256, 0) to (256, 256) with room 1 behind it. Once that back side
  // becomes the front, the ends must swap as well, or room 1 would lie on the left of its line.
  EXPECT_EQ(converted.Start(turned), (TMapPoint{256, -256}));
  EXPECT_EQ(converted.End(turned), (TMapPoint{256, 0}));
  const TMapSide& only = converted.sides[turned.front];
  EXPECT_EQ(only.sector, 1);
  // A one-sided line without a middle texture shows its upper one there.
  EXPECT_EQ(only.upper, "TZXW0007");
  EXPECT_EQ(only.middle, "TZXW0007");
  EXPECT_EQ(only.lower, "-");

  // Flag 0x40000000 keeps the front side even towards a placeholder.
  level.walls.push_back(Wall(kX, 0, kX, 256, 2, -1, TZ_WF_KEEPFRONT | TZ_WF_MIDDLE));
  converted = ConvertLevel(level);
  EXPECT_EQ(converted.lines[8].flags, 0x0880 | 0x0001);
  EXPECT_EQ(converted.sides[converted.lines[8].front].sector, 2);
}

TEST(TarnoLevel, SideTextures) {
  TarnoLevelWriter level = TwoRooms();
  struct TCase {
    uint32_t flags;
    int16_t xoffset;
    std::string upper, lower, middle;
    int32_t textureoffset;
  };
  // TZ_WF_SOLID wins over the lower and upper flags and leaves just a middle texture. The x
  // offsets fit a remainder by 128 that keeps its sign: 130 gives 2, while -5 and 127 stay as they
  // are.
  const TCase cases[] = {
      {TZ_WF_SOLID | TZ_WF_LOWER | TZ_WF_UPPER, 130, "-", "-", "TZXW0004", 2},
      {TZ_WF_LOWER, -5, "-", "TZXW0004", "-", -5},
      {TZ_WF_UPPER | TZ_WF_MIDDLE, 127, "TZXW0010", "-", "TZXW0004", 127},
      {TZ_WF_LOWER | TZ_WF_UPPER | TZ_WF_MIDDLE, 0, "TZXW0010", "TZXW0004", "TZXW0004", 0},
  };
  for (const TCase& c : cases) {
    level.walls[1].flags = c.flags;
    level.walls[1].xoffset = c.xoffset;
    // Texture numbers count from 0 and lump names from 1, so 3 becomes TZXW0004 and 9 becomes
    // TZXW0010.
    level.walls[1].texture = 3;
    level.walls[1].uppertexture = 9;
    TConvertedLevel converted = ConvertLevel(level);
    for (int32_t side : {converted.lines[1].front, converted.lines[1].back}) {
      const TMapSide& s = converted.sides[side];
      EXPECT_EQ(s.upper, c.upper);
      EXPECT_EQ(s.lower, c.lower);
      EXPECT_EQ(s.middle, c.middle);
      EXPECT_EQ(s.xoffset, c.textureoffset);
      EXPECT_EQ(s.rowoffset, 0);
    }
  }
}

TEST(TarnoLevel, SectorsTheirFlatsAndLight) {
  TarnoLevelWriter level = TwoRooms();
  level.sectors[0].floortexture = 11;
  level.sectors[0].ceilingtexture = 3;
  level.sectors[0].floorheight = -16;
  level.sectors[0].ceilingheight = 200;
  level.sectors[0].light = 112;
  level.sectors[1].flags = TZ_SF_SKYFLOOR | TZ_SF_SKYCEILING | 1;
  level.sectors[1].light = 10;
  // The table is indexed by the number in the flat's name: ceiling texture 3 is TZXF0004 and marks
  // entry 4. With eight entries the largest flat it can hold is 7.
  std::vector<uint8_t> flats(8, 0);
  TConvertedLevel converted = ConvertLevel(level, "E1M1", {}, true, &flats);
  ASSERT_EQ(converted.sectors.size(), 2u);
  const TMapSector& a = converted.sectors[0];
  EXPECT_EQ(a.floor, -16);
  EXPECT_EQ(a.ceiling, 200);
  EXPECT_EQ(a.floorflat, "TZXF0012");
  EXPECT_EQ(a.ceilingflat, "TZXF0004");
  EXPECT_EQ(a.light, 0);
  EXPECT_EQ(a.special, 0);
  EXPECT_EQ(a.tag, 0);
  const TMapSector& b = converted.sectors[1];
  EXPECT_EQ(b.floorflat, "F_SKY1");
  EXPECT_EQ(b.ceilingflat, "F_SKY1");
  // Flag bit 1 selects the brighter scale that the next test spells out: 10 * 4 + 2 = 42.
  EXPECT_EQ(b.light, 42);
  // Flat 12 lies beyond the table and stays unmarked; sky sectors mark none.
  EXPECT_EQ(flats, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(TarnoLevel, SectorLight) {
  // Each row is light, flags, expected result. Without flag bits 1 and 2 the results fit (light -
  // 112) / 2 taken modulo 256: 254 gives 71, and 0 gives -56, which is 200 as a byte. With either
  // bit they fit light * 4 + 2 capped at 255: 63 gives 254, and 64 would give 258. Bit 4 alone
  // changes nothing.
  const int32_t cases[][3] = {{112, 0, 0}, {254, 0, 71}, {63, 1, 254}, {64, 1, 255}, {0, 2, 2},
                              {255, 3, 255}, {0, 0, 200}, {113, 4, 0}};
  for (const auto& c : cases) EXPECT_EQ(TZ_ConvertSectorLight(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(TarnoLevel, MapTextLines) {
  TarnoLevelWriter level = TwoRooms();
  tzsector_t& s = level.sectors[1];
  s.flags = TZ_SF_SLOPEDFLOOR | TZ_SF_SLOPEDCEILING | 0x80;
  s.floorslope = {1, 2, 3, 4};
  s.ceilingslope = {5, 6, 7, -8};
  s.nodex = {10, 11, 12};
  s.nodey = {20, 21, 22};
  s.floorheights = {30, 31, 32};
  s.ceilingheights = {40, 41, 42};
  s.floorangle = 512;
  s.floorcentrex = 7;
  s.floorcentrey = -7;
  s.ceilingangle = 1024;
  s.ceilingcentrex = 70;
  s.ceilingcentrey = -70;
  // In the text bit 0x40000000 is cleared and 0x20000000 is set, so 0xC0000201 becomes 0xA0000201.
  // Flags are printed as signed 32-bit numbers, which makes this one -1610612223.
  level.walls[0].flags = 0xC0000201u;
  level.walls[0].hitpoints = 300;
  level.walls[0].trigger = 4;
  TConvertedLevel converted = ConvertLevel(level);
  const std::vector<std::string> lines = Lines(converted.rmap);
  // Coordinates and angles stay in game units; a reader turns them into map units with xmul, xadd,
  // ymul and yadd. Sector 0 has no slope flags and stops after its sectorflags line. For sector 1
  // that line is 0x20000000 + 0x80 + 0x0C = 536871052.
  const std::vector<std::string> expected = {
      "sectorid 0", "xmul 1", "xadd -32767", "ymul -1", "yadd 0", "sectorflags 536870912", "",
      "sectorid 1", "xmul 1", "xadd -32767", "ymul -1", "yadd 0", "sectorflags 536871052",
      "floorslope 1 2 3 4", "ceilingslope 5 6 7 -8", "heightnodesx 10 11 12", "heightnodesy 20 21 22",
      "floorheights 30 31 32", "ceilingheights 40 41 42", "floorangle 512", "floorangle_x 7", "floorangle_y -7",
      "ceilingangle 1024", "ceilingangle_x 70", "ceilingangle_y -70", "",
      "wallid 0", "wallflags " + IntToText(static_cast<int32_t>(0xA0000201u)), "wallhitpoints 300",
      "walltrigger 4", "",
      "wallid 1", "wallflags 536870918", "wallhitpoints 0", "walltrigger 0", ""};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
  // A plain sector takes 7 lines and the sloped one 19, and the seven walls take 5 each, blank
  // lines included: 61 in total.
  EXPECT_EQ(lines.size(), 7u + 19u + 7u * 5u);
}

TEST(TarnoLevel, UnnamedSectorGetsAFillerTriangle) {
  TarnoLevelWriter level = TwoRooms();
  level.sectors.push_back(RealSector());  // sector 2: no wall names it
  TConvertedLevel converted = ConvertLevel(level);
  ASSERT_EQ(converted.lines.size(), 10u);
  // Smallest x 0, largest y 0: X = 0 + 16 * 2, Y = 0.
  const TMapPoint corners[4] = {{40, 128}, {32, 136}, {40, 144}, {40, 128}};
  // The corners are (X + 8, Y + 128), (X, Y + 136) and (X + 8, Y + 144), in an order that keeps
  // the inside on the right. A triangle is 8 wide and X moves by 16 per sector, so neighbouring
  // fillers do not touch.
  for (int i = 0; i < 3; i++) {
    const TMapLine& line = converted.lines[7 + i];
    EXPECT_EQ(converted.Start(line), corners[i]);
    EXPECT_EQ(converted.End(line), corners[i + 1]);
    EXPECT_EQ(line.flags, 0x0880 | 0x0001);
    const TMapSide& side = converted.sides[line.front];
    EXPECT_EQ(side.sector, 2);
    EXPECT_EQ(side.middle, "TZXW0002");
    EXPECT_EQ(side.upper, "-");
  }
  EXPECT_NE(converted.rmap.find("wallid 9\r\nwallflags 536870913\r\nwallhitpoints 0\r\nwalltrigger 0\r\n\r\n"),
            std::string::npos);
  ExpectClosedLoops(converted);
}

TEST(TarnoLevel, SidelessLinesMoveOutOfTheMap) {
  TarnoLevelWriter level = TwoRooms();
  tzsector_t placeholder;
  level.sectors.push_back(placeholder);
  level.walls.push_back(Wall(kX + 100, 100, kX + 150, 150, -1, 2));
  level.walls.push_back(Wall(kX + 100, 100, kX + 150, 200, -1, -1));
  TConvertedLevel converted = ConvertLevel(level);
  // Sector 2 is named by no side and gets the filler triangle after these.
  ASSERT_EQ(converted.lines.size(), 12u);
  // Both walls end up without a side, one because its back sector is a placeholder, the other
  // because it names no sector. They stay in the list, so line numbers still match wall numbers,
  // and lie end to end: x 64 to 96, then 96 to 128.
  for (int j = 0; j < 2; j++) {
    const TMapLine& line = converted.lines[7 + j];
    EXPECT_EQ(line.front, 0xFFFF);
    EXPECT_EQ(line.back, 0xFFFF);
    EXPECT_EQ(line.flags, 0x0800);
    // X0 = smallest x + 64 = 64; Y = largest y + 256 = 256.
    EXPECT_EQ(converted.Start(line), (TMapPoint{64 + 32 * j, 256}));
    EXPECT_EQ(converted.End(line), (TMapPoint{96 + 32 * j, 256}));
  }
  ExpectClosedLoops(converted);
}

TEST(TarnoLevel, WallNamingAMissingSectorHasNoSideThere) {
  TarnoLevelWriter level = TwoRooms();
  level.walls[1].backsector = 7;
  // Created before the conversion so that the message printed during it is caught.
  TCapturePrint capture;
  TConvertedLevel converted = ConvertLevel(level);
  EXPECT_EQ(converted.lines[1].back, 0xFFFF);
  EXPECT_EQ(converted.lines[1].flags, 0x0001);
  EXPECT_NE(capture.Text().find("TZ_ConvertLevel(): E1M1 wall 1 names sector 7 of 2"), std::string::npos);
}

TEST(TarnoLevel, CoordinatesNarrowModulo16Bits) {
  TarnoLevelWriter level = TwoRooms();
  level.gridshape = 0;
  // Results wrap as 16-bit numbers do: y -40,000 becomes 25,536, x 70,000 - 32,767 = 37,233
  // becomes -28,303, and the negated -32,768 comes back as -32,768.
  level.starts[0] = {0, 40000, 0, 0};
  level.starts[1] = {70000, -32768, 0, 0};
  level.walls[0] = Wall(-5, 0, kX + 256, 0, 0, -1);
  TConvertedLevel converted = ConvertLevel(level);
  EXPECT_EQ(converted.things[0].x, -32767);
  EXPECT_EQ(converted.things[0].y, static_cast<int16_t>(-40000));
  EXPECT_EQ(converted.things[1].x, static_cast<int16_t>(70000 - 32767));
  EXPECT_EQ(converted.things[1].y, -32768);
  EXPECT_EQ(converted.Start(converted.lines[0]), (TMapPoint{static_cast<int16_t>(-5 - 32767), 0}));
  // Grid corners reach 64 * 1279 = 81,856 game units.
  const std::vector<uint8_t>& corners = converted.Lump("RMAPGRID")->bytes;
  // A corner is x then y, 4 bytes together, in rows of 1280 for shape 0. Offset 4 * 1280 + 2 is
  // therefore the y of the first corner in the second row.
  EXPECT_EQ(S16(corners.data()), -32767);
  EXPECT_EQ(S16(corners.data() + 4 * 1279), static_cast<int16_t>(81856 - 32767));
  EXPECT_EQ(S16(corners.data() + 4 * 1280 + 2), -64);
}

TEST(TarnoLevel, WrapFlagOnlyForRelease3E3M2) {
  TarnoLevelWriter level = TwoRooms();
  level.starts[0] = {50000, 100, 0, 0};
  level.starts[1] = {47999, 100, 0, 0};
  level.sectors.push_back(RealSector());
  level.walls.push_back(Wall(50000, 0, 50064, 0, 2, -1));
  level.walls.push_back(Wall(50064, 0, 48000, 64, 2, -1));  // one end not above 48,000
  level.walls.push_back(Wall(48000, 64, 50000, 0, 2, -1));
  // The three flags stand for releases 1, 2 and 3. A wrapped point uses x - 65,536 and -y - 4,096
  // in place of x - 32,767 and -y, so 50,000 becomes -15,536.
  TConvertedLevel wrapped = ConvertLevel(level, "E3M2", {false, false, true});
  EXPECT_EQ(wrapped.things[0].x, 50000 - 65536);
  EXPECT_EQ(wrapped.things[0].y, -100 - 4096);
  EXPECT_EQ(wrapped.things[1].x, 47999 - 32767);
  EXPECT_EQ(wrapped.things[1].y, -100);
  EXPECT_EQ(wrapped.Start(wrapped.lines[7]), (TMapPoint{50000 - 65536, -4096}));
  EXPECT_EQ(wrapped.Start(wrapped.lines[8]), (TMapPoint{static_cast<int16_t>(50064 - 32767), 0}));
  // The sector's own offsets are the wrapped ones although wall 8, one of its three, kept the
  // ordinary ones.
  EXPECT_NE(wrapped.rmap.find("sectorid 2\r\nxmul 1\r\nxadd -65536\r\nymul -1\r\nyadd -4096\r\n"), std::string::npos);

  // Each pair breaks one condition: the right level without release 3, then release 3 with another
  // level.
  for (const auto& [name, releases] : {std::pair{"E3M2", std::array<bool, 3>{true, true, false}},
                                       std::pair{"E3M1", std::array<bool, 3>{false, false, true}}}) {
    TConvertedLevel plain = ConvertLevel(level, name, releases);
    EXPECT_EQ(plain.things[0].x, static_cast<int16_t>(50000 - 32767)) << name;
    EXPECT_EQ(plain.things[0].y, -100);
    EXPECT_EQ(plain.rmap.find("xadd -65536"), std::string::npos);
  }

  // A CRC that is in no release table: TZ_ConvertLevel does not wrap.
  const std::vector<uint8_t> bytes = level.Bytes();
  TWadWriter wad;
  std::vector<uint8_t> flats;
  ASSERT_TRUE(TZ_ConvertLevel("E3M2", bytes.data(), static_cast<int32_t>(bytes.size()), wad, true, flats));
  EXPECT_EQ(ReadConvertedLevel(wad, true).things[0].x, static_cast<int16_t>(50000 - 32767));
}

TEST(TarnoLevel, WrappedGridCorners) {
  TarnoLevelWriter level = TwoRooms();
  level.gridshape = 0;
  TConvertedLevel wrapped = ConvertLevel(level, "E3M2", {false, false, true});
  const std::vector<uint8_t>& corners = wrapped.Lump("RMAPGRID")->bytes;
  // Column 750: x = 48,000 > 47,999 wraps; column 749 (47,936) does not.
  EXPECT_EQ(S16(corners.data() + 4 * 750), 48000 - 65536);
  EXPECT_EQ(S16(corners.data() + 4 * 750 + 2), -4096);
  EXPECT_EQ(S16(corners.data() + 4 * 749), 47936 - 32767);
  EXPECT_EQ(S16(corners.data() + 4 * 749 + 2), 0);
}

TEST(TarnoLevel, TurnedLinesKeepTheLoopsClosed) {
  TarnoLevelWriter level = TwoRooms();
  tzsector_t placeholder;
  level.sectors.push_back(placeholder);
  // Room 1's outer wall given from outside: a placeholder in front, the room behind.
  level.walls[5] = Wall(kX + 512, 256, kX + 512, 0, 2, 1);
  // Together these three walls close a triangle for the placeholder. TZ_WF_KEEPFRONT lets them
  // keep their sides, so sector 2 is named and has a closed loop of its own.
  level.walls.push_back(Wall(kX + 512, 0, kX + 600, 0, 2, -1, TZ_WF_KEEPFRONT | TZ_WF_SOLID));
  level.walls.push_back(Wall(kX + 600, 0, kX + 512, 256, 2, -1, TZ_WF_KEEPFRONT | TZ_WF_SOLID));
  level.walls.push_back(Wall(kX + 512, 256, kX + 512, 0, 2, -1, TZ_WF_KEEPFRONT | TZ_WF_SOLID));
  TConvertedLevel converted = ConvertLevel(level);
  EXPECT_EQ(converted.sides[converted.lines[5].front].sector, 1);
  ExpectClosedLoops(converted);
  const TMapPoint inside{384, -128};
  // Turning wall 5 restores the direction it has in TwoRooms, from game (512, 0) to (512, 256),
  // which puts room 1 back on its right.
  EXPECT_LT(Cross(converted.Start(converted.lines[5]), converted.End(converted.lines[5]), inside), 0);
}
