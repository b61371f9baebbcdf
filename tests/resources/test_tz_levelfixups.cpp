// Release identification of level resources and the release fix-ups, run
// through the level converter with the release flags forced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.h"
#include "resources/m_crc32.h"
#include "resources/tz_levelfixups.h"

namespace {

// Checks how a level resource is matched to its releases by name and CRC-32, and what the fix-ups
// of the chosen release do to the converted map. Most expectations rest on record numbers, so a
// helper makes levels with just enough walls and sectors for the numbers a fix-up names, and a
// test then replaces the walls it cares about. The release flags are usually passed in directly;
// one test instead forges a resource with a listed CRC and goes through the real entry point. Flag
// arrays are ordered release 1, 2, 3.
constexpr int32_t kX = 32767;  // game x of map x 0
// The thing type that fix-ups add. The test levels hold no things of their own, so any record of
// this type comes from a fix-up.
constexpr int32_t kMarker = 1204;

// A wall given in map coordinates.
tzwall_t MapWall(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t front, int16_t back = -1,
                 uint32_t flags = TZ_WF_SOLID) {
  // Undoes the conversion in advance: map (64, 1000) is stored as game (32831, -1000) and comes
  // out as (64, 1000) again.
  return Wall(x1 + kX, -y1, x2 + kX, -y2, front, back, flags);
}

// `sectors` real sectors and `walls` short one-sided walls of sector 0, each
// on points of its own, so wall i is linedef i and has sidedef i.
TarnoLevelWriter ManyWalls(int32_t walls, int32_t sectors = 1) {
  TarnoLevelWriter level;
  level.sectors.assign(static_cast<size_t>(sectors), RealSector());
  // Walls are 8 long with gaps of 8, so a fix-up that moves one wall's point cannot drag another
  // wall along. Sectors above 0 are named by no wall; their filler triangles follow the walls and
  // leave the numbers below them alone.
  for (int32_t i = 0; i < walls; i++) level.walls.push_back(MapWall(16 * i, 1000, 16 * i + 8, 1000, 0));
  return level;
}

std::vector<TMapThing> Markers(const TConvertedLevel& level) {
  std::vector<TMapThing> markers;
  for (const TMapThing& t : level.things)
    if (t.type == kMarker) markers.push_back(t);
  return markers;
}

// The lumps that fix-ups may change.
std::vector<std::vector<uint8_t>> MapLumps(const TConvertedLevel& level) {
  std::vector<std::vector<uint8_t>> out;
  // The order matters to the test of missing records, which picks THINGS as entry 0 and RTHINGS as
  // entry 6.
  for (const char* name : {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS", "RMAP", "RTHINGS", "RACTION"})
    out.push_back(level.Lump(name)->bytes);
  return out;
}

// Four bytes that, appended to data, give the whole the CRC-32 `target`
// (the table steps run backwards to find the indexes, then forwards for the bytes).
std::vector<uint8_t> WithCRC(std::vector<uint8_t> data, uint32_t target) {
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  uint32_t reg = 0xFFFFFFFFu;
  for (uint8_t b : data) reg = (reg >> 8) ^ table[(reg ^ b) & 0xFF];
  // Undoes the final inversion of CRC-32 to get the register value that the four added bytes must
  // lead to.
  uint32_t state = target ^ 0xFFFFFFFFu;
  uint32_t index[4];
  for (int step = 3; step >= 0; step--) {
    // A step shifts zeros into the top byte of the register, so its new top byte is that of the
    // table entry used. Those top bytes differ between all 256 entries, so the search ends at
    // exactly one index. The byte shifted out stays unknown, but four steps need no more than the
    // top bytes.
    uint32_t j = 0;
    while (table[j] >> 24 != state >> 24) j++;
    index[step] = j;
    state = (state ^ table[j]) << 8;
  }
  for (uint32_t j : index) {
    // Choosing reg ^ j makes the lookup index (reg ^ byte) & 0xFF equal to j, so the forward run
    // takes the table entries found above.
    data.push_back(static_cast<uint8_t>((reg ^ j) & 0xFF));
    reg = (reg >> 8) ^ table[j];
  }
  return data;
}

std::string Name(int episode, int map) { return "E" + std::to_string(episode) + "M" + std::to_string(map); }

}  // namespace

TEST(TarnoLevelFixups, ReleasesFromTheCRCTables) {
  struct {
    const char* level;
    const char* crc;
    std::array<bool, 3> releases;
    int32_t applied;
  } cases[] = {
      {"E1M4", "D341760C", {true, true, true}, 3},     // the same in all three tables
      {"E1M4", "d341760c", {true, true, true}, 3},     // any case
      {"E1M1", "9332AD1B", {false, true, false}, 2},   //
      {"E1M3", "4FCE4AC0", {true, true, false}, 2},    // release 2 before 1
      {"E3M9", "6EDAD08A", {true, true, true}, 3},     //
      {"E2M9", "D014181F", {false, false, true}, 3},   //
      {"E3M6", "3020CCF0", {true, true, false}, 2},    //
      {"E1M1", "D341760C", {false, false, false}, 0},  // another level's CRC
      {"E4M1", "D341760C", {false, false, false}, 0},  // a name outside the table
      {"MAP01", "508E903B", {false, false, false}, 0},
  };
  for (const auto& c : cases) {
    // Starting with three true flags shows that a failed match clears flags as well as setting
    // them.
    std::array<bool, 3> releases = {true, true, true};
    TZ_MatchLevelReleases(c.level, c.crc, releases);
    EXPECT_EQ(releases, c.releases) << c.level << " " << c.crc;
    EXPECT_EQ(TZ_LevelFixupRelease(releases), c.applied) << c.level << " " << c.crc;
  }
  // Release 3 goes before 2 and 2 before 1; no flag at all gives 0. Release 1 is applied when it
  // is the only match.
  EXPECT_EQ(TZ_LevelFixupRelease({true, false, false}), 1);
  EXPECT_EQ(TZ_LevelFixupRelease({true, false, true}), 3);
}

TEST(TarnoLevelFixups, TheResourcesCRCPicksTheFixups) {
  TarnoLevelWriter level = ManyWalls(4, 50);
  // The four bytes go after the level data, so the level still converts as before while its CRC
  // becomes one listed for E2M4.
  const std::vector<uint8_t> release1 = WithCRC(level.Bytes(), 0x7CD6BAA6);
  ASSERT_EQ(M_CRC32Buffer(release1.data(), static_cast<int32_t>(release1.size())), "7cd6baa6");
  std::vector<uint8_t> flats;
  for (const char* name : {"E2M4", "E2M5"}) {
    TWadWriter wad;
    ASSERT_TRUE(TZ_ConvertLevel(name, release1.data(), static_cast<int32_t>(release1.size()), wad, true, flats));
    const TConvertedLevel converted = ReadConvertedLevel(wad, true);
    // The same bytes under the name E2M5 keep their ceilings of 128: name and CRC have to match
    // together.
    EXPECT_EQ(converted.sectors[48].ceiling, std::string(name) == "E2M4" ? 1312 : 128) << name;
    EXPECT_EQ(converted.sectors[49].ceiling, std::string(name) == "E2M4" ? 1312 : 128) << name;
    EXPECT_EQ(converted.sectors[47].ceiling, 128);
  }
}

TEST(TarnoLevelFixups, OneSetPerLevelReleaseThreeFirst) {
  TarnoLevelWriter level = ManyWalls(4, 63);
  // Release 1 raises sector 62 of E3M6; release 3 has nothing for E3M6.
  EXPECT_EQ(ConvertLevel(level, "E3M6", {true, false, false}).sectors[62].ceiling, 1408);
  // Release 2 is chosen here and leaves sector 62 alone; the converter does not fall back to
  // release 1 for what the chosen set lacks.
  EXPECT_EQ(ConvertLevel(level, "E3M6", {true, true, false}).sectors[62].ceiling, 128);
  EXPECT_EQ(ConvertLevel(level, "E3M6", {true, false, true}).sectors[62].ceiling, 128);
  EXPECT_EQ(ConvertLevel(level, "E3M5", {true, false, false}).sectors[62].ceiling, 128);
}

// Every fix-up of every level on a map too small for it: nothing is written
// outside the records, and what is skipped leaves the map as it was.
TEST(TarnoLevelFixups, FixupsOfMissingRecordsAreSkipped) {
  // One linedef, one sidedef, two sectors, two actions: no fix-up names a
  // record this small map has.
  TarnoLevelWriter level = ManyWalls(1, 2);
  level.actions.resize(2);
  for (int episode = 1; episode <= 3; episode++)
    for (int map = 1; map <= 9; map++) {
      const std::string name = Name(episode, map);
      const auto plain = MapLumps(ConvertLevel(level, name));
      for (int release = 0; release < 3; release++) {
        std::array<bool, 3> releases = {};
        releases[release] = true;
        const TConvertedLevel fixed = ConvertLevel(level, name, releases);
        auto lumps = MapLumps(fixed);
        if (name == "E1M2" && release == 2) {
          // Its four marker things need no record: they follow the others.
          ASSERT_EQ(Markers(fixed).size(), 4u);
          EXPECT_EQ(fixed.things[fixed.things.size() - 4].x, -28735);
          EXPECT_EQ(fixed.things.back().y, -1312);
          for (size_t lump : {0u, 6u}) {
            // Four things of 10 bytes each are added to both lumps. Cutting them off again lets
            // the comparison below show that the records before them did not change.
            ASSERT_EQ(lumps[lump].size(), plain[lump].size() + 40);
            lumps[lump].resize(plain[lump].size());
          }
        }
        EXPECT_EQ(lumps, plain) << name << " release " << release + 1;
      }
    }
}

TEST(TarnoLevelFixups, ReleaseTwoE1M1RepointsTwoSectors) {
  TarnoLevelWriter level;
  // The highest sector the fix-up names is 212, so 213 sectors are needed. The walls are one-sided
  // and therefore side i belongs to wall i.
  level.sectors.assign(213, RealSector());
  level.walls = {MapWall(0, 0, 64, 0, 206), MapWall(64, 0, 64, 64, 211), MapWall(64, 64, 0, 0, 212),
                 MapWall(0, 0, 0, 64, 205)};
  // With all three flags set release 3 is the one applied, and it repoints the same two sectors:
  // 206 to 0 and 211 to 212.
  for (const std::array<bool, 3>& releases :
       {std::array<bool, 3>{false, true, false}, std::array<bool, 3>{true, true, true}}) {
    const TConvertedLevel fixed = ConvertLevel(level, "E1M1", releases);
    EXPECT_EQ(fixed.sides[0].sector, 0);
    EXPECT_EQ(fixed.sides[1].sector, 212);
    EXPECT_EQ(fixed.sides[2].sector, 212);
    EXPECT_EQ(fixed.sides[3].sector, 205);
  }
  const TConvertedLevel plain = ConvertLevel(level, "E1M1", {true, false, false});
  EXPECT_EQ(plain.sides[0].sector, 206);
  EXPECT_EQ(plain.sides[1].sector, 211);
}

TEST(TarnoLevelFixups, ThingRowsAndFlagsOfReleaseThreeE1M1) {
  TarnoLevelWriter level = ManyWalls(640);
  level.walls[172] = MapWall(0, 0, 200, 0, 0);     // 200 / 64 + 0.4999 rounds to 4 parts
  level.walls[198] = MapWall(-64, 64, -64, 0, 0);  // exactly 64: one part
  level.walls[146] = MapWall(300, 300, 300, 300, 0);  // no length: still one thing
  level.walls[269] = MapWall(0, 500, 65, 500, 0);     // just over 64: two parts
  const TConvertedLevel fixed = ConvertLevel(level, "E1M1", {false, false, true});
  const std::vector<TMapThing> markers = Markers(fixed);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{25, 0},   {75, 0},    {125, 0},  {175, 0},
                                                             {-64, 32}, {300, 300}, {16, 500}, {48, 500}};
  ASSERT_EQ(markers.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(markers[i].x, expected[i].first) << i;
    EXPECT_EQ(markers[i].y, expected[i].second) << i;
    EXPECT_EQ(markers[i].angle, 0);
    EXPECT_EQ(markers[i].options, 7);
  }
  // An added thing needs a record in RTHINGS too, or the two lists would no longer match by index.
  EXPECT_EQ(fixed.rthings.back(), (std::array<int32_t, 5>{0, 0, 0, -1, -1}));
  EXPECT_EQ(fixed.things.size(), fixed.rthings.size());
  EXPECT_EQ(fixed.lines[44].flags, 0x1001);
  EXPECT_EQ(fixed.lines[639].flags, 0x1001);
  EXPECT_EQ(fixed.lines[1].flags, 0x1001);  // one-sided already
  EXPECT_EQ(fixed.lines[2].flags, 0x0001);
}

TEST(TarnoLevelFixups, ReleaseThreePrefixesOfE1M6AndE3M2) {
  TarnoLevelWriter level = ManyWalls(4, 158);
  level.sectors[156].flags = TZ_SF_SLOPEDCEILING;
  level.sectors[156].ceilingheights = {10, 20, 30};
  level.sectors[156].ceilingheight = 100;
  const TConvertedLevel fixed = ConvertLevel(level, "E1M6", {false, false, true});
  EXPECT_NE(fixed.rmap.find("sectorid 156\r\n"), std::string::npos);
  // A sloped ceiling is raised by 64 through its three node heights, while the sector's own height
  // stays at 100. The flat sector 157 goes from 128 to 192.
  EXPECT_NE(fixed.rmap.find("ceilingheights 74 84 94\r\n"), std::string::npos);
  EXPECT_EQ(fixed.sectors[156].ceiling, 100);
  EXPECT_EQ(fixed.sectors[157].ceiling, 192);
  const TConvertedLevel plain = ConvertLevel(level, "E1M6", {true, true, false});
  EXPECT_NE(plain.rmap.find("ceilingheights 10 20 30\r\n"), std::string::npos);
  EXPECT_EQ(plain.sectors[157].ceiling, 128);

  TarnoLevelWriter e3m2 = ManyWalls(4, 144);
  // Sector 143 is expected to take these flags without the two slope bits: 0x1D - 0x0C = 0x11, to
  // which the text adds 0x20000000.
  e3m2.sectors[142].flags = 0x1D;
  const TConvertedLevel flagged = ConvertLevel(e3m2, "E3M2", {false, false, true});
  EXPECT_NE(flagged.rmap.find("sectorid 143\r\nxmul 1\r\nxadd -32767\r\nymul -1\r\nyadd 0\r\nsectorflags " +
                              std::to_string(0x11 + 0x20000000) + "\r\n"),
            std::string::npos);
}

TEST(TarnoLevelFixups, ReleaseThreeE1M6MovesPointsAndRowsBetweenLines) {
  TarnoLevelWriter level = ManyWalls(1366);
  level.walls[100] = MapWall(-27583, -2624, -27583, -2560, 0);
  level.walls[427] = MapWall(0, 0, 128, 0, 0);
  level.walls[431] = MapWall(128, 64, 0, 64, 0);  // given the other way round
  const TConvertedLevel fixed = ConvertLevel(level, "E1M6", {false, false, true});
  EXPECT_EQ(fixed.Start(fixed.lines[100]), (TMapPoint{-27584, -2592}));
  EXPECT_EQ(fixed.End(fixed.lines[100]), (TMapPoint{-27584, -2560}));
  EXPECT_EQ(fixed.sides[758].xoffset, 42);
  const std::vector<TMapThing> markers = Markers(fixed);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].x, 32);
  EXPECT_EQ(markers[0].y, 32);
  EXPECT_EQ(markers[1].x, 96);
  EXPECT_EQ(markers[1].y, 32);
}

