/*
 * Draws a sky visplane as vertical texture columns, with the texture taken from the level's sky or
 * from a line the plane names. R_DrawSkyPlane fills columnstate for a view column, then draws it
 * at once or queues it in the run of its depth. A gap or an eighth column flushes a run, and a
 * full run draws its common rows across all eight columns. Entries don't record col_texturemid or
 * col_iscale, so a run has to be flushed before either changes.
 */
#include "render_soft/r_sky.h"

#include <algorithm>
#include <cmath>

#include "Base/m_defaults.h"
#include "Base/i_video.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_skymap.h"
#include "render_soft/core/r_tallcolumns.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_wallcache32.h"
#include "render_soft/r_draw32.h"
#include "render_soft/r_draw8.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "world/p_allowance.h"
#include "world/p_level.h"

namespace {

// One run entry; source8 or source32 as the run's depth draws.
struct TSkyEntry {
  // Borrowed pointers: the pixels must stay in place until the run is flushed, up to seven columns
  // later.
  const uint8_t* source8;
  const uint32_t* source32;
  int32_t shift;
  int32_t bottom, top, x;
};

struct TSkyRun {
  TSkyEntry entries[SKYRUN];
  int32_t count = 0;
};

TSkyRun skyrun8, skyrun32;

void DrawSkyColumn() {
  if (drawerslots.skycolumnfunc == DrawerId::R_DrawSkyColumn8) R_DrawSkyColumn8();
  else if (drawerslots.skycolumnfunc == DrawerId::R_DrawSkyColumn32) R_DrawSkyColumn32();
}

void SetSource(const TSkyEntry& e) {
  ColumnDrawerState& c = columnstate;
  c.col_x = e.x;
  c.col_source = e.source8;
  c.col_source32 = e.source32;
  c.col_hiresshift = e.shift;
}

// The pixels of one row every entry covers.
void DrawRow8(const TSkyRun& run, int32_t y, uint32_t frac) {
  // Reads all SKYRUN slots whatever count says, so it needs a full run; otherwise the tail would
  // hold stale or null sources.
  for (const TSkyEntry& e : run.entries) viewrowstart8[y][viewcolumnoffset[e.x]] = e.source8[R_SkyTexel(frac)];
}
void DrawRow32(const TSkyRun& run, int32_t y, uint32_t frac) {
  for (const TSkyEntry& e : run.entries)
    viewrowstart32[y][viewcolumnoffset[e.x]] = e.source32[R_SkyTexel32(frac, e.shift)];
}

// The rows all eight cover row by row, the rest column by column.
void DrawRunOf8(const TSkyRun& run, void (*row)(const TSkyRun&, int32_t, uint32_t)) {
  ColumnDrawerState& c = columnstate;
  // The common rows go from the lowest top to the highest bottom: 10..48 and 12..50 share 12..48,
  // leaving 10..11 to the first column and 49..50 to the second. Without a common row, top ends up
  // past bottom, the columns are drawn whole and the row loop does nothing.
  int32_t top = run.entries[0].top, bottom = run.entries[0].bottom;
  for (const TSkyEntry& e : run.entries) {
    top = std::max(top, e.top);
    bottom = std::min(bottom, e.bottom);
  }
  for (const TSkyEntry& e : run.entries) {
    SetSource(e);
    c.col_yl = e.top;
    // An entry starting right at the common top gets an end one less than its start, an empty span
    // that the drawer has to accept.
    c.col_yh = top <= bottom ? std::min(e.bottom, top - 1) : e.bottom;
    DrawSkyColumn();
    if (top > bottom) continue;
    c.col_yl = bottom + 1;
    c.col_yh = e.bottom;
    DrawSkyColumn();
  }
  for (int32_t y = top; y <= bottom; y++) row(run, y, R_ColumnPosition(c.col_texturemid, y, c.col_iscale));
}

void Flush(TSkyRun& run, void (*row)(const TSkyRun&, int32_t, uint32_t)) {
  if (run.count == SKYRUN) {
    DrawRunOf8(run, row);
  } else {
    ColumnDrawerState& c = columnstate;
    for (int32_t i = 0; i < run.count; i++) {
      SetSource(run.entries[i]);
      c.col_yl = run.entries[i].top;
      c.col_yh = run.entries[i].bottom;
      DrawSkyColumn();
    }
  }
  run.count = 0;
}

void Add(TSkyRun& run, void (*flush)()) {
  // Taken before a flush rewrites the column state.
  const ColumnDrawerState& c = columnstate;
  const TSkyEntry entry{c.col_source, c.col_source32, c.col_hiresshift, c.col_yh, c.col_yl, c.col_x};
  // A gap flushes before the store and a full run right after it, so count is below SKYRUN
  // whenever an entry is stored.
  if (run.count > 0 && entry.x != run.entries[run.count - 1].x + 1) flush();
  run.entries[run.count++] = entry;
  if (run.count == SKYRUN) flush();
}

}  // namespace

