// Every seg loop against a plain reference of the column step on seeded
// walls: edges past both window edges, every height precision, scales up to
// the limit, empty and one-column ranges, every tier and flag mix, slab
// arrays nil, shared or their own, fixed and forced colormaps, NaN floating
// edges, and for kinds 4 to 7 3D-floor windows of every shape (none, inside,
// over either end, covering, one row, inside out). Compared: clips, plane
// marks, masked columns, column scales, the stepped edges, the pieces handed
// over (the queued batch records of the batched members) and the depth
// records; direct and batched members draw the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/tables.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_wallcache32.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_scale.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/r_zbuffer.h"
#include "wall_fixture.h"
#include "wall_pools.h"
#include "wall_maps.h"
#include "world/r_texturenames.h"

namespace {

// Clips compare over all of these columns, so a store outside the wall's own range shows up as
// well.
constexpr int32_t WIDTH = 320, HEIGHT = 200;

// One piece handed over, as the reference works it out.
struct TPiece {
  // Rows yl to yh are both inside the piece; yl above yh is a piece without rows, which can still
  // be handed over.
  int32_t x, yl, yh;
  fixed_t iscale, texturemid;
  const void* source;
  const void* light;  // the 8-bit colormap
  int32_t light32;
  int32_t height;
  // Orders by column, rows and light only, to line two lists up before they are compared; equality
  // covers the remaining fields too.
  bool operator<(const TPiece& o) const {
    return std::tie(x, yl, yh, light32, light) < std::tie(o.x, o.yl, o.yh, o.light32, o.light);
  }
  bool operator==(const TPiece&) const = default;
};

// What one run over a range leaves behind. The arrays have to start with the same fills as the
// globals, or untouched columns would compare unequal.
struct TOutcome {
  std::array<int16_t, MAXSCREENWIDTH> ceiling{}, floor{};
  // Plane rows of column x sit at x + 1, which leaves one entry in front of column 0 and one
  // behind the last column.
  std::array<uint16_t, MAXSCREENWIDTH + 2> ctop{}, cbottom{}, ftop{}, fbottom{};
  std::array<int16_t, MAXSCREENWIDTH> masked{}, slab{};
  std::array<int32_t, MAXSCREENWIDTH> scales{};
  int64_t topfrac = 0, bottomfrac = 0, pixhigh = 0, pixlow = 0;
  fixed_t scale = 0;
  // Both sets of edges are kept, but only the set of the kind's own form is compared.
  double topfracf = 0, bottomfracf = 0, pixhighf = 0, pixlowf = 0, scalef = 0;
  std::vector<TPiece> pieces;  // in hand-over order, each with its depth record
  std::vector<TPiece> queued;  // what the batched members queue
};

// The reference: the column step written out plainly, with runtime flags.
class TReference {
 public:
  // The window is kept by pointer and read only by kinds 4 to 7. It must still hold the wall's
  // rows when Run is called.
  TReference(int32_t kind, bool truecolor, bool precise, const slabclip_t* window)
      : kind_(kind), truecolor_(truecolor), precise_(precise), window_(window) {}

