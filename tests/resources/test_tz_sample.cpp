// The sample data set and the engine archive the build writes into the
// program's folder: what the converter makes of them, and that their bytes
// do not change from one run of their tools to the next, nor with the compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Base/m_sha1.h"
#include "datfile_fixture.h"
#include "level_fixture.h"
#include "lumpdir_fixture.h"
#include "patch_fixture.h"
#include "resources/m_lebytes.h"
#include "resources/pak_manager.h"
#include "resources/tz_builtins.h"
#include "resources/tz_soundnames.h"
#include "resources/tz_spritetable.h"
#include "resources/w_aliases.h"

namespace {

using patchfixture::Decode;
using patchfixture::TDecoded;

const std::string kSample = std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT";
const std::string kArchive = std::string(MOX_BIN_DIR) + "/MOX.pk3";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const kLevelLumps[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",  "SSECTORS",
                                   "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "RMAP",  "RTHINGS",
                                   "RGRID",  "RMAPGRID", "RACTION",  "RTRIGGER"};

}  // namespace

class SampleData : public TDatFileTest {
 protected:
  void SetUp() override {
    TCapturePrint quiet;
    std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(kSample);
    lumps = Lumps(*wad);
    for (const TConvertedLump& lump : lumps) names.insert(lump.name);
  }

  // The level's lumps read back into records.
  TConvertedLevel Level(const std::string& map) {
    TWadWriter wad;
    for (size_t i = 0; i < lumps.size(); i++)
      if (lumps[i].name == map)
        for (size_t k = i; k < lumps.size() && k <= i + std::size(kLevelLumps); k++)
          wad.AddData(lumps[k].name, lumps[k].bytes.data(), static_cast<int32_t>(lumps[k].bytes.size()));
    return ReadConvertedLevel(wad, true);
  }

  std::vector<TConvertedLump> lumps;
  std::set<std::string> names;
};

TEST_F(SampleData, BothLevelsHaveEveryLumpInOrder) {
  // Each level ends at a trigger: one trigger starting one end-of-level action.
  for (const std::string map : {"E1M1", "E1M2"}) {
    const TConvertedLevel level = Level(map);
    const TConvertedLump* actions = level.Lump("RACTION");
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->bytes.size(), 168u);
    EXPECT_EQ(S16(actions->bytes.data() + 32), 16);
    ASSERT_NE(level.Lump("RTRIGGER"), nullptr);
    EXPECT_EQ(level.Lump("RTRIGGER")->bytes.size(), 1834u);
  }
  for (const std::string map : {"E1M1", "E1M2"}) {
    const TConvertedLevel level = Level(map);
    ASSERT_EQ(level.lumps.size(), std::size(kLevelLumps) + 1) << map;
    EXPECT_EQ(level.lumps[0].name, map);
    for (size_t k = 0; k < std::size(kLevelLumps); k++) EXPECT_EQ(level.lumps[k + 1].name, kLevelLumps[k]) << map;
    EXPECT_GE(level.sectors.size(), 3u) << map;
    EXPECT_FALSE(level.lines.empty()) << map;
  }
}

TEST_F(SampleData, SidesAndSectorsNameExistingWallsAndFlats) {
  for (const std::string map : {"E1M1", "E1M2"}) {
    const TConvertedLevel level = Level(map);
    int32_t twosided = 0;
    for (const TMapLine& line : level.lines) twosided += line.back != 0xffff;
    EXPECT_GE(twosided, 2) << map;
    for (const TMapSide& side : level.sides)
      for (const std::string& name : {side.upper, side.lower, side.middle})
        if (name.starts_with("TZXW")) {
          EXPECT_TRUE(names.count(name)) << map << " " << name;
        }
    for (const TMapSector& sector : level.sectors)
      for (const std::string& name : {sector.floorflat, sector.ceilingflat})
        if (name.starts_with("TZXF")) {
          EXPECT_TRUE(names.count(name)) << map << " " << name;
        }
  }
  // Heights differ from room to room.
  std::set<int32_t> ceilings;
  for (const TMapSector& sector : Level("E1M1").sectors) ceilings.insert(sector.ceiling - sector.floor);
  EXPECT_GE(ceilings.size(), 2u);
}

