// The 8-bit wall batch members: every member against the plain reference on
// seeded random batches, the worked texel facts, and the rows each column
// writes at and past the screen edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "drawer_bench.h"
#include "render_soft/r_wallbatch8.h"

namespace {

constexpr std::array<int32_t, NUMWALLBATCHHEIGHTCLASSES8> kBases{128, 256, 512, 0};
constexpr int32_t H128 = 0, H256 = 1, H512 = 2, HANY = 3;
constexpr fixed_t ONE = 0x10000;

// What a member must draw for the first w columns: each alone at x0 + k.
void RefWallBatch8(TDrawerBench8& bench, const wallbatch8_t& b, int32_t w, uint32_t wrapsize) {
  for (int32_t k = 0; k < w; k++) RefWallColumn8(bench, b.columns[k], b.columns[0].x + k, wrapsize);
}

bool SameRecord(const wallbatch8_t& a, const wallbatch8_t& b) {
  if (a.count != b.count || a.height != b.height) return false;
  for (size_t k = 0; k < a.columns.size(); k++) {
    const wallcolumn8_t &p = a.columns[k], &q = b.columns[k];
    if (p.source != q.source || p.colormap != q.colormap || p.yh != q.yh || p.yl != q.yl || p.x != q.x ||
        p.iscale != q.iscale || p.texturemid != q.texturemid)
      return false;
  }
  return true;
}

// Draws b with the member and the reference, and reports the first pixel
// where they differ, or that the member wrote its record.
void ExpectAsReference(TDrawerBench8& bench, const wallbatch8_t& b, int32_t heightclass, int32_t w, uint32_t wrapsize,
                       const std::string& what) {
  const wallbatch8_t before = b;
  bench.Fill();
  WallBatchDrawers8[heightclass][w - 1](&b);
  RefWallBatch8(bench, b, w, wrapsize);
  const char* name = WallBatchDrawerNames8[heightclass][w - 1].data();
  EXPECT_TRUE(SameRecord(before, b)) << name << " " << what << " wrote its record";
  const auto d = bench.FirstDifference();
  EXPECT_FALSE(d) << name << " " << what << " first differs at (" << d->first << ", " << d->second << "): drew "
                  << int{bench.At(d->first, d->second)} << ", want " << int{bench.Expected(d->first, d->second)};
}

// A random batch with its tables, seeded: texel columns exactly as long as
// the wrap (a read past it is a sanitizer fault), light tables giving bytes
// from 0x80 on, rows past both edges, empty and one-row columns, positions
// of either sign and iscale of either direction. The count, the fixed
// heights' height and the later columns' x are junk the members ignore.
struct TRandomBatch {
  wallbatch8_t batch;
  uint32_t wrapsize = 0;
  std::array<std::vector<uint8_t>, MAXWALLBATCHCOLUMNS8> texels;
  std::array<std::vector<uint8_t>, MAXWALLBATCHCOLUMNS8> colormaps;

  TRandomBatch(std::mt19937& rng, int32_t heightclass, int32_t w, const TDrawerBench8& bench) {
    const auto pick = [&rng](int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1)); };
    constexpr std::array<int32_t, 12> anyheights{96, 100, 129, 200, 1, 3, 64, 300, 1024, 2048, 65535, 70000};
    const int32_t height = kBases[heightclass] ? kBases[heightclass] : anyheights[rng() % anyheights.size()];
    wrapsize = static_cast<uint32_t>(height);
    batch.count = pick(-9, 99);
    batch.height = kBases[heightclass] ? static_cast<int32_t>(rng()) : height;
    const int32_t x0 = pick(0, bench.Width() - w);
    const int32_t h = bench.Height();
    for (int32_t k = 0; k < w; k++) {
      wallcolumn8_t& c = batch.columns[k];
      switch (rng() % 4) {
        case 0: c.yl = pick(-8, h + 8), c.yh = pick(-8, h + 8); break;
        case 1: c.yl = pick(-8, h + 8), c.yh = c.yl + pick(-1, 1); break;  // empty or one or two rows
        default: c.yl = pick(-8, h / 2), c.yh = pick(h / 2, h + 8); break;
      }
      c.x = k == 0 ? x0 : static_cast<int32_t>(rng());
      c.iscale = pick(-4 * ONE, 4 * ONE);
      c.texturemid = static_cast<int32_t>(rng());
      texels[k].resize(wrapsize);
      const uint32_t salt = rng();
      for (uint32_t i = 0; i < wrapsize; i++) texels[k][i] = static_cast<uint8_t>((i * 0x9E3779B1u + salt) >> 24);
      colormaps[k].resize(256);
      for (uint8_t& m : colormaps[k]) m = static_cast<uint8_t>(rng() | 0x80);
      c.source = texels[k].data();
      c.colormap = colormaps[k].data();
    }
  }
};