  // Reads the wall from the seg globals, so Apply has to come first, and no loop may have stepped
  // them since. Results go to o alone; slab is compared by address and never written through.
  void Run(TOutcome& o, int16_t* slab) const {
    // The kind is three bits: 1 takes the floating edges, 2 stores into the slab array, 4 cuts
    // pieces at the window. Kind 6, for example, is an integer loop with both slab array and
    // window.
    const bool fl = kind_ & 1;
    const int64_t unit = seg_heightunit;
    int64_t topfrac = seg_topfrac, bottomfrac = seg_bottomfrac, pixhigh = seg_pixhigh, pixlow = seg_pixlow;
    int64_t scale = seg_scale;
    // The steps add up in long double and are brought back to double once, after the last column.
    long double topf = seg_topfracf, bottomf = seg_bottomfracf, highf = seg_pixhighf, lowf = seg_pixlowf,
                scalef = seg_scalef;
    int32_t fetch = 0;
    // Stays 0 over an untextured range, so a slab array then receives 0 in place of its 0x5555
    // fill.
    uint16_t maskedvalue = 0;
    const void* colormap = nullptr;
    const void* below = nullptr;
    int32_t light32 = 0, below32 = 0;
    fixed_t iscale = 0;
    const bool split = kind_ & 4;
    for (int32_t x = seg_x; x < seg_stopx; x++) {
      // The top edge rounds up to the first row wholly inside the wall. With 12 bits, row 20.25 is
      // 82944; adding 4095 gives 87039, and the shift leaves 21.
      int32_t yl = fl ? Trunc((unit - 1 + topf) / unit) : Low32((topfrac + unit - 1) >> seg_heightbits);
      // A top edge far below the view is pulled in to one row past it: in a view of 200 rows, row
      // 600 becomes 201. This comes before the clip test, so that a clip further down still wins.
      if (yl > viewheight) yl = viewheight + 1;
      // Both clips name closed rows: the first open row is ceiling + 1 and the last is floor - 1.
      // Clips of -1 and 200 leave rows 0 to 199.
      if (yl <= o.ceiling[x]) yl = o.ceiling[x] + 1;
      if (seg_markceiling) {
        const int32_t top = o.ceiling[x] + 1;
        int32_t bottom = yl - 1;
        if (bottom >= o.floor[x]) bottom = o.floor[x] - 1;
        // A span without rows leaves the 0xFFFF fill in place, so a loop that marks an empty span
        // is caught.
        if (top <= bottom) o.ctop[x + 1] = static_cast<uint16_t>(top), o.cbottom[x + 1] = static_cast<uint16_t>(bottom);
        // The clip moves even when no row was marked. The floor span below reads it, which keeps
        // the two planes from claiming the same row.
        o.ceiling[x] = U(bottom);
      }
      // The bottom edge rounds down, as the arithmetic shift does for negative rows too: 180.75
      // gives 180 and -1.5 gives -2.
      int32_t yh = fl ? Trunc(bottomf / unit) : Low32(bottomfrac >> seg_heightbits);
      if (yh >= o.floor[x]) yh = o.floor[x] - 1;
      if (seg_markfloor) {
        int32_t top = yh + 1;
        const int32_t bottom = o.floor[x] - 1;
        // Uses the ceiling clip just stored, so this order of ceiling before floor matters where
        // both planes are marked.
        if (top <= o.ceiling[x]) top = o.ceiling[x] + 1;
        if (top <= bottom) o.ftop[x + 1] = static_cast<uint16_t>(top), o.fbottom[x + 1] = static_cast<uint16_t>(bottom);
        o.floor[x] = L(top);
      }
      if (seg_segtextured) {
        // The unsigned sum wraps at a full turn and its top 13 bits are the index; 90 degrees
        // gives 2048. Half a turn would give 4096, past the tangent table, which is why the seeded
        // angles are kept narrow.
        const uint32_t fine = (static_cast<uint32_t>(columnangle[x]) + seg_centerangle) >> 19;
        // The product of two 16.16 values needs 64 bits before it is shifted back.
        const int64_t product = (int64_t{FineTangentTable[fine]} * seg_distance) >> 16;
        // Unsigned, because the seeded offset may be any 32-bit value and the difference has to
        // wrap without undefined behaviour.
        const uint32_t tc = static_cast<uint32_t>(seg_offset) - static_cast<uint32_t>(product);
        // Keeps eighths of a column. A tc of 0x54000, column 5.25, gives 42 here, which is 5 * 8 +
        // 2; the fetch column is then 5 and the subcolumn 2.
        maskedvalue = static_cast<uint16_t>(tc >> 13);
        // The shift is unsigned, so the column lies in 0 to 65535 and is never negative.
        fetch = static_cast<int32_t>(tc >> 16);
        subcolumn_ = static_cast<int32_t>((tc & 0xFFFF) >> 13);
        // The scale is brought to a 320-column screen first. The product needs 64 bits: 6710887 *
        // 320 is 2147483840, just over the largest int32. On 4096 columns that gives 524288, then
        // 128 after the shift, and the clamp makes it 47.
        int64_t index = fl ? M_RoundExtended(scalef * 320 / ScreenWidth) >> 12 : scale * 320 / ScreenWidth >> 12;
        index = std::clamp<int64_t>(index, 0, 47);
        colormap = seg_walllights[index];
        // Only the split kinds look at the fixed colormap here. Kinds 0 to 3 take whatever
        // seg_walllights holds, so for them the list itself has to be filled with the fixed map.
        if (split) {
          if (viewfixedcolormap) colormap = viewfixedcolormap;
          below = viewfixedcolormap ? viewfixedcolormap : seg_lowerwalllights[index];
        }
        if (truecolor_) {
          // A finer index than the colormap's: on 320 columns scale 65536 gives 2048 here and 16
          // above. It also reaches its end sooner, from scale 98272 on.
          int64_t f = fl ? M_RoundExtended(scalef * 320 / 32 / ScreenWidth) : (scale * 320 >> 5) / ScreenWidth;
          f = std::clamp<int64_t>(f, 0, 3071);
          // The factor table counts only with neither forced nor fixed colormaps. The inverse map,
          // number 32, is told by -1 and must be tested before the arithmetic. Otherwise the
          // factor follows the map's place in the 256-byte tables: map 1 gives 63488, map 31 gives
          // 2048.
          auto factor = [&](const void* map, int32_t level) {
            if (!forcecolormaps && !viewfixedcolormap) return walllightfactors[level][f];
            if (viewfixedcolormap && viewfixedcolormapnum == 32) return -1;
            return 65536 - 2048 * static_cast<int32_t>((static_cast<const uint8_t*>(map) - ActiveColormaps) / 256);
          };
          light32 = factor(colormap, columnstate.col_lightlevel);
          // The part below the window has its own light level as well as its own colormap, so both
          // inputs change together.
          if (split) below32 = factor(below, seg_lowerlightlevel);
        }
        // The two forms differ by design: scale 65536 gives 65535 by the integer division and
        // 65536 by the floating one. The integer division needs a scale other than zero, which the
        // seeded walls keep to.
        iscale = fl ? Low32(M_RoundExtended(4294967296.0L / scalef))
                    : static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(scale));
        // Stored for textured ranges only; otherwise the column keeps its 0x3333 fill.
        o.scales[x] = fl ? Low32(M_RoundExtended(scalef)) : static_cast<int32_t>(scale);
      }
      // Hands one tier's rows over, using the column's fetch, scale and light as they stand at the
      // call. It makes one piece, or two for the split kinds.
      auto piece = [&](int32_t texture, fixed_t mid, int32_t height, int32_t top, int32_t bottom) {
        const void* source = Source(texture, fetch);
        if (!split) {
          o.pieces.push_back({x, top, bottom, iscale, mid, source, colormap, light32, height});
          o.queued.push_back(o.pieces.back());
          return;
        }
        // Cut at the window: a one-row window's row goes below only.
        const int32_t t = window_->toprow[x], u = window_->bottomrow[x];
        // The window's end rows still belong to the wall. Rows 20 to 180 with a window of 80 to
        // 120 give 20 to 80 above and 120 to 180 below. With both ends at 80 the upper part stops
        // at 79, so row 80 is not handed over twice.
        TPiece above{x, top, std::min(t == u ? t - 1 : t, bottom), iscale, mid, source, colormap, light32, height};
        TPiece under = above;
        // A window whose top lies below its bottom leaves nothing underneath, written as rows 1 to
        // 0. The part above is still cut at its top: 32767 keeps the whole piece, while 100 over
        // 80 ends it at row 100.
        if (t > u) under.yl = 1, under.yh = 0;
        else under.yl = std::max(top, u), under.yh = bottom, under.light = below, under.light32 = below32;
        // Both parts count for the depth records, even without rows. The queue leaves out an empty
        // lower part but keeps an empty upper one, so the two lists differ in length.
        o.pieces.push_back(above);
        o.pieces.push_back(under);
        o.queued.push_back(above);
        if (under.yl <= under.yh) o.queued.push_back(under);
      };
      if (seg_midtexture) {
        int32_t bottom = yh;
        // A piece of rows 0 to -1 becomes row 0 alone and is handed over. If it starts at row 1 or
        // later it stays empty and is dropped by the next test.
        if (fl && !split && bottom < 0) bottom = 0;
        // The integer and split kinds hand the middle piece over even when it has no rows, so it
        // still counts as a record and as a queued column.
        if (!fl || split || yl <= bottom) piece(seg_midtexture, seg_midtexturemid, seg_midtextureheight, yl, bottom);
        // Viewheight and -1 leave no open row in the column. The mark branches further down still
        // run and move the clip to the wall's own edge where a plane is marked.
        o.ceiling[x] = static_cast<int16_t>(viewheight);
        o.floor[x] = -1;
      }
      if (seg_toptexture) {
        int32_t mid = fl ? Trunc(highf / unit) : Low32(pixhigh >> seg_heightbits);
        // The edge steps before the visibility tests, so hidden columns advance it too. Without an
        // upper texture it is not stepped at all and must come out as it went in.
        pixhigh += seg_pixhighstep;
        highf += seg_pixhighstepf;
        // The floor clip may just have been raised by the floor plane, so the piece ends above the
        // marked rows.
        if (mid >= o.floor[x]) mid = o.floor[x] - 1;
        if (mid >= yl) {
          piece(seg_toptexture, seg_toptexturemid, seg_toptextureheight, yl, mid);
          // Closes the rows just covered. The lower tier reads this clip and starts below it,
          // which keeps the two tiers apart even where their edges cross.
          o.ceiling[x] = U(mid);
        } else {
          o.ceiling[x] = U(yl - 1);
        }
      } else if (seg_markceiling) {
        o.ceiling[x] = U(yl - 1);
      }
      if (seg_bottomtexture) {
        // The start of the lower tier rounds up like the wall's top edge, so a partly covered row
        // is left to what lies above it.
        int32_t mid = fl ? Trunc((unit + lowf - 1) / unit) : Low32((pixlow + unit - 1) >> seg_heightbits);
        pixlow += seg_pixlowstep;
        lowf += seg_pixlowstepf;
        // Needs the upper tier's clip, hence the upper tier first. With the upper piece ending at
        // row 60, a lower edge at row 50 starts at 61.
        if (mid <= o.ceiling[x]) mid = o.ceiling[x] + 1;
        if (mid <= yh) {
          piece(seg_bottomtexture, seg_bottomtexturemid, seg_bottomtextureheight, mid, yh);
          o.floor[x] = L(mid);
        } else {
          o.floor[x] = L(yh + 1);
        }
      } else if (seg_markfloor) {
        o.floor[x] = L(yh + 1);
      }
      if (seg_maskedtexture) o.masked[x] = static_cast<int16_t>(maskedvalue);
      // The slab pointer may be the masked array itself. The store then has to land in the same
      // outcome array, or the comparison would look for it in the wrong one.
      if ((kind_ & 2) && slab) (slab == seg_maskedtexturecol ? o.masked : o.slab)[x] = static_cast<int16_t>(maskedvalue);
      if (fl) {
        scalef += seg_scalestepf, topf += seg_topstepf, bottomf += seg_bottomstepf;
      } else {
        // The scale is cut to 32 bits after each step, while the edges go on in 64 bits.
        scale = static_cast<int32_t>(scale + seg_scalestep), topfrac += seg_topstep, bottomfrac += seg_bottomstep;
      }
    }
    // The edges as they stand one step past the last column; after an empty range they equal the
    // starting values.
    o.topfrac = topfrac, o.bottomfrac = bottomfrac, o.pixhigh = pixhigh, o.pixlow = pixlow;
    o.scale = static_cast<fixed_t>(scale);
    o.topfracf = static_cast<double>(topf), o.bottomfracf = static_cast<double>(bottomf);
    o.pixhighf = static_cast<double>(highf), o.pixlowf = static_cast<double>(lowf), o.scalef = static_cast<double>(scalef);
  }

