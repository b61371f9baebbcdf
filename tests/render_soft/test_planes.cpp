// Visplanes: how looks share and split records, the records' column arrays,
// the bounds of the spans a plane maps to and their light.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Base/z_zone.h"
#include "plane_maps.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/r_border.h"
#include "resources/w_wad.h"
#include "render_soft/r_planespans.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewbuffer.h"
#include "support/test_support.h"
#include "wall_fixture.h"
#include "world/p_allowance.h"

namespace {

// What one call of the span recorder keeps: the row, both end columns and the colormap pointer, so
// tests can check a plane's span bounds and light without looking at pixels.
struct TRecordedSpan {
  int32_t y, x1, x2;
  const uint8_t* colormap;
};
// At namespace scope because Record takes no argument that could name a destination. It grows
// until it is cleared, so a test that draws several times clears it before each recorded drawing.
std::vector<TRecordedSpan> recorded;
void Record() {
  const SpanDrawerState& s = spanstate;
  recorded.push_back({s.span_y, s.span_x1, s.span_x2, s.span_colormap});
}

class Visplanes : public TWallFrameTest {
 protected:
  void SetUp() override {
    TWallFrameTest::SetUp();
    SetView(320, 200);
    R_ClearVisplanes();
    recorded.clear();
  }
  // The columns go back to unused before the records are cleared, the same order the light test
  // keeps between its cases.
  void TearDown() override {
    R_SetSpanRecorder(nullptr);
    R_ResetVisplaneBounds();
    R_ClearVisplanes();
    TWallFrameTest::TearDown();
  }
  // Fixes light 160, no offsets, no rotation and no slope sector, so two calls ask for different
  // looks only through picture or height.
  static visplane_t* Floor(int32_t picture, fixed_t height = 0, slopeplane_t* slope = nullptr) {
    return R_FindPlane(height, picture, 160, 0, 0, 0, true, 0, 0, 0, slope, -1);
  }
  // View column x is stored at index x + 1. The arrays therefore have a spare entry on each side,
  // which is why they are ScreenWidth + 2 long.
  static void Use(visplane_t* pl, int32_t from, int32_t to, uint16_t top, uint16_t bottom) {
    for (int32_t x = from; x <= to; x++) {
      pl->top[x + 1] = top;
      pl->bottom[x + 1] = bottom;
    }
  }
};

// Passes only if the call throws TFatalError with the message somewhere in its text. A call that
// returns normally is recorded as a failure.
void ExpectFatal(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
  }
}

TEST_F(Visplanes, LooksShareOneRecordWhateverTheirSlopeRecordsAndSkiesOnePerSide) {
  auto* slope = reinterpret_cast<slopeplane_t*>(&recorded);
  visplane_t* a = Floor(1, 8 << 16);
  EXPECT_EQ(Floor(1, 8 << 16, slope), a);
  EXPECT_NE(Floor(1, 9 << 16), a);
  // A new record has an inverted, empty range, 320 to -1 in this view, so the first real range
  // replaces both ends.
  EXPECT_EQ(a->minx, viewwidth);
  EXPECT_EQ(a->maxx, -1);
  // Sky planes forget light, height, offsets and slope bits, but not their
  // side nor their ripple.
  skyflatnum = 7;
  visplane_t* skyfloor = R_FindPlane(40 << 16, skyflatnum, 200, 5, 6, 0x21, true, 7, 8, 9, nullptr, 3);
  visplane_t* skyceiling = R_FindPlane(90 << 16, skyflatnum, 100, 0, 0, 0, false, 0, 0, 0, nullptr, -1);
  EXPECT_NE(skyfloor, skyceiling);
  // With the real height forgotten, 1 for the floor and 0 for the ceiling keep the two sides
  // apart.
  EXPECT_EQ(skyfloor->height, 1);
  EXPECT_EQ(skyceiling->height, 0);
  EXPECT_EQ(skyfloor->lightlevel, 0);
  EXPECT_EQ(skyfloor->renderflags, 0x01u);
  EXPECT_EQ(skyfloor->slopesector, -1);
  EXPECT_EQ(skyfloor->angle, 0u);
  // 0x21 and 0x41 both reduce to 0x01, so this lookup finds the first sky floor again and the
  // count stays at four: two ordinary floors and two skies.
  EXPECT_EQ(R_FindPlane(0, skyflatnum, 0, 0, 0, 0x41, true, 0, 0, 0, nullptr, -1), skyfloor);
  EXPECT_EQ(numvisplanes, 4);
}