TEST(WallBatch8, EveryMemberDrawsWhatTheReferenceDraws) {
  TDrawerBench8 bench(21, 40, 17);
  std::mt19937 rng(808);
  constexpr int32_t kCases = 150;
  for (int32_t heightclass = 0; heightclass < NUMWALLBATCHHEIGHTCLASSES8; heightclass++)
    for (int32_t w = 1; w <= MAXWALLBATCHCOLUMNS8; w++)
      for (int32_t i = 0; i < kCases; i++) {
        const TRandomBatch r(rng, heightclass, w, bench);
        ExpectAsReference(bench, r.batch, heightclass, w, r.wrapsize, "case " + std::to_string(i));
        if (::testing::Test::HasFailure()) return;
      }
}

// Each fact's column, rows row - 3..row + 3, in every width: texel `want`
// alone holds 2, which the light table turns into 0xEE (every other byte
// into 0x91), so every column's pixel on `row` tells whether that texel was
// read.
TEST(WallBatch8, TexelIndexFacts) {
  struct Fact {
    const char* what;
    int32_t heightclass;
    int32_t height;  // the texel column's; the batch's for Any
    fixed_t iscale;
    fixed_t texturemid;
    int32_t row;
    uint32_t want;
  };
  const Fact facts[] = {
      {"H128 128.0 wraps to texel 0", H128, 128, 0, 128 * ONE, 100, 0},
      {"H128 -1.0 reads texel 127", H128, 128, 0, -ONE, 100, 127},
      {"H128 127.0 steps on to texel 0", H128, 128, ONE, 127 * ONE, 101, 0},
      {"H128 -1.5 floors to texel 126", H128, 128, 0, -ONE - ONE / 2, 100, 126},
      {"H256 -1.0 reads texel 255", H256, 256, 0, -ONE, 100, 255},
      {"H256 300.0 reads texel 44", H256, 256, 0, 300 * ONE, 100, 44},
      {"H512 512.0 wraps to texel 0", H512, 512, 0, 512 * ONE, 100, 0},
      {"H512 -1.0 reads texel 511", H512, 512, 0, -ONE, 100, 511},
      {"Any 96 at -1.0 reads 65535 mod 96", HANY, 96, 0, -ONE, 100, 63},
      {"Any 200 at -1.0 reads 65535 mod 200", HANY, 200, 0, -ONE, 100, 135},
      {"Any 200 199.0 steps on to texel 0", HANY, 200, ONE, 199 * ONE, 101, 0},
      {"Any 129 two rows below 128.0", HANY, 129, ONE, 128 * ONE, 102, 1},
      {"Any 1 reads texel 0 everywhere", HANY, 1, 3 * ONE, -7 * ONE, 98, 0},
      {"position wraps in 32 bits", HANY, 100, 0x7FFF0000, 0, 103, 0x7FFD % 100},
      {"rows above the centre step back", H128, 128, ONE, 0, 97, 125},
  };
  TDrawerBench8 bench(8, 200, 100);
  std::vector<uint8_t> colormap(256, 0x91);
  colormap[2] = 0xEE;
  for (const Fact& f : facts) {
    std::vector<uint8_t> texels(static_cast<size_t>(f.height), 1);
    texels[f.want] = 2;
    for (int32_t w = 1; w <= MAXWALLBATCHCOLUMNS8; w++) {
      wallbatch8_t b;
      b.height = f.height;
      for (int32_t k = 0; k < w; k++)
        b.columns[k] = {texels.data(), colormap.data(), f.row + 3, f.row - 3, k, f.iscale, f.texturemid};
      bench.Fill();
      WallBatchDrawers8[f.heightclass][w - 1](&b);
      for (int32_t k = 0; k < w; k++)
        EXPECT_EQ(int{bench.At(k, f.row)}, 0xEE)
            << f.what << " in " << WallBatchDrawerNames8[f.heightclass][w - 1].data() << " column " << k;
    }
  }
}

