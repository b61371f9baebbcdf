// Arbitrary bytes as the overlay's savegame block, loaded, rebuilt and copied
// onto 8-bit and 32-bit frames of 640 x 400 sized exactly; the bytes after
// the block are the picture of every text glyph.
#include <vector>

#include "game/d_ticks.h"
#include "game/hu_fonts.h"
#include "game/ps_overlaydrawer.h"
#include "world/p_saveblocks.h"
#include "fuzz_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzscreens::TScreens640 screens;
  if (size > (1 << 20)) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  TOverlayDrawer drawer;
  TSaveReader in(bytes.data(), bytes.size());
  drawer.LoadFromBuffer(in, true);
  const std::vector<uint8_t> glyph(bytes.begin() + static_cast<std::ptrdiff_t>(in.Pos()), bytes.end());
  const std::vector<TPatchRef> glyphs(HU_FONTSIZE, TPatchRef(glyph.data(), static_cast<int64_t>(glyph.size())));
  hu_font = {glyphs.data(), HU_FONTSIZE, HU_FONTSTART};
  interpolateonce = true;
  drawer.DrawToScreen8();
  drawer.DrawToScreen32();
  hu_font = {};
  return 0;
}
