/*
 * Walks the level's BSP tree from the nearest subsector to the farthest and passes what may be
 * visible to the sprite, wall and flat functions in glx_WalkCalls. WalkNode descends the tree,
 * R_AddSubsectorGL prepares the planes of each subsector it reaches, and R_AddLineGL tests the
 * lines. Lines that close off the view block their angle range in the clipper, and later boxes and
 * lines are tested against it, so the near-to-far order is essential. The view position,
 * visitcount and the clipper must be ready for the current view before R_RenderBSPNode runs.
 */
#include "OPENGL/gl_bsp.h"

#include <optional>

#include "OPENGL/gl_clipper.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_planes.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_walls.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_fakeflat.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_sectorlook.h"
#include "render_soft/core/r_view.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"

sector_t* glx_FrontSector = nullptr;
std::vector<TGLSectorView> glx_SectorViews;
TGLWalkCalls glx_WalkCalls = {glx_AddWall, glx_AddFlats, R_AddSectorSprites};

namespace {

// Room for the altered sectors R_FakeFlat may give. They are separate because a line needs its
// front and back sector at once, while glx_FrontSector may still point at the subsector's copy.
sector_t frontcopy;
sector_t backcopy;
sector_t linefrontcopy;

// The other surface's bits, left out of a plane's flags.
constexpr uint32_t CEILINGBITS = 0x02 | SECF_SLOPEDCEILING;
constexpr uint32_t FLOORBITS = 0x01 | SECF_SLOPEDFLOOR;

bool SkyFlat(int32_t picture) { return picture == skyflatnum; }

TGLSectorView& ViewOf(const sector_t& sector) {
  // A changed sector count rebuilds the table; the -1 stamps mark heights not looked up yet.
  if (glx_SectorViews.size() != static_cast<size_t>(NumSectors))
    glx_SectorViews.assign(static_cast<size_t>(NumSectors), TGLSectorView{-1, false, 0, -1, false, 0});
  if (sector.index < 0 || sector.index >= NumSectors) I_Error("R_AddSubsectorGL(): Bad sector number %d", sector.index);
  return glx_SectorViews[static_cast<size_t>(sector.index)];
}

// Texture numbers outside the table (none yet, or a colormap number) stand
// for themselves.
int32_t Translated(int32_t texture) {
  if (texture < 0 || static_cast<size_t>(texture) >= TextureTranslation.size()) return texture;
  return TextureTranslation[static_cast<size_t>(texture)];
}

// A line between sectors that look alike with nothing in its middle adds no
// wall and marks nothing seen, as in the software walk.
bool LooksThrough(const seg_t* seg, const sector_t& f, const sector_t& b) {
  // Slopes are ruled out here, so a line next to a sloped sector is never skipped by this test.
  return seg->sidedef->MiddleTexture == 0 && !((f.flags | b.flags) & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING)) &&
         R_SectorsLookAlike(f, b);
}


// The highest floor (or lowest ceiling) of the sectors across the sector's
// lines, last line first, front side before back side; none without any.
std::optional<fixed_t> NeighbourHeight(const sector_t& sector, bool floor) {
  std::optional<fixed_t> best;
  for (int32_t i = sector.linecount - 1; i >= 0; i--) {
    const line_t& line = *sector.lines[i];
    for (const sector_t* other : {line.FrontSector, line.BackSector}) {
      // Lines with the sector itself on both sides add nothing. With neighbours' floors at 0 and
      // 24 the result is 24; with ceilings at 96 and 128 it is 96.
      if (!other || other == &sector) continue;
      const fixed_t h = floor ? other->FloorHeight : other->CeilingHeight;
      if (!best || (floor ? h > *best : h < *best)) best = h;
    }
  }
  return best;
}

// Once per view and sector.
std::optional<fixed_t> SubstituteHeight(const sector_t& sector, bool floor) {
  TGLSectorView& view = ViewOf(sector);
  int32_t& stamp = floor ? view.floorstamp : view.ceilingstamp;
  bool& has = floor ? view.hasfloor : view.hasceiling;
  fixed_t& height = floor ? view.floorheight : view.ceilingheight;
  // The stamp holds the view in which the height was last sought. A search that found nothing is
  // remembered too, through the has flag, so it is not repeated in the same view.
  if (stamp != visitcount) {
    stamp = visitcount;
    const std::optional<fixed_t> found = NeighbourHeight(sector, floor);
    has = found.has_value();
    height = found.value_or(0);
  }
  if (!has) return std::nullopt;
  return height;
}

GLPlane Substitute(fixed_t height, int32_t picture, int32_t light, fixed_t xoffset, fixed_t yoffset) {
  return {height, picture, light, xoffset, yoffset, 0, -1, 0, 0, 0};
}

