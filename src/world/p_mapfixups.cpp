#include "world/p_mapfixups.h"

#include <cstdint>
#include <vector>

#include "Base/z_zone.h"
#include "world/p_level.h"

namespace {


enum class Part { Top, Bottom };

int16_t& Texture(side_t& side, Part part) { return part == Part::Top ? side.TopTexture : side.BottomTexture; }

side_t* SideOf(const line_t* line, int32_t which) {
  const int32_t n = line->sidenum[which];
  return n >= 0 && n < NumSides ? &Sides[n] : nullptr;
}

// The first texture of the part among the sector's lines: preferring a line
// whose `mate` side sector is `with` and whose `prefer` side has one, then
// any line's `prefer` side, then its other side.
int16_t Borrow(const sector_t* sector, const sector_t* with, int32_t prefer, Part part) {
  for (int32_t i = 0; i < sector->linecount; i++) {
    const line_t* line = sector->lines[i];
    const sector_t* mate = prefer == 1 ? line->FrontSector : line->BackSector;
    side_t* side = SideOf(line, prefer);
    if (mate == with && side && Texture(*side, part) != 0) return Texture(*side, part);
  }
  for (int32_t i = 0; i < sector->linecount; i++) {
    const line_t* line = sector->lines[i];
    for (int32_t which : {prefer, 1 - prefer}) {
      side_t* side = SideOf(line, which);
      if (side && Texture(*side, part) != 0) return Texture(*side, part);
    }
  }
  return 0;
}

}  // namespace

void P_AdjustMissingTextures() {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t* line = &Lines[i];
    sector_t* f = line->FrontSector;
    sector_t* b = line->BackSector;
    side_t* sf = SideOf(line, 0);
    side_t* sb = SideOf(line, 1);
    if (!f || !b || !sf || !sb) continue;
    const bool fceilinglow = f->CeilingHeight < b->CeilingHeight;
    const bool bfloorlow = b->FloorHeight < f->FloorHeight;
    const bool bceilinglow = b->CeilingHeight < f->CeilingHeight;
    const bool ffloorlow = f->FloorHeight < b->FloorHeight;
    // The other side of the same line first.
    if (fceilinglow && sb->TopTexture == 0) sb->TopTexture = sf->TopTexture;
    if (bfloorlow && sb->BottomTexture == 0) sb->BottomTexture = sf->BottomTexture;
    if (bceilinglow && sf->TopTexture == 0) sf->TopTexture = sb->TopTexture;
    if (ffloorlow && sf->BottomTexture == 0) sf->BottomTexture = sb->BottomTexture;
    // Then the lines around: the back side looks among the back sector's
    // lines, the front side among the front sector's.
    if (fceilinglow && sb->TopTexture == 0) sb->TopTexture = Borrow(b, f, 1, Part::Top);
    if (bfloorlow && sb->BottomTexture == 0) sb->BottomTexture = Borrow(b, f, 1, Part::Bottom);
    if (bceilinglow && sf->TopTexture == 0) sf->TopTexture = Borrow(f, b, 0, Part::Top);
    if (ffloorlow && sf->BottomTexture == 0) sf->BottomTexture = Borrow(f, b, 0, Part::Bottom);
  }
}

void P_SetupBridges() {
  for (int32_t s = 0; s < NumSubsectors; s++) {
    subsector_t& sub = Subsectors[s];
    bool counted = false, ended = false;
    for (int32_t i = 0; i < sub.numlines && !ended; i++) {
      const seg_t& seg = Segs[sub.firstline + i];
      if (seg.miniseg || !seg.linedef) continue;
      const line_t* line = seg.linedef;
      if (line->FrontSector == line->BackSector) counted = true;
      else if (line->FrontSector && line->BackSector) ended = true;
    }
    if (counted && !ended) sub.flags |= SSF_BRIDGE;
  }
}

void P_SetupAffectees() {
  std::vector<std::vector<int32_t>> lists(static_cast<size_t>(NumSectors));
  for (int32_t j = 0; j < NumSectors; j++) lists[static_cast<size_t>(j)].push_back(j);
  // Sector j joins lists only at its own turn, so it can be there twice only
  // as the list's own sector or when both links name one sector.
  for (int32_t j = 0; j < NumSectors; j++) {
    const sector_t& sector = Sectors[j];
    const int32_t m = sector.MidSector >= 0 && sector.MidSector < NumSectors ? sector.MidSector : -1;
    const int32_t s = sector.slopesec ? static_cast<int32_t>(sector.slopesec - Sectors) : -1;
    if (m >= 0 && m != j) lists[static_cast<size_t>(m)].push_back(j);
    if (s >= 0 && s < NumSectors && s != j && s != m) lists[static_cast<size_t>(s)].push_back(j);
  }
  for (int32_t j = 0; j < NumSectors; j++) {
    const std::vector<int32_t>& list = lists[static_cast<size_t>(j)];
    sector_t& sector = Sectors[j];
    sector.numaffectees = static_cast<int32_t>(list.size());
    sector.affectees =
        static_cast<int32_t*>(Z_Malloc(static_cast<int32_t>(list.size() * sizeof(int32_t)), ZONE_LEVEL, nullptr));
    for (size_t k = 0; k < list.size(); k++) sector.affectees[k] = list[k];
  }
}
