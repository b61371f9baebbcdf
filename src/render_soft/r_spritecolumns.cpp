/*
 * Draws sprites and masked wall columns as vertical runs cut to the clip rows. R_DrawVisSprite
 * picks a drawer style, stores scale, top row and drawers in shared globals, then steps across the
 * screen, drawing columns singly or in groups that show the same texel. WalkPosts turns a column's
 * posts into visible rows and hands each run to a callback that draws it, depth tests it or queues
 * it. The clip arrays, col_x and the scale must therefore be set before a column is walked.
 */
#include "render_soft/r_spritecolumns.h"

#include <cstring>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/core/r_wallcache32.h"
#include "render_soft/r_columnjobdrawers.h"
#include "render_soft/r_columnjobs.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_drawertable.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_transparency8.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

fixed_t spryscale = 0;
int64_t sprtopscreen = 0;
const int16_t* mfloorclip = nullptr;
const int16_t* mceilingclip = nullptr;

namespace {

using D = DrawerId;

// The job drawers of the sprite being drawn (None: drawn directly).
DrawerId jobcolumnfunc = D::None;
DrawerId jobwidefunc = D::None;

// Rows toward zero, as the 16.16 division truncates.
int64_t RowOf(int64_t v) { return v / FRACUNIT; }

// The recorded wall in front hides the column.
bool Occluded(int32_t x, uint32_t depth) {
  // Both values are scales, so larger means nearer; a wall at exactly the sprite's depth does not
  // hide it.
  return linesolidfromfrontseen && static_cast<uint32_t>(seg_columnscales[x]) > depth;
}

// Walks the posts of a column, calling deliver() with the column state set
// for each visible run.
template <typename Deliver>
void WalkPosts(const uint8_t* post, int32_t bottomlimit, Deliver deliver) {
  ColumnDrawerState& c = columnstate;
  if (bottomlimit == -1) bottomlimit = viewheight - 1;
  const int32_t bottomclip = mfloorclip[c.col_x];
  const int32_t topclip = mceilingclip[c.col_x];
  const fixed_t basemid = c.col_texturemid;
  int64_t acc = 0;
  bool relative = false;
  // A post is its start row, its length, a padding byte, the texels and another padding byte; a
  // start row of 255 ends the column.
  while (post[0] != 255) {
    const int32_t topdelta = post[0];
    const int32_t length = post[1];
    acc += topdelta;
    const int64_t top = sprtopscreen + int64_t{spryscale} * acc;
    const int64_t bottom = top + int64_t{spryscale} * length;
    // Rounds up, so a top of 10.5 starts on row 11. The last row comes from bottom - 1, so a
    // bottom of exactly 12.0 ends on row 11 and touching posts share no row.
    int64_t first = RowOf(top + FRACUNIT - 1);
    if (first >= bottomclip) break;
    if (first <= topclip) first = topclip + 1;
    int64_t last = RowOf(bottom - 1);
    if (last > bottomclip - 1) last = bottomclip - 1;
    if (last > bottomlimit) last = bottomlimit;
    if (first <= last) {
      c.col_source = post + 3;
      // The drawer counts texels from col_source, so the post's start is taken off the texture row
      // at the view centre: 100.0 with a post at 40 becomes 60.0.
      c.col_texturemid = M_Low32(int64_t{basemid} - acc * FRACUNIT);
      // Rows above the post's first texel would read the bytes before it.
      while (first <= last && (first - centery) * int64_t{c.col_iscale} + c.col_texturemid < 0) first++;
      if (first <= last) {
        c.col_yl = static_cast<int32_t>(first);
        c.col_yh = static_cast<int32_t>(last);
        deliver();
      }
    }
    const uint8_t* next = post + length + 4;
    // Start rows are absolute while they increase, so acc is cleared for the next post. The first
    // that does not increase makes the rest of the column relative to the post before: starts 0,
    // 200, 100 give rows 0, 200, 300.
    if (!relative) {
      if (topdelta < next[0]) acc = 0;
      else relative = true;
    }
    post = next;
  }
  // The next column takes its base from this field, so the shift for the last post must not stay
  // in it.
  c.col_texturemid = basemid;
}

// With a depth buffer, flag bit 0 selects the drawing that only tests depth, so a see-through run
// does not hide what is drawn behind it later; other runs write their depth too.
void DrawMaskedRun(uint32_t depth, int32_t flags) {
  if (!depthbufferactive) R_RunColumnDrawer(drawerslots.maskedcolumnfunc);
  else if (flags & 1) R_DepthColumnTestAt(drawerslots.maskedcolumnfunc, depth);
  else R_DepthColumnWriteAt(drawerslots.maskedcolumnfunc, depth);
}

// A style without a job drawer still gets its pixels: the run is drawn at once, and col_width
// decides between the wide and the single drawer.
void QueueRun(DrawerId drawer) {
  if (const TColumnJobDrawer job = R_ColumnJobDrawer(drawer)) R_FillColumnJob(R_NewColumnJob(), job);
  else R_RunColumnDrawer(columnstate.col_width > 1 ? drawerslots.widemaskedcolumnfunc : drawerslots.maskedcolumnfunc);
}

struct TStyle {
  DrawerId column, wide, jobcolumn, jobwide;
};

// The first match wins: fuzz for a null colormap, then translation, then the thing's blend style,
// then averaging. The tables the chosen drawer reads are left in columnstate.
TStyle StyleOf(const vissprite_t& v) {
  const DrawerSlots& s = drawerslots;
  const TStyle normal{s.maskedcolumnfunc2, s.widecolumnfunc, s.batchspritecolumnfunc[5], s.batchspritecolumnfunc[0]};
  TStyle style = normal;
  const int32_t renderstyle = v.thing ? v.thing->renderstyle : int32_t{mrs_normal};
  if (!v.colormap) {
    style = {s.fuzzcolumnfunc, s.widefuzzcolumnfunc, D::None, D::None};
  } else if (const uint32_t table = (v.mobjflags >> MF_TRANSLATION_BIT) & 3) {
    // The translation bits are MF_TRANSLATION and the bit above it.
    style = {s.translatedcolumnfunc, s.widetranslatedcolumnfunc, D::None, D::None};
    // Each table has 256 bytes and value 0 means no translation, so value 2 selects the table at
    // offset 256.
    columnstate.col_translation = translationtables + 256 * (table - 1);
  } else if (usetransparentsprites && renderstyle >= mrs_translucent && renderstyle <= mrs_subtract) {
    const int32_t i = renderstyle - mrs_translucent;
    const DrawerId columns[3] = {s.alphacolumnfunc, s.additivecolumnfunc, s.subtractivecolumnfunc};
    const DrawerId wides[3] = {s.widealphacolumnfunc, s.wideadditivecolumnfunc, s.widesubtractivecolumnfunc};
    style = {columns[i], wides[i], s.batchspritecolumnfunc[7 + i], s.batchspritecolumnfunc[2 + i]};
    columnstate.col_alpha = v.thing->alpha;
    // R_ColumnDrawerBuilt looks for these tables in columnstate, so they are fetched before the
    // check at the end.
    if (!DrawersAre32Bit) {
      columnstate.col_alphatable8 = R_GetTransparency8Table(columnstate.col_alpha);
      columnstate.col_addtable8 = R_GetAdditive8Table(columnstate.col_alpha);
      columnstate.col_subtable8 = R_GetSubtractive8Table(columnstate.col_alpha);
    }
  } else if (usetransparentsprites && (v.renderflags & 1)) {
    style = {s.averagecolumnfunc, s.wideaveragecolumnfunc, D::None, D::None};
  }
  // A blend style whose drawer does not exist yet draws as the normal one.
  if (!R_ColumnDrawerBuilt(style.column)) return normal;
  // Losing only the wide drawer keeps the style; R_DrawVisSprite then draws it column by column.
  if (!R_ColumnDrawerBuilt(style.wide)) style.wide = D::None;
  return style;
}

}  // namespace