// Each sector's sides, walked along their lines (backwards on a back side),
// leave every corner as often as they reach it.
TEST_F(SampleData, EverySectorIsClosed) {
  for (const std::string map : {"E1M1", "E1M2"}) {
    const TConvertedLevel level = Level(map);
    std::map<std::pair<int32_t, std::pair<int32_t, int32_t>>, int32_t> balance;
    auto walk = [&](int32_t sidenum, TMapPoint from, TMapPoint to) {
      if (sidenum == 0xffff) return;
      ASSERT_LT(static_cast<size_t>(sidenum), level.sides.size());
      const int32_t sector = level.sides[sidenum].sector;
      balance[{sector, {from.x, from.y}}]--;
      balance[{sector, {to.x, to.y}}]++;
    };
    for (const TMapLine& line : level.lines) {
      if (line.front == 0xffff && line.back == 0xffff) continue;  // the converter's parking lines
      walk(line.front, level.Start(line), level.End(line));
      walk(line.back, level.End(line), level.Start(line));
    }
    for (const auto& [corner, count] : balance)
      EXPECT_EQ(count, 0) << map << " sector " << corner.first << " at " << corner.second.first << ","
                          << corner.second.second;
  }
}

// Every passage between two rooms can be seen through from both sides (the
// game wall flag 0x02 makes a line solid from its front), and every room is
// lit well enough to be seen.
TEST_F(SampleData, PassagesAreOpenAndRoomsLit) {
  for (const std::string map : {"E1M1", "E1M2"}) {
    const TConvertedLevel level = Level(map);
    std::istringstream rmap(level.rmap);
    std::string key;
    int64_t wall = -1, passages = 0;
    while (rmap >> key) {
      if (key == "wallid") rmap >> wall;
      if (key != "wallflags") continue;
      int64_t flags = 0;
      rmap >> flags;
      ASSERT_LT(static_cast<size_t>(wall), level.lines.size()) << map;
      if (level.lines[static_cast<size_t>(wall)].back == 0xffff) continue;
      passages++;
      EXPECT_EQ(flags & 0x02, 0) << map << " line " << wall;
    }
    EXPECT_GE(passages, 2) << map;
    for (const TMapSector& sector : level.sectors) EXPECT_GE(sector.light, 200) << map;
  }
}