// The near side is walked by recursion and the far side by the loop, so the recursion deepens only
// on near children. The depth counts both kinds of step: a path down a proper tree meets each node
// at most once, so more steps than there are nodes prove a cycle.
void WalkNode(int32_t node, int32_t depth) {
  while (!(static_cast<uint32_t>(node) & NF_SUBSECTOR)) {
    if (depth++ > NumNodes) I_Error("R_RenderBSPNode(): The nodes form a cycle at node %d", node);
    if (node >= NumNodes) I_Error("R_RenderBSPNode(): Bad node number %d", node);
    const node_t& n = Nodes[node];
    const int32_t side = R_PointOnNodeSide(viewx, viewy, n);
    WalkNode(static_cast<int32_t>(n.children[side]), depth);
    // This must follow the near side's walk, which has by then blocked the ranges that can hide
    // the far box. A hidden box drops the whole branch behind it.
    if (!R_CheckBBoxGL(n.bbox[side ^ 1])) return;
    node = static_cast<int32_t>(n.children[side ^ 1]);
  }
  // -1 stands for a level without nodes and means subsector 0. It has to be caught first, as
  // clearing the flag bit from it would leave a huge number.
  const int32_t number = node == -1 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(node) & ~NF_SUBSECTOR);
  if (number >= NumSubsectors) I_Error("R_RenderBSPNode(): Bad subsector number %d", number);
  R_AddSubsectorGL(number);
}

}  // namespace

int32_t R_FloorPicForView(const sector_t& sector) {
  return SkyFlat(sector.FloorPicture) && sector.skyline < 0 ? sector.skyline : sector.FloorPicture;
}

int32_t R_CeilingPicForView(const sector_t& sector) {
  return SkyFlat(sector.CeilingPicture) && sector.skyline < 0 ? sector.skyline : sector.CeilingPicture;
}

void R_RenderBSPNode(int32_t node) {
  if (NumSubsectors <= 0) return;
  // All bits of -1 are set, so WalkNode takes it for a subsector at once and reads no node.
  if (NumNodes <= 0) node = -1;
  WalkNode(node, 0);
}

bool R_CheckBBoxGL(const fixed_t* box) {
  // Each row holds four indexes into the box: x and y of one outline corner as seen from the
  // viewer, then x and y of the other. Rows 3 and 7 are never reached, because bx stops at 2, and
  // row 5 is the viewer inside the box.
  static constexpr int32_t corners[11][4] = {{3, 0, 2, 1}, {3, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 0, 0},
                                             {2, 0, 2, 1}, {0, 0, 0, 0}, {3, 1, 3, 0}, {0, 0, 0, 0},
                                             {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 1, 3, 0}};
  const int32_t bx = viewx <= box[BOXLEFT] ? 0 : viewx < box[BOXRIGHT] ? 1 : 2;
  const int32_t by = viewy >= box[BOXTOP] ? 0 : viewy > box[BOXBOTTOM] ? 1 : 2;
  // A viewer left of the box and level with its middle has bx 0 and by 1, hence row 4, whose
  // corners both use box[2] as x.
  const int32_t position = bx + 4 * by;
  // From inside, the box surrounds the viewer and no two corners bound it, so it always counts as
  // visible.
  if (position == 5) return true;
  const int32_t* c = corners[position];
  const angle_t a1 = R_ViewPointToAngleEx(box[c[0]], box[c[1]]);
  const angle_t a2 = R_ViewPointToAngleEx(box[c[2]], box[c[3]]);
  return glx_ClipperCheckRange(a2, a1);
}