bool R_ColumnDrawerBuilt(DrawerId drawer) {
  const drawerentry_t& entry = R_DrawerEntry(drawer);
  if (entry.kind != DrawerKind::Column) return false;
  const ColumnDrawerState& c = columnstate;
  switch (entry.needs) {
    case DrawerNeeds::HalfTransparency8: return HalfTransparency8Table != nullptr;
    case DrawerNeeds::Alpha8: return c.col_alphatable8 != nullptr;
    case DrawerNeeds::Additive8: return c.col_addtable8 != nullptr;
    case DrawerNeeds::Subtractive8: return c.col_subtable8 != nullptr;
    case DrawerNeeds::Nothing: return true;
  }
  return false;
}

void R_RunColumnDrawer(DrawerId drawer) { R_RunDrawer(drawer, DrawerKind::Column); }

void R_DrawPostColumn(const uint8_t* column, fixed_t depth, int32_t bottomlimit, int32_t flags) {
  if (Occluded(columnstate.col_x, static_cast<uint32_t>(depth))) return;
  WalkPosts(column, bottomlimit, [depth, flags] { DrawMaskedRun(static_cast<uint32_t>(depth), flags); });
}

// Tests neither a wall in front nor the depth buffer, so it is for use only when both are out of
// play.
void R_DrawPostColumnWide(const uint8_t* column, int32_t bottomlimit) {
  WalkPosts(column, bottomlimit, [] { R_RunColumnDrawer(drawerslots.widemaskedcolumnfunc); });
}

