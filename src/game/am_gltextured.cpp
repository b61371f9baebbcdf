/*
 * Fills the floors of the automap's subsectors with textured triangles for the OpenGL list. A
 * first pass fans out the subsectors that AM_SubsectorShown accepts and stamps their vertices; a
 * second pass reads the stamps to fill open areas joined to them. AM_DrawTexturedAutomap starts a
 * frame, as it advances the stamp and sets the bottom row that AM_AddFlatTriangle culls against.
 */
#include "game/am_gltextured.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_automap.h"
#include "game/am_map.h"
#include "game/am_mapstate.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/w_wad.h"
#include "world/p_level.h"

namespace {

constexpr int32_t OVERLAYMODE = 2, FULLVIEWBLOCKS = 9;

// Triangles wholly at or below this row are culled.
int32_t bottomlimit = 0;
// By vertex: the list's vertex stamp of the frame that last filled next to it.
std::vector<uint32_t> vertexstamps;
// By subsector: filled by the first pass this frame.
std::vector<uint8_t> shown;

// The subsector's segs, or null when it has fewer than 3 or they lie outside
// the seg array.
const seg_t* Segments(const subsector_t& ss) {
  // Compared as a difference, so that firstline + numlines is not formed and can't overflow: with
  // 100 segs and 4 lines the last valid firstline is 96.
  if (ss.numlines < 3 || !ss.Sector || ss.firstline < 0 || ss.firstline > NumSegs - ss.numlines) return nullptr;
  return Segs + ss.firstline;
}

int32_t VertexIndex(const vertex_t* v) {
  const ptrdiff_t i = v - Vertexes;
  return v && i >= 0 && i < NumVertexes ? static_cast<int32_t>(i) : -1;
}

void Stamp(const seg_t& seg) {
  for (const vertex_t* v : {seg.Vertex1, seg.Vertex2})
    if (const int32_t i = VertexIndex(v); i >= 0) vertexstamps[static_cast<size_t>(i)] = glx_AutomapList.vertexstamp;
}

bool Stamped(const vertex_t* v) {
  const int32_t i = VertexIndex(v);
  return i >= 0 && vertexstamps[static_cast<size_t>(i)] == glx_AutomapList.vertexstamp;
}

// An open area cut off by a miniseg whose ends a shown subsector filled.
bool SecondPass(const seg_t* segs, int32_t count) {
  for (int32_t k = 0; k < count; k++)
    if (!segs[k].linedef && Stamped(segs[k].Vertex1) && Stamped(segs[k].Vertex2)) return true;
  return false;
}

void Fan(const subsector_t& ss, const seg_t* segs, bool stamp, int32_t left, int32_t right) {
  if (stamp) {
    Stamp(segs[0]);
    Stamp(segs[1]);
  }
  const sector_t& sector = *ss.Sector;
  const int32_t flat = R_FlatLumpForNum(sector.FloorPicture);
  // The segs must run round the subsector in order, as only their start vertices become corners.
  // Five segs give three triangles: 0-1-2, 0-2-3 and 0-3-4.
  for (int32_t k = 1; k + 1 < ss.numlines; k++) {
    if (stamp) Stamp(segs[k + 1]);
    AM_AddFlatTriangle({segs[0].Vertex1, segs[k].Vertex1, segs[k + 1].Vertex1}, flat, sector, sector.LightLevel,
                       left, right);
  }
}

}  // namespace

void AM_InitTexturedAutomap() {}
void AM_ShutDownTexturedAutomap() {}
void AM_PrepareTexturedAutomap() {}

void AM_DrawTexturedAutomap() {
  // Makes the stamps of earlier frames stale at once, with no need to clear the array.
  glx_AutomapList.vertexstamp++;
  bottomlimit = amstate.frameheight;
  if (automapmode == OVERLAYMODE && screenblocks > FULLVIEWBLOCKS) bottomlimit = gl_screenheight;
  AM_DrawTexturedSubsectors(1, amstate.framewidth - 1);
}

void AM_DrawTexturedSubsectors(int32_t left, int32_t right) {
  if (vertexstamps.size() != static_cast<size_t>(NumVertexes)) vertexstamps.assign(static_cast<size_t>(NumVertexes), 0);
  shown.assign(static_cast<size_t>(NumSubsectors), 0);
  for (int32_t i = 0; i < NumSubsectors; i++) {
    const subsector_t& ss = Subsectors[i];
    const seg_t* segs = Segments(ss);
    if (!segs || !AM_SubsectorShown(segs, ss.numlines)) continue;
    shown[static_cast<size_t>(i)] = 1;
    Fan(ss, segs, true, left, right);
  }
  // With the cheat on, the first pass has left out subsectors with a never-mapped line, and a
  // second pass could fill them in.
  if (automapcheatlevel != 0) return;
  for (int32_t i = 0; i < NumSubsectors; i++) {
    const subsector_t& ss = Subsectors[i];
    const seg_t* segs = Segments(ss);
    // No stamping here, or the fill would spread on from one unseen subsector to the next,
    // depending on their order.
    if (segs && !shown[static_cast<size_t>(i)] && SecondPass(segs, ss.numlines)) Fan(ss, segs, false, left, right);
  }
}

void AM_AddFlatTriangle(const vertex_t* const (&corners)[3], int32_t flat, const sector_t& sector, int32_t light,
                        int32_t left, int32_t right) {
  const int32_t size = AM_FlatSize(W_LumpLength(flat));
  TGLAutomapCorner c[3];
  for (int32_t k = 0; k < 3; k++) {
    const vertex_t& v = *corners[k];
    fixed_t x = AM_MapUnits(v.x), y = AM_MapUnits(v.y);
    AM_TurnPoint(x, y);
    // The texture position is the unturned map position, so a floor's pattern stays fixed to the
    // level while the map turns. Negating in 64 bits keeps the lowest fixed_t value from
    // overflowing.
    c[k] = {AM_MapToScreenX(x), AM_MapToScreenY(y), v.x, static_cast<int32_t>(-int64_t{v.y})};
  }
  // Sorts by column, so the side tests need only the outer corners: 30, 20, 10 becomes 20, 30, 10,
  // then 20, 10, 30, then 10, 20, 30.
  if (c[1].x < c[0].x) std::swap(c[0], c[1]);
  if (c[2].x < c[1].x) std::swap(c[1], c[2]);
  if (c[1].x < c[0].x) std::swap(c[0], c[1]);
  if (c[2].x < left || c[0].x >= right) return;
  const auto all = [&c](auto outside) { return outside(c[0].y) && outside(c[1].y) && outside(c[2].y); };
  if (all([](int32_t y) { return y < 0; }) || all([](int32_t y) { return y >= bottomlimit; })) return;
  const auto grey = static_cast<uint32_t>(std::clamp(light, 0, 255));
  glx_AutomapAddTriangle(c, flat, size, grey * 0x010101, sector);
}