void R_AddSubsectorGL(int32_t number) {
  subsector_t& sub = Subsectors[number];
  int16_t floorlight = 0, ceilinglight = 0;
  sector_t* front = R_FakeFlat(sub.Sector, &frontcopy, &floorlight, false, &ceilinglight);
  glx_FrontSector = front;
  // The flats read the lights of this frame (glows, flickers, light
  // transfers) from the sector record, which nothing else keeps current.
  sub.Sector->FloorLightLevel = floorlight;
  sub.Sector->CeilingLightLevel = ceilinglight;
  // Checks the sector's number before the planes are keyed by it.
  ViewOf(*front);
  const sector_t& f = *front;
  const sector_t* transfer = f.heightsec >= 0 ? &Sectors[f.heightsec] : nullptr;

  const GLPlane* floor = nullptr;
  // A floor is normally needed only when the eye is above it, measured at the view position so
  // that slopes count. Otherwise the pointer stays nil, which the substitution below and addflats
  // both receive.
  if (P_FloorHeight(&f, viewx, viewy) < viewz || (transfer && SkyFlat(transfer->CeilingPicture)))
    floor = R_FindPlane(f.FloorHeight, R_FloorPicForView(f), floorlight, f.FloorXOffset, f.FloorYOffset,
                        f.flags & ~CEILINGBITS, true, f.FloorAngle, f.FloorAngleX, f.FloorAngleY,
                        f.flags & SECF_SLOPEDFLOOR ? f.index : -1);
  const GLPlane* ceiling = nullptr;
  // A sky ceiling is kept even when the eye is at or above it.
  if (P_CeilingHeight(&f, viewx, viewy) > viewz || SkyFlat(f.CeilingPicture) ||
      (transfer && SkyFlat(transfer->FloorPicture)))
    ceiling = R_FindPlane(f.CeilingHeight, R_CeilingPicForView(f), ceilinglight, f.CeilingXOffset,
                          f.CeilingYOffset, f.flags & ~FLOORBITS, false, f.CeilingAngle, f.CeilingAngleX,
                          f.CeilingAngleY, f.flags & SECF_SLOPEDCEILING ? f.index : -1);

  // These must live until addflats is called at the end, since floor and ceiling may point at
  // them.
  GLPlane floorstand{}, ceilingstand{};
  // Only an unaltered sector without flags or turned flats gets a substitute, because Substitute
  // carries no slope, angle or flags.
  if (front == sub.Sector && f.flags == 0 && f.FloorAngle == 0 && f.CeilingAngle == 0) {
    // A plane that was found is replaced too when the sector's missing textures call for it;
    // without a neighbouring sector it stays as it was.
    if (f.NoBottomTextures || !floor)
      if (const std::optional<fixed_t> h = SubstituteHeight(f, true)) {
        floorstand = Substitute(*h, R_FloorPicForView(f), floorlight, f.FloorXOffset, f.FloorYOffset);
        floor = &floorstand;
      }
    if (f.NoTopTextures || !ceiling)
      if (const std::optional<fixed_t> h = SubstituteHeight(f, false)) {
        ceilingstand = Substitute(*h, R_CeilingPicForView(f), ceilinglight, f.CeilingXOffset, f.CeilingYOffset);
        ceiling = &ceilingstand;
      }
  }

  glx_WalkCalls.addsectorsprites(sub.Sector);
  for (int32_t i = 0; i < sub.numlines; i++) {
    seg_t* seg = &Segs[sub.firstline + i];
    if (seg->miniseg) continue;
    // With gl_add_all_lines set, one-sided lines go straight to the wall function, without the
    // facing and clipper tests and without blocking a range.
    if (gl_add_all_lines && !(seg->linedef->flags & ML_TWOSIDED)) glx_WalkCalls.addwall(seg);
    else R_AddLineGL(seg);
  }
  glx_WalkCalls.addflats(number, floor, ceiling);
}

void R_AddLineGL(seg_t* seg) {
  const angle_t a1 = R_PointToAngle(seg->Vertex1->x, seg->Vertex1->y);
  const angle_t a2 = R_PointToAngle(seg->Vertex2->x, seg->Vertex2->y);
  // Unsigned subtraction wraps, so a difference of half a turn or more means the line shows its
  // back. Angles 0x60000000 and 0x20000000 differ by 0x40000000 and pass; swapped, they give
  // 0xC0000000 and the line is dropped.
  if (a1 - a2 >= 0x80000000u) return;
  // Tested before the line blocks its own range, or every solid wall would hide itself.
  if (!glx_ClipperCheckRange(a2, a1)) return;
  if (!seg->BackSector) {
    glx_ClipperBlockRange(a2, a1);
  } else {
    // Such a line has the same heights on both sides and no middle texture, so there is nothing to
    // draw. The texture is translated first, as the one shown now decides.
    if (seg->BackSector == seg->FrontSector && Translated(seg->sidedef->MiddleTexture) == 0) return;
    const sector_t& b = *R_FakeFlat(seg->BackSector, &backcopy, nullptr, true, nullptr);
    const sector_t& f = *R_FakeFlat(seg->FrontSector, &linefrontcopy, nullptr, false, nullptr);
    // A closed two-sided line blocks the view like a solid wall, yet still goes on to addwall for
    // its own textures.
    if (R_IsClosedLineGL(seg, f, b)) glx_ClipperBlockRange(a2, a1);
    else if (LooksThrough(seg, f, b)) return;
  }
  glx_WalkCalls.addwall(seg);
}

bool R_IsClosedLineGL(const seg_t* seg, const sector_t& f, const sector_t& b) {
  const side_t& side = *seg->sidedef;
  const bool skies = SkyFlat(b.CeilingPicture) && SkyFlat(f.CeilingPicture);
  // The back sector lies wholly below the front one, so the upper texture must cover the opening.
  // With front heights 0 to 128 and a shut door at 0 to 0, the line is closed if it has a top
  // texture and the ceilings are not both sky.
  if (b.CeilingHeight <= f.FloorHeight) return side.TopTexture != 0 && !skies;
  if (f.CeilingHeight <= b.FloorHeight) return side.BottomTexture != 0 && !skies;
  // From here on the two sectors overlap in height, so any gap inside the back sector can be seen
  // through.
  if (b.FloorHeight < b.CeilingHeight) return false;
  // The back sector has no gap left, for example 64 to 64 inside 0 to 128. Every step that shows
  // then needs its texture, here the upper one and below it the lower one, or the view stays open.
  if (b.CeilingHeight < f.CeilingHeight && side.TopTexture == 0) return false;
  if (b.FloorHeight > f.FloorHeight && side.BottomTexture == 0) return false;
  if (skies || (SkyFlat(b.FloorPicture) && SkyFlat(f.FloorPicture))) return false;
  return true;
}