// Depth-buffered runs are drawn at once, the others queued. A wall in front is not tested here,
// which is why R_DrawVisSprite does not queue while one is recorded.
void R_QueuePostColumn(const uint8_t* column, fixed_t depth, int32_t bottomlimit, int32_t flags) {
  WalkPosts(column, bottomlimit, [depth, flags] {
    if (depthbufferactive) DrawMaskedRun(static_cast<uint32_t>(depth), flags);
    else QueueRun(jobcolumnfunc);
  });
}

void R_QueuePostColumnWide(const uint8_t* column, int32_t bottomlimit) {
  WalkPosts(column, bottomlimit, [] { QueueRun(jobwidefunc); });
}

void R_FetchMaskedWallColumn(int32_t texture, int32_t eighths) {
  ColumnDrawerState& c = columnstate;
  if (DrawersAre32Bit) {
    WallColumnPaletteFraction = 0;
    // The low three bits are the fraction and the rest the column: 43 eighths is column 5,
    // fraction 3.
    WallColumnHiresFraction = eighths & 7;
    R_GetWallColumn32(texture, eighths >> 3);
    c.col_source32 = WallColumnSource32;
    c.col_hiresshift = WallColumnScaleShift;
  } else {
    c.col_source = R_GetWallColumn8(texture, eighths >> 3);
  }
}

void R_DrawSolidMaskedColumn(int32_t texels) {
  ColumnDrawerState& c = columnstate;
  // Scale is the inverse of the texel step: a step of 0.5 (32768) gives 131072, which is 2.0. The
  // step must not be zero.
  const auto depth = static_cast<uint32_t>(static_cast<int64_t>(65536.0 * 65536.0 / c.col_iscale));
  if (Occluded(c.col_x, depth)) return;
  int64_t first = RowOf(sprtopscreen + FRACUNIT - 1);
  if (first <= mceilingclip[c.col_x]) first = mceilingclip[c.col_x] + 1;
  int64_t last = RowOf(sprtopscreen + int64_t{spryscale} * texels - 1);
  if (last > mfloorclip[c.col_x] - 1) last = mfloorclip[c.col_x] - 1;
  if (first > last) return;
  c.col_yl = static_cast<int32_t>(first);
  c.col_yh = static_cast<int32_t>(last);
  if (depthbufferactive) R_DepthColumnWrite(drawerslots.maskedcolumnfunc);
  else R_RunColumnDrawer(drawerslots.maskedcolumnfunc);
}

