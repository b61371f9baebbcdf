// The game-API level with the render core's catalogues: the wall textures
// STONE (64 x 128, number 1) and WOOD (32 x 72, number 2), the flats FLOOR,
// CEIL and F_SKY1 (the sky), and the custom colormap FOGMAP. The left room
// (sector 0) has special 1, the right one (sector 1) the stored tag 0xFFFF;
// wall 0 carries a STONE middle texture and the tag 0x8000, walls 1 and 3
// the tag 5; line 6 is the two-sided line between the rooms.
#pragma once

#include <string>

#include "../render_soft/core/render_lumps.h"
#include "Base/m_smallmath.h"
#include "gameapi_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "world/p_allowance.h"
#include "world/p_level.h"

class LevelApiTest : public GameApiTest {
 protected:
  TMapBuilder Map() override {
    TMapSector left, right;
    left.special = 1;
    right.tag = -1;
    TMapBuilder map = TwoRoomsWithNode(left, right);
    map.sides[0].middle = "STONE";
    map.lines[0].tag = -32768;
    map.lines[1].tag = 5;
    map.lines[3].tag = 5;
    int32_t at = ML_BLOCKMAP + 1;
    const auto lump = [&](const std::string& name, const std::string& bytes) { map.SetLump(at++, name, bytes); };
    lump("F_START", "");
    for (const char* flat : {"FLOOR", "CEIL", "F_SKY1"}) lump(flat, std::string(4096, '\x01'));
    lump("F_END", "");
    lump("P1", SolidPatch(2, 16, 0));
    lump("PNAMES", PNamesBytes({"P1"}));
    lump("TEXTURE0", TextureDirectoryBytes({{"NOTEX", 8, 8, {{0, 0, 0}}},
                                            {"STONE", 64, 128, {{0, 0, 0}}},
                                            {"WOOD", 32, 72, {{0, 0, 0}}}}));
    return map;
  }

  void SetUp() override {
    M_ResetHashValues();
    GameApiTest::SetUp();
    R_InitTextures();
    R_InitFlatTable();
    colormaps[0].name = "FOGMAP";
    CustomColormaps = colormaps;
    CustomColormapCount = 1;
    skyflatnum = 2;
  }

  void TearDown() override {
    skyflatnum = -1;
    CustomColormaps = nullptr;
    CustomColormapCount = 0;
    R_FreeFlats();
    R_FreeTextures();
    GameApiTest::TearDown();
  }

  customcolormap_t colormaps[1];
};
