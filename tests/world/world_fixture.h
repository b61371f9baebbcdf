// A clean zone, lump directory and level for every world test, a texture
// provider answering from name lists, and the map loading sequence.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "map_builder.h"
#include "resources/i_tmpfiles.h"
#include "resources/w_wad.h"
#include "support/test_support.h"
#include "world/p_blockmap.h"
#include "world/p_gamelumps.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_mobjspawn.h"
#include "world/p_setup.h"
#include "world/r_texturenames.h"

// Textures are numbered from 1 in list order, flats from 0; the colormap
// names are custom colormaps 0, 1, ...
class TNameListTextures : public TTextureNameProvider {
 public:
  std::vector<std::string> textures{"STONE", "WOOD", "METAL"};
  std::vector<std::string> flats{"FLOOR", "CEIL", "-NO-FLAT"};
  std::vector<std::string> colormaps{"FOGMAP", "REDMAP"};

  int32_t TextureNumForName(std::string_view name) override {
    const int32_t n = FindTextureNumForName(name);
    if (n < 0) I_Error("R_TextureNumForName(): %s not found!", std::string(name));
    return n;
  }
  int32_t SafeTextureNumForName(std::string_view name) override {
    const int32_t n = FindTextureNumForName(name);
    if (n >= 0) return n;
    if (CustomColormapNumForName(name) < 0)
      I_Warning("R_SafeTextureNumForName(): %s not found.\r\n", std::string(name));
    return 0;
  }
  int32_t FindTextureNumForName(std::string_view name) override {
    if (!name.empty() && name[0] == '-') return 0;
    const int32_t i = Index(textures, name);
    return i < 0 ? -1 : i + 1;
  }
  std::string TextureNameForNum(int32_t num) override {
    if (num == 0) return "-";
    if (num < 0) return colormaps.at(static_cast<size_t>(~num));
    return textures.at(static_cast<size_t>(num - 1));
  }
  int32_t FlatNumForName(std::string_view name) override {
    int32_t i = Index(flats, name);
    if (i < 0) i = Index(flats, "-NO-FLAT");
    if (i < 0) I_Error("R_FlatNumForName(): %s not found!", std::string(name));
    return i;
  }
  std::string FlatNameForNum(int32_t num) override {
    return num >= 0 && static_cast<size_t>(num) < flats.size() ? flats[static_cast<size_t>(num)] : std::string();
  }
  int32_t FlatNumForLump(int32_t lump) override {
    if (lump < 0 || lump >= W_NumLumps()) I_Error("R_FlatNumForLump(): Invalid lump = %d", lump);
    return lump;
  }
  int32_t CustomColormapNumForName(std::string_view name) override { return Index(colormaps, name); }
  void SetTextureTranslation(int32_t num, int32_t picture) override { texturetranslation[num] = picture; }
  void SetFlatTranslation(int32_t num, int32_t picture) override { flattranslation[num] = picture; }
  int32_t TextureHeight(int32_t num) override {
    auto it = heights.find(num);
    return it == heights.end() ? 0 : it->second;
  }

  // What the animations asked to be drawn, and the heights to tell.
  std::map<int32_t, int32_t> texturetranslation;
  std::map<int32_t, int32_t> flattranslation;
  std::map<int32_t, int32_t> heights;

 private:
  static int32_t Index(const std::vector<std::string>& list, std::string_view name) {
    const std::string upper = UpperCaseAscii(std::string(name));
    auto it = std::find(list.begin(), list.end(), upper);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
  }
};

class TWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Z_FreeTags(ZONE_LEVEL, 99);
    Z_Init();
    W_ShutDown();
    P_ClearLevelArrays();
    devparm = false;
    previous_ = R_SetTextureNameProvider(&textures);
    P_MapThingSpawner = P_SpawnMapThing;
  }
  void TearDown() override {
    Z_FreeTags(ZONE_LEVEL, 99);
    W_ShutDown();
    P_ClearLevelArrays();
    R_SetTextureNameProvider(previous_);
    P_MapThingSpawner = P_SpawnMapThing;
    devparm = false;
  }

  // The map's WAD as the whole lump directory; returns the marker.
  int32_t Install(const TMapBuilder& map) { return map.Install(dir.Path()); }

  // Vertices, sectors, sides and lines of the map's WAD; returns the marker.
  int32_t LoadLines(const TMapBuilder& map) {
    const int32_t marker = Install(map);
    EXPECT_GE(marker, 0);
    P_LoadVertexes(marker + ML_VERTEXES);
    P_LoadSectors(marker + ML_SECTORS);
    P_LoadSideDefs(marker + ML_SIDEDEFS);
    P_LoadLineDefs(marker + ML_LINEDEFS);
    return marker;
  }

  static void LoadBsp(int32_t marker) {
    P_LoadSubsectors(marker + ML_SSECTORS);
    P_LoadNodes(marker + ML_NODES);
    P_LoadSegs(marker + ML_SEGS);
  }

  // The classic lumps through the geometry step of P_SetupLevel, then the
  // snapping of slime trails. Returns the marker.
  int32_t LoadGeometry(const TMapBuilder& map) {
    const int32_t marker = Install(map);
    EXPECT_GE(marker, 0);
    P_LoadMapGeometry(marker, nullptr);
    P_RemoveSlimeTrails();
    return marker;
  }

  // The whole map, game lumps included.
  int32_t LoadMap(const TMapBuilder& map) {
    const int32_t marker = LoadGeometry(map);
    P_LoadThings(marker + ML_THINGS, P_GetGameLump(marker + ML_RTHINGS, "RTHINGS"));
    P_LoadGrid(P_GetGameLump(marker + ML_RGRID, "RGRID"));
    P_LoadMapGrid(P_GetGameLump(marker + ML_RMAPGRID, "RMAPGRID"));
    P_LoadTarnoSprites(P_GetGameLump(marker + ML_RACTION, "RACTION"));
    P_LoadTarnoTriggers(P_GetGameLump(marker + ML_RTRIGGER, "RTRIGGER"));
    return marker;
  }

  // The message of the fatal error f raises, or "(no fatal error)".
  template <class F>
  static std::string FatalText(F&& f) {
    try {
      f();
    } catch (const TFatalError& e) {
      return e.what();
    }
    return "(no fatal error)";
  }

  // The square (0,0)-(size,size) as one sector, lines counter-clockwise.
  static TMapBuilder Square(int16_t size = 256) {
    TMapBuilder map;
    map.AddPolygon({{0, 0}, {size, 0}, {size, size}, {0, size}});
    return map;
  }

  TNameListTextures textures;
  TTempDir dir;

 private:
  TTextureNameProvider* previous_ = nullptr;
};

// The same with the test's folder as the current folder and temporary files
// on, for what writes under DATA/ (the GL-node cache).
class TWorldFolderTest : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    I_InitTempFiles();
  }
  void TearDown() override {
    I_ShutDownTempFiles();
    ASSERT_EQ(chdir(previous_), 0);
    TWorldTest::TearDown();
  }

 private:
  char previous_[4096] = {};
};
