// The 32-bit wall batch members: every member against the plain reference on
// seeded random batches, the worked wrap, position and light facts, and the
// rows each column writes at and past the screen edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "drawer_bench.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_wallbatch32.h"

namespace {

constexpr std::array<int32_t, NUMWALLBATCHHEIGHTCLASSES32> kBases{128, 256, 512, 0};

int32_t Shift(const wallcolumn32_t& c) { return std::max(c.texshift, 0); }

// What a member must draw for the first w columns: each column at x0 + k,
// wrapped at base x 2^its shift, lit by its own factor or grey with column 0;
// a batch whose columns differ in shift, or with a negative factor after a
// lit column 0, takes each column's own factor.
void RefWallBatch32(TDrawerBench& bench, const wallbatch32_t& b, int32_t w, int32_t base) {
  const wallcolumn32_t& first = b.columns[0];
  bool mixed = false;
  for (int32_t k = 1; k < w; k++)
    mixed |= Shift(b.columns[k]) != Shift(first) || (first.lightfactor >= 0 && b.columns[k].lightfactor < 0);
  for (int32_t k = 0; k < w; k++) {
    const wallcolumn32_t& c = b.columns[k];
    const int32_t light = !mixed && first.lightfactor < 0 ? -1 : c.lightfactor;
    RefWallColumn32(bench, c, first.x + k, static_cast<uint32_t>(base) << Shift(c), light);
  }
}

bool SameRecord(const wallbatch32_t& a, const wallbatch32_t& b) {
  if (a.count != b.count || a.textureheight != b.textureheight) return false;
  for (size_t k = 0; k < a.columns.size(); k++) {
    const wallcolumn32_t &p = a.columns[k], &q = b.columns[k];
    if (p.source != q.source || p.texshift != q.texshift || p.yh != q.yh || p.yl != q.yl || p.x != q.x ||
        p.iscale != q.iscale || p.texturemid != q.texturemid || p.lightfactor != q.lightfactor)
      return false;
  }
  return true;
}

class WallBatch32 : public ::testing::Test {
 protected:
  void SetUp() override { R_InitPrecalc(); }
  void TearDown() override { R_ShutDownPrecalc(); }
};

// A random batch with its texel columns, seeded; rows reach past both edges,
// some columns are empty, shifts 0..3, either light sign, either direction of
// iscale, and now and then a column that disagrees with column 0. The count,
// the fixed heights' textureheight and the later columns' x are junk.
struct TRandomBatch {
  wallbatch32_t batch;
  int32_t base = 0;
  std::array<std::vector<uint32_t>, MAXWALLBATCHCOLUMNS32> texels;

  TRandomBatch(std::mt19937& rng, int32_t heightclass, int32_t w, const TDrawerBench& bench) {
    const auto pick = [&rng](int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1)); };
    constexpr std::array<int32_t, 10> anyheights{129, 200, 300, 384, 96, 64, 100, 1024, 2048, 1};
    base = kBases[heightclass] ? kBases[heightclass] : anyheights[rng() % anyheights.size()];
    batch.count = pick(-9, 99);
    batch.textureheight = kBases[heightclass] ? static_cast<int32_t>(rng()) : base;
    const int32_t shift = pick(0, 3);
    const bool grey = rng() % 3 == 0;
    const int32_t odd = rng() % 6 == 0 && w > 1 ? pick(1, w - 1) : -1;
    const int32_t x0 = pick(0, bench.Width() - w);
    const int32_t h = bench.Height();
    for (int32_t k = 0; k < w; k++) {
      wallcolumn32_t& c = batch.columns[k];
      c.texshift = shift == 0 && rng() % 4 == 0 ? -1 : shift;
      c.lightfactor = grey ? -pick(1, 0x20000) : pick(0, 0x20000);
      if (k == odd && rng() % 2) c.texshift = (shift + pick(1, 3)) % 4;
      else if (k == odd) c.lightfactor = -pick(1, 0x20000);
      c.yl = pick(-8, h + 8);
      c.yh = rng() % 2 ? pick(-8, h + 8) : c.yl + pick(-2, h);
      c.x = k == 0 ? x0 : static_cast<int32_t>(rng());
      c.iscale = pick(-4 << 16, 4 << 16);
      c.texturemid = static_cast<int32_t>(rng());
      std::vector<uint32_t>& column = texels[k];
      column.resize((static_cast<size_t>(base) << Shift(c)) + 1);
      for (uint32_t& t : column) t = static_cast<uint32_t>(rng());
      c.source = column.data();
    }
  }
};

