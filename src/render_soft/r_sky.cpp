#include "render_soft/r_sky.h"

#include <algorithm>
#include <cmath>

#include "Base/m_defaults.h"
#include "Base/i_video.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_skymap.h"
#include "render_soft/core/r_tallcolumns.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "world/p_allowance.h"
#include "world/p_level.h"

namespace {

struct TSkyEntry {
  const uint8_t* source;
  int32_t bottom, top, x;
};

TSkyEntry skyrun[SKYRUN];
int32_t skyruncount = 0;

void DrawSkyColumn() {
  if (drawerslots.skycolumnfunc == DrawerId::R_DrawSkyColumn8) R_DrawSkyColumn8();
}

// The rows all eight cover row by row, the rest column by column.
void DrawRunOf8() {
  ColumnDrawerState& c = columnstate;
  int32_t top = skyrun[0].top, bottom = skyrun[0].bottom;
  for (const TSkyEntry& e : skyrun) {
    top = std::max(top, e.top);
    bottom = std::min(bottom, e.bottom);
  }
  for (const TSkyEntry& e : skyrun) {
    c.col_x = e.x;
    c.col_source = e.source;
    c.col_yl = e.top;
    c.col_yh = top <= bottom ? std::min(e.bottom, top - 1) : e.bottom;
    DrawSkyColumn();
    if (top > bottom) continue;
    c.col_yl = bottom + 1;
    c.col_yh = e.bottom;
    DrawSkyColumn();
  }
  for (int32_t y = top; y <= bottom; y++) {
    const uint32_t frac =
        static_cast<uint32_t>(c.col_texturemid) + static_cast<uint32_t>(y - centery) * static_cast<uint32_t>(c.col_iscale);
    for (const TSkyEntry& e : skyrun) viewrowstart8[y][viewcolumnoffset[e.x]] = e.source[R_SkyTexel(frac)];
  }
}

}  // namespace

int32_t R_SkyTextureColumn(int32_t x, fixed_t offset, bool mirrored) {
  if (billboardsky) {
    const int32_t c = static_cast<int32_t>(
                          std::llrint(x * 256.0 / viewwidth - viewangle / 4294967295.0 * 512)) & 511;
    return mirrored ? 512 - c : c;
  }
  angle_t a = viewangle + static_cast<angle_t>(offset) + columnskyangle[static_cast<size_t>(x)];
  if (mirrored) a = ~a;
  return static_cast<int32_t>(a >> 23);
}

void R_AddSkyColumn8() {
  // Taken before a flush rewrites the column state.
  const ColumnDrawerState& c = columnstate;
  const TSkyEntry entry{c.col_source, c.col_yh, c.col_yl, c.col_x};
  if (skyruncount > 0 && entry.x != skyrun[skyruncount - 1].x + 1) R_FlushSkyColumns8();
  skyrun[skyruncount++] = entry;
  if (skyruncount == SKYRUN) R_FlushSkyColumns8();
}

void R_FlushSkyColumns8() {
  if (skyruncount == SKYRUN) {
    DrawRunOf8();
  } else {
    ColumnDrawerState& c = columnstate;
    for (int32_t i = 0; i < skyruncount; i++) {
      c.col_x = skyrun[i].x;
      c.col_source = skyrun[i].source;
      c.col_yl = skyrun[i].top;
      c.col_yh = skyrun[i].bottom;
      DrawSkyColumn();
    }
  }
  skyruncount = 0;
}

void R_DrawSkyPlane(visplane_t* pl) {
  R_DisableTallColumnCache();
  ColumnDrawerState& c = columnstate;
  const int32_t rows = zaxisshift && viewangleoffset == 0 ? 93 : 200;
  c.col_iscale = (rows << 16) / viewheight;
  int32_t texture = skytexture;
  fixed_t offset = 0;
  c.col_texturemid = skytexturemid;
  bool mirrored = true;
  const int32_t linenum = pl->picnum & 0x7FFFFFFF;
  // A line without a front side shows the level's sky.
  if (pl->picnum < 0 && linenum < NumLines && Lines[linenum].sidenum[0] >= 0) {
    const line_t& line = Lines[linenum];
    const side_t& side = Sides[line.sidenum[0]];
    texture = TextureTranslation[static_cast<size_t>(side.TopTexture)];
    offset = side.TextureOffset;
    c.col_texturemid = skytexturemid + side.RowOffset;
    mirrored = line.Special != UNMIRROREDSKYSPECIAL;
  }
  const bool batched = optimizedcolumnrendering && VideoMode == 0;
  for (int32_t x = pl->minx; x <= pl->maxx; x++) {
    const int32_t top = pl->top[x + 1];
    const int32_t bottom = pl->bottom[x + 1];
    if (top >= viewheight || top > bottom) continue;
    const angle_t sum = viewangle + static_cast<angle_t>(offset) + columnskyangle[static_cast<size_t>(x)];
    c.col_subcolumn = detaillevel == 1 || billboardsky ? 0 : static_cast<int32_t>((sum >> 20) & 7);
    c.col_x = x;
    c.col_yl = top;
    c.col_yh = bottom;
    c.col_source = R_GetWallColumn8(texture, R_SkyTextureColumn(x, offset, mirrored));
    if (batched) R_AddSkyColumn8();
    else DrawSkyColumn();
  }
  if (batched) R_FlushSkyColumns8();
  R_EnableTallColumnCache();
}
