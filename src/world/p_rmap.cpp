/*
 * Reads a text of keywords and numbers into the sectors and lines of the level, and converts game
 * coordinates to map coordinates. P_ParseRMAP keeps a current sector and a current line, which
 * SECTORID and WALLID change, and Apply stores the numbers of the other keywords in one of the
 * two. The sectors and lines must therefore exist before the text is read. A YADD of -4096 also
 * switches on the wrap that the two conversion functions consult.
 */
#include "world/p_rmap.h"

#include <limits>

#include "Base/i_error.h"
#include "Base/sc_engine.h"
#include "resources/w_wad.h"
#include "world/p_heightnodes.h"
#include "world/p_level.h"

bool GameCoordinateWrap = false;

namespace {

enum class Key {
  SectorId, FloorSlope, CeilingSlope, XMul, XAdd, YMul, YAdd, FloorAngle, FloorAngleX, FloorAngleY,
  CeilingAngle, CeilingAngleX, CeilingAngleY, NodesX, NodesY, FloorHeights, CeilingHeights,
  WallId, WallFlags, WallHitPoints, WallTrigger, SectorFlags, LineBriefingIgnore, None
};

// One entry of the grammar: count is at most 4, the size of the number array, and unsigned_
// selects the reading of a long word instead of a signed integer.
struct keyword_t {
  const char* name;
  Key key;
  int32_t count;  // numbers that follow
  bool unsigned_;
};

constexpr keyword_t kKeywords[] = {
    {"SECTORID", Key::SectorId, 1, false},         {"FLOORSLOPE", Key::FloorSlope, 4, false},
    {"CEILINGSLOPE", Key::CeilingSlope, 4, false}, {"XMUL", Key::XMul, 1, false},
    {"XADD", Key::XAdd, 1, false},                 {"YMUL", Key::YMul, 1, false},
    {"YADD", Key::YAdd, 1, false},                 {"FLOORANGLE", Key::FloorAngle, 1, true},
    {"FLOORANGLE_X", Key::FloorAngleX, 1, true},   {"FLOORANGLE_Y", Key::FloorAngleY, 1, true},
    {"CEILINGANGLE", Key::CeilingAngle, 1, true},  {"CEILINGANGLE_X", Key::CeilingAngleX, 1, true},
    {"CEILINGANGLE_Y", Key::CeilingAngleY, 1, true}, {"HEIGHTNODESX", Key::NodesX, 3, false},
    {"HEIGHTNODESY", Key::NodesY, 3, false},       {"FLOORHEIGHTS", Key::FloorHeights, 3, false},
    {"CEILINGHEIGHTS", Key::CeilingHeights, 3, false}, {"WALLID", Key::WallId, 1, false},
    {"WALLFLAGS", Key::WallFlags, 1, false},       {"WALLHITPOINTS", Key::WallHitPoints, 1, false},
    {"WALLTRIGGER", Key::WallTrigger, 1, false},   {"SECTORFLAGS", Key::SectorFlags, 1, false},
    {"LINEBRIEFINGIGNORE", Key::LineBriefingIgnore, 0, false},
};

const keyword_t* FindKeyword(const TScriptEngine& sc) {
  for (const keyword_t& k : kKeywords)
    if (sc.MatchString(k.name)) return &k;
  return nullptr;
}

// A plane from the converter's slope numbers a b c d of a·x + b·z + c·y + d = 0.
void SlopePlane(secplane_t& plane, int32_t* values, const int32_t (&n)[4]) {
  // The raw numbers are kept beside the plane, at the place in rmapvalues the caller chose.
  for (int32_t i = 0; i < 4; i++) values[i] = n[i];
  // The text's second number belongs to the height, so the plane's b comes from the third. For 0,
  // 393216, 0, -25165824 the results are ic = -1 and d = 64, a level plane at height 64.
  plane.a = -static_cast<float>(n[0]) / RMAP_SLOPESCALE;
  plane.b = -static_cast<float>(n[2]) / RMAP_SLOPESCALE;
  const float c = static_cast<float>(n[1]) / RMAP_SLOPESCALE;
  // c = 0 stands for the infinite quotient; the height nodes replace the plane
  // at set-up before anything reads it.
  plane.ic = c == 0.0f ? -std::numeric_limits<float>::infinity() : -1.0f / c;
  plane.d = -static_cast<float>(n[3]) / RMAP_SLOPESCALE;
}

// Stores one keyword's numbers. The caller has already acted on the two id keywords, so they leave
// at once.
void Apply(Key key, const int32_t (&n)[4], sector_t* sector, line_t* line) {
  if (key == Key::SectorId || key == Key::WallId) return;
  const bool forline = key == Key::WallFlags || key == Key::WallHitPoints || key == Key::WallTrigger ||
                       key == Key::LineBriefingIgnore;
  // A keyword whose sector or line is null, because the last id was out of range, is dropped. Past
  // this line the pointer its case uses is set; v may still be null for a line keyword, which does
  // not use it.
  if (forline ? !line : !sector) return;
  int32_t* v = sector ? sector->rmapvalues : nullptr;
  switch (key) {
    case Key::FloorSlope:
      SlopePlane(sector->floorplane, v + RMAP_FLOORSLOPE, n);
      sector->flags |= SECF_SLOPEDFLOOR | SECF_FLOORNODES;
      break;
    case Key::CeilingSlope:
      SlopePlane(sector->ceilingplane, v + RMAP_CEILINGSLOPE, n);
      sector->flags |= SECF_SLOPEDCEILING | SECF_CEILINGNODES;
      break;
    case Key::XMul: sector->xmul = n[0]; break;
    case Key::XAdd: sector->xadd = n[0]; break;
    case Key::YMul: sector->ymul = n[0]; break;
    case Key::YAdd:
      sector->yadd = n[0];
      // The flag is only ever raised here, so one such sector turns the wrap on for the whole map.
      if (n[0] == -4096) GameCoordinateWrap = true;
      break;
    // A full turn is 2048 units, since the shift by 21 fills the 32-bit angle: 512 becomes
    // 0x40000000, a quarter turn.
    case Key::FloorAngle: sector->FloorAngle = static_cast<angle_t>(n[0]) << 21; break;
    case Key::FloorAngleX: v[RMAP_FLOORANGLEX] = n[0]; break;
    case Key::FloorAngleY: v[RMAP_FLOORANGLEY] = n[0]; break;
    case Key::CeilingAngle: sector->CeilingAngle = static_cast<angle_t>(n[0]) << 21; break;
    case Key::CeilingAngleX: v[RMAP_CEILINGANGLEX] = n[0]; break;
    case Key::CeilingAngleY: v[RMAP_CEILINGANGLEY] = n[0]; break;
    case Key::NodesX:
    case Key::NodesY:
    case Key::FloorHeights:
    case Key::CeilingHeights: {
      const int32_t at = key == Key::NodesX         ? RMAP_NODESX
                         : key == Key::NodesY       ? RMAP_NODESY
                         : key == Key::FloorHeights ? RMAP_FLOORHEIGHTS
                                                    : RMAP_CEILINGHEIGHTS;
      for (int32_t i = 0; i < 3; i++) v[at + i] = n[i];
      // The heights must be stored first, because the call receives them only through the sector.
      if (key == Key::CeilingHeights) P_PlaneFromHeightNodes(sector, SECF_SLOPEDCEILING);
      break;
    }
    case Key::SectorFlags: sector->gamesectorflags = n[0]; break;
    case Key::WallFlags: line->wallflags = static_cast<uint32_t>(n[0]); break;
    case Key::WallHitPoints: line->wallhitpoints = n[0]; break;
    case Key::WallTrigger: line->walltrigger = n[0]; break;
    // This adds one bit, while WALLFLAGS replaces the whole word: a WALLFLAGS that follows for the
    // same line overwrites it.
    case Key::LineBriefingIgnore: line->wallflags |= WF_NOBRIEFING; break;
    default: break;
  }
}

}  // namespace

