/*
 * Picks the screen palette that matches the console player's condition and sets it only when the
 * choice changes. ST_Init runs first, then ST_StartLevel points stplayer at the console player,
 * and from then on ST_UpdatePalette compares PaletteFor's answer with the palette last applied. A
 * stored value of -1 matches no answer and so forces the palette to be set.
 */
#include "game/st_stuff.h"

#include <algorithm>
#include <cstdint>

#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/m_format.h"
#include "Base/m_random.h"
#include "Base/z_zone.h"
#include "game/st_cheats.h"
#include "render_soft/core/r_paletteeffect.h"
#include "resources/w_wad.h"
#include "world/p_player.h"

player_t* stplayer = nullptr;

namespace {

constexpr int32_t PALETTEBYTES = 768;

// The palette the screen shows (-1: none applied since the level started).
int32_t currentpalette = -1;
// Set by ST_Init: the first level start keeps the palette start-up showed.
bool palettereset = false;
bool palettewarned = false;
int32_t sttics = 0;
uint8_t strandom = 0;

// A lump short of the palette asked for shows palette 0 instead.
void ApplyPalette(int32_t palette) {
  const int32_t lump = W_CheckNumForName("PALETTE");
  if (lump < 0) return;
  const int32_t length = W_LumpLength(lump);
  // Palettes lie one after another, so palette 13 needs 14 * 768 = 10752 bytes.
  if (length < (palette + 1) * PALETTEBYTES) {
    if (!palettewarned)
      I_Warning("ST_UpdatePalette(): PALETTE holds no palette %d\r\n", palette);
    palettewarned = true;
    palette = 0;
    if (length < PALETTEBYTES) return;
  }
  // The static tag holds the lump in memory while it is read; afterwards the zone may free it
  // again.
  auto* bytes = static_cast<uint8_t*>(W_CacheLumpNum(lump, ZONE_STATIC));
  I_SetScreenPalette(bytes + palette * PALETTEBYTES);
  Z_ChangeTag(bytes, ZONE_CACHE);
}

// The order of the tests is the priority. Damage gives palettes 2 to 8: a count of 20 gives 27 >>
// 3 = 3, so palette 4.
int32_t PaletteFor(const player_t& player) {
  if (player.playerstate == PST_DEAD) return 4;
  int32_t count = player.damagecount;
  // Strength acts as damage that fades from 12 by one every 64 steps and has no effect from 768
  // on.
  if (player.powers[pw_strength]) count = std::max(count, 12 - (player.powers[pw_strength] >> 6));
  if (count != 0) return std::min((count + 7) >> 3, 7) + 1;
  if (player.plasmaflash != 0) return std::min(player.plasmaflash + 13, 21);
  if (player.bonuscount != 0) return std::min((player.bonuscount + 7) >> 3, 3) + 9;
  const int32_t suit = player.powers[pw_ironfeet];
  // Steady above 128; below that bit 8 makes it blink, 8 counts on and 8 off.
  if (suit > 128 || (suit & 8)) return 13;
  return 0;
}

}  // namespace

void ST_Init() {
  ST_ResetPalette();
  sttics = 0;
  W_GetNumForName("PALETTE");
  for (int32_t c = '0'; c <= '9'; c++) W_CacheLumpName(FormatText("FNTA%.3d", c), ZONE_STATIC);
  for (int32_t k = 0; k < 6; k++) W_CacheLumpName(FormatText("STKEYS%d", k), ZONE_STATIC);
  ST_InitCheats();
  // Has to follow ST_ResetPalette, which sets both values the other way.
  currentpalette = 0;
  palettereset = true;
}

void ST_Tick() {
  sttics++;
  strandom = M_MiscRandom();
}

void ST_StartLevel() {
  if (!palettereset) {
    ApplyPalette(0);
    palettereset = true;
  }
  stplayer = &players[consoleplayer];
  sttics = 0;
  currentpalette = -1;
  palettereset = false;
}

void ST_UpdatePalette() {
  if (!stplayer) return;
  const int32_t palette = PaletteFor(*stplayer);
  if (palette == currentpalette) return;
  currentpalette = palette;
  R_Set32BitPaletteEffect(palette);
  ApplyPalette(palette);
}

void ST_ResetPalette() {
  stplayer = nullptr;
  currentpalette = -1;
  palettereset = false;
  palettewarned = false;
}
