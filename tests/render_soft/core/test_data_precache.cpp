// The level precache and the level reset of the renderer's data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "render_data_fixture.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_sprites.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"
#include "world/info.h"

namespace {

// Runs the level precache on a hand-made level and checks which lumps end up in the cache and what
// memory report is printed. SetUp installs the WAD first, then points the world's globals at one
// sector and one side held by the fixture. Each test drops the cached lumps before the precache,
// so a lump found afterwards was loaded by it. A second fixture, SpritePrecache, does the same for
// sprites, which are reached through the thinker list.
class LevelData : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    Add("PALETTE", GreyPalette());
    Add("SHADES", TestShades());
    Marker("F_START");
    // 65536 bytes is a 256 x 256 flat, the 64 KB the report has to show at least.
    Add("USEDFLAT", std::string(65536, '\x01'));
    Add("IDLEFLAT", std::string(4096, '\x02'));
    Marker("F_END");
    Marker("S_START");
    Marker("S_END");
    // Each texture gets a patch of its own, so a patch in the cache tells which texture was
    // precached.
    for (const char* name : {"P1", "P2", "P3"}) Add(name, SolidPatch(64, 128, 0));
    Add("PNAMES", PNamesBytes({"P1", "P2", "P3"}));
    Add("TEXTURE0", TextureDirectoryBytes({{"WALL", 64, 128, {{0, 0, 0}}},
                                           {"SKY", 64, 128, {{0, 0, 1}}},
                                           {"IDLE", 64, 128, {{0, 0, 2}}}}));
    Install();
    R_InitData();
    // Flat 0 is USEDFLAT; no sector shows IDLEFLAT, so that one must stay unloaded.
    sector.FloorPicture = 0;
    sector.CeilingPicture = 7;  // outside the table: skipped
    side.TopTexture = 0;
    // -1 and 99 lie outside the three textures and must be passed over without an error.
    side.BottomTexture = -1;
    side.MiddleTexture = 99;
    Sectors = &sector;
    NumSectors = 1;
    Sides = &side;
    NumSides = 1;
    // No side uses texture 1, so P2 gets loaded only if the precache adds the sky itself.
    skytexture = 1;
  }
  void TearDown() override {
    // The world's globals point at members of this fixture and would dangle after it.
    Sectors = nullptr;
    NumSectors = 0;
    Sides = nullptr;
    NumSides = 0;
    skytexture = 0;
    TRenderDataTest::TearDown();
  }
  sector_t sector{};
  side_t side{};
};

TEST_F(LevelData, ThePrecacheLoadsWhatTheLevelShowsAndReportsItsMemory) {
  // R_InitData may have left lumps in the cache; without this the checks for idle lumps would say
  // nothing about the precache.
  Z_FreeTags(ZONE_PURGELEVEL, ZONE_CACHE);
  TCapturePrint print;
  R_PrecacheLevel();
  std::smatch kb;
  const std::string text = print.Text();
  // regex_match has to cover the whole output, so an extra warning between the sections also fails
  // the test.
  const std::regex lines(
      "R_PrecacheLevel\\(\\)\r\n"
      " Precaching flats\r\n *(-?\\d+) KB memory usage for flats\r\n"
      " Precaching textures\r\n *(-?\\d+) KB memory usage for textures\r\n"
      " Precaching sprites\r\n *(-?\\d+) KB memory usage for sprites\r\n");
  ASSERT_TRUE(std::regex_match(text, kb, lines)) << text;
  // The lumps' own bytes at least: the heap's growth comes on top.
  EXPECT_GE(std::stoi(kb[1]), 64);
  // P1 and P2 are loaded, hence two patches; the product is taken before the division so that
  // rounding down happens once.
  EXPECT_GE(std::stoi(kb[2]), 2 * static_cast<int32_t>(SolidPatch(64, 128, 0).size()) / 1024);
  for (const char* used : {"USEDFLAT", "P1", "P2"}) EXPECT_NE(W_CachedLump(W_CheckNumForName(used)), nullptr) << used;
  for (const char* idle : {"IDLEFLAT", "P3"}) EXPECT_EQ(W_CachedLump(W_CheckNumForName(idle)), nullptr) << idle;
}

