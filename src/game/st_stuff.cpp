#include "game/st_stuff.h"

#include <cstdint>

#include "Base/i_video.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t PALETTEBYTES = 768;

// The palette the screen shows (-1: none applied since the level started),
// and whether a level has given the status bar its player.
int32_t currentpalette = -1;
bool haveplayer = false;

}  // namespace

// No status bar pictures yet.
void ST_Init() {}
bool ST_Responder(const event_t&) { return false; }

void ST_Tick() {}

void ST_StartLevel() {
  haveplayer = true;
  currentpalette = -1;
}

// Only palette 0 until the pain, bonus and power-up effects exist.
void ST_UpdatePalette() {
  if (!haveplayer) return;
  constexpr int32_t palette = 0;
  if (palette == currentpalette) return;
  const int32_t lump = W_CheckNumForName("PALETTE");
  if (lump < 0 || W_LumpLength(lump) < (palette + 1) * PALETTEBYTES) return;
  currentpalette = palette;
  auto* bytes = static_cast<uint8_t*>(W_CacheLumpNum(lump, ZONE_STATIC));
  I_SetScreenPalette(bytes + palette * PALETTEBYTES);
  Z_ChangeTag(bytes, ZONE_CACHE);
}

void ST_ResetPalette() {
  haveplayer = false;
  currentpalette = -1;
}