TEST_F(WallBatch32, EveryMemberDrawsWhatTheReferenceDraws) {
  TDrawerBench bench(20, 40, 17);
  std::mt19937 rng(56);
  constexpr int32_t kCases = 100;
  for (int32_t heightclass = 0; heightclass < NUMWALLBATCHHEIGHTCLASSES32; heightclass++)
    for (int32_t w = 1; w <= MAXWALLBATCHCOLUMNS32; w++) {
      const char* name = WallBatchDrawerNames32[heightclass][w - 1].data();
      for (int32_t i = 0; i < kCases; i++) {
        const TRandomBatch k(rng, heightclass, w, bench);
        const wallbatch32_t before = k.batch;
        bench.Fill();
        WallBatchDrawers32[heightclass][w - 1](&k.batch);
        RefWallBatch32(bench, k.batch, w, k.base);
        ASSERT_TRUE(SameRecord(before, k.batch)) << name << " case " << i << " wrote its record";
        const auto d = bench.FirstDifference();
        ASSERT_FALSE(d) << name << " case " << i << " first differs at (" << d->first << ", " << d->second << "): drew "
                        << std::hex << bench.At(d->first, d->second) << ", want "
                        << bench.Expected(d->first, d->second);
      }
    }
}

// Texel i of the counting column: blue 2 + i % 200, green 2 + i / 200, so
// that full light (each channel c to c - 1) keeps them apart.
uint32_t CountingTexel(uint32_t i) { return 0xAA400000u | (2 + i / 200) << 8 | (2 + i % 200); }
int64_t CountedIndex(uint32_t pixel) {
  const uint32_t b = pixel & 0xFF, g = (pixel >> 8) & 0xFF;
  if ((pixel & 0xFFFF0000u) != 0x3F0000u || b == 0 || g == 0) return -1;
  return (b - 1) + 200 * (g - 1);
}