TEST_F(LevelData, TheOpenGLBuildsPrecacheLoadsTheSameLumpsWithoutThe32BitCaches) {
  Z_FreeTags(ZONE_PURGELEVEL, ZONE_CACHE);
  // The counters are global and run on between tests, so the check compares with a copy and not
  // with zero.
  const TCacheStats32 before = CacheStats32;
  TCapturePrint print;
  R_PrecacheLevelLumps();
  const std::regex lines(
      "R_PrecacheLevel\\(\\)\r\n"
      " Precaching flats\r\n *\\d+ KB memory usage for flats\r\n"
      " Precaching textures\r\n *\\d+ KB memory usage for textures\r\n"
      " Precaching sprites\r\n *\\d+ KB memory usage for sprites\r\n");
  EXPECT_TRUE(std::regex_match(print.Text(), lines)) << print.Text();
  for (const char* used : {"USEDFLAT", "P1", "P2"}) EXPECT_NE(W_CachedLump(W_CheckNumForName(used)), nullptr) << used;
  for (const char* idle : {"IDLEFLAT", "P3"}) EXPECT_EQ(W_CachedLump(W_CheckNumForName(idle)), nullptr) << idle;
  EXPECT_EQ(CacheStats32.flatmisses, before.flatmisses);
}

TEST_F(LevelData, TheLevelResetEmptiesEveryPool) {
  // 12 stands for a mark left by an earlier frame; the empty mark is -1, since 0 is a valid slot.
  SlopePlaneHighWater = FloorPlane3DHighWater = VisSpriteHighWater = 12;
  R_ResetLevelRenderData();
  for (int32_t mark : {SlopePlaneHighWater, FloorPlane3DHighWater, VisSpriteHighWater})
    EXPECT_EQ(mark, -1);
}

// No S_START: the sprite range starts at lump 0, so a frame without
// pictures (every slot -1) would ask for lump -1.
class SpritePrecache : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    // XXXX has pictures for frames A and C but none for B, which leaves a gap in the middle of its
    // frames.
    Add("XXXXA0", SolidPatch(64, 128, 0));
    Add("XXXXC0", SolidPatch(64, 128, 0));
    Add("IDLEA0", SolidPatch(64, 128, 0));
    Marker("S_END");
    Add("PALETTE", GreyPalette());
    Add("SHADES", TestShades());
    Marker("F_START");
    Marker("F_END");
    Add("P1", SolidPatch(4, 128, 10));
    Add("PNAMES", PNamesBytes({"P1"}));
    Add("TEXTURE0", TextureDirectoryBytes({{"WALL", 4, 128, {{0, 0, 0}}}}));
    Install();
    R_InitData();
    // The thinker list must be set up before the test links a thing into it.
    P_InitThinkers();
  }
  void TearDown() override {
    // The thing linked by the test was a local variable, so the list is emptied to drop the
    // pointer to it.
    P_InitThinkers();
    TRenderDataTest::TearDown();
  }
};

TEST_F(SpritePrecache, FramesWithoutPicturesAreSkippedAndTheRestCounted) {
  // The list ends with 0; the position in it is the sprite number, so XXXX is 0 and IDLE is 1.
  const uint32_t names[] = {Info_PackSpriteName("XXXX"), Info_PackSpriteName("IDLE"), 0};
  R_InitSprites(names);
  // Frame B carries rotate -1, the mark the precache has to test before it uses the slots.
  ASSERT_EQ(SpriteDefinitions[0].frames[1].rotate, -1);
  mobj_t thing{};
  // The precache has to tell things from other thinkers, and the thinker function is what marks
  // this one as a thing.
  thing.thinker.function = P_MobjThinker;
  thing.sprite = 0;
  P_AddThinker(&thing.thinker);
  Z_FreeTags(ZONE_PURGELEVEL, ZONE_CACHE);
  TCapturePrint print;
  R_PrecacheLevel();
  std::smatch kb;
  const std::string text = print.Text();
  const std::regex line(" Precaching sprites\r\n *(-?\\d+) KB memory usage for sprites\r\n");
  ASSERT_TRUE(std::regex_search(text, kb, line)) << text;
  // Eight slots of each of the two frames with pictures.
  EXPECT_GE(std::stoi(kb[1]), 16 * static_cast<int32_t>(SolidPatch(64, 128, 0).size()) / 1024);
  for (const char* used : {"XXXXA0", "XXXXC0"}) EXPECT_NE(W_CachedLump(W_CheckNumForName(used)), nullptr) << used;
  // IDLE is a defined sprite, but no thing in the level uses it.
  EXPECT_EQ(W_CachedLump(W_CheckNumForName("IDLEA0")), nullptr);
}

}  // namespace