 private:
  // Wraps instead of saturating: 4294967301 becomes 5.
  static int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
  static int32_t Trunc(long double v) { return Low32(M_TruncExtended(v)); }
  // Stores a ceiling clip. In a view of 200 rows the precise form turns 5000 into 200 and -5 into
  // -1, where the ordinary form keeps both. A value outside 16 bits, such as 40000, becomes 200 in
  // either form.
  int16_t U(int32_t v) const {
    if (!precise_ && v >= -32768 && v <= 32767) return static_cast<int16_t>(v);
    return static_cast<int16_t>(v > viewheight ? viewheight : v < 0 ? -1 : v);
  }
  // Stores a floor clip, without a limit at the view: 300 stays 300 in both forms. Below -1 only
  // the precise form saturates, so -3000 becomes -1 there; 40000 becomes -1 in both.
  int16_t L(int32_t v) const {
    if (!precise_ && v >= -32768 && v <= 32767) return static_cast<int16_t>(v);
    return static_cast<int16_t>(v > 0x7fff || v < -1 ? -1 : v);
  }
  // The true-colour fetch works through globals: both fractions have to be set before the call,
  // and the column is read from WallColumnSource32 afterwards.
  const void* Source(int32_t texture, int32_t column) const {
    if (!truecolor_) return R_GetWallColumn8(texture, column);
    WallColumnPaletteFraction = 0;
    WallColumnHiresFraction = subcolumn_;
    R_GetWallColumn32(texture, column);
    return WallColumnSource32;
  }
  int32_t kind_;
  bool truecolor_, precise_;
  const slabclip_t* window_;
  // Mutable because Run is const and passes the column's fraction on to Source through it.
  mutable int32_t subcolumn_ = 0;
};

