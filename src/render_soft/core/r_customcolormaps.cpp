/*
 * Loads the colormap lumps and derives from each one a table that recolours 32-bit texels.
 * R_InitCustomColormaps collects the lumps, pads their data to full size, then builds the RGB
 * tables from the palette and a shared table of quantised factors. While a colormap is active,
 * R_ApplyCustomColormapLights points its light tables into its data and R_CustomColormapTexels32
 * looks texels up in its RGB table. Shutting down first puts the default colormaps back in force,
 * then destroys the records.
 */
#include "render_soft/core/r_customcolormaps.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "resources/v_nearestgrid.h"
#include "resources/v_palette.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/p_lumpbytes.h"

customcolormap_t* CustomColormaps = nullptr;
int32_t CustomColormapCount = 0;
const uint8_t* CustomColormapTranslation = nullptr;
double ColormapFactors[256];
uint8_t ColormapFactorTable[256][256];

namespace {

constexpr int32_t kMap = 256;
constexpr int32_t kMaps = 32;

// Owns the records. CustomColormaps points into this vector and the light tables point into each
// record's data, so neither may be resized while they are in use.
std::vector<customcolormap_t> colormaps;

// The lumps between the markers, each name's last one at its own place.
std::vector<int32_t> ColormapLumps() {
  std::vector<int32_t> lumps;
  bool inside = false;
  for (int32_t lump = 0; lump < W_NumLumps(); lump++) {
    const std::string name = UpperCaseAscii(char8tostring(W_GetNameForNum(lump)));
    if (name == "C_START") {
      inside = true;
    } else if (name == "C_END") {
      inside = false;
    } else if (inside) {
      // Dropping the earlier entry before appending puts a repeated name at its last position: A,
      // B, A becomes B, A.
      std::erase_if(lumps, [&](int32_t earlier) { return UpperCaseAscii(char8tostring(W_GetNameForNum(earlier))) == name; });
      lumps.push_back(lump);
    }
  }
  return lumps;
}

void LoadData(customcolormap_t& map, int32_t lump) {
  map.lump = lump;
  map.name = UpperCaseAscii(char8tostring(W_GetNameForNum(lump))).substr(0, 8);
  map.data = P_ReadLumpBytes(lump);
  const auto length = static_cast<int32_t>(map.data.size());
  if (length < kMap) {
    // No whole map to repeat: the missing entries show their own index.
    I_Warning("R_InitCustomColormaps(): Colormap %s is shorter than 256 bytes\r\n", map.name);
    map.data.resize(kMap);
    for (int32_t j = length; j < kMap; j++) map.data[static_cast<size_t>(j)] = static_cast<uint8_t>(j);
  }
  // Done before the padding below, so the repeated maps are free of 0 as well.
  std::replace(map.data.begin(), map.data.end(), uint8_t{0}, BlackColorIndex);
  // The division drops a partial map: 600 bytes count as 2 maps, and the copies of the second one
  // overwrite the 88 bytes left over.
  map.mapcount = static_cast<int32_t>(map.data.size()) / kMap;
  if (map.mapcount < kMaps) {
    map.data.resize(kMaps * kMap);
    // Taken after the resize, which may move the data and invalidate earlier iterators.
    const auto last = map.data.begin() + (map.mapcount - 1) * kMap;
    for (int32_t m = map.mapcount; m < kMaps; m++) std::copy(last, last + kMap, map.data.begin() + m * kMap);
    map.mapcount = kMaps;
  }
}

// [c][m]: a cell channel of c x 8 mapped to m, as the RGB table stores it.
// Made once: it depends on nothing but the factors.
const std::array<std::array<uint8_t, 256>, 32>& ChannelTable() {
  static const std::array<std::array<uint8_t, 256>, 32> table = [] {
    // The factors must exist first, because R_ColormapChannelFactor searches them and the loop
    // reads ColormapFactorTable.
    R_InitColormapFactors();
    std::array<std::array<uint8_t, 256>, 32> t{};
    for (int32_t c = 0; c < 32; c++)
      for (int32_t m = 0; m < 256; m++) t[c][m] = ColormapFactorTable[R_ColormapChannelFactor(c * 8, m)][c * 8];
    return t;
  }();
  return table;
}

void BuildRGBTable(customcolormap_t& map, const uint32_t* palette) {
  // palette0 has to be complete before the grid is made from it, and the grid's answers are
  // indexes into palette0.
  for (int32_t j = 0; j < 256; j++) map.palette0[j] = palette[map.data[static_cast<size_t>(j)]];
  const TNearestColorGrid grid(map.palette0, 5);
  const auto& channels = ChannelTable();
  map.rgbtable.resize(COLORMAPRGBSIZE);
  for (int32_t cell = 0; cell < COLORMAPRGBSIZE; cell++) {
    const int32_t v[3] = {cell & 31, (cell >> 5) & 31, (cell >> 10) & 31};  // blue, green, red, in eighths
    const uint32_t nearest = map.palette0[grid.Nearest(static_cast<uint32_t>((v[0] | (v[1] << 8) | (v[2] << 16)) * 8))];
    uint32_t out = 0;
    // Each output channel is the cell's own channel times the quantised factor towards the nearest
    // colour, so it can differ slightly from that colour.
    for (int32_t k = 0; k < 3; k++) out |= uint32_t{channels[v[k]][(nearest >> (8 * k)) & 0xFF]} << (8 * k);
    map.rgbtable[static_cast<size_t>(cell)] = out;
  }
}

// The pointer goes straight into map.data and stays good only as long as that vector keeps its
// storage. Levels outside 0..31 take the first or last map.
uint8_t* Row(customcolormap_t& map, int32_t level) { return map.data.data() + std::clamp(level, 0, kMaps - 1) * kMap; }

}  // namespace