namespace {

// The sector whose outline holds the point (crossings of a ray toward +x),
// -1 when none does; `clearance` gets the distance to the nearest line.
int32_t SectorAt(const TConvertedLevel& level, TMapPoint p, double& clearance) {
  clearance = 1e9;
  std::map<int32_t, int32_t> crossings;
  for (const TMapLine& line : level.lines) {
    if (line.front == 0xffff && line.back == 0xffff) continue;
    const TMapPoint a = level.Start(line), b = level.End(line);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    clearance = std::min(clearance, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    if ((a.y > p.y) == (b.y > p.y) || a.x + (p.y - a.y) * dx / dy <= p.x) continue;
    for (int32_t side : {line.front, line.back})
      if (side != 0xffff) crossings[level.sides[side].sector]++;
  }
  int32_t found = -1;
  for (const auto& [sector, count] : crossings)
    if (count % 2 == 1) found = found < 0 ? sector : -2;
  return found;
}

// DroneA, LightAssault and Airmine.
const std::set<int32_t> kFlyers = {1033, 1035, 1040};

}  // namespace

// Four player starts, four deathmatch starts, the game's pickups and
// enemies, each inside one room clear of its walls: on the floor, but the
// flying enemies hover between the room's floor and its ceiling.
TEST_F(SampleData, LevelsHoldStartsPickupsAndEnemiesInsideTheRooms) {
  for (const std::string map : {"E1M1", "E1M2"}) {
    const TConvertedLevel level = Level(map);
    ASSERT_EQ(level.things.size(), level.rthings.size()) << map;
    std::map<int32_t, int32_t> types;
    for (size_t i = 0; i < level.things.size(); i++) {
      const TMapThing& thing = level.things[i];
      types[thing.type]++;
      double clearance = 0;
      const int32_t sector = SectorAt(level, {thing.x, thing.y}, clearance);
      ASSERT_GE(sector, 0) << map << " type " << thing.type << " at " << thing.x << "," << thing.y;
      EXPECT_GE(clearance, 64) << map << " type " << thing.type;
      const int32_t height = level.rthings[i][0], room = level.sectors[sector].ceiling - level.sectors[sector].floor;
      if (kFlyers.count(thing.type)) {
        EXPECT_GE(height, 32) << map << " type " << thing.type;
        EXPECT_LE(height, room - 64) << map << " type " << thing.type;
      } else {
        EXPECT_EQ(height, 0) << map << " type " << thing.type;
      }
    }
    for (int32_t player = 1; player <= 4; player++) EXPECT_EQ(types[player], 1) << map << " player " << player;
    EXPECT_EQ(types[11], 4) << map;
    int32_t pickups = 0, enemies = 0, flyers = 0;
    for (const auto& [type, count] : types) {
      pickups += type >= 1000 && type <= 1027 ? count : 0;
      enemies += type >= 1028 && type <= 1066 ? count : 0;
      flyers += kFlyers.count(type) ? count : 0;
      EXPECT_TRUE(type <= 4 || type == 11 || (type >= 1000 && type <= 1066)) << map << " type " << type;
    }
    EXPECT_GE(pickups, 3) << map;
    EXPECT_GE(enemies, 3) << map;
    EXPECT_GE(flyers, 3) << map;
    // Some things stay out of the easier skills.
    EXPECT_TRUE(std::any_of(level.things.begin(), level.things.end(), [](const TMapThing& t) { return t.options != 7; }))
        << map;
  }
}

TEST_F(SampleData, EveryTextureUsesExistingPatches) {
  const TConvertedLump* textures = Find(lumps, "TEXTURE0");
  const TConvertedLump* pnames = Find(lumps, "PNAMES0");
  ASSERT_NE(textures, nullptr);
  ASSERT_NE(pnames, nullptr);
  const int32_t patchcount = static_cast<int32_t>(GetLE32(pnames->bytes.data()));
  ASSERT_EQ(pnames->bytes.size(), 4u + 8u * patchcount);
  const uint8_t* t = textures->bytes.data();
  const int32_t count = static_cast<int32_t>(GetLE32(t));
  EXPECT_GE(count, 3 + 2);  // the filler, at least two walls, a sky
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* record = t + GetLE32(t + 4 + 4 * i);
    const int32_t patches = S16(record + 20);
    ASSERT_GE(patches, 1);
    for (int32_t p = 0; p < patches; p++) {
      const int32_t index = S16(record + 22 + 10 * p + 4);
      ASSERT_GE(index, 0);
      ASSERT_LT(index, patchcount);
      EXPECT_TRUE(names.count(Name8(pnames->bytes.data() + 4 + 8 * index))) << Name8(record);
    }
  }
  // One 64 x 64 wall and one of another size.
  EXPECT_TRUE(names.count("TZXW0002"));
}

TEST_F(SampleData, HoldsMusicSoundsAndTexts) {
  for (const char* name : {"D_INTRO", "D_E1M1", "D_E1M2", "SNDINFO", "TARNOINF", "TITLEPIC", "COCKPIT", "SMALLFNT",
                           "HELP01", "MNTEXT11", "BRIEF_11", "OBJ11PRI", "OBJ11SEC", "RSKY1", "RSKY1B", "TZXF0000",
                           "ZT00A0", "ZT33A1", "ZT33A8", "EXPBA0", "PLAYA1"})
    EXPECT_TRUE(names.count(name)) << name;
  const TConvertedLump* module = Find(lumps, "D_E1M1");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Text().substr(1080, 4), "M.K.");
}