class SegLoopMembers : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    Load(ClosedDoor());
    // Texture number 0 means no tier, so the tiers are present only if this lookup finds a number
    // other than 0.
    wall = R_FindTextureNumForName("WALL");
    pools = std::make_unique<TWallPools>();
  }
  void TearDown() override {
    // Released before the base class tears its part down, the reverse of the order in SetUp.
    pools.reset();
    forcecolormaps = false;
    viewfixedcolormap = nullptr;
    // These globals point into the fixture's own arrays, which end with the test, so they must not
    // outlive it.
    seg_walllights = seg_lowerwalllights = nullptr;
    seg_ceilingplane = seg_floorplane = nullptr;
    seg_maskedtexturecol = nullptr;
    TWallFrameTest::TearDown();
  }

  // A seeded wall and the state around it.
  struct TWall {
    int32_t x, stopx, bits;
    int64_t top, bottom, high, low;
    int32_t topstep, bottomstep, highstep, lowstep;
    fixed_t scale, scalestep;
    double topf, bottomf, highf, lowf, scalef, topstepf, bottomstepf, highstepf, lowstepf, scalestepf;
    bool markceiling, markfloor, textured, masked;
    bool mid, upper, lower;
    int32_t slab;  // 0 nil, 1 the masked array, 2 its own
    int32_t lightlevel, colormaps;  // colormaps: 0 scaled, 1 fixed, 2 inverse, 3 forced
    fixed_t offset, distance;
    angle_t centerangle;
    std::array<int16_t, MAXSCREENWIDTH> ceiling, floor;
    // The 3D floor's window of kinds 4 to 7 and the light below it.
    std::array<int16_t, MAXSCREENWIDTH> windowtop, windowbottom;
    int32_t lowerlevel;
  };
  // The walls follow from the generator and the order of the draws. A draw added in the middle
  // changes the rest of this wall and the walls after it.
  TWall Seeded(std::mt19937& rng) const {
    // Both ends are included, hence the + 1: pick(0, 1) is either value.
    auto pick = [&rng](int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(rng() % static_cast<uint64_t>(hi - lo + 1)); };
    TWall w{};
    w.x = static_cast<int32_t>(pick(0, WIDTH - 1));
    // One range in five has no column or one; the others have 2 to 40, cut at the right edge of
    // the view.
    w.stopx = std::min<int32_t>(WIDTH, w.x + static_cast<int32_t>(rng() % 5 == 0 ? pick(0, 1) : pick(2, 40)));
    w.bits = static_cast<int32_t>(pick(9, 12));
    const int64_t unit = int64_t{1} << w.bits;
    auto edge = [&] { return pick(-400, 600) * unit + pick(0, unit - 1); };
    w.top = edge();
    // In one case of four the bottom is drawn on its own and may lie above the top, which gives
    // walls turned inside out.
    w.bottom = rng() % 4 ? w.top + pick(0, 500) * unit : edge();
    w.high = w.top + pick(-50, 300) * unit;
    w.low = w.bottom - pick(-50, 300) * unit;
    auto step = [&] { return static_cast<int32_t>(pick(-3 * unit, 3 * unit)); };
    w.topstep = step(), w.bottomstep = step(), w.highstep = step(), w.lowstep = step();
    constexpr fixed_t scales[] = {256, 0x10000, 6710887, 0x700000, 0x7FFFFFF};
    w.scale = rng() % 2 ? scales[rng() % 5] : static_cast<fixed_t>(pick(256, 0x7FFFFFF));
    w.scalestep = static_cast<fixed_t>(pick(-64, 64));
    // Keeps the scale at 256 or more over the longest range of 40 columns, well away from a
    // division by zero. Scale 256 with step -1 would fall to 216, so its step becomes 0.
    if (w.scale + int64_t{w.scalestep} * 40 < 256) w.scalestep = 0;
    // The quarter and the half make the floating edges differ from the integer ones, so a loop
    // that reads the wrong set is noticed.
    w.topf = static_cast<double>(w.top) + 0.25, w.bottomf = static_cast<double>(w.bottom) - 0.5;
    w.highf = static_cast<double>(w.high), w.lowf = static_cast<double>(w.low);
    if (rng() % 16 == 0) w.bottomf = std::numeric_limits<double>::quiet_NaN();
    w.topstepf = w.topstep + 0.125, w.bottomstepf = w.bottomstep, w.highstepf = w.highstep, w.lowstepf = w.lowstep;
    w.scalef = w.scale + 0.5, w.scalestepf = w.scalestep;
    w.markceiling = rng() % 2, w.markfloor = rng() % 2;
    w.mid = rng() % 3 == 0;
    // The middle tier excludes the other tiers and the masked texture.
    w.upper = !w.mid && rng() % 2;
    w.lower = !w.mid && rng() % 2;
    w.masked = !w.mid && rng() % 3 == 0;
    // Any tier or masked texture forces the texture step, since the pieces take their column,
    // light and scale from it. The step alone, without a tier, is drawn as well.
    w.textured = w.mid || w.upper || w.lower || w.masked || rng() % 2;
    w.slab = static_cast<int32_t>(rng() % 3);
    w.lightlevel = static_cast<int32_t>(pick(0, 15));
    w.colormaps = rng() % 4 ? 0 : static_cast<int32_t>(pick(1, 3));
    w.offset = static_cast<fixed_t>(rng());
    w.distance = static_cast<fixed_t>(pick(0, 0x4000000));
    // Inside the tangent table, as the walk gives it: within 22.5 degrees of
    // face on, the columns add at most 45.
    w.centerangle = ANG90 - ANG45 / 2 + static_cast<angle_t>(rng() % ANG45);
    for (int32_t x = 0; x < WIDTH; x++) {
      const int32_t cc = static_cast<int32_t>(pick(-1, HEIGHT - 1));
      w.ceiling[static_cast<size_t>(x)] = static_cast<int16_t>(cc);
      // The floor clip lies below the ceiling clip. At cc + 1 the column has no open row left.
      w.floor[static_cast<size_t>(x)] = static_cast<int16_t>(pick(cc + 1, HEIGHT));
    }
    w.lowerlevel = static_cast<int32_t>(pick(0, 15));
    // Runs of columns share a window shape, so that batches gather.
    int64_t shape = 0, top = 0, bottom = 0;
    for (size_t x = 0; x < WIDTH; x++) {
      // The shape changes in about one column of six. The rows reach past both ends of the view,
      // so windows also hang over an end of a piece.
      if (rng() % 6 == 0) shape = pick(0, 5), top = pick(-60, 260), bottom = top + pick(0, 120);
      switch (shape) {
        case 0: w.windowtop[x] = 32767, w.windowbottom[x] = -32768; break;  // not reached
        case 1: w.windowtop[x] = static_cast<int16_t>(top), w.windowbottom[x] = static_cast<int16_t>(bottom); break;
        case 2: w.windowtop[x] = -32000, w.windowbottom[x] = 32000; break;  // covering
        case 3: w.windowtop[x] = w.windowbottom[x] = static_cast<int16_t>(top); break;  // one row
        // Inside out even for a window of one row, as bottom + 1 is greater than top.
        case 4: w.windowtop[x] = static_cast<int16_t>(bottom + 1), w.windowbottom[x] = static_cast<int16_t>(top); break;
        default: w.windowtop[x] = static_cast<int16_t>(top + pick(-3, 3)), w.windowbottom[x] = static_cast<int16_t>(bottom); break;
      }
      // A jittered top may pass the bottom: 102 over 100 becomes the one-row window 100, so this
      // shape does not turn inside out.
      if (w.windowtop[x] > w.windowbottom[x] && shape == 5) w.windowtop[x] = w.windowbottom[x];
    }
    return w;
  }
  // A wall of columns x..stopx-1 with every flag and tier off, full scale,
  // no steps, open clips; the worked cases set what they need.
  TWall Plain(int32_t x, int32_t stopx) const {
    std::mt19937 rng(1);
    // Starting from a seeded wall gives every field a value. The edges kept from it were made for
    // another number of bits, so a worked case sets the ones it uses, such as 20 << 12 for row 20.
    TWall w = Seeded(rng);
    w.x = x, w.stopx = stopx, w.bits = 12;
    w.markceiling = w.markfloor = w.mid = w.upper = w.lower = w.masked = w.textured = false;
    w.colormaps = 0;
    w.scale = 0x10000, w.scalestep = 0;
    w.scalef = 65536.0, w.scalestepf = 0;
    w.topstep = w.bottomstep = w.highstep = w.lowstep = 0;
    w.topstepf = w.bottomstepf = w.highstepf = w.lowstepf = 0;
    for (int32_t i = 0; i < WIDTH; i++) w.ceiling[static_cast<size_t>(i)] = -1, w.floor[static_cast<size_t>(i)] = HEIGHT;
    w.windowtop.fill(32767);
    w.windowbottom.fill(-32768);
    return w;
  }
  // The wall's state in the globals, planes and arrays emptied.
  void Apply(const TWall& w) {
    // Bits and unit must agree: the integer loops shift by the one and the floating loops divide
    // by the other.
    seg_x = w.x, seg_stopx = w.stopx, seg_heightbits = w.bits, seg_heightunit = 1 << w.bits;
    seg_topfrac = w.top, seg_bottomfrac = w.bottom, seg_pixhigh = w.high, seg_pixlow = w.low;
    seg_topstep = w.topstep, seg_bottomstep = w.bottomstep, seg_pixhighstep = w.highstep, seg_pixlowstep = w.lowstep;
    seg_scale = w.scale, seg_scalestep = w.scalestep;
    seg_topfracf = w.topf, seg_bottomfracf = w.bottomf, seg_pixhighf = w.highf, seg_pixlowf = w.lowf;
    seg_scalef = w.scalef;
    seg_topstepf = w.topstepf, seg_bottomstepf = w.bottomstepf, seg_pixhighstepf = w.highstepf;
    seg_pixlowstepf = w.lowstepf, seg_scalestepf = w.scalestepf;
    seg_markceiling = w.markceiling, seg_markfloor = w.markfloor, seg_segtextured = w.textured;
    seg_maskedtexture = w.masked;
    seg_midtexture = w.mid ? wall : 0, seg_toptexture = w.upper ? wall : 0, seg_bottomtexture = w.lower ? wall : 0;
    seg_midtexturemid = 0x120000, seg_toptexturemid = -0x30000, seg_bottomtexturemid = 0x7F0000;
    seg_midtextureheight = seg_toptextureheight = seg_bottomtextureheight = 128;
    seg_midcolfunc = seg_topcolfunc = seg_bottomcolfunc = drawerslots.wallcolumnfunc128;
    columnstate.col_lightlevel = w.lightlevel;
    forcecolormaps = w.colormaps == 3;
    // The inverse case shares its map pointer with the fixed one; only the number 32 sets them
    // apart.
    viewfixedcolormap = w.colormaps == 1 || w.colormaps == 2 ? ActiveColormaps + 256 : nullptr;
    viewfixedcolormapnum = w.colormaps == 2 ? 32 : 1;
    seg_offset = w.offset, seg_distance = w.distance, seg_centerangle = w.centerangle;
    std::copy(w.ceiling.begin(), w.ceiling.end(), ceilingclip);
    std::copy(w.floor.begin(), w.floor.end(), floorclip);
    for (auto* a : {&ctop, &cbottom, &ftop, &fbottom}) a->fill(0xFFFF);
    masked.fill(0x5555);
    slabmasked.fill(0x5555);
    FillColumnScales();
    ds = {};
    // Either no array, the same array the masked columns go to, or a separate one.
    ds.slabmaskedcolumns = w.slab == 0 ? nullptr : w.slab == 1 ? masked.data() : slabmasked.data();
    // Copied, because the window handed to the loops points into the fixture's arrays and not into
    // the wall.
    windowtop = w.windowtop;
    windowbottom = w.windowbottom;
    window = {nullptr, windowtop.data(), windowbottom.data()};
    ds.slabclip = &window;
    seg_lowerwalllights = lowerlights.data();
    seg_lowerlightlevel = w.lowerlevel;
  }
  static void FillColumnScales() { std::fill(std::begin(seg_columnscales), std::end(seg_columnscales), 0x3333); }
  // The reference's starting arrays: the wall's own.
  TOutcome Start(const TWall& w) const {
    // Repeats the fills Apply gives the globals; if one changes, the other has to follow.
    TOutcome o;
    std::copy(w.ceiling.begin(), w.ceiling.end(), o.ceiling.begin());
    std::copy(w.floor.begin(), w.floor.end(), o.floor.begin());
    for (auto* a : {&o.ctop, &o.cbottom, &o.ftop, &o.fbottom}) a->fill(0xFFFF);
    o.masked.fill(0x5555);
    o.slab.fill(0x5555);
    o.scales.fill(0x3333);
    return o;
  }
  // Covers all columns of the view and the whole plane arrays, not just the wall's range. A failed
  // ASSERT leaves this method only, so callers that go on have to ask HasFailure.
  void ExpectState(const TOutcome& o, int32_t kind) const {
    for (int32_t x = 0; x < WIDTH; x++) {
      ASSERT_EQ(ceilingclip[x], o.ceiling[static_cast<size_t>(x)]) << "ceiling clip at " << x;
      ASSERT_EQ(floorclip[x], o.floor[static_cast<size_t>(x)]) << "floor clip at " << x;
      ASSERT_EQ(masked[static_cast<size_t>(x)], o.masked[static_cast<size_t>(x)]) << "masked at " << x;
      ASSERT_EQ(slabmasked[static_cast<size_t>(x)], o.slab[static_cast<size_t>(x)]) << "slab masked at " << x;
      ASSERT_EQ(seg_columnscales[x], o.scales[static_cast<size_t>(x)]) << "column scale at " << x;
    }
    ASSERT_EQ(ctop, o.ctop);
    ASSERT_EQ(cbottom, o.cbottom);
    ASSERT_EQ(ftop, o.ftop);
    ASSERT_EQ(fbottom, o.fbottom);
    if (kind & 1) {
      // NaN is unequal to itself, so two NaN edges have to be accepted explicitly.
      auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
      EXPECT_TRUE(same(seg_topfracf, o.topfracf) && same(seg_bottomfracf, o.bottomfracf) && same(seg_scalef, o.scalef));
      EXPECT_TRUE(same(seg_pixhighf, o.pixhighf) && same(seg_pixlowf, o.pixlowf));
    } else {
      EXPECT_EQ(std::tie(seg_topfrac, seg_bottomfrac, seg_pixhigh, seg_pixlow, seg_scale),
                std::tie(o.topfrac, o.bottomfrac, o.pixhigh, o.pixlow, o.scale));
    }
  }
  // The depth records of the range, column by column in hand-over order.
  void ExpectDepths(const std::vector<TPiece>& pieces) const {
    std::vector<TPiece> left = pieces;
    for (int32_t x = seg_x; x < seg_stopx; x++) {
      const zrangelist_t& list = zbuffercolumns[x];
      std::vector<TPiece> here;
      for (const TPiece& p : left)
        if (p.x == x) here.push_back(p);
      // Pieces without rows count too, so a loop that skips such a record fails here.
      ASSERT_EQ(list.count, static_cast<int32_t>(here.size())) << "records at " << x;
      for (int32_t i = 0; i < list.count; i++) {
        const TPiece& p = here[static_cast<size_t>(i)];
        // The depth comes from the inverse scale and not from the scale. An iscale of 16777215
        // gives 256.00002, cut to 256.
        const long double depth = 65536.0L / static_cast<long double>(p.iscale) * 65536.0L;
        EXPECT_EQ(list.data[i].start, p.yl) << x;
        EXPECT_EQ(list.data[i].stop, p.yh) << x;
        EXPECT_EQ(list.data[i].depth, static_cast<uint32_t>(M_TruncExtended(depth))) << x;
        EXPECT_EQ(list.data[i].owner, seg_curline) << x;
      }
    }
  }
  // The columns the queue holds, as pieces.
  template <bool TRUECOLOR>
  std::vector<TPiece> Queued() const {
    std::vector<TPiece> pieces;
    // A queued record carries one kind of light; the other is filled with null or 0, and the
    // expected pieces are brought to the same form before comparing.
    if constexpr (TRUECOLOR) {
      for (int32_t i = 0; i < numwallbatches32; i++)
        for (int32_t k = 0; k < wallbatches32[i].count; k++) {
          const wallcolumn32_t& c = wallbatches32[i].columns[static_cast<size_t>(k)];
          pieces.push_back({c.x, c.yl, c.yh, c.iscale, c.texturemid, c.source, nullptr, c.lightfactor,
                            wallbatches32[i].textureheight});
        }
    } else {
      for (int32_t i = 0; i < numwallbatches8; i++)
        for (int32_t k = 0; k < wallbatches8[i].count; k++) {
          const wallcolumn8_t& c = wallbatches8[i].columns[static_cast<size_t>(k)];
          pieces.push_back({c.x, c.yl, c.yh, c.iscale, c.texturemid, c.source, c.colormap, 0, wallbatches8[i].height});
        }
    }
    // The queue is grouped by stream and batch, not in hand-over order, so both sides are sorted.
    std::sort(pieces.begin(), pieces.end());
    return pieces;
  }

  // The view of the depth, the lights by scale (below a window, other
  // colormaps unless `same`), the planes and the masked array.
  void SetScene(bool truecolor, bool same) {
    if (truecolor) SetView32(WIDTH, HEIGHT);
    else SetView(WIDTH, HEIGHT);
    for (size_t i = 0; i < lights.size(); i++) lights[i] = ActiveColormaps + 256 * (i % 32);
    // The list is moved by 7 maps: index 30 takes map 30 above the window and map 5 below it. No
    // index gets the same map in both, so a mixed-up list shows.
    for (size_t i = 0; i < lights.size(); i++) lowerlights[i] = ActiveColormaps + 256 * ((i + (same ? 0 : 7)) % 32);
    seg_walllights = lights.data();
    for (auto* plane : {&ceiling, &floor}) {
      // The loops mark rows through the planes, which lead to the fixture's arrays that
      // ExpectState compares.
      plane->top = (plane == &ceiling ? ctop : ftop).data();
      plane->bottom = (plane == &ceiling ? cbottom : fbottom).data();
    }
    seg_ceilingplane = &ceiling;
    seg_floorplane = &floor;
    seg_maskedtexturecol = masked.data();
  }

  // Runs each wall through all eight kinds, with and without precise stores and depth records. The
  // reference runs once per case, then three loops do: direct, batched alone and batched with the
  // queue. Each begins from a fresh Apply, as the loops step the globals.
  template <bool TRUECOLOR>
  void CheckDepth() {
    SetScene(TRUECOLOR, false);
    std::mt19937 rng(TRUECOLOR ? 32 : 8);
    for (int32_t seed = 0; seed < 30; seed++) {
      const TWall w = Seeded(rng);
      for (int32_t kind = 0; kind < 8; kind++) {
        for (const bool precise : {false, true}) {
          for (const bool depth : {false, true}) {
            const std::string suffix = std::string(TRUECOLOR ? "_32" : "_8");
            const std::string tail = std::string(depth ? "_Z" : "") + (precise ? "_Precise" : "");
            // The suffixes have a fixed order, depth before precision, as in
            // R_SegLoop5_8_Direct_Z_Precise.
            const std::string direct = "R_SegLoop" + std::to_string(kind) + suffix + "_Direct" + tail;
            const std::string batch = "R_SegLoop" + std::to_string(kind) + suffix + "_Batch" + tail;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", kind " << kind << tail);
            Apply(w);
            TOutcome expected = Start(w);
            TReference(kind, TRUECOLOR, precise, &window).Run(expected, ds.slabmaskedcolumns);
            std::sort(expected.queued.begin(), expected.queued.end());
            std::vector<std::vector<uint32_t>> frames;
            for (int32_t delivery = 0; delivery < 3; delivery++) {
              Apply(w);
              // The second delivery gets no execute call, so its frame holds just what the batched
              // loop drew by itself. Only the third leaves its batches queued for inspection.
              const bool threaded = delivery == 2;
              usemultithread = threaded;
              R_ClearZBuffer();
              // All three frames start from the same fill, or rows left from the delivery before
              // would hide a missing piece.
              std::fill(screen.begin(), screen.end(), 0);
              if (TRUECOLOR) std::fill(frame32.begin(), frame32.end(), kUntouched32);
              R_ResetWallBatches8();
              R_ResetWallBatches32();
              const TSegLoop loop = R_FindSegLoop(delivery == 0 ? direct : batch);
              // Fails on a name the lookup does not know, before the null pointer is called.
              ASSERT_NE(loop, nullptr);
              // Kinds 0 and 1 use neither slab array nor window and get null.
              loop((kind & 6) ? &ds : nullptr);
              ExpectState(expected, kind);
              if (depth) ExpectDepths(expected.pieces);
              if (threaded) {
                std::vector<TPiece> queued = Queued<TRUECOLOR>();
                if (!TRUECOLOR)
                  for (TPiece& p : expected.queued) p.light32 = 0;
                else
                  for (TPiece& p : expected.queued) p.light = nullptr;
                // Sorted again because the light is part of the sort key and has just been
                // cleared.
                std::sort(expected.queued.begin(), expected.queued.end());
                EXPECT_EQ(queued, expected.queued);
                R_ExecuteWallBatches8();
                R_ExecuteWallBatches32();
                // The frame may be read only after the wait; until then the batches may still be
                // drawing.
                R_WaitWallBatches8();
                R_WaitWallBatches32();
              }
              if (TRUECOLOR) frames.push_back(frame32);
              else frames.emplace_back(screen.begin(), screen.end());
            }
            // Compared as a bool, so that a failure does not print both frames.
            EXPECT_TRUE(frames[0] == frames[1]) << "direct and batched frames differ";
            EXPECT_TRUE(frames[0] == frames[2]) << "direct and pooled frames differ";
            // Stops at the first failing case, which the trace names, instead of repeating the
            // failure for the walls that follow.
            if (HasFailure()) return;
          }
        }
      }
    }
  }

  // Lights, clip windows, plane rows and masked columns live here, and the globals and the drawseg
  // point at them during a test.
  std::array<uint8_t*, MAXLIGHTSCALE> lights{}, lowerlights{};
  std::array<int16_t, MAXSCREENWIDTH> windowtop{}, windowbottom{};
  slabclip_t window{};
  std::array<uint16_t, MAXSCREENWIDTH + 2> ctop{}, cbottom{}, ftop{}, fbottom{};
  std::array<int16_t, MAXSCREENWIDTH> masked{}, slabmasked{};
  visplane_t ceiling{}, floor{};
  drawseg_t ds{};
  int32_t wall = 0;
  std::unique_ptr<TWallPools> pools;
};

