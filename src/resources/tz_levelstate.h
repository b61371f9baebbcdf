// The working state of one level conversion: the game's records as read, the
// map records being built, and the helpers that build them, shared by the
// converter and the release fix-ups that edit its output.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/m_stringlist.h"
#include "resources/tz_levelformat.h"
#include "resources/w_maplumps.h"

// The map lump records the conversion builds.
using tzmapthing_t = wadthing_t;
using tzrthing_t = wadrthing_t;
using tzmaplinedef_t = wadlinedef_t;
using tzmapsidedef_t = wadsidedef_t;
using tzmapvertex_t = wadvertex_t;
using tzmapsector_t = wadsector_t;

constexpr uint16_t TZ_NOSIDE = 0xFFFF;
constexpr int32_t TZ_RGRIDSIZE = 8 + TZ_LEVELGRIDCELLS * 2;
constexpr int32_t TZ_RMAPGRIDSIZE = TZ_LEVELGRIDCELLS * 4;

// Game-to-map transform of one sector, carried to the map through RMAP.
struct tztransform_t {
  int32_t xmul = 1;
  int32_t xadd = -32767;
  int32_t ymul = -1;
  int32_t yadd = 0;
};

struct tzlevelstate_t {
  std::string name;
  int32_t episode = 0;  // 0 when the name is not "E?M?"
  int32_t map = 0;
  std::array<bool, 3> releases = {};
  bool wrap = false;

  tzlevel_t level;
  std::vector<tztransform_t> transforms;

  std::vector<tzmapthing_t> things;
  std::vector<tzrthing_t> rthings;
  std::vector<tzmaplinedef_t> linedefs;
  std::vector<tzmapsidedef_t> sidedefs;
  std::vector<tzmapvertex_t> vertexes;
  std::vector<tzmapsector_t> sectors;
  TDStringList rmap;
  // Vertex lookup by packed (x, y): de-duplication stays linear.
  std::unordered_map<uint32_t, int32_t> vertexindex;

  // Vertex bounds after walls and things (from 100,000 and -100,000).
  int32_t minx = 100000;
  int32_t maxx = -100000;
  int32_t miny = 100000;
  int32_t maxy = -100000;
};

// Game coordinates to map coordinates, wrap-aware while the state's wrap flag
// is on; computed in 32 bits and narrowed (modular) to 16.
tzmapvertex_t TZ_LevelMapPoint(const tzlevelstate_t& state, int32_t x, int32_t y);
tzmapvertex_t TZ_LevelMapPointWrapped(bool wrap, int32_t x, int32_t y);
// The vertex at (x, y), added when there is none yet.
int32_t TZ_LevelVertex(tzlevelstate_t& state, int16_t x, int16_t y);
// Makes a linedef, its sides and its RMAP lines from a game wall whose end
// points are already map coordinates; returns the linedef number.
int32_t TZ_LevelAddWall(tzlevelstate_t& state, const tzwall_t& wall);
// "TZXW"/"TZXF" and the 4-digit number.
std::string TZ_LevelTextureName(std::string_view prefix, int32_t number);
// round(angle / 256 * 360), ties to even.
int16_t TZ_LevelByteAngle(uint8_t angle);
