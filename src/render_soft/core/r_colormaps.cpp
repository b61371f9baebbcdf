/*
 * Builds the default light tables from the SHADES lump, with a 32-bit colour for each byte, and
 * finds the palette indexes of the fixed colours. Two vectors own the data and the global pointers
 * refer into them, so freeing must reset the pointers too. The fixed colours come first because
 * black's index is needed for the tables.
 */
#include "render_soft/core/r_colormaps.h"

#include <algorithm>
#include <vector>

#include "Base/i_error.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_palette.h"
#include "resources/w_wad.h"
#include "world/p_lumpbytes.h"

uint8_t* ActiveColormaps;
int32_t ActiveColormapsSize;
uint32_t* Colormaps32;
int32_t Colormaps32Size;
uint8_t* Colormaps;
int32_t ColormapsSize;

uint8_t BlackColorIndex;
uint8_t RedColorIndex;
uint8_t GreenColorIndex;
uint8_t DarkBlueColorIndex;
uint8_t YellowColorIndex;
uint8_t BlueColorIndex;
uint8_t WhiteColorIndex;
uint8_t GreyColorIndex;
uint8_t LightRedColorIndex;

namespace {

constexpr int32_t kMap = 256;
constexpr int32_t kMaps = 32;

std::vector<uint8_t> colormaps;
std::vector<uint32_t> colormaps32;

void InitReferenceColors() {
  const uint8_t* palette = V_ReadPalette(ZONE_CACHE);
  uint32_t colours[256];
  for (int32_t i = 0; i < 256; i++) colours[i] = V_PaletteColour(palette, i, nullptr);
  const struct {
    uint8_t& index;
    uint32_t colour;
  } references[] = {{BlackColorIndex, 0x000000},  {RedColorIndex, 0xFF0000},    {GreenColorIndex, 0x00FF00},
                    {DarkBlueColorIndex, 0x000080}, {YellowColorIndex, 0xFFFF00}, {BlueColorIndex, 0x0000FF},
                    {WhiteColorIndex, 0xFFFFFF},  {GreyColorIndex, 0x808080},   {LightRedColorIndex, 0xFF8080}};
  // The search starts at 1, so none of the fixed colours is ever index 0.
  for (const auto& reference : references)
    reference.index = static_cast<uint8_t>(V_NearestColorIndex(colours, reference.colour, 1, 255));
}

}  // namespace

void R_InitColormapData() {
  InitReferenceColors();
  colormaps = P_ReadLumpBytes(W_GetNumForName("SHADES"));
  const auto length = static_cast<int32_t>(colormaps.size());
  if (length < kMap) I_Error("R_InitColormapData(): SHADES holds %d bytes, less than one colormap", length);
  if (length < kMaps * kMap) {
    // Whole maps only, the last one repeated up to 32.
    const int32_t maps = length / kMap;
    // Cuts off a partial map: 5000 bytes hold 19 whole maps, or 4864 bytes, and 13 copies of the
    // last bring them to 8192.
    colormaps.resize(static_cast<size_t>(maps) * kMap);
    // A separate copy, because inserting may move the vector's storage while its own bytes are
    // being read.
    const std::vector<uint8_t> last(colormaps.end() - kMap, colormaps.end());
    for (int32_t map = maps; map < kMaps; map++) colormaps.insert(colormaps.end(), last.begin(), last.end());
  }
  // Runs after the padding so that the repeated maps are changed as well.
  std::replace(colormaps.begin(), colormaps.end(), uint8_t{0}, BlackColorIndex);
  colormaps32.resize(colormaps.size());
  // Takes the colours from ScreenPalette32 as it stands now, so that palette must already be set
  // up.
  for (size_t i = 0; i < colormaps.size(); i++) colormaps32[i] = ScreenPalette32[colormaps[i]];
  // The pointers are taken once both vectors have their final size, since growing them could leave
  // the pointers dangling.
  Colormaps = colormaps.data();
  ActiveColormaps = Colormaps;
  ColormapsSize = static_cast<int32_t>(colormaps.size());
  ActiveColormapsSize = ColormapsSize;
  Colormaps32 = colormaps32.data();
  Colormaps32Size = static_cast<int32_t>(colormaps32.size());
}

void R_FreeColormapData() {
  // A custom colormap in use is not owned here, so it stays active.
  if (ActiveColormaps == Colormaps) {
    ActiveColormaps = nullptr;
    ActiveColormapsSize = 0;
  }
  colormaps = {};
  colormaps32 = {};
  Colormaps = nullptr;
  ColormapsSize = 0;
  Colormaps32 = nullptr;
  Colormaps32Size = 0;
}