// The sprites of the game's types the sample levels use, with their
// projectiles and effects, are drawn pictures, not the converter's empty
// stand-in, and a sprite seen from several sides shows each side its own.
TEST_F(SampleData, SpritesOfTheGamesTypesAreDrawn) {
  static const std::set<std::string> kSprites = {
      "ZT00", "ZT01", "ZT02", "ZT12", "ZT15", "ZT18", "ZT25",  // pickups
      "ZT33", "ZT35", "ZT40", "ZT62",                          // enemies
      "X067", "X068", "X069", "EXPB", "EXPS", "SMOB", "SMOS", "PUFF", "X075", "X077", "X078", "X079", "X081", "X084",
      "X085", "X086", "X087", "X088", "X089", "X090", "X091", "X092", "X093",  // projectiles and effects
      "PLAY", "9000", "9001"};
  const std::vector<uint8_t> empty(TZ_EmptySprite, TZ_EmptySprite + TZ_EMPTYSPRITESIZE);
  std::set<std::string> seen;
  std::map<std::string, std::set<std::vector<uint8_t>>> views;  // by sprite and frame
  std::map<std::string, size_t> rotations;
  for (const TZ_SpriteEntry& entry : TZ_BuildSpriteTable()) {
    const std::string sprite = entry.lump.substr(0, 4);
    if (!kSprites.count(sprite)) continue;
    seen.insert(sprite);
    const TConvertedLump* lump = Find(lumps, entry.lump);
    ASSERT_NE(lump, nullptr) << entry.lump;
    EXPECT_NE(lump->bytes, empty) << entry.lump << " " << entry.source;
    int32_t opaque = 0;
    for (const std::vector<int>& column : Decode(lump->bytes).columns)
      opaque += static_cast<int32_t>(std::count_if(column.begin(), column.end(), [](int v) { return v >= 0; }));
    EXPECT_GE(opaque, 8) << entry.lump << " " << entry.source;
    if (entry.lump[5] == '0') continue;
    views[entry.lump.substr(0, 5)].insert(lump->bytes);
    rotations[entry.lump.substr(0, 5)]++;
  }
  EXPECT_EQ(seen, kSprites);
  EXPECT_GE(views.size(), 8u);
  for (const auto& [frame, pictures] : views) EXPECT_EQ(pictures.size(), rotations[frame]) << frame;
}

// Every character of the small font is drawn, in four columns with a blank
// fifth, no two alike, descending below the line only where letters do; a
// few glyphs are checked pixel by pixel against how they are meant to look.
TEST_F(SampleData, SmallFontGlyphsAreReadableCharacters) {
  const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.?[]!:;\"`,-0123456789_";
  const std::string descenders = "gjpqy;,_";
  std::map<char, std::vector<std::string>> art;
  std::set<std::vector<std::string>> shapes;
  for (char c : characters) {
    const std::string name = "FNTA" + std::string(c < 100 ? "0" : "") + std::to_string(c);
    const TConvertedLump* lump = Find(lumps, name);
    ASSERT_NE(lump, nullptr) << c;
    const TDecoded d = Decode(lump->bytes);
    ASSERT_EQ((std::vector<int>{d.width, d.height}), (std::vector<int>{5, 6})) << c;
    std::vector<std::string> rows(6, std::string(5, '.'));
    for (int x = 0; x < 5; x++)
      for (int y = 0; y < 6; y++)
        if (d.columns[x][y] >= 0) rows[y][x] = '#';
    int drawn = 0;
    for (const std::string& row : rows) drawn += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_GE(drawn, 1) << c;
    for (const std::string& row : rows) EXPECT_EQ(row[4], '.') << c;
    EXPECT_EQ(rows[5] != ".....", descenders.find(c) != std::string::npos) << c;
    shapes.insert(rows);
    art[c] = rows;
  }
  EXPECT_EQ(shapes.size(), characters.size());
  EXPECT_EQ(art['A'], (std::vector<std::string>{".##..", "#..#.", "####.", "#..#.", "#..#.", "....."}));
  EXPECT_EQ(art['g'], (std::vector<std::string>{".....", ".###.", "#..#.", ".###.", "...#.", ".##.."}));
  EXPECT_EQ(art['7'], (std::vector<std::string>{"####.", "...#.", "..#..", ".#...", ".#...", "....."}));
  EXPECT_EQ(art['_'], (std::vector<std::string>{".....", ".....", ".....", ".....", ".....", "####."}));
  const TDecoded strip = Decode(Find(lumps, "SMALLFNT")->bytes);
  EXPECT_EQ((std::vector<int>{strip.width, strip.height}), (std::vector<int>{368, 6}));
}

