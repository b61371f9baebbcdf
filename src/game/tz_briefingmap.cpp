/*
 * Turns the level's lines into a small palette image that the briefing scrolls through, and adds
 * marks and text boxes to it. A build first measures the extent of the accepted lines and derives
 * one scale, then draws the lines with it. The row and column functions, used by the marks and
 * texts as well, read the same bounds, so a build has to come before them. A scale of 0 means
 * there is nothing to place, and the drawing functions then return early.
 */
#include "game/tz_briefingmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Base/v_palettes.h"
#include "game/mn_text.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_video.h"
#include "world/p_level.h"

// Stored row by row; 0 is an empty pixel, which lets the window behind the strip show through.
uint8_t briefingmap[BRIEFINGMAPROWS * BRIEFINGMAPCOLUMNS];
briefingmapbounds_t briefingmapbounds;

namespace {

constexpr int16_t ML_HIDDENFROMMAPS = 0x800;
constexpr int32_t GSF_NOBRIEFING = 0x20;
constexpr int32_t TEXTSCREEN = 6;

struct mappoint_t {
  int64_t x, y;
};

bool Filtered(const line_t& line) { return (line.flags & ML_HIDDENFROMMAPS) || (line.wallflags & WF_NOBRIEFING); }

// One sector supplies the offset and factor for both ends of a line, so a line between differently
// shifted sectors stays in one piece. A line without any sector gives null and is skipped by the
// callers.
const sector_t* ReferenceSector(const line_t& line) { return line.FrontSector ? line.FrontSector : line.BackSector; }

// Map units truncated toward zero, not an arithmetic shift.
mappoint_t Transform(const vertex_t& v, const sector_t& s) {
  // The sector's offset is subtracted before its factor is applied: x of -1.5 units becomes -1,
  // and with xadd 10 and xmul 2 the result is -22.
  return {(int64_t{v.x / 65536} - s.xadd) * s.xmul, (int64_t{v.y / 65536} - s.yadd) * s.ymul};
}

// Extended precision, truncated. Points inside the bounds land inside the
// image; the clamp keeps a line through absurd values short.
int32_t Scaled(int64_t offset) {
  // The scale is map units per pixel times 65536. An extent of 8000 over 4000 rows gives 131072,
  // two units per pixel, so the last offset, 7999, gives 3999.5 and is cut to 3999, the last row.
  const long double v = static_cast<long double>(offset) / briefingmapbounds.scale * 65536.0L;
  return static_cast<int32_t>(std::clamp(v, -100000.0L, 100000.0L));
}

// extent x 65536 / parts without overflow, however far apart the points lie.
int64_t ScaleFor(int64_t extent, int64_t parts) {
  const __int128 scale = static_cast<__int128>(extent) * 65536 / parts;
  return static_cast<int64_t>(std::min<__int128>(scale, std::numeric_limits<int64_t>::max()));
}

// Clamping keeps writes within the array; points outside the image end up on its nearest edge.
void Plot(int32_t row, int32_t column, uint8_t colour) {
  row = std::clamp(row, 0, BRIEFINGMAPROWS - 1);
  column = std::clamp(column, 0, BRIEFINGMAPCOLUMNS - 1);
  briefingmap[row * BRIEFINGMAPCOLUMNS + column] = colour;
}

// Integer line stepping in which err decides whether the column, the row or both move next. From
// (0,0) to (1,2) it plots (0,0), (0,1) and (1,2). Both ends are plotted, and equal ends give one
// pixel.
void DrawLine(int32_t r0, int32_t c0, int32_t r1, int32_t c1, uint8_t colour) {
  const int64_t dr = std::abs(int64_t{r1} - r0), dc = std::abs(int64_t{c1} - c0);
  const int32_t sr = r0 < r1 ? 1 : -1, sc = c0 < c1 ? 1 : -1;
  int64_t err = dc - dr;
  for (;;) {
    Plot(r0, c0, colour);
    if (r0 == r1 && c0 == c1) return;
    const int64_t e2 = 2 * err;
    if (e2 > -dr) {
      err -= dr;
      c0 += sc;
    }
    if (e2 < dc) {
      err += dc;
      r0 += sr;
    }
  }
}

// Lines of sectors flagged GSF_NOBRIEFING still count here although DrawLines leaves them out, so
// hiding a sector doesn't change the scale.
void ComputeBounds() {
  // The limits start inverted: if no line is accepted, the width and height come out negative and
  // the scale stays 0.
  int64_t minx = std::numeric_limits<int32_t>::max(), miny = minx;
  int64_t maxx = std::numeric_limits<int32_t>::min(), maxy = maxx;
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t& line = Lines[i];
    const sector_t* sector = ReferenceSector(line);
    if (Filtered(line) || !sector) continue;
    for (const vertex_t* v : {line.Vertex1, line.Vertex2}) {
      const mappoint_t p = Transform(*v, *sector);
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y);
      maxy = std::max(maxy, p.y);
    }
  }
  briefingmapbounds = {minx, miny, maxx - minx + 1, maxy - miny + 1, 0};
  // The larger scale serves both axes, which keeps the proportions and fits both directions. An
  // extent of 8000 by 400 needs 2 units per row but 4 per column, so 4 is used and the map takes
  // 2000 rows.
  if (briefingmapbounds.width > 0 && briefingmapbounds.height > 0)
    briefingmapbounds.scale = std::max(ScaleFor(briefingmapbounds.width, BRIEFINGMAPROWS),
                                       ScaleFor(briefingmapbounds.height, BRIEFINGMAPCOLUMNS));
}

