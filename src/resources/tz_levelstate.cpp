/*
 * Turns game walls and coordinates into the linedefs, sidedefs and vertexes collected in one
 * shared tzlevelstate_t. TZ_LevelAddWall is the main path: it decides which of a wall's two
 * sectors get a side, appends those sides, finds or adds both end points, then pushes the linedef
 * and its RMAP lines. The records refer to one another by position in the state's vectors, so
 * removing or reordering entries means renumbering. The level's sectors must be loaded first,
 * because the choice of sides reads them.
 */
#include "resources/tz_levelstate.h"

#include <cmath>

#include "Base/m_numtext.h"

namespace {

constexpr int16_t ML_BLOCKING = 0x0001;
constexpr int16_t ML_TWOSIDED = 0x0004;
constexpr int16_t ML_KEPTFRONT = 0x0880;

bool IsSector(const tzlevelstate_t& state, int16_t sector) {
  return sector >= 0 && sector < static_cast<int32_t>(state.level.sectors.size());
}

// A sector with no textures and no height between floor and ceiling is only a
// placeholder: walls towards it block.
bool IsRealSector(const tzlevelstate_t& state, int16_t sector) {
  const tzsector_t& s = state.level.sectors[sector];
  return s.floortexture != 0 || s.ceilingtexture != 0 || s.floorheight != s.ceilingheight;
}

uint16_t AddSide(tzlevelstate_t& state, const tzwall_t& wall, int16_t sector) {
  tzmapsidedef_t side;
  // Offsets from 0 up are reduced modulo 128, so 200 becomes 72; negative ones pass unchanged.
  side.textureoffset = wall.xoffset >= 0 ? static_cast<int16_t>(wall.xoffset & 127) : wall.xoffset;
  side.rowoffset = 0;
  // Wall textures count from 0 but names from 1: texture 0 gives "TZXW0001".
  const std::string texture = TZ_LevelTextureName("TZXW", wall.texture + 1);
  if (wall.flags & TZ_WF_SOLID) {
    side.upper = "-";
    side.lower = "-";
    side.middle = texture;
  } else {
    side.lower = (wall.flags & TZ_WF_LOWER) ? texture : "-";
    side.upper = (wall.flags & TZ_WF_UPPER) ? TZ_LevelTextureName("TZXW", wall.uppertexture + 1) : "-";
    side.middle = (wall.flags & TZ_WF_MIDDLE) ? texture : "-";
  }
  side.sector = static_cast<uint16_t>(sector);
  state.sidedefs.push_back(std::move(side));
  // The index must stay below 0xFFFF, which means "no side" in a linedef.
  return static_cast<uint16_t>(state.sidedefs.size() - 1);
}

}  // namespace

std::string TZ_LevelTextureName(std::string_view prefix, int32_t number) {
  return std::string(prefix) + IntToTextZeroPad(4, number);
}

int16_t TZ_LevelByteAngle(uint8_t angle) {
  // Angle 64 gives 90; 16 gives 22.5, which rounds to the even 22.
  return static_cast<int16_t>(std::nearbyint(angle / 256.0 * 360.0));
}

tzmapvertex_t TZ_LevelMapPoint(const tzlevelstate_t& state, int32_t x, int32_t y) {
  return TZ_LevelMapPointWrapped(state.wrap, x, y);
}

tzmapvertex_t TZ_LevelMapPointWrapped(bool wrap, int32_t x, int32_t y) {
  // 64-bit arithmetic keeps the extreme inputs defined; the narrowing is the
  // same modular result a 32-bit sum gives.
  const int64_t gx = x;
  const int64_t gy = y;
  // With wrap on, x = 48000 gives -17536 and y moves up by a further 4096; without it the same x
  // gives 15233.
  if (wrap && x > 47999) return {static_cast<int16_t>(gx - 65536), static_cast<int16_t>(-gy - 4096)};
  return {static_cast<int16_t>(gx - 32767), static_cast<int16_t>(-gy)};
}

int32_t TZ_LevelVertex(tzlevelstate_t& state, int16_t x, int16_t y) {
  // Going through uint16_t stops a negative y from sign-extending over x's half: (-1, 2) packs to
  // 0xFFFF0002.
  const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
  // The size before the push is the new vertex's index, so the push must follow at once.
  const auto [it, added] = state.vertexindex.try_emplace(key, static_cast<int32_t>(state.vertexes.size()));
  if (added) state.vertexes.push_back({x, y});
  return it->second;
}

int32_t TZ_LevelAddWall(tzlevelstate_t& state, const tzwall_t& wall) {
  // The range check comes first because IsRealSector indexes unchecked. Keeping the front waives
  // the placeholder test, not the range check.
  const bool front =
      IsSector(state, wall.frontsector) && ((wall.flags & TZ_WF_KEEPFRONT) || IsRealSector(state, wall.frontsector));
  const bool back = IsSector(state, wall.backsector) && IsRealSector(state, wall.backsector);

  tzmaplinedef_t line{};
  line.sidenum[0] = TZ_NOSIDE;
  line.sidenum[1] = TZ_NOSIDE;
  if (front) line.sidenum[0] = AddSide(state, wall, wall.frontsector);
  if (back) line.sidenum[front ? 1 : 0] = AddSide(state, wall, wall.backsector);
  const uint16_t start = static_cast<uint16_t>(TZ_LevelVertex(state, static_cast<int16_t>(wall.x1), static_cast<int16_t>(wall.y1)));
  const uint16_t end = static_cast<uint16_t>(TZ_LevelVertex(state, static_cast<int16_t>(wall.x2), static_cast<int16_t>(wall.y2)));
  // Without a front side the back side is the only one, so the line turns
  // round to keep that side's sector on its right.
  line.v1 = front ? start : end;
  line.v2 = front ? end : start;
  if (front && back) line.flags |= ML_TWOSIDED;
  if (wall.flags & TZ_WF_KEEPFRONT) line.flags |= ML_KEPTFRONT;
  // True for exactly one side, which then sits in slot 0. A wall with neither side skips this, so
  // TZ_NOSIDE is not used as an index.
  if (front != back) {
    line.flags |= ML_BLOCKING;
    tzmapsidedef_t& only = state.sidedefs[line.sidenum[0]];
    if (only.middle == "-") only.middle = only.upper;
  }
  state.linedefs.push_back(line);

  const int32_t number = static_cast<int32_t>(state.linedefs.size() - 1);
  state.rmap.Add("wallid " + IntToText(number));
  // Clears bit 30 and sets bit 29: 0x40000001 is written as 0x20000001.
  state.rmap.Add("wallflags " + IntToText(static_cast<int32_t>((wall.flags & 0xBFFFFFFFu) | 0x20000000u)));
  state.rmap.Add("wallhitpoints " + IntToText(wall.hitpoints));
  state.rmap.Add("walltrigger " + IntToText(wall.trigger));
  state.rmap.Add("");
  return number;
}
