/*
 * Turns 8-bit frames into the 32-bit pixels of ScreenBuffer32, two pixels per lookup in a
 * 65536-entry table. Setting a palette refills ScreenPalette32 and, in 8-bit mode, the pair table,
 * so it has to come before the conversion that reads them. I_ConvertScreen then splits the frame
 * over the execute pool, or does it on the calling thread when the pool is not in use. The frame
 * limits, the block size and the 16-bit colour form are plain calculations.
 */
#include "Base/i_video.h"

#include <cstring>
#include <span>

#include "Base/i_cpu.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"

int32_t DisplayWidth = 0;
int32_t DisplayHeight = 0;
uint8_t VideoMode = 0;
uint32_t* ScreenBuffer32 = nullptr;
TVideoScreenLinks I_VideoScreenLinks;

namespace {

// Rows below the frame that the drawers may over-read.
constexpr int64_t SPAREROWS = 20;
constexpr int64_t BLOCKGRAIN = 4096;

}  // namespace

// The height is held to the width last, after both are even and in range: 1001 x 1200 becomes 1000
// x 1000.
void I_LimitFrameSize(int32_t& width, int32_t& height) {
  width &= ~1;
  if (width > MAXSCREENWIDTH) width = MAXSCREENWIDTH;
  if (width < MINSCREENWIDTH) width = MINSCREENWIDTH;
  height &= ~1;
  if (height > MAXSCREENHEIGHT) height = MAXSCREENHEIGHT;
  if (height < MINSCREENHEIGHT) height = MINSCREENHEIGHT;
  if (height > width) height = width;
}

// Rounding down only eats into the spare rows: 320 x 200 needs 281600 bytes and gets 278528, still
// above the frame's 256000.
int64_t I_Screen32BlockSize(int32_t width, int32_t height) {
  const int64_t bytes = int64_t(width) * (int64_t(height) + SPAREROWS) * 4;
  return bytes / BLOCKGRAIN * BLOCKGRAIN;
}

namespace {

// Two converted pixels per entry, the first in the low word (the lower address).
uint64_t pixelpairs[65536];

// One range of the conversion, for the execute pool.
struct convertrange_t {
  const uint8_t* source;
  uint32_t* dest;
  int64_t count;
};

int ConvertRange(void* parameter) {
  const auto* range = static_cast<const convertrange_t*>(parameter);
  I_ConvertPixelsPaired(range->source, range->dest, range->count);
  return 0;
}

// The largest answer must fit the arrays of 8 in ConvertScreen8.
int32_t ConversionParts() {
  if (!usemultithread || !MT_PoolReady()) return 1;
  const int32_t cpus = I_GetNumCPUs();
  if (cpus <= 2) return 2;
  if (cpus <= 4) return 3;
  if (cpus <= 6) return 4;
  return 8;
}

void ConvertScreen8() {
  const int64_t pixels = int64_t(ScreenWidth) * ScreenHeight;
  const int32_t parts = ConversionParts();
  if (parts == 1) {
    I_ConvertPixelsPaired(I_VideoScreenLinks.screen8, ScreenBuffer32, pixels);
    return;
  }
  // The jobs point into this stack frame, so they must all have ended before the function returns.
  convertrange_t ranges[8];
  TMTJob jobs[8];
  // Boundaries on multiples of 4 pixels; the last range takes the rest.
  const int64_t slice = pixels / parts / 4 * 4;
  // With 64000 pixels in 3 parts the slice is 21332 and the last range gets 21336.
  for (int32_t i = 0; i < parts; i++) {
    const int64_t start = slice * i;
    ranges[i] = {I_VideoScreenLinks.screen8 + start, ScreenBuffer32 + start,
                 i == parts - 1 ? pixels - start : slice};
    jobs[i] = {ConvertRange, &ranges[i]};
  }
  MT_Execute(std::span<const TMTJob>(jobs, static_cast<size_t>(parts)));
}

}  // namespace

const uint64_t* I_PixelPairTable() { return pixelpairs; }

void I_BuildPixelPairTable() {
  for (uint32_t second = 0; second < 256; second++)
    for (uint32_t first = 0; first < 256; first++)
      pixelpairs[second * 256 + first] =
          uint64_t(ScreenPalette32[first]) | (uint64_t(ScreenPalette32[second]) << 32);
}

void I_ConvertPixelsPaired(const uint8_t* source, uint32_t* dest, int64_t count) {
  for (int64_t i = 0; i + 1 < count; i += 2) {
    uint16_t pair;
    // On a little-endian processor the bytes 3, 7 read as 7 x 256 + 3 = 1795, the table's index
    // order.
    std::memcpy(&pair, source + i, 2);
    std::memcpy(dest + i, &pixelpairs[pair], 8);
  }
  // An odd last pixel has no partner, and reading a pair would run past the source.
  if (count & 1) dest[count - 1] = ScreenPalette32[source[count - 1]];
}

// Keeps the top five bits of each channel: 0x00FF8040 gives 31, 16 and 8, packed as 0xFC08.
uint16_t I_Convert32To16(uint32_t colour) {
  const uint32_t red = (colour >> 19) & 31;
  const uint32_t green = (colour >> 11) & 31;
  const uint32_t blue = (colour >> 3) & 31;
  return static_cast<uint16_t>((red << 11) | (green << 6) | blue);
}

void I_SetScreenPaletteOnly(const uint8_t* palette) {
  const uint8_t* gamma = V_GammaRow();
  for (int32_t i = 0; i < 256; i++) ScreenPalette32[i] = V_PaletteColour(palette, i, gamma);
  if (VideoMode == 0) I_BuildPixelPairTable();
}

void I_SetScreenPalette(const uint8_t* palette) {
  I_SetScreenPaletteOnly(palette);
  if (I_VideoScreenLinks.setpalette32) I_VideoScreenLinks.setpalette32(palette);
}

void I_ConvertScreen() {
  if (!I_VideoScreenLinks.screen8 || !ScreenBuffer32) return;
  // A 32-bit frame is drawn straight into the presented buffer.
  if (VideoMode == 1) return;
  ConvertScreen8();
}