// The cockpit frames the view: its rim is drawn, its middle stays see-through,
// and no drawn pixel carries the transparent index.
TEST_F(SampleData, CockpitIsAFrameAroundAClearView) {
  const TConvertedLump* lump = Find(lumps, "COCKPIT");
  ASSERT_NE(lump, nullptr);
  const TDecoded cockpit = Decode(lump->bytes);
  ASSERT_EQ((std::vector<int>{cockpit.width, cockpit.height, cockpit.left, cockpit.top}),
            (std::vector<int>{320, 200, 0, 0}));
  int32_t rim = 0, view = 0, holes = 0;
  for (int x = 0; x < 320; x++)
    for (int y = 0; y < 200; y++) {
      const int v = cockpit.columns[x][y];
      EXPECT_NE(v, 254);
      if (x < 8 || x >= 312 || y < 6 || y >= 180) rim += v >= 0;
      if (x >= 40 && x < 280 && y >= 20 && y < 150) view += v >= 0, holes++;
    }
  EXPECT_EQ(rim, 2 * 8 * 200 + (6 + 20) * 304);  // every rim pixel
  EXPECT_EQ(view, 0);
  EXPECT_GT(holes, 0);
}

// The title fills the screen with a picture, not a flat colour: many colours,
// none covering most of it, and the lettering breaks up the rows it crosses.
TEST_F(SampleData, TitlePictureIsAWholeScreenWithStructure) {
  const TDecoded title = Decode(Find(lumps, "TITLEPIC")->bytes);
  ASSERT_EQ((std::vector<int>{title.width, title.height}), (std::vector<int>{320, 200}));
  std::map<int, int32_t> colours;
  for (const std::vector<int>& column : title.columns)
    for (int v : column) colours[v]++;
  EXPECT_EQ(colours.count(-1), 0u);  // fully opaque
  EXPECT_GE(colours.size(), 8u);
  for (const auto& [colour, count] : colours) EXPECT_LT(count, 320 * 200 / 2) << colour;
  int32_t changes = 0;
  for (int x = 1; x < 320; x++) changes += title.columns[x][70] != title.columns[x - 1][70];
  EXPECT_GE(changes, 6);
}

// Every sound is a mono 8-bit PCM wave at 11,025 Hz with samples that move.
TEST_F(SampleData, SoundsAreWavesWithSound) {
  const TConvertedLump* sndinfo = Find(lumps, "SNDINFO");
  ASSERT_NE(sndinfo, nullptr);
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) {
    char name[16];
    std::snprintf(name, sizeof(name), "DS_%05d", i);
    EXPECT_NE(sndinfo->Text().find(std::string("tarno/") + TZ_SoundResourceNames[i] + " " + name), std::string::npos)
        << name;
    const TConvertedLump* lump = Find(lumps, name);
    ASSERT_NE(lump, nullptr) << name;
    const std::vector<uint8_t>& b = lump->bytes;
    ASSERT_GE(b.size(), 44u) << name;
    const std::string text(b.begin(), b.end());
    EXPECT_EQ(text.substr(0, 4), "RIFF");
    EXPECT_EQ(GetLE32(b.data() + 4), b.size() - 8) << name;
    EXPECT_EQ(text.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ((std::vector<int64_t>{GetLE16(b.data() + 20), GetLE16(b.data() + 22), GetLE32(b.data() + 24),
                                    GetLE16(b.data() + 34)}),
              (std::vector<int64_t>{1, 1, 11025, 8}))
        << name;
    EXPECT_EQ(text.substr(36, 4), "data");
    const uint32_t length = GetLE32(b.data() + 40);
    ASSERT_GT(length, 0u) << name;
    ASSERT_LE(44 + length, b.size()) << name;
    const auto [low, high] = std::minmax_element(b.begin() + 44, b.begin() + 44 + length);
    EXPECT_GE(*high - *low, 64) << name;
  }
}

class SampleLumpDirectory : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    PAK_InitFileSystem();
  }
  void TearDown() override {
    TZ_ShutDownTarnoAlias();
    PAK_ShutDown();
    TLumpDirTest::TearDown();
  }
};

