/*
 * Turns a pointer into the active colormap table into a light factor or a 32-bit table entry, and
 * remaps 8-bit screen bytes through a row. Both conversions share one bounds check, and bad
 * arguments end in I_Error before memory is touched.
 */
#include "render_soft/core/r_lightfactor.h"

#include <cstdint>

#include "Base/i_error.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/v_video.h"

namespace {

constexpr int32_t kRow = 256;

// The row's byte offset in the colormap data; fatal outside it.
int32_t RowOffset(const uint8_t* row, const char* caller) {
  // Compared as addresses: the row may point anywhere.
  const auto at = reinterpret_cast<uintptr_t>(row);
  const auto base = reinterpret_cast<uintptr_t>(ActiveColormaps);
  // The lower bound is tested first, since the unsigned subtraction would wrap below it.
  if (!ActiveColormaps || at < base || at - base >= static_cast<uintptr_t>(ActiveColormapsSize))
    I_Error("%s(): Colormap row outside the colormap table", caller);
  return static_cast<int32_t>(at - base);
}

}  // namespace

int32_t R_ColormapToLightFactor(const uint8_t* row) {
  if (!row) return -1;
  // Dividing first drops the position within the row: offset 600 is row 2, factor 61440.
  return 65536 - RowOffset(row, "R_ColormapToLightFactor") / kRow * 2048;
}

const uint32_t* R_Colormap32For(const uint8_t* row) {
  const int32_t entry = row ? RowOffset(row, "R_Colormap32For") : COLORMAP32_NONE;
  if (!Colormaps32 || entry >= Colormaps32Size)
    I_Error("R_Colormap32For(): Entry %d outside the 32-bit colour table", entry);
  return Colormaps32 + entry;
}

void R_ApplyColormapToScreen(int32_t offset, int32_t count, int32_t screen, int32_t colormap) {
  if (screen < 0 || screen >= NUMSCREENS || !ScreenBuffers[screen])
    I_Error("R_ApplyColormapToScreen(): Invalid screen %d", screen);
  const int32_t size = V_ScreensByteSize(screen);
  // Written as a subtraction because offset + count could overflow.
  if (offset < 0 || count < 0 || count > size - offset)
    I_Error("R_ApplyColormapToScreen(): %d bytes from %d outside screen %d", count, offset, screen);
  if (!ActiveColormaps || colormap < 0 || colormap >= ActiveColormapsSize / kRow)
    I_Error("R_ApplyColormapToScreen(): Invalid colormap %d", colormap);
  const uint8_t* map = ActiveColormaps + colormap * kRow;
  uint8_t* bytes = ScreenBuffers[screen] + offset;
  // Works in place, so a second call remaps the already remapped bytes.
  for (int32_t i = 0; i < count; i++) bytes[i] = map[bytes[i]];
}