int32_t R_SkyTextureColumn(int32_t x, fixed_t offset, bool mirrored) {
  if (billboardsky) {
    // The view spans 256 columns and a full turn 512. At viewangle 0, x 160 of a 320 wide view
    // gives 128; the mask wraps negative results into 0..511.
    const int32_t c = static_cast<int32_t>(
                          std::llrint(x * 256.0 / viewwidth - viewangle / 4294967295.0 * 512)) & 511;
    return mirrored ? 512 - c : c;
  }
  angle_t a = viewangle + static_cast<angle_t>(offset) + columnskyangle[static_cast<size_t>(x)];
  // Inverting the bits turns column n into 511 - n: angle 0x40000000 gives 128, mirrored 383.
  if (mirrored) a = ~a;
  return static_cast<int32_t>(a >> 23);
}

void R_AddSkyColumn8() { Add(skyrun8, R_FlushSkyColumns8); }
void R_AddSkyColumn32() { Add(skyrun32, R_FlushSkyColumns32); }
void R_FlushSkyColumns8() { Flush(skyrun8, DrawRow8); }
void R_FlushSkyColumns32() { Flush(skyrun32, DrawRow32); }

void R_DrawSkyPlane(visplane_t* pl) {
  R_DisableTallColumnCache();
  ColumnDrawerState& c = columnstate;
  const int32_t rows = zaxisshift && viewangleoffset == 0 ? 93 : 200;
  // Texels per screen row in 16.16: 200 rows on a view 400 high give 32768, half a texel.
  c.col_iscale = (rows << 16) / viewheight;
  int32_t texture = skytexture;
  fixed_t offset = 0;
  c.col_texturemid = skytexturemid;
  bool mirrored = true;
  // A negative picnum carries a line number in its low 31 bits; the range check below keeps a bad
  // number from indexing Lines.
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
  const bool batched = optimizedcolumnrendering;
  const bool truecolor = DrawersAre32Bit != 0;
  for (int32_t x = pl->minx; x <= pl->maxx; x++) {
    const int32_t top = pl->top[x + 1];
    const int32_t bottom = pl->bottom[x + 1];
    if (top >= viewheight || top > bottom) continue;
    const angle_t sum = viewangle + static_cast<angle_t>(offset) + columnskyangle[static_cast<size_t>(x)];
    // The three angle bits just below those that pick the column, so eighths of a column.
    c.col_subcolumn = detaillevel == 1 || billboardsky ? 0 : static_cast<int32_t>((sum >> 20) & 7);
    c.col_x = x;
    c.col_yl = top;
    c.col_yh = bottom;
    const int32_t column = R_SkyTextureColumn(x, offset, mirrored);
    if (truecolor) {
      // Set ahead of the fetch, whose results are then copied from the WallColumn globals into
      // columnstate for the drawer or the run.
      WallColumnPaletteFraction = WallColumnHiresFraction = c.col_subcolumn;
      R_GetWallColumn32(texture, column);
      c.col_source32 = WallColumnSource32;
      c.col_hiresshift = WallColumnScaleShift;
    } else {
      c.col_source = R_GetWallColumn8(texture, column);
    }
    if (!batched) DrawSkyColumn();
    else if (truecolor) R_AddSkyColumn32();
    else R_AddSkyColumn8();
  }
  // Draws the last partial run now, since the next plane may set another texture height.
  if (batched && truecolor) R_FlushSkyColumns32();
  else if (batched) R_FlushSkyColumns8();
  R_EnableTallColumnCache();
}