TEST_F(Visplanes, ASplitFloorIsTwoRecordsOfOneLookAndTheLaterOneIsFound) {
  visplane_t* first = Floor(1);
  first = R_PlaneForRange(first, 10, 20);
  EXPECT_EQ(numvisplanes, 1);  // unused columns: widened
  Use(first, 10, 20, 50, 150);
  // Columns 21 to 30 miss the used 10 to 20, so the same record is widened.
  EXPECT_EQ(R_PlaneForRange(first, 21, 30), first);
  EXPECT_EQ(first->maxx, 30);
  // Columns 15 to 20 are already in use, so the range 15 to 40 needs a record of its own.
  visplane_t* second = R_PlaneForRange(first, 15, 40);
  ASSERT_NE(second, first);
  EXPECT_EQ(second->minx, 15);
  EXPECT_EQ(second->maxx, 40);
  EXPECT_EQ(second->picnum, first->picnum);
  EXPECT_EQ(second->height, first->height);
  // The hash slot now names the split-off record.
  EXPECT_EQ(Floor(1), second);
  // A column in use at the odd end of the range splits as well.
  Use(second, 40, 40, 10, 20);
  EXPECT_NE(R_PlaneForRange(second, 40, 41), second);
}

TEST_F(Visplanes, ALookPastItsSixteenProbesIsFoundByTheLinearSearch) {
  // Pictures 65536 apart hash alike.
  std::vector<visplane_t*> planes;
  // The hash multiplies the picture by 3 and keeps 16 bits, so steps of 65536 vanish. Seventeen
  // such looks are one more than sixteen probes can reach.
  for (int32_t k = 0; k < 17; k++) planes.push_back(Floor(5 + k * 65536));
  for (int32_t k = 0; k < 17; k++) EXPECT_EQ(Floor(5 + k * 65536), planes[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(numvisplanes, 17);
  EXPECT_EQ(R_PlaneHash(0, 5, 160, -1, 0, 0, 0, 0, 0, 0), R_PlaneHash(0, 5 + 65536, 160, -1, 0, 0, 0, 0, 0, 0));
}

TEST_F(Visplanes, TheHashWrapsIn32BitsAndDividesTheHeightTruncating) {
  struct TCase {
    fixed_t height;
    int32_t picture, light, slopesector;
    angle_t angle;
    uint32_t expected;
  };
  // Sums in 64 bits and masks at the end. Only additions and multiplications come before the mask,
  // so the low 16 bits match arithmetic that wraps at 32 bits. The last case gives (96 * 233 + 9)
  // * 3 = 67131, plus 1 for the height and 6 + 16 for the origin, 67154 in all, or 1618 after the
  // mask.
  const auto reference = [](const TCase& c) {
    uint64_t v = ((((0 * 3 + 0) * 1296727ull + 0) * 1297139ull + static_cast<uint32_t>(c.light) +
                   static_cast<uint32_t>(c.height)) * 233ull + static_cast<uint32_t>(c.picture)) * 3ull;
    // For -(3 << 16) - 5 the division gives -3 and the masked fraction 65531. A right shift would
    // round down to -4 and change the hash.
    v += static_cast<uint32_t>(c.height / 65536) + (static_cast<uint32_t>(c.height) & 65535u);
    if (c.slopesector != -1) v += (static_cast<uint32_t>(c.slopesector) + 1) * 7ull;
    if (c.angle) v += c.angle + 2ull * 3 + 4ull * 4;
    return static_cast<uint32_t>(v & 65535u);
  };
  const TCase cases[] = {{0, 0, 0, -1, 0, 0},
                         {-(3 << 16) - 5, 7, 160, -1, 0, 0},  // -3, not -4
                         {0x7FFFFFFF, 0x40000000, 255, 12, 0, 0},
                         {1 << 16, 9, 96, -1, ANG90, 0}};
  for (const TCase& c : cases) {
    // The reference counts the origin only for a rotated plane, so unrotated cases pass zeros.
    const fixed_t ax = c.angle ? 3 : 0, ay = c.angle ? 4 : 0;
    EXPECT_EQ(R_PlaneHash(c.height, c.picture, c.light, c.slopesector, 0, 0, 0, c.angle, ax, ay), reference(c))
        << c.height;
  }
}

TEST_F(Visplanes, ThePoolEndsAtItsSizeWithTheCallersMessage) {
  // Each picture number is a new look, so this fills the pool to its last record without an error.
  for (int32_t i = 0; i < MAXVISPLANES; i++) Floor(i);
  ExpectFatal([] { Floor(MAXVISPLANES); }, "R_FindPlane(): no more visplanes");
  // The first record has no column in use, yet R_CheckPlane still asks for a new record where
  // R_PlaneForRange would widen the old one.
  ExpectFatal([] { R_CheckPlane(&visplanes[0], 0, 1); }, "R_CheckPlane(): no more visplanes");
}

TEST_F(Visplanes, ColumnsStartUnusedAndTheBoundsResetReturnsThem) {
  visplane_t* pl = R_PlaneForRange(Floor(1), 0, viewwidth - 1);
  for (int32_t i = 0; i < ScreenWidth + 2; i++) {
    ASSERT_EQ(pl->top[i], PLANEUNUSED) << i;
    ASSERT_EQ(pl->bottom[i], 0) << i;
  }
  Use(pl, 0, viewwidth - 1, 120, 199);
  // A second record with its own used columns shows that the reset reaches more than the first.
  visplane_t* other = R_CheckPlane(pl, 3, 9);
  Use(other, 3, 9, 1, 2);
  R_ResetVisplaneBounds();
  for (const visplane_t* p : {pl, other})
    for (int32_t i = 0; i < ScreenWidth + 2; i++) {
      ASSERT_EQ(p->top[i], PLANEUNUSED) << i;
      ASSERT_EQ(p->bottom[i], 0) << i;
    }
}

TEST_F(Visplanes, DrawingClosesTheSpansAtBothEndsAndSkipsTheHorizonRow) {
  Load(ClosedRoom());
  SetView(320, 200);
  viewz = 41 << 16;
  R_ClearVisplanes();
  R_SetSpanRecorder(Record);
  visplane_t* pl = R_PlaneForRange(Floor(R_FlatNumForName("FLOOR")), 100, 140);
  // Stale neighbours outside the range must not extend the spans.
  pl->top[100] = 0;
  pl->top[142] = 0;
  Use(pl, 100, 140, static_cast<uint16_t>(centery - 5), static_cast<uint16_t>(centery + 5));
  // Cached as static first, so the purgeable tag found afterwards must come from R_DrawPlane.
  void* flat = W_CacheLumpNum(R_FlatLumpForNum(R_FlatNumForName("FLOOR")), ZONE_STATIC);
  R_DrawPlane(pl);
  EXPECT_EQ(pl->top[100], PLANEUNUSED);
  EXPECT_EQ(pl->top[142], PLANEUNUSED);
  EXPECT_EQ(Z_BlockInfo(flat).tag, ZONE_CACHE) << "the flat's lump is purgeable once the plane is drawn";
  // Rows centery - 5 to centery + 5 are eleven; without the horizon row ten spans remain.
  ASSERT_EQ(recorded.size(), 10u);
  for (const TRecordedSpan& s : recorded) {
    EXPECT_NE(s.y, centery);
    EXPECT_EQ(s.x1, 100);
    EXPECT_EQ(s.x2, 140);
  }
}

TEST_F(Visplanes, PlaneLightIsTheLevelRowAtTheDistanceOrTheFixedColormap) {
  Load(ClosedRoom());
  SetView(320, 200);
  struct TCase {
    int32_t level, extra, row;
  };
  // The row is the light level divided by 16 plus the extra light, held to 0 to 15: 160 gives 10,
  // 255 gives 15 + 3 cut to 15, 0 with -2 gives 0, and 40 gives 2 + 2 = 4.
  const TCase cases[] = {{160, 0, 10}, {255, 3, 15}, {0, -2, 0}, {40, 2, 4}};
  for (const TCase& c : cases) {
    viewz = 41 << 16;
    viewextralight = c.extra;
    R_ClearVisplanes();
    recorded.clear();
    R_SetSpanRecorder(Record);
    visplane_t* pl = R_FindPlane(0, R_FlatNumForName("FLOOR"), c.level, 0, 0, 0, true, 0, 0, 0, nullptr, -1);
    pl = R_PlaneForRange(pl, 0, 0);
    Use(pl, 0, 0, static_cast<uint16_t>(centery + 1), static_cast<uint16_t>(viewheight - 1));
    R_DrawPlane(pl);
    ASSERT_FALSE(recorded.empty());
    for (const TRecordedSpan& s : recorded) {
      const fixed_t distance = FixedMulFloor(41 << 16, rowslope[static_cast<size_t>(s.y)]);
      // The distance is 16.16 fixed point, so shifting by 20 gives one light step per 16 map
      // units, capped at the last table entry.
      const int32_t z = std::min(distance >> 20, MAXLIGHTZ - 1);
      EXPECT_EQ(s.colormap, currentplanelighttable[c.row][z]) << c.level << " " << s.y;
    }
    R_ResetVisplaneBounds();
  }
  viewextralight = 0;
  std::array<uint8_t, 256> fixedrow{};
  // Compared by address below: each span must carry this very pointer, whatever its distance.
  viewfixedcolormap = fixedrow.data();
  R_ClearVisplanes();
  recorded.clear();
  visplane_t* pl = R_PlaneForRange(Floor(R_FlatNumForName("FLOOR")), 0, 0);
  Use(pl, 0, 0, static_cast<uint16_t>(centery + 1), static_cast<uint16_t>(viewheight - 1));
  R_DrawPlane(pl);
  ASSERT_FALSE(recorded.empty());
  for (const TRecordedSpan& s : recorded) EXPECT_EQ(s.colormap, fixedrow.data());
}

TEST_F(Visplanes, AClosedRoomLeavesNoViewPixelUndrawnAndNoSpanOffTheView) {
  Load(ClosedRoom());
  SetView(320, 200);
  for (const angle_t angle : {ANG90, ANG45, ANG180 + 0x123456}) {
    // Colour 251 marks pixels nobody has drawn, so the count below relies on the scene not drawing
    // that colour itself.
    R_FillViewWindow(0, 251);
    recorded.clear();
    R_SetSpanRecorder(Record);
    R_DrawWallScene(10, -20, 41, angle);
    for (const TRecordedSpan& s : recorded) {
      EXPECT_NE(s.y, centery);
      EXPECT_GE(s.y, 0);
      EXPECT_LT(s.y, viewheight);
      EXPECT_LE(s.x1, s.x2);
    }
    // Span bounds come from the first drawing; the pixels are judged on a second one with the
    // recorder off.
    R_SetSpanRecorder(nullptr);
    R_FillViewWindow(0, 251);
    R_DrawWallScene(10, -20, 41, angle);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 251), 0) << angle;
  }
}

}  // namespace
