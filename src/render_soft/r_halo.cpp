/*
 * Lights the scene around a glowing vissprite by running light column drawers over an image from
 * the light-boost table. R_DrawHalo works out the image's scale, its top and its position in
 * columns, SetColumn turns one screen column into the shared columnstate, and a drawer then runs
 * on that state. Slot 0 of the light drawer tables is pointed at the halo's colour before any
 * column is drawn. Where no per-column test is needed, neighbouring columns with the same clip
 * rows and image column are drawn as one wide run.
 */
#include "render_soft/r_halo.h"

#include <algorithm>
#include <cstring>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_state.h"

namespace {

// Render flag bits 2..5: red, green, blue, yellow; slot 1 is white.
int32_t HaloColour(const vissprite_t& v) {
  // Fixed colormap 32 overrides the colour flags. Otherwise the lowest set bit wins: flags 0x18
  // give 3, green, though blue is set too.
  if (viewfixedcolormapnum == 32) return 1;
  for (int32_t i = 0; i < 4; i++)
    if (v.renderflags & (4u << i)) return 2 + i;
  return 1;
}

struct THalo {
  int64_t top;       // screen row of the image's top, 16.16
  int64_t scale;     // screen rows per image row, 16.16
  // Image rows per screen row, 16.16; at least 1, because SetColumn divides by it.
  fixed_t rowstep;
  DrawerId drawer;
};

// Sets the column state for image column f >> 16 at col_x; false when
// nothing of it is on screen.
bool SetColumn(const THalo& h, int64_t f) {
  // Only the right end is rejected, at column 256; a negative f is clamped to column 0 below.
  if (f >= 0x1000000) return false;
  ColumnDrawerState& c = columnstate;
  const int32_t column = static_cast<int32_t>(std::clamp<int64_t>(f >> 16, 0, LIGHTBOOSTSIZE - 1));
  const lightextent_t e = lightboostextent[column];
  if (e.count == 0) return false;
  const int64_t top = h.top + h.scale * e.first;
  const int64_t bottom = h.top + h.scale * (e.first + e.count);
  // Rounds up to the first row starting inside the image: a top of 10.25 gives row 11, a top of
  // 10.0 gives row 10.
  const int64_t start = (top + FRACUNIT - 1) >> FRACBITS;
  int64_t first = std::max<int64_t>(start, mceilingclip[c.col_x] + 1);
  int64_t last = std::min<int64_t>((bottom - 1) >> FRACBITS, mfloorclip[c.col_x] - 1);
  // The image stays anchored at its own top when the clip cuts it, and no
  // row reads past the column's inside rows.
  last = std::min(last, start + ((int64_t{e.count} << FRACBITS) - 1) / h.rowstep);
  if (first > last) return false;
  c.col_yl = static_cast<int32_t>(first);
  c.col_yh = static_cast<int32_t>(last);
  c.col_iscale = h.rowstep;
  // Makes col_texturemid + (y - centery) * rowstep come to 0 at y = start, even when the clip
  // moves col_yl further down.
  c.col_texturemid = M_Low32((centery - start) * int64_t{h.rowstep});
  c.col_source32 = lightboosttable + column * LIGHTBOOSTSIZE + e.first;
  return true;
}

void DrawColumn(const THalo& h, DrawerId drawer) {
  if (depthbufferactive) R_DepthColumnTest(drawer);
  else if (!linesolidfromfrontseen || seg_columnscales[columnstate.col_x] <= h.scale) R_RunColumnDrawer(drawer);
}

}  // namespace

// Needs first <= last: the grouped path draws its last run without checking.
void R_DrawHalo(vissprite_t* v, int32_t first, int32_t last) {
  if (!lightboosttable) R_InitLightBoost();
  const int32_t lump = FirstSpriteLump + v->patch;
  auto* picture = static_cast<uint8_t*>(W_CacheSpriteNum(lump, ZONE_STATIC));
  const int32_t w = std::max(R_PatchWidth(picture), 1);
  int16_t height;
  std::memcpy(&height, picture + 2, sizeof(height));
  R_ReleaseSpritePicture(lump, picture);

  DrawerSlots& s = drawerslots;
  const int32_t colour = HaloColour(*v);
  s.lightcolumnfunc[0] = s.lightcolumnfunc[colour];
  s.widelightcolumnfunc[0] = s.widelightcolumnfunc[colour];
  THalo h;
  // 128 image rows span the sprite's height: at scale 1.0 a height of 64 gives 0.5 screen rows per
  // image row and a rowstep of 2.0. The minimum of 1 keeps the division below from meeting zero.
  h.scale = std::max<int64_t>(int64_t{v->scale} * height / 128, 1);
  h.rowstep = std::max(FixedDiv(FRACUNIT, static_cast<fixed_t>(std::min<int64_t>(h.scale, 0x7FFFFFFF))), 1);
  h.top = int64_t{centeryfrac} - ((int64_t{v->halotop} * v->scale) >> FRACBITS);
  const int64_t step = int64_t{v->xiscale} * 128 / w;
  int64_t f = int64_t{v->startfrac} * 256 / w;

  ColumnDrawerState& c = columnstate;
  const bool grouped = !depthbufferactive && !linesolidfromfrontseen && v->xiscale <= 0x8000 &&
                       optimizedthingsrendering && s.widelightcolumnfunc[0] != DrawerId::None;
  c.col_width = 1;
  if (!grouped) {
    for (int32_t x = first; x <= last; x++, f += step) {
      c.col_x = x;
      if (SetColumn(h, f)) DrawColumn(h, s.lightcolumnfunc[0]);
    }
    return;
  }
  int32_t start = first;
  int64_t startf = f;
  // Draws start..end from the state of column start alone, then puts col_width back to 1 for the
  // single-column drawers.
  auto drawgroup = [&](int32_t end) {
    c.col_x = start;
    if (!SetColumn(h, startf)) return;
    c.col_width = end - start + 1;
    R_RunColumnDrawer(c.col_width > 1 ? s.widelightcolumnfunc[0] : s.lightcolumnfunc[0]);
    c.col_width = 1;
  };
  for (int32_t x = first; x <= last; x++, f += step) {
    if (x > start && (mfloorclip[x] != mfloorclip[start] || mceilingclip[x] != mceilingclip[start] ||
                      (f >> 16) != (startf >> 16))) {
      drawgroup(x - 1);
      start = x;
      startf = f;
    }
  }
  drawgroup(last);
}