void R_InitColormapFactors() {
  ColormapFactors[0] = 0;
  ColormapFactors[255] = 256;
  for (int32_t i = 1; i < 255; i++) {
    // This equals i / 64. Each step that x exceeds then stretches it by x / step, which leaves x =
    // step unchanged, so the factors keep rising. For i = 192, x goes from 3 to 4.5 and then to
    // 5.0625, where it stays below the last two steps.
    double x = (i >> 6) + (i & 63) / 64.0;
    for (const double step : {2.0, 4.0, 6.0, 12.544908})
      if (x > step) x = x * x / step;
    ColormapFactors[i] = x;
  }
  for (int32_t i = 0; i < 256; i++)
    for (int32_t j = 0; j < 256; j++)
      ColormapFactorTable[i][j] = static_cast<uint8_t>(std::clamp(std::nearbyint(j * ColormapFactors[i]), 0.0, 255.0));
}

// A binary search, which relies on ColormapFactors rising throughout; R_InitColormapFactors must
// have run.
uint8_t R_ColormapFactorIndex(double ratio) {
  const double* f = ColormapFactors;
  if (ratio <= f[0]) return 0;
  if (ratio >= f[255]) return 255;
  int32_t low = 0, high = 255;  // f[low] < ratio < f[high]
  while (high - low > 1) {
    const int32_t mid = (low + high) / 2;
    if (f[mid] == ratio) return static_cast<uint8_t>(mid);
    if (f[mid] < ratio) low = mid;
    else high = mid;
  }
  // low and high are now neighbours. A ratio of 200 lies between factor 254 at about 128 and
  // factor 255 at 256, and the nearer one is 255.
  return static_cast<uint8_t>(ratio - f[low] >= f[high] - ratio ? high : low);
}

uint8_t R_ColormapChannelFactor(int32_t cell, int32_t mapped) {
  if (mapped == 0) return 0;
  return R_ColormapFactorIndex(static_cast<double>(mapped) / (cell == 0 ? 1 : cell));
}

void R_InitCustomColormaps() {
  // The 32-bit palettes follow the active colormap's first map.
  V_PaletteLinks.translation = &CustomColormapTranslation;
  const std::vector<int32_t> lumps = ColormapLumps();
  CustomColormapCount = static_cast<int32_t>(lumps.size());
  if (CustomColormapCount == 0) return;
  ChannelTable();  // and with it the factors, once a run
  const uint8_t* bytes = V_ReadPalette(ZONE_CACHE);
  uint32_t palette[256];
  for (int32_t i = 0; i < 256; i++) palette[i] = V_PaletteColour(bytes, i, nullptr);
  // The vector gets its full size at once, so no record moves while the loop fills them.
  colormaps.assign(lumps.size(), customcolormap_t{});
  for (size_t i = 0; i < lumps.size(); i++) {
    LoadData(colormaps[i], lumps[i]);
    BuildRGBTable(colormaps[i], palette);
  }
  CustomColormaps = colormaps.data();
}

void R_ShutDownCustomColormaps() {
  // The active pointers must leave the custom colormap before its record is destroyed below, or
  // they would dangle.
  if (activecustomcolormap) {
    activecustomcolormap = nullptr;
    lastcolormapnum = -2;
    ActiveColormaps = Colormaps;
    ActiveColormapsSize = ColormapsSize;
    currentwalllighttable = walllighttable;
    currentplanelighttable = planelighttable;
  }
  CustomColormapTranslation = nullptr;
  // A link that has since been pointed elsewhere is left alone.
  if (V_PaletteLinks.translation == &CustomColormapTranslation) V_PaletteLinks.translation = nullptr;
  colormaps = {};
  CustomColormaps = nullptr;
  CustomColormapCount = 0;
}

void R_ApplyCustomColormapLights() {
  customcolormap_t* map = activecustomcolormap;
  if (!map) return;
  // A lightwidth of 0 also means that zlight is not built yet, so this test must come before
  // lightwidth is set below.
  if (map->lightwidth == 0)
    for (int32_t i = 0; i < LIGHTLEVELS; i++)
      for (int32_t j = 0; j < MAXLIGHTZ; j++) map->zlight[i][j] = Row(*map, R_PlaneLightMap(i, j));
  if (map->lightwidth == viewwidth) return;
  map->lightwidth = viewwidth;
  for (int32_t i = 0; i < LIGHTLEVELS; i++)
    for (int32_t j = 0; j < MAXLIGHTSCALE; j++) map->scalelight[i][j] = Row(*map, R_ScaleLightMap(i, j));
}

void R_CustomColormapTexels32(uint32_t* texels, int32_t count) {
  if (!activecustomcolormap) return;
  const uint32_t* table = activecustomcolormap->rgbtable.data();
  for (int32_t i = 0; i < count; i++) {
    const uint32_t t = texels[i];
    // Moves the top five bits of each channel together: 0xFF8040 gives 31, 16 and 8, which is cell
    // 31744 + 512 + 8 = 32264. The masks drop the top byte and keep the index below 32768.
    texels[i] = table[((t >> 9) & 0x7C00) | ((t >> 6) & 0x3E0) | ((t >> 3) & 0x1F)];
  }
}
