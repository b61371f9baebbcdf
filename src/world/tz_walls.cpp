/*
 * Answers whether a wall still stands, how far a point is from a line, and at which texture row a
 * wall tier meets the view centre. The tier methods take the view height and the default row from
 * the shared RendererLevelData, so that must be up to date before they are called. Where a line
 * has two anchor flags, the order of the tests decides.
 */
#include "world/tz_walls.h"

#include "Base/m_fixed.h"
#include "world/r_leveldata.h"

bool TZ_WallAlive(const line_t* line) { return (line->wallflags & (0x400 | 0x800)) && line->wallhitpoints > 0; }

int64_t TZ_PointSegmentDistance(fixed_t x, fixed_t y, const line_t& line) {
  const int64_t px = x >> FRACBITS, py = y >> FRACBITS;
  const int64_t x1 = line.Vertex1->x >> FRACBITS, y1 = line.Vertex1->y >> FRACBITS;
  const int64_t dx = (line.Vertex2->x >> FRACBITS) - x1, dy = (line.Vertex2->y >> FRACBITS) - y1;
  const int64_t length2 = dx * dx + dy * dy;
  // The foot point as a fraction of the segment in 16.16; a point-sized
  // segment measures from its start.
  int64_t t = length2 == 0 ? 0 : ((px - x1) * dx + (py - y1) * dy) * 65536 / length2;
  if (t < 0) t = 0;
  if (t > 65536) t = 65536;
  // For a segment from (0, 0) to (100, 0) and the point (25, 30), t is 16384, the foot is (25, 0)
  // and the result 900.
  const int64_t fx = x1 + dx * t / 65536, fy = y1 + dy * t / 65536;
  return (px - fx) * (px - fx) + (py - fy) * (py - fy);
}

namespace {

constexpr uint32_t WF_ANCHOR20 = 0x20;
constexpr uint32_t WF_ANCHOR40 = 0x40;
constexpr uint32_t WF_ANCHOR80 = 0x80;
constexpr uint32_t WF_ANCHOR100 = 0x100;

uint32_t Flags(const seg_t* seg) { return seg->linedef->wallflags; }

}  // namespace

// Puts the texture's first row at world height 0, the fallback of the other tier methods too.
fixed_t TZ_WallDefaultTextureMid() { return -RendererLevelData.ViewZ; }

fixed_t TZ_WallMidTextureMid(const seg_t* seg) {
  const rendererleveldata_t& r = RendererLevelData;
  if (Flags(seg) & WF_ANCHOR20) return r.DefaultTextureMid;
  if (Flags(seg) & WF_ANCHOR40) {
    // The translated texture is the one whose height counts, so that the bottom of the picture
    // shown rests on the front floor.
    const int32_t texture = r.TextureTranslation[seg->sidedef->MiddleTexture];
    return r.TextureHeightFixed[texture] + seg->FrontSector->FloorHeight - r.ViewZ;
  }
  return -r.ViewZ;
}

fixed_t TZ_WallTopTextureMid(const seg_t* seg) {
  const rendererleveldata_t& r = RendererLevelData;
  if (Flags(seg) & WF_ANCHOR80) return r.DefaultTextureMid;
  if (Flags(seg) & WF_ANCHOR100) return seg->BackSector->CeilingHeight - r.ViewZ;
  return -r.ViewZ;
}

fixed_t TZ_WallBottomTextureMid(const seg_t* seg) {
  const rendererleveldata_t& r = RendererLevelData;
  if (Flags(seg) & WF_ANCHOR20) return seg->BackSector->FloorHeight - r.ViewZ;
  if (Flags(seg) & WF_ANCHOR40) return r.DefaultTextureMid;
  return -r.ViewZ;
}

// Here 0x100 is tested before 0x80, the reverse of TZ_WallTopTextureMid, so a line with both flags
// follows the back ceiling.
fixed_t TZ_SlopedWallTopTextureMid(const seg_t* seg) {
  const fixed_t viewz = RendererLevelData.ViewZ;
  if (Flags(seg) & WF_ANCHOR100) return seg->BackSector->CeilingHeight - viewz;
  if (Flags(seg) & WF_ANCHOR80) return seg->FrontSector->CeilingHeight - viewz;
  return -viewz;
}

fixed_t TZ_SlopedWallBottomTextureMid(const seg_t* seg) {
  const fixed_t viewz = RendererLevelData.ViewZ;
  if (Flags(seg) & WF_ANCHOR40) return seg->FrontSector->FloorHeight - viewz;
  if (Flags(seg) & WF_ANCHOR20) return seg->BackSector->FloorHeight - viewz;
  return -viewz;
}