struct TSpan {
  int32_t yl, yh;
};
struct TSpanCase {
  const char* what;
  std::vector<TSpan> spans;  // one per column; a single one: every width, each column alike
};

// Each case's batch in every member of its width on a 400-row screen: each
// column writes exactly rows max(yl, 0)..min(yh, 399) of its own with the
// reference's pixels, nothing else on the canvas changes, and the record
// stays as it was.
void CheckSpans(const std::vector<TSpanCase>& cases) {
  constexpr int32_t kHeight = 400;
  TDrawerBench8 bench(10, kHeight, 200);
  std::vector<uint8_t> texels(512);
  for (size_t i = 0; i < texels.size(); i++) texels[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> colormap(256);
  for (size_t i = 0; i < colormap.size(); i++) colormap[i] = static_cast<uint8_t>(0x80 | (i ^ 0x35));
  for (const TSpanCase& k : cases) {
    const int32_t n = static_cast<int32_t>(k.spans.size());
    const int32_t widest = n > 1 ? n : MAXWALLBATCHCOLUMNS8;
    for (int32_t w = n > 1 ? n : 1; w <= widest; w++)
      for (int32_t heightclass = 0; heightclass < NUMWALLBATCHHEIGHTCLASSES8; heightclass++) {
        wallbatch8_t b;
        b.height = 200;
        for (int32_t c = 0; c < w; c++) {
          const TSpan& s = k.spans[static_cast<size_t>(std::min(c, n - 1))];
          b.columns[c] = {texels.data(), colormap.data(), s.yh, s.yl, 1 + c, 0x5432 + 0x800 * c, 0x123456 * (c + 1)};
        }
        const uint32_t wrapsize = static_cast<uint32_t>(kBases[heightclass] ? kBases[heightclass] : b.height);
        ExpectAsReference(bench, b, heightclass, w, wrapsize, k.what);
        const auto stray = bench.FirstStray(b, w);
        ASSERT_FALSE(stray) << WallBatchDrawerNames8[heightclass][w - 1].data() << " " << k.what << " at ("
                            << stray->first << ", " << stray->second << ") wrote outside its rows or missed one";
      }
  }
}

TEST(WallBatch8, EachColumnWritesExactlyItsRowsOnTheScreen) {
  CheckSpans({
      {"equal rows, all in the shared band", {{30, 90}}},
      {"apart: rows 21..29 untouched", {{10, 20}, {30, 40}}},
      {"three overlapping", {{10, 40}, {5, 20}, {30, 50}}},
      {"sharing one row", {{10, 50}, {50, 90}}},
      {"sharing an odd number of rows", {{10, 42}, {20, 60}, {30, 75}}},
      {"an empty column among them", {{10, 40}, {30, 20}, {5, 60}, {7, 7}, {0, 399}}},
      {"sharing rows past both edges", {{-5, 450}, {-20, 420}, {-1, 400}, {0, 399}, {-7, 500}, {-3, 399}, {-9, 401}}},
      {"largest last row past the bottom", {{300, 399}, {350, 400}, {310, 420}, {200, 398}, {390, 1000}, {399, 399}, {320, 395}, {305, 500}}},
      {"both sharing bounds clamp onto the last row", {{10, 500}, {450, 600}}},
      {"eight, sharing bounds clamped onto the last row", {{10, 500}, {0, 399}, {450, 600}, {399, 400}, {5, 420}, {398, 399}, {0, 450}, {401, 402}}},
      {"both sharing bounds clamp onto row 0", {{-30, -10}, {-20, 50}}},
      {"one row", {{70, 70}}},
      {"one row on the last row", {{399, 399}}},
      {"two rows", {{70, 71}}},
      {"from above the screen", {{-5, 10}}},
      {"past the bottom", {{390, 450}}},
  });
}

// Clamping each bound on its own would draw one stray pixel of these on
// row 0 or on the last row, over another batch's.
TEST(WallBatch8, ColumnsOffTheScreenOrEmptyDrawNothing) {
  CheckSpans({
      {"first row after the last", {{11, 10}}},
      {"wholly above", {{-20, -1}}},
      {"wholly below", {{400, 430}}},
      {"empty at the top edge", {{0, -1}}},
      {"empty at the bottom edge", {{400, 399}}},
      {"beyond both edges, empty", {{450, -30}}},
      {"above and below", {{-20, -1}, {400, 430}, {-9, -3}}},
  });
}

}  // namespace