TEST_F(SegLoopMembers, EveryEightBitMemberFollowsTheReference) { CheckDepth<false>(); }
TEST_F(SegLoopMembers, EveryTrueColourMemberFollowsTheReference) { CheckDepth<true>(); }

// The precise stores saturate what the ordinary ones keep. The upper piece
// reaches row 5000, past the window: it is queued, never drawn.
TEST_F(SegLoopMembers, ThePreciseStoresSaturateAtTheWindowAndBelowIt) {
  SetView(WIDTH, HEIGHT);
  for (size_t i = 0; i < lights.size(); i++) lights[i] = ActiveColormaps;
  seg_walllights = lights.data();
  seg_maskedtexturecol = masked.data();
  TWall w = Plain(10, 11);
  w.upper = w.lower = w.textured = true;
  // The upper piece ends at floor - 1 at the latest; with the open clip of 200 it would stop at
  // row 199 and never reach the 16-bit range under test.
  w.floor[10] = 6000;  // a floor clip past the window
  w.high = int64_t{5000} << 12;            // the upper tier ends at row 5000
  w.top = int64_t{0} << 12;
  w.bottom = int64_t{-3001} << 12;  // yh + 1 = -3000
  // The lower tier finds no rows, since the wall's bottom is at -3001. The floor clip therefore
  // gets yh + 1, which is -3000, or -1 when saturated.
  w.low = int64_t{100} << 12;
  struct TCase {
    bool precise;
    int16_t ceiling, floor;
  };
  // With threads on, the batched loop leaves the piece in the queue, where it can be dropped.
  usemultithread = true;
  for (const TCase c : {TCase{true, HEIGHT, -1}, TCase{false, 5000, -3000}}) {
    Apply(w);
    R_ResetWallBatches8();
    R_FindSegLoop(c.precise ? "R_SegLoop0_8_Batch_Precise" : "R_SegLoop0_8_Batch")(nullptr);
    EXPECT_EQ(ceilingclip[10], c.ceiling) << c.precise;
    EXPECT_EQ(floorclip[10], c.floor) << c.precise;
    R_ShutDownWallsCache8();  // drops the queued piece undrawn
    R_InitWallsCache8();
  }
}