void DrawLines(bool twosided) {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t& line = Lines[i];
    const sector_t* sector = ReferenceSector(line);
    if (Filtered(line) || !sector || (sector->gamesectorflags & GSF_NOBRIEFING)) continue;
    if (((line.flags & ML_TWOSIDED) != 0) != twosided) continue;
    uint8_t colour = RedColorIndex;
    // A two-sided line is blue unless it leads from a shown front sector into a back sector hidden
    // from the briefing; that one stays red like a solid wall.
    if (twosided && !(line.FrontSector && line.BackSector && (line.BackSector->gamesectorflags & GSF_NOBRIEFING)))
      colour = BlueColorIndex;
    const mappoint_t a = Transform(*line.Vertex1, *sector), b = Transform(*line.Vertex2, *sector);
    DrawLine(TZ_BriefingMapRow(a.x), TZ_BriefingMapColumn(a.y), TZ_BriefingMapRow(b.x), TZ_BriefingMapColumn(b.y),
             colour);
  }
}

}  // namespace

bool TZ_BriefingMapHasLines() { return briefingmapbounds.scale > 0; }

int32_t TZ_BriefingMapRow(int64_t tx) {
  // Rows are flipped: the smallest x lies on the bottom row, 3999, and growing x moves up. The
  // test also avoids dividing by a scale of 0.
  return TZ_BriefingMapHasLines() ? BRIEFINGMAPROWS - 1 - Scaled(tx - briefingmapbounds.minx) : 0;
}

int32_t TZ_BriefingMapColumn(int64_t ty) {
  return TZ_BriefingMapHasLines() ? Scaled(ty - briefingmapbounds.miny) : 0;
}

// The image is cleared even when no line is accepted, so nothing of an earlier level remains.
// One-sided lines are drawn second so that red wins where they cross blue ones.
void TZ_BuildBriefingMap() {
  ComputeBounds();
  std::memset(briefingmap, 0, sizeof briefingmap);
  if (!TZ_BriefingMapHasLines()) return;
  DrawLines(true);
  DrawLines(false);
}

void TZ_BriefingMapPoint(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
  if (!TZ_BriefingMapHasLines()) return;
  // Widens 6 bits to 8, 0 becoming 2 and 63 becoming 254; the mask keeps a larger value from
  // spilling into the neighbouring channel.
  const auto channel = [](int32_t c) { return static_cast<uint32_t>((c * 4 + 2) & 255); };
  const uint32_t rgb = channel(red) << 16 | channel(green) << 8 | channel(blue);
  const auto colour = static_cast<uint8_t>(V_NearestColorIndex(Palette32, rgb, 1, 255));
  const int32_t row = TZ_BriefingMapRow(x), column = TZ_BriefingMapColumn(y);
  for (int32_t i = -2; i <= 2; i++) {
    Plot(row + i, column + i, colour);
    Plot(row + i, column - i, colour);
  }
}

// The text is drawn on a scratch screen and its whole box, zeros included, is copied into the
// image with a margin of one pixel. Level x chooses the row and level y the column.
void TZ_BriefingMapPrint(int32_t x, int32_t y, std::string_view text) {
  uint8_t* scratch = ScreenBuffers[TEXTSCREEN];
  if (!TZ_BriefingMapHasLines() || !scratch) return;
  const int32_t width = V_GetScreenWidth(TEXTSCREEN), height = V_GetScreenHeight(TEXTSCREEN);
  std::memset(scratch, 0, V_ScreensByteSize(TEXTSCREEN));
  const int32_t column = TZ_BriefingMapColumn(y);
  MN_DrawTextNarrow(column, 1, text, TEXTSCREEN);
  const int32_t rows = std::min(MN_TextHeight(text) + 2, height);
  const int32_t columns = MN_TextWidthNarrow(text) + 2;
  const int32_t top = TZ_BriefingMapRow(x);
  for (int32_t r = 0; r < rows; r++) {
    const int32_t row = std::clamp(top + r, 0, BRIEFINGMAPROWS - 1);
    for (int32_t c = 0; c < columns; c++) {
      const int32_t source = column - 1 + c;
      // At column 0 the box would start at -1, so it is moved to 0; its first column reads as
      // blank and the text starts at 1, keeping the left margin.
      const int32_t target = std::max(column - 1, 0) + c;
      if (target >= BRIEFINGMAPCOLUMNS) break;
      const bool inside = source >= 0 && source < width;
      briefingmap[row * BRIEFINGMAPCOLUMNS + target] = inside ? scratch[r * width + source] : 0;
    }
  }
}