TEST_F(WallBatch32, WrapPositionAndLightFacts) {
  constexpr int32_t H128 = 0, H256 = 1, H512 = 2, HANY = 3;
  constexpr fixed_t ONE = 0x10000;
  struct Fact {
    const char* what;
    int32_t heightclass;
    int32_t height;  // of an Any batch
    int32_t shift;
    fixed_t iscale;
    fixed_t texturemid;
    int32_t row;
    int32_t light;  // of column 0
    std::optional<uint32_t> texel;  // every texel; none: the counting column, full light
    int64_t want;  // the texel index read, or the pixel
    std::optional<int32_t> laterlight = {};  // of the columns after column 0; none: column 0's
  };
  const Fact facts[] = {
      {"worked example", H256, 0, 0, 0x8000, 4 * ONE, 90, ONE, {}, 255},
      {"worked example, shift 1", H256, 0, 1, 0x8000, 4 * ONE, 90, ONE, {}, 510},
      {"H128 -1.0", H128, 0, 0, 0, -ONE, 100, ONE, {}, 127},
      {"H128 shift 1 masks 255", H128, 0, 1, 0, -ONE / 2, 100, ONE, {}, 255},
      {"H128 shift 3 masks 1023", H128, 0, 3, 0, -ONE / 8, 100, ONE, {}, 1023},
      {"H128 shift 4 remainder 2048", H128, 0, 4, 0, -ONE / 16, 100, ONE, {}, 2047},
      {"H128 shift 4 past 2048", H128, 0, 4, 0, 2053 * 4096, 100, ONE, {}, 5},
      {"negative iscale runs upwards", H128, 0, 0, -ONE, 0, 101, ONE, {}, 127},
      {"negative iscale, above the centre", H128, 0, 0, -ONE, 0, 98, ONE, {}, 2},
      {"H512 512.0", H512, 0, 0, 0, 512 * ONE, 100, ONE, {}, 0},
      {"H512 -1.0", H512, 0, 0, 0, -ONE, 100, ONE, {}, 511},
      {"H512 shift 1", H512, 0, 1, 0, -ONE / 2, 100, ONE, {}, 1023},
      {"H512 shift 2", H512, 0, 2, 0, -ONE / 4, 100, ONE, {}, 2047},
      {"H512 shift 3", H512, 0, 3, 0, -ONE / 8, 100, ONE, {}, 4095},
      {"Any 200 upper bits 65535", HANY, 200, 0, 0, -ONE, 100, ONE, {}, 135},
      {"Any 200 texel 199", HANY, 200, 0, ONE, 199 * ONE, 100, ONE, {}, 199},
      {"Any 200 then texel 0", HANY, 200, 0, ONE, 199 * ONE, 101, ONE, {}, 0},
      {"Any 384 -1.0", HANY, 384, 0, 0, -ONE, 100, ONE, {}, 255},
      {"Any 1024 masks", HANY, 1024, 0, 0, -ONE, 100, ONE, {}, 1023},
      {"Any 2048 remainder", HANY, 2048, 0, 0, -ONE, 100, ONE, {}, 2047},
      {"Any 300 shift 1 wraps at 600", HANY, 300, 1, 0, 250 * ONE, 100, ONE, {}, 500},
      {"Any 96 -1.0", HANY, 96, 0, 0, -ONE, 100, ONE, {}, 63},
      {"Any 64 shift 1 at 129.0", HANY, 64, 1, 0, 64 * ONE + ONE / 2, 100, ONE, {}, 1},
      {"Any 100 shift 2 at 396", HANY, 100, 2, ONE, 99 * ONE, 100, ONE, {}, 396},
      {"Any 100 shift 2 wraps at 400", HANY, 100, 2, ONE, 99 * ONE, 101, ONE, {}, 0},
      {"Any 100 shift 2 steps by 4", HANY, 100, 2, ONE, 99 * ONE, 102, ONE, {}, 4},
      {"half light", H128, 0, 0, 0, 0, 100, 0x8000, 0xFF8040u, 0x7F4020},
      {"inverse grey", H128, 0, 0, 0, 0, 100, -1, 0xFF8040u, 0xB5B5B5},
      {"level 255 from 0x12345", H128, 0, 0, 0, 0, 100, 0x12345, 0xFF01FFu, 0xFE00FE},
      {"level 255 from 0x10000", H128, 0, 0, 0, 0, 100, 0x10000, 0xFF01FFu, 0xFE00FE},
      {"level 255 from 0x20000", H128, 0, 0, 0, 0, 100, 0x20000, 0xFF01FFu, 0xFE00FE},
      {"light 0", H256, 0, 0, 0, 0, 100, 0, 0xFFFFFFFFu, 0},
      {"light 0xFF", H256, 0, 0, 0, 0, 100, 0xFF, 0xFFFFFFFFu, 0},
      {"grey ignores the top byte", H512, 0, 0, 0, 0, 100, -1, 0xFF102030u, 0xEFEFEF},
      {"grey of black", HANY, 200, 0, 0, 0, 100, -1, 0u, 0xFFFFFF},
      {"grey of white", HANY, 200, 0, 0, 0, 100, -1, 0xFFFFFFu, 0x808080},
      {"a negative column 0 greys the batch", HANY, 200, 0, 0, 0, 100, -1, 0xFF8040u, 0xB5B5B5, 0x10000},
  };
  TDrawerBench bench(8, 200, 100);
  std::vector<uint32_t> texels(4097);
  for (const Fact& f : facts)
    for (int32_t w = 1; w <= MAXWALLBATCHCOLUMNS32; w++) {
      for (uint32_t i = 0; i < texels.size(); i++) texels[i] = f.texel ? *f.texel : CountingTexel(i);
      wallbatch32_t b;
      b.textureheight = f.height;
      for (int32_t k = 0; k < w; k++)
        b.columns[k] = {texels.data(), f.shift, f.row + 3, f.row - 3, k, f.iscale, f.texturemid, k ? f.laterlight.value_or(f.light) : f.light};
      bench.Fill();
      WallBatchDrawers32[f.heightclass][w - 1](&b);
      for (int32_t k = 0; k < w; k++) {
        const uint32_t pixel = bench.At(k, f.row);
        EXPECT_EQ(f.texel ? int64_t{pixel} : CountedIndex(pixel), f.want)
            << f.what << " in " << WallBatchDrawerNames32[f.heightclass][w - 1].data() << " column " << k << std::hex
            << ", pixel " << pixel;
      }
    }
}