// Worked values: the light and factor indexes of near walls on wide screens
// in both forms, and the depth a record gets from the inverse scale.
TEST_F(SegLoopMembers, NearWallsTakeTheLastLightAndRecordTheirDepth) {
  TWall w = Plain(0, 1);
  w.mid = w.textured = true;
  w.lightlevel = 9;
  w.top = int64_t{10} << 12, w.bottom = int64_t{20} << 12;
  w.topf = static_cast<double>(w.top), w.bottomf = static_cast<double>(w.bottom);
  // The view has 100 rows here, while the plain wall's floor clip is made for 200.
  w.floor[0] = 100;
  for (const int32_t width : {320, 2560, 4096}) {
    SetView32(width, 100);
    for (size_t i = 0; i < lights.size(); i++) lights[i] = ActiveColormaps + 256 * (i % 32);
    seg_walllights = lights.data();
    seg_maskedtexturecol = masked.data();
    for (const fixed_t scale : {0x700000, 6710887}) {
      for (const char* name : {"R_SegLoop0_32_Direct", "R_SegLoop1_32_Direct"}) {
        SCOPED_TRACE(testing::Message() << width << " columns, scale " << scale << ", " << name);
        // Both forms are set, since one name reads the integer scale and the other the floating
        // one.
        w.scale = scale;
        w.scalef = scale;
        Apply(w);
        R_FindSegLoop(name)(nullptr);
        // The range is one column, so the column state still holds that column's light after the
        // loop.
        EXPECT_EQ(columnstate.col_colormap, lights[47]);
        EXPECT_EQ(columnstate.col_light32, walllightfactors[9][3071]);
      }
    }
  }
  struct TDepth {
    const char* name;
    fixed_t scale;
    uint32_t depth;
  };
  usezbuffer = true;
  // The integer form turns scale 65536 into iscale 65535, and 2^32 / 65535 is 65537.00002,
  // recorded as 65537. The floating form has iscale 65536 and gets exactly 65536.
  for (const TDepth d : {TDepth{"R_SegLoop0_32_Direct_Z", 65536, 65537}, TDepth{"R_SegLoop0_32_Direct_Z", 256, 256},
                         TDepth{"R_SegLoop1_32_Direct_Z", 65536, 65536}}) {
    w.scale = d.scale;
    w.scalef = d.scale;
    Apply(w);
    R_ClearZBuffer();
    R_FindSegLoop(d.name)(nullptr);
    ASSERT_EQ(zbuffercolumns[0].count, 1) << d.name;
    EXPECT_EQ(zbuffercolumns[0].data[0].depth, d.depth) << d.name << " " << d.scale;
  }
  // Switched off again, as the flag is global.
  usezbuffer = false;
}