void R_DrawVisSprite(vissprite_t* v) {
  ColumnDrawerState& c = columnstate;
  const int32_t lump = FirstSpriteLump + v->patch;
  auto* picture = static_cast<uint8_t*>(W_CacheSpriteNum(lump, ZONE_STATIC));
  c.col_colormap = v->colormap;
  if (DrawersAre32Bit) {
    c.col_light32 = R_ColormapToLightFactor(v->colormap);
    c.col_colormap32 = R_Colormap32For(v->colormap);
  }
  const TStyle style = StyleOf(*v);
  drawerslots.maskedcolumnfunc = style.column;
  drawerslots.widemaskedcolumnfunc = style.wide;
  jobcolumnfunc = style.jobcolumn;
  jobwidefunc = style.jobwide;

  c.col_iscale = FixedDiv(FRACUNIT, v->scale);
  // Depth is compared with wall scales, so the thing's own size factor is divided out: scale 2.0
  // with thingscale 2.0 gives depth 1.0.
  const fixed_t depth =
      v->thingscale == FRACUNIT
          ? v->scale
          : M_Low32(static_cast<int64_t>(65536.0 * (65536.0 / c.col_iscale) * (65536.0 / v->thingscale)));
  c.col_texturemid = v->texturemid;
  spryscale = v->scale;
  // With the view centre at row 100, texturemid 40 and scale 2.0, the top lands on row 20.
  sprtopscreen = int64_t{centeryfrac} - ((int64_t{v->texturemid} * spryscale) >> FRACBITS);
  int16_t height;
  std::memcpy(&height, picture + 2, sizeof(height));
  int32_t bottomlimit = viewheight - 1;
  // Cuts the lowest footclip texels: height 56, scale 2.0, top row 20 and footclip 10 give 112 +
  // 20 - 20 = 112 as the last row.
  if (v->footclip != 0)
    bottomlimit = static_cast<int32_t>(
        (int64_t{height} * spryscale + sprtopscreen - ((int64_t{v->footclip} * spryscale) >> FRACBITS)) >> FRACBITS);

  const bool threaded = R_UseThreadedFrames() && v->x2 - v->x1 > 64;
  const bool queue = threaded && jobcolumnfunc != D::None && !linesolidfromfrontseen;
  const int32_t width = R_PatchWidth(picture);
  auto columnat = [picture, width](fixed_t frac) -> const uint8_t* {
    const int32_t texturecolumn = frac >> FRACBITS;
    // A column outside the picture draws nothing on that screen column.
    if (texturecolumn < 0 || texturecolumn >= width) return nullptr;
    return picture + R_PatchColumnOffset(picture, texturecolumn);
  };
  auto single = [&](const uint8_t* column) {
    if (!column) return;
    c.col_width = 1;
    if (queue) R_QueuePostColumn(column, depth, bottomlimit, v->flags);
    else R_DrawPostColumn(column, depth, bottomlimit, v->flags);
  };

  // A step of at most half a texel (0x8000) per column lets neighbours share a texel. A depth
  // buffer or a recorded wall rules groups out, as the wide path tests neither.
  const bool grouped = !depthbufferactive && !linesolidfromfrontseen && v->xiscale >= -0x8000 &&
                       v->xiscale <= 0x8000 && optimizedthingsrendering && style.wide != D::None;
  fixed_t frac = v->startfrac;
  if (grouped) {
    const bool queuewide = threaded && jobwidefunc != D::None;
    int32_t start = v->x1;
    fixed_t startfrac = frac;
    // Draws columns start to end from the start column's texels and clip rows, so both must be
    // equal across the group.
    auto drawgroup = [&](int32_t end) {
      c.col_x = start;
      const uint8_t* column = columnat(startfrac);
      if (end - start < 1) {
        single(column);
      } else if (column) {
        c.col_width = end - start + 1;
        if (queuewide) R_QueuePostColumnWide(column, bottomlimit);
        else R_DrawPostColumnWide(column, bottomlimit);
        c.col_width = 1;
      }
    };
    for (int32_t x = v->x1; x <= v->x2; x++, frac = M_AddWrap(frac, v->xiscale)) {
      // With a step of 0x4000 from frac 0 and x1 = 10, columns 10 to 13 show texel 0; column 14
      // closes them as a group of width 4.
      if (x > start && (mfloorclip[x] != mfloorclip[start] || mceilingclip[x] != mceilingclip[start] ||
                        (frac >> FRACBITS) != (startfrac >> FRACBITS))) {
        drawgroup(x - 1);
        start = x;
        startfrac = frac;
      }
    }
    drawgroup(v->x2);
  } else {
    for (int32_t x = v->x1; x <= v->x2; x++, frac = M_AddWrap(frac, v->xiscale)) {
      c.col_x = x;
      single(columnat(frac));
    }
  }
  // Queued runs point into the picture, so they must be finished before it is released to the
  // zone.
  R_ExecuteColumnJobs();
  R_ReleaseSpritePicture(lump, picture);
}

void R_ReleaseSpritePicture(int32_t lump, void* picture) {
  // A converted picture belongs to its cache entry.
  if (!SpriteLumpCache || SpriteLumpCache->EntryState(lump) <= 1) Z_ChangeTag(picture, ZONE_CACHE);
}