TEST_F(SampleLumpDirectory, EveryScreenAndHudNameResolves) {
  TCapturePrint quiet;
  TDStringList files;
  files.Add(kSample);
  W_InitMultipleFiles(files);
  TZ_InitTarnoAlias();
  for (const char* name :
       {"COCKPIT", "StatusBarImage", "Weapon1Image", "Weapon2Image", "Weapon3Image", "Weapon4Image",
        "Weapon5Image", "Weapon6Image", "Weapon7Image", "EnhancedEPCWeaponPicture", "SuperEPCWeaponPicture",
        "WeaponNumOn1", "WeaponNumOff7", "WeaponNumUse4", "ThreatOffMap", "ThreatOnMap", "ArmourBar", "ShieldBar",
        "EnergyBar", "StatAmmo1", "StatAmmo2", "StatAmmo3", "StatAmmo4", "PowerUpIcon[1]", "PowerUpIcon[2]",
        "PowerUpIcon[3]", "PowerUpIcon[4]", "PowerUpIcon[5]", "PlasmaIcon", "CrossHair", "CrossLock1", "CrossLock2",
        "CrossLock3", "CrossLock4", "CrossLock5", "CrossLock6", "DemoDecal", "BriefScreen", "MainTitle",
        "SelectEpisode", "EpisodeButton1", "EpisodeButton2", "EpisodeButton3", "SelectSkill", "SkillButton1",
        "SkillButton2", "SkillButton3", "SkillButton4", "PlayerNameBox", "TopTenScreen", "DebriefScreen1",
        "DebriefScreen2", "DebriefScreen3", "SaveLoadScreen", "LeftArrow", "RightArrow", "OrderInfo[1]",
        "MissionPrimary[1][1]", "MissionSecondary[1][1]", "MissionText[1][1]", "MissionBrief[1][1]",
        "SndEndOfLevel", "SndShot", "SndExplode", "EndEpisode1Text", "EndEpisode2Text", "EndEpisode3Text"})
    EXPECT_GE(W_CheckNumForName(name, 0), 0) << name;
}

// The pages' backgrounds leave the places of their items plain: in each
// rectangle where a page draws a button, a slot, a thumbnail, a text or a
// box, every row of the background is one colour, so no title or drawing
// of its own lies under the item. The pilot-name box carries its label.
TEST_F(SampleLumpDirectory, PageBackgroundsLeaveTheirItemsPlacesPlain) {
  TCapturePrint quiet;
  TDStringList files;
  files.Add(kSample);
  W_InitMultipleFiles(files);
  TZ_InitTarnoAlias();
  const auto picture = [](const char* name) {
    const int32_t lump = W_CheckNumForName(name, 0);
    EXPECT_GE(lump, 0) << name;
    std::vector<uint8_t> bytes(lump < 0 ? 0 : static_cast<size_t>(W_LumpLength(lump)));
    if (lump >= 0) W_ReadLump(lump, bytes.data());
    return Decode(bytes);
  };
  struct {
    const char* page;
    const char* item;
    int x0, y0, x1, y1;  // the item's rectangle, ends excluded
  } const cases[] = {
      {"SelectEpisode", "episode 1", 36, 22, 196, 46},   {"SelectEpisode", "episode 2", 36, 81, 196, 105},
      {"SelectEpisode", "episode 3", 37, 142, 197, 166}, {"SelectEpisode", "pilot-name box", 108, 80, 308, 120},
      {"SaveLoadScreen", "slots and arrows", 18, 9, 146, 160}, {"SaveLoadScreen", "thumbnail", 196, 14, 290, 86},
      {"SaveLoadScreen", "page name", 270, 96, 312, 110},
  };
  for (const auto& c : cases) {
    const TDecoded d = picture(c.page);
    ASSERT_EQ(d.width, 320) << c.page;
    ASSERT_EQ(d.height, 200) << c.page;
    for (int y = c.y0; y < c.y1; y++)
      for (int x = c.x0 + 1; x < c.x1; x++)
        ASSERT_EQ(d.columns[x][y], d.columns[c.x0][y]) << c.page << ", " << c.item << ": " << x << ", " << y;
  }
  // The label: more than one colour in the box's rows above the name.
  const TDecoded box = picture("PlayerNameBox");
  ASSERT_GE(box.height, 34);
  std::set<int> colours;
  for (int y = 6; y < 20; y++)
    for (int x = 40; x < 160; x++) colours.insert(box.columns[x][y]);
  EXPECT_GT(colours.size(), 1u);
}