// The tiers go to their own streams (middle 0, lower 1, upper 2), each
// closed at the end of the range, also of an empty one; a column without an
// upper piece splits the upper pieces of its neighbours.
TEST_F(SegLoopMembers, TheTiersGoToTheirStreamsAndEveryRangeClosesThem) {
  SetView(WIDTH, HEIGHT);
  for (size_t i = 0; i < lights.size(); i++) lights[i] = ActiveColormaps;
  seg_walllights = lights.data();
  seg_maskedtexturecol = masked.data();
  usemultithread = true;
  TWall w = Plain(20, 26);
  w.upper = w.lower = w.textured = true;
  w.top = int64_t{20} << 12, w.bottom = int64_t{180} << 12;
  w.high = int64_t{60} << 12, w.low = int64_t{140} << 12;
  // The wall starts at row 101 there, below the upper tier's end at row 60, so no upper piece is
  // made. The lower piece, rows 140 to 180, is not affected.
  w.ceiling[23] = 100;  // column 23 sees no upper piece
  Apply(w);
  R_ResetWallBatches8();
  R_FindSegLoop("R_SegLoop0_8_Batch")(nullptr);
  // Lower pieces of all six columns in stream 1's batch; upper pieces of
  // 20..22 in stream 2's, of 24, 25 in the batch it opened at the gap.
  ASSERT_EQ(wallbatches8[1].count, 6);
  EXPECT_EQ(wallbatches8[1].columns[0].yl, 140);
  ASSERT_EQ(wallbatches8[2].count, 3);
  EXPECT_EQ(wallbatches8[2].columns[0].yh, 60);
  EXPECT_EQ(wallbatches8[0].count, 0);
  int32_t uppers = 0;
  for (int32_t i = 6; i < numwallbatches8; i++)
    if (wallbatches8[i].count == 2 && wallbatches8[i].columns[0].x == 24) uppers++;
  EXPECT_EQ(uppers, 1);
  // A closed stream has moved on to an empty batch.
  for (int32_t s = 0; s < 3; s++) EXPECT_EQ(wallbatches8[wallbatchstreams8[static_cast<size_t>(s)]].count, 0) << s;
  // An empty range still closes what a stream holds.
  const int32_t queued = numwallbatches8;
  columnstate.col_x = 40;
  columnstate.col_yl = 10, columnstate.col_yh = 20;
  columnstate.col_textureheight = 128;
  // Puts one column into the upper stream by hand, to give the empty range something to close.
  R_AddWallColumnToBatch8(wallbatchstreams8[2]);
  seg_stopx = seg_x;
  R_FindSegLoop("R_SegLoop1_8_Batch")(nullptr);
  // One more batch, not three: closing a stream that holds nothing adds none.
  EXPECT_EQ(numwallbatches8, queued + 1);
  EXPECT_EQ(wallbatches8[wallbatchstreams8[2]].count, 0);
  R_ShutDownWallsCache8();  // drops the queue undrawn
  R_InitWallsCache8();
}