TEST(TarnoLevelFixups, ReleaseThreeE3M7MergesAndMakesLinesOneSided) {
  TarnoLevelWriter level = ManyWalls(412, 2);
  level.walls[5] = MapWall(-32703, -3520, -32703, -3000, 0);
  level.walls[6] = MapWall(-32703, -3584, -32000, -3584, 0);
  level.walls[410] = MapWall(0, 0, 0, 64, 0, 1, TZ_WF_LOWER);
  level.walls[410].texture = 6;
  const TConvertedLevel fixed = ConvertLevel(level, "E3M7", {false, false, true});
  EXPECT_EQ(fixed.Start(fixed.lines[5]), (TMapPoint{-32703, -3584}));
  EXPECT_EQ(fixed.lines[5].v1, fixed.lines[6].v1);
  const TMapLine& line = fixed.lines[410];
  EXPECT_EQ(line.back, 0xFFFF);
  // When the back side goes, the two-sided bit gives way to the blocking one, and the lower
  // texture is also used as the middle one, since a one-sided line shows its middle texture.
  EXPECT_EQ(line.flags, 0x0001);
  EXPECT_EQ(fixed.sides[line.front].middle, "TZXW0007");
  EXPECT_EQ(fixed.sides[line.front].lower, "TZXW0007");
}