void P_ParseRMAP(std::string_view text) {
  TScriptEngine sc(text);
  int32_t sectornum = 0, linenum = 0;
  while (sc.GetString()) {
    const keyword_t* k = FindKeyword(sc);
    // Unknown words are passed over, and so are stray numbers, which match no keyword.
    if (!k) continue;
    int32_t n[4] = {};
    for (int32_t i = 0; i < k->count; i++) {
      const bool read = k->unsigned_ ? sc.MustGetLongWord() : sc.MustGetInteger();
      // What earlier keywords stored stays in place; the keyword that lacks a number stores
      // nothing.
      if (!read) {
        I_Warning("P_LoadRMAP(): Number expected after \"%s\" at line %d, RMAP reading stopped\r\n", k->name,
                  sc.Line());
        return;
      }
      n[i] = k->unsigned_ ? static_cast<int32_t>(sc.LongWord()) : sc.Number();
    }
    // The ids change before the lookup below. Sector and line are tracked apart, so a WALLID
    // leaves the current sector as it was.
    if (k->key == Key::SectorId) sectornum = n[0];
    if (k->key == Key::WallId) linenum = n[0];
    sector_t* sector = sectornum >= 0 && sectornum < NumSectors ? &Sectors[sectornum] : nullptr;
    line_t* line = linenum >= 0 && linenum < NumLines ? &Lines[linenum] : nullptr;
    Apply(k->key, n, sector, line);
  }
}

void P_LoadRMAP(int32_t lump) {
  if (lump < 0) return;
  P_ParseRMAP(W_TextLumpNum(lump));
}

// Both wrap in 32 bits rather than overflow.
int32_t TZ_GameToMapX(int32_t x) {
  // Without the wrap, x 50000 gives 17233; with it, 50000 is above GAMEWRAP_X and gives 50000 -
  // 65536 = -15536.
  const uint32_t shift = GameCoordinateWrap && x > GAMEWRAP_X ? 65536u : 32767u;
  return static_cast<int32_t>(static_cast<uint32_t>(x) - shift);
}

int32_t TZ_GameToMapY(int32_t x, int32_t y) {
  // The shift of y depends on x, so both must be the unconverted game values. With the wrap, x
  // 50000 and y 1000 give -5096; otherwise y is only negated, to -1000.
  const uint32_t shift = GameCoordinateWrap && x > GAMEWRAP_X ? 4096u : 0u;
  return static_cast<int32_t>(0u - static_cast<uint32_t>(y) - shift);
}
