// The radar of nearby enemies and friends.
#include <cstdlib>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "game/tz_hudparts.h"
#include "render_soft/core/r_colormaps.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

namespace {

constexpr int32_t RADARPIXEL = 32768;  // 128 map units in 1/256 units
// Palette index of the radar's face; a pixel of another colour is left alone by the recolouring.
constexpr uint8_t RADARBACKGROUND = 124;
constexpr uint8_t DEADBACKGROUND = 63;

// The square is one column wider than r on both sides, and TZ_HudPixel's nil skips what falls
// outside the screen.
void RecolourSquare(int32_t cx, int32_t cy, int32_t r, uint8_t colour) {
  for (int32_t y = cy - r; y <= cy + r; y++)
    for (int32_t x = cx - r - 1; x <= cx + r + 1; x++) {
      uint8_t* p = TZ_HudPixel(x, y);
      if (p && *p == RADARBACKGROUND) *p = colour;
    }
}

// Returns true in every case so that the block walk goes on. A friend that also counts as a kill
// is filed as a friend, since that flag is tested first.
bool FileThing(mobj_t* mo) {
  if (mo->health <= 0) return true;
  if (mo->flags2_ex & MF2_EX_FRIEND) tzhud.friends.push_back(mo);
  else if (mo->flags & MF_COUNTKILL) tzhud.enemies.push_back(mo);
  return true;
}

void GatherThings(const mobj_t* self, int32_t r) {
  tzhud.enemies.clear();
  tzhud.friends.clear();
  // One radar pixel spans 128 map units, so r = 20 reaches 2560 units. The 64-bit product matters
  // from r = 256, where it no longer fits 32 bits.
  const int64_t reach = static_cast<int64_t>(r) * 128 * FRACUNIT;
  const int32_t left = P_BlockMapX64(self->x - reach - BlockMapOrgX);
  const int32_t right = P_BlockMapX64(self->x + reach - BlockMapOrgX);
  const int32_t bottom = P_BlockMapY64(self->y - reach - BlockMapOrgY);
  const int32_t top = P_BlockMapY64(self->y + reach - BlockMapOrgY);
  for (int32_t column = left; column <= right; column++)
    for (int32_t row = bottom; row <= top; row++) P_IterateBlockThings(column, row, FileThing);
}

// A difference in 1/256 units rounded half away from zero to radar pixels.
int32_t RadarPixels(fixed_t from, fixed_t to) {
  // Dividing before subtracting keeps the difference of two far-apart positions within 32 bits.
  // From 0 to 192 map units d is -49152, and (49152 + 16384) / 32768 gives 2, returned as -2.
  const int32_t d = from / 256 - to / 256;
  const int32_t pixels = (std::abs(d) + RADARPIXEL / 2) / RADARPIXEL;
  return d < 0 ? -pixels : pixels;
}

}  // namespace

void TZ_DrawRadar(int32_t cx, int32_t cy, int32_t r) {
  const player_t& player = *tzhud.player;
  if (player.playerstate == PST_DEAD) {
    RecolourSquare(cx, cy, r, DEADBACKGROUND);
    return;
  }
  // The face changes every 8 tics in a cycle of 32: 123, 125, then twice the colour already there.
  const int32_t phase = (leveltime / 8) & 3;
  if (phase < 2) RecolourSquare(cx, cy, r, phase == 0 ? 123 : 125);
  const mobj_t* self = player.mo;
  if (!self) return;
  GatherThings(self, r);
  TZ_PutHudPixel(cx, cy, DarkBlueColorIndex);
  // Turns the map so that the player's facing points up; the unsigned angle may wrap.
  const angle_t rotation = ANG90 - self->angle;
  const fixed_t sine = FineSineTable65536[rotation >> 16];
  const fixed_t cosine = FineCosineTable65536[rotation >> 16];
  auto plot = [&](const std::vector<mobj_t*>& things, uint8_t colour) {
    for (const mobj_t* mo : things) {
      const int32_t dx = RadarPixels(self->x, mo->x);
      const int32_t dy = RadarPixels(self->y, mo->y);
      // The block walk covers a square, so this cuts its corners to the radar's circle.
      if (dx * dx + dy * dy > r * r) continue;
      // Rounded down: a quarter turn's cosine of -3 moves a pixel behind one column.
      TZ_PutHudPixel(cx + FixedMulFloor(dy, sine) - FixedMulFloor(dx, cosine),
                     cy + FixedMulFloor(dx, sine) + FixedMulFloor(dy, cosine), colour);
    }
  };
  // Enemies come last and win a pixel shared with a friend.
  plot(tzhud.friends, BlueColorIndex);
  plot(tzhud.enemies, YellowColorIndex);
}