TEST_F(SampleLumpDirectory, TheArchiveAddsOnlyTheEngineLumps) {
  TCapturePrint quiet;
  ASSERT_TRUE(pakmanager->AddFile(kArchive));
  TDStringList files;
  W_InitMultipleFiles(files);
  for (const char* name : {"STKEYS0", "STKEYS1", "STKEYS2", "STKEYS3", "STKEYS4", "STKEYS5", "CKEYBAR", "SKEYBAR",
                           "TNT1A0", "NULLA0", "-NO-FLAT", "BRDR_T", "BRDR_B", "BRDR_L", "BRDR_R", "BRDR_TL",
                           "BRDR_TR", "BRDR_BL", "BRDR_BR", "BACKIMG", "DEMOTIME", "DSPISTOL", "DSPAIN1", "DSWAKE1",
                           "DSWAKE2", "DSWAKE5", "DSACT3", "DEMO1"})
    EXPECT_GE(W_CheckNumForName(name, 0), 0) << name;
  for (int32_t i = 0; i < numlumps; i++) {
    const std::string name = char8tostring(W_GetNameForNum(i));
    EXPECT_NE(name, "PALETTE");
    EXPECT_NE(name, "TEXTURE0");
    EXPECT_FALSE(name.starts_with("TZX") || name.starts_with("FNTA")) << name;
  }
}

// Stored entries with their sizes in the local headers, in name order.
TEST(SampleArchive, EntriesCarryNoDataDescriptors) {
  const std::string zip = FileBytes(kArchive);
  ASSERT_GT(zip.size(), 22u);
  const uint8_t* end = reinterpret_cast<const uint8_t*>(zip.data()) + zip.size() - 22;
  ASSERT_EQ(GetLE32(end), 0x06054b50u);
  const int32_t entries = GetLE16(end + 10);
  const uint8_t* dir = reinterpret_cast<const uint8_t*>(zip.data()) + GetLE32(end + 16);
  std::vector<std::string> entrynames;
  for (int32_t i = 0; i < entries; i++) {
    ASSERT_EQ(GetLE32(dir), 0x02014b50u);
    EXPECT_EQ(GetLE16(dir + 8) & 8, 0);
    const int32_t namelength = GetLE16(dir + 28);
    entrynames.emplace_back(reinterpret_cast<const char*>(dir + 46), static_cast<size_t>(namelength));
    dir += 46 + namelength + GetLE16(dir + 30) + GetLE16(dir + 32);
  }
  EXPECT_TRUE(std::is_sorted(entrynames.begin(), entrynames.end()));
  EXPECT_NE(std::find(entrynames.begin(), entrynames.end(), "MOX.WAD"), entrynames.end());
}

// The tools write the same bytes again.
TEST(SampleArchive, ToolsAreDeterministic) {
  TTempDir dir;
  const std::string dat = dir.File("again.dat"), pk3 = dir.File("again.pk3");
  ASSERT_EQ(std::system(("'" + std::string(MOX_SAMPLE_TOOL) + "' '" + dat + "'").c_str()), 0);
  ASSERT_EQ(std::system(("'" + std::string(MOX_PK3_TOOL) + "' '" + pk3 + "' '" + MOX_PK3_FOLDER + "' '" +
                          MOX_PK3_DEMO + "'")
                             .c_str()),
            0);
  EXPECT_TRUE(FileBytes(dat) == FileBytes(kSample));
  EXPECT_TRUE(FileBytes(pk3) == FileBytes(kArchive));
  EXPECT_LT(FileBytes(kSample).size(), 2u * 1024 * 1024);
}

// Every compiler writes these very bytes: a draw whose order the language
// leaves open, or anything else the build decides, shows here. A change of
// the sample on purpose writes its new digest here.
TEST(SampleArchive, SampleBytesAreTheSameWithEveryCompiler) {
  const std::string dat = FileBytes(kSample);
  EXPECT_EQ(SHA1HexText(SHA1BufferText(dat.data(), static_cast<int64_t>(dat.size()))),
            "6c797d179bfd4df4a35b17e17b4fdb33bc5b095c");
}