// The split kinds' streams: a column outside the window closes its piece's
// batch at once and adds nothing below; inside the window both streams
// gather. The pieces below take the slab's light.
TEST_F(SegLoopMembers, ColumnsOutsideTheWindowGoOneToABatchAndInsideItBothStreamsGather) {
  SetView(WIDTH, HEIGHT);
  lights.fill(ActiveColormaps);
  lowerlights.fill(ActiveColormaps + 5 * 256);
  seg_walllights = lights.data();
  seg_maskedtexturecol = masked.data();
  usemultithread = true;
  TWall w = Plain(20, 30);
  w.mid = w.textured = true;
  w.top = int64_t{20} << 12, w.bottom = int64_t{180} << 12;
  // Columns 23 to 27 are split at rows 80 and 120; the other five keep the window that reaches
  // nothing and stay whole.
  for (size_t x = 23; x <= 27; x++) w.windowtop[x] = 80, w.windowbottom[x] = 120;
  Apply(w);
  R_ResetWallBatches8();
  R_FindSegLoop("R_SegLoop4_8_Batch")(&ds);
  struct TBatch {
    int32_t x, count, yl, yh;
    const uint8_t* colormap;
    // Two batches begin at column 23, one on each side of the window, so the first row decides
    // between them.
    bool operator<(const TBatch& o) const { return std::tie(x, yl) < std::tie(o.x, o.yl); }
    bool operator==(const TBatch&) const = default;
  };
  std::vector<TBatch> batches;
  for (int32_t i = 0; i < numwallbatches8; i++) {
    const wallbatch8_t& b = wallbatches8[i];
    if (b.count == 0) continue;
    for (int32_t k = 1; k < b.count; k++) {
      // The last row is left out: the batch that starts at column 23 ends with column 28, whose
      // piece runs to row 180 and not to 80.
      EXPECT_EQ(b.columns[static_cast<size_t>(k)].yl, b.columns[0].yl);
      EXPECT_EQ(b.columns[static_cast<size_t>(k)].colormap, b.columns[0].colormap);
    }
    batches.push_back({b.columns[0].x, b.count, b.columns[0].yl, b.columns[0].yh, b.columns[0].colormap});
  }
  std::sort(batches.begin(), batches.end());
  const uint8_t* above = ActiveColormaps;
  const uint8_t* below = ActiveColormaps + 5 * 256;
  // Six columns above but five below: column 28 is outside the window, yet it joins the open upper
  // batch and then closes it. Column 29 is again alone.
  const std::vector<TBatch> expected = {{20, 1, 20, 180, above}, {21, 1, 20, 180, above}, {22, 1, 20, 180, above},
                                        {23, 6, 20, 80, above},  {23, 5, 120, 180, below}, {29, 1, 20, 180, above}};
  EXPECT_EQ(batches.size(), expected.size());
  for (size_t i = 0; i < std::min(batches.size(), expected.size()); i++) {
    EXPECT_EQ(batches[i].x, expected[i].x) << i;
    EXPECT_EQ(batches[i].count, expected[i].count) << i;
    EXPECT_EQ(std::tie(batches[i].yl, batches[i].yh), std::tie(expected[i].yl, expected[i].yh)) << i;
    EXPECT_EQ(batches[i].colormap, expected[i].colormap) << i;
  }
  // The split kinds use six streams, three for the parts above the window and three for those
  // below.
  for (size_t s = 0; s < 6; s++) EXPECT_EQ(wallbatches8[wallbatchstreams8[s]].count, 0) << s;
  // An empty range closes all six streams, the second ones too.
  const int32_t queued = numwallbatches8;
  columnstate.col_x = 40;
  columnstate.col_yl = 10, columnstate.col_yh = 20;
  columnstate.col_textureheight = 128;
  R_AddWallColumnToBatch8(wallbatchstreams8[5]);
  seg_stopx = seg_x;
  R_FindSegLoop("R_SegLoop5_8_Batch")(&ds);
  EXPECT_EQ(numwallbatches8, queued + 1);
  EXPECT_EQ(wallbatches8[wallbatchstreams8[5]].count, 0);
  R_ShutDownWallsCache8();  // drops the queue undrawn
  R_InitWallsCache8();
}

// Kind k + 4 with a window that reaches no column is kind k: the same
// pixels, clips, plane rows, masked columns and column scales; a window over
// the whole wall draws nothing and leaves the clips and planes as kind k
// does. (The floating kinds' middle clamp lets kind 1 and 3 draw row 0 of a
// middle piece that ends above the view; with a middle tier only the even
// kinds are compared pixel for pixel.)
TEST_F(SegLoopMembers, ASplitKindWithoutAWindowIsItsTwin) {
  for (const bool truecolor : {false, true}) {
    SetScene(truecolor, true);
    std::mt19937 rng(truecolor ? 44 : 4);
    for (int32_t seed = 0; seed < 40; seed++) {
      TWall w = Seeded(rng);
      for (const bool covering : {false, true}) {
        // Covering rows of -32000 and 32000 put the upper part's end above the view and the lower
        // part's start below it, so neither has rows.
        w.windowtop.fill(covering ? -32000 : 32767);
        w.windowbottom.fill(covering ? 32000 : -32768);
        for (int32_t kind = 0; kind < 4; kind++) {
          const std::string depth = truecolor ? "_32" : "_8";
          SCOPED_TRACE(testing::Message() << "seed " << seed << ", kind " << kind << depth << (covering ? ", covered" : ""));
          // Runs one kind from a fresh Apply and returns copies of what it left, since the next
          // run overwrites the globals and the frame.
          auto run = [&](int32_t k) {
            Apply(w);
            // With a fixed colormap the range's lights are all it.
            std::array<uint8_t*, MAXLIGHTSCALE> fixedlights;
            fixedlights.fill(viewfixedcolormap);
            seg_walllights = viewfixedcolormap ? fixedlights.data() : lights.data();
            std::fill(screen.begin(), screen.end(), 0);
            if (truecolor) std::fill(frame32.begin(), frame32.end(), kUntouched32);
            R_FindSegLoop("R_SegLoop" + std::to_string(k) + depth + "_Direct")((k & 6) ? &ds : nullptr);
            TOutcome o;
            std::copy(ceilingclip, ceilingclip + WIDTH, o.ceiling.begin());
            std::copy(floorclip, floorclip + WIDTH, o.floor.begin());
            o.ctop = ctop, o.cbottom = cbottom, o.ftop = ftop, o.fbottom = fbottom;
            o.masked = masked, o.slab = slabmasked;
            std::copy(seg_columnscales, seg_columnscales + WIDTH, o.scales.begin());
            o.topfrac = seg_topfrac, o.bottomfrac = seg_bottomfrac, o.pixhigh = seg_pixhigh, o.pixlow = seg_pixlow;
            o.scale = seg_scale;
            o.topfracf = seg_topfracf, o.bottomfracf = seg_bottomfracf, o.pixhighf = seg_pixhighf;
            o.pixlowf = seg_pixlowf, o.scalef = seg_scalef;
            return std::make_pair(o, truecolor ? frame32 : std::vector<uint32_t>(screen.begin(), screen.end()));
          };
          const auto twin = run(kind);
          // Has to run second: ExpectState compares the globals, which then hold the split kind's
          // results, with the copies taken from its twin.
          const auto split = run(kind + 4);
          ExpectState(twin.first, kind);
          if (covering) {
            std::vector<uint32_t> untouched = split.second;
            std::fill(untouched.begin(), untouched.end(), truecolor ? kUntouched32 : 0);
            EXPECT_TRUE(split.second == untouched) << "a covered wall drew";
          } else if (!(kind & 1) || !w.mid) {
            EXPECT_TRUE(split.second == twin.second) << "the frames differ";
          }
          if (HasFailure()) return;
        }
      }
    }
  }
}

}  // namespace