TEST(TarnoLevelFixups, ReleaseThreeE3M2AddsWallsLinesAndStartsActions) {
  TarnoLevelWriter level = ManyWalls(1176, 143);
  level.walls[184] = MapWall(100, 100, 164, 100, 0);
  level.walls[609] = MapWall(0, 200, 64, 200, 0, 1, TZ_WF_LOWER | TZ_WF_UPPER);
  level.actions.resize(70);
  const TConvertedLevel fixed = ConvertLevel(level, "E3M2", {false, false, true});
  // 1176 walls, then 9 + 5 re-added ones, then the two special lines (and
  // the filler triangles of the unnamed sectors).
  ASSERT_GT(fixed.lines.size(), 1176u + 14u + 2u);
  const TMapLine& copy = fixed.lines[1176];
  EXPECT_EQ(fixed.Start(copy), (TMapPoint{100 - 32769, 100 - 4096}));
  EXPECT_EQ(fixed.Start(fixed.lines[1185]), (TMapPoint{16 * 573 + 32769 - 65536, 1000 + 4096}));
  EXPECT_NE(fixed.rmap.find("wallid 1176\r\n"), std::string::npos);
  EXPECT_NE(fixed.rmap.find("wallid 184 LINEBRIEFINGIGNORE\r\n"), std::string::npos);
  EXPECT_NE(fixed.rmap.find("wallid 1175 LINEBRIEFINGIGNORE\r\n"), std::string::npos);
  EXPECT_EQ(fixed.lines[609].flags, 0x0006);
  EXPECT_EQ(fixed.sides[fixed.lines[609].front].upper, "TZXW0194");
  EXPECT_EQ(fixed.sides[fixed.lines[609].back].lower, "TZXW0194");
  EXPECT_EQ(fixed.sides[fixed.lines[1174].front].middle, "TZXW0194");
  for (size_t i : {1190u, 1191u}) {
    const TMapLine& special = fixed.lines[i];
    EXPECT_EQ(special.special, 244);
    EXPECT_EQ(special.tag, 1);
    EXPECT_EQ(special.flags, 0x0004);
    // Both sides of a special line use the same side record, unlike converted walls, which get a
    // record for each side.
    EXPECT_EQ(special.front, special.back);
    EXPECT_EQ(fixed.sides[special.front].sector, 142);
    EXPECT_EQ(fixed.sides[special.front].middle, "-");
  }
  EXPECT_EQ(fixed.Start(fixed.lines[1190]), (TMapPoint{15393, -1345}));
  EXPECT_EQ(fixed.Start(fixed.lines[1191]), (TMapPoint{-17376, -5759}));
  const std::vector<uint8_t>& actions = fixed.Lump("RACTION")->bytes;
  // Action 66 is the control: its second byte stays 0, while 67 to 69, the last of the 70 actions,
  // are set to 1.
  for (int action : {66, 67, 68, 69}) EXPECT_EQ(actions[action * TZ_ACTIONSIZE + 1], action == 66 ? 0 : 1);
}