struct TSpan {
  int32_t yl, yh;
};
struct TSpanCase {
  const char* what;
  std::vector<TSpan> spans;
};

// Each case's batch in every member of its width (a single span: in every
// width) on a 200-row screen: each column writes exactly rows max(yl, 0)..
// min(yh, 199) of its own with the reference's pixels, nothing else on the
// canvas changes, and the record stays as it was.
void CheckSpans(const std::vector<TSpanCase>& cases) {
  TDrawerBench bench(10, 200, 100);
  std::vector<uint32_t> texels(1025);
  for (uint32_t i = 0; i < texels.size(); i++) texels[i] = i * 0x010203u;
  for (int32_t heightclass = 0; heightclass < NUMWALLBATCHHEIGHTCLASSES32; heightclass++)
    for (const TSpanCase& k : cases)
      for (int32_t w = 1; w <= MAXWALLBATCHCOLUMNS32; w++) {
        const int32_t n = static_cast<int32_t>(k.spans.size());
        if (n > 1 && w != n) continue;
        wallbatch32_t b;
        b.textureheight = 200;
        for (int32_t c = 0; c < w; c++) {
          const TSpan& s = k.spans[static_cast<size_t>(std::min(c, n - 1))];
          b.columns[c] = {texels.data(), 0, s.yh, s.yl, 1 + c, 0x5432, 0x123456, 0xC000};
        }
        const wallbatch32_t before = b;
        bench.Fill();
        WallBatchDrawers32[heightclass][w - 1](&b);
        RefWallBatch32(bench, b, w, kBases[heightclass] ? kBases[heightclass] : 200);
        const char* name = WallBatchDrawerNames32[heightclass][w - 1].data();
        EXPECT_TRUE(SameRecord(before, b)) << name << " " << k.what << " wrote its record";
        const auto d = bench.FirstDifference();
        EXPECT_FALSE(d) << name << " " << k.what << " first differs at (" << d->first << ", " << d->second << ")";
        for (int32_t y = -bench.Guard(); y < bench.Height() + bench.Guard(); y++)
          for (int32_t x = -bench.Guard(); x < bench.Width() + bench.Guard(); x++) {
            const int32_t c = x - 1;
            const bool inside = c >= 0 && c < w && y >= std::max(b.columns[c].yl, 0) && y <= std::min(b.columns[c].yh, 199);
            ASSERT_EQ(bench.Changed(x, y), inside) << name << " " << k.what << " at (" << x << ", " << y << ")";
          }
      }
}

TEST_F(WallBatch32, EachColumnWritesExactlyItsRowsOnTheScreen) {
  CheckSpans({
      {"three overlapping", {{10, 40}, {5, 20}, {30, 50}}},
      {"sharing rows 30..40", {{10, 40}, {20, 60}, {30, 45}}},
      {"sharing rows past both edges", {{-5, 150}, {20, 250}}},
      {"common top equals common bottom", {{10, 50}, {50, 90}}},
      {"apart", {{10, 20}, {50, 60}}},
      {"an empty column among them", {{10, 40}, {30, 20}, {5, 60}}},
      {"one row", {{70, 70}}},
      {"from above the screen", {{-5, 10}}},
      {"past the bottom", {{190, 250}}},
  });
}

// Clamping each bound of a column on its own would draw one stray pixel of
// these on row 0 or on the last row, over another batch's.
TEST_F(WallBatch32, ColumnsPastAnEdgeDrawNothing) {
  CheckSpans({
      {"wholly above", {{-20, -1}}},
      {"wholly below", {{200, 230}}},
      {"empty at the top edge", {{0, -1}}},
      {"empty at the bottom edge", {{200, 199}}},
      {"beyond both edges, empty", {{250, -30}}},
  });
}

}  // namespace
