#include "world/tz_soundactions.h"

#include <algorithm>

#include "world/g_flowstate.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/tz_actionparams.h"
#include "world/tz_helpers.h"
#include "world/tz_records.h"

namespace {

constexpr int32_t ENDOFLEVELSOUND = 16;
constexpr int32_t GRAVITYWELLSOUND = 9;
constexpr fixed_t WELLMOMENTUM = 16 * FRACUNIT;

void PlayAt(fixed_t x, fixed_t y, int32_t sound) {
  const std::string name = TZ_GameSound(sound);
  if (!name.empty()) TZ_SpawnSoundSource(x, y, name.c_str());
}

// Counts the int32 at `at` down while it is positive; whether it was.
bool CountDown(tarnoaction_t& action, int32_t at) {
  const int32_t count = TZ_ActionInt32(action, at);
  if (count <= 0) return false;
  TZ_SetActionInt32(action, at, count - 1);
  return true;
}

}  // namespace

// Sound int16 at 40, repeat int16 at 42, game point at 44; kept point at 52,
// countdown int32 at 60, converted byte at 64.
void TZ_RunAmbientSound(tarnoaction_t& action) {
  if (CountDown(action, 60)) return;
  fixed_t x, y;
  TZ_KeptGamePoint(action, 44, 52, 64, x, y);
  const int32_t sound = TZ_ActionInt16(action, 40);
  PlayAt(x, y, sound);
  if (TZ_ActionInt16(action, 42)) TZ_SetActionInt32(action, 60, TZ_RepeatTics(sound));
  else TZ_SetActionFinished(action, 1);
}

// Started byte at 42, countdown int32 at 43. An unknown length counts as 0,
// so that the level still ends.
void TZ_RunLevelEnd(tarnoaction_t& action) {
  if (!TZ_ActionByte(action, 42)) {
    const player_t* player = TZ_ActingPlayer();
    if (!player) return;
    TZ_SetActionInt32(action, 43, std::max(TZ_GetSoundNumber(ENDOFLEVELSOUND), 0) + 1);
    PlayAt(player->mo->x, player->mo->y, ENDOFLEVELSOUND);
    TZ_SetActionByte(action, 42, 1);
    return;
  }
  if (CountDown(action, 43) && TZ_ActionInt32(action, 43) == 0) P_CompleteLevelTo(TZ_ActionInt16(action, 40));
}

// Strength int16 at 40, shift int16 at 42, sector int16 at 44, game point at
// 46; kept point at 54, countdown int32 at 62, converted byte at 66.
void TZ_RunGravityWell(int32_t number, tarnoaction_t& action) {
  if (const sector_t* sector = TZ_ActionSector(number, TZ_ActionInt16(action, 44))) {
    const int32_t shift = TZ_ActionInt16(action, 42);
    const int64_t pull = int64_t{TZ_ActionInt16(action, 40)} * 8192 * (int64_t{1} << (shift >= 0 && shift < 32 ? shift : 0));
    for (int32_t p = 0; p < MAXPLAYERS; p++) {
      if (!playeringame[p] || !TZ_ShipInSector(players[p], sector)) continue;
      mobj_t* ship = players[p].mo;
      if (ship->momz < -WELLMOMENTUM || ship->momz > WELLMOMENTUM) continue;
      ship->momz = static_cast<fixed_t>(std::clamp<int64_t>(ship->momz + pull, -WELLMOMENTUM, WELLMOMENTUM));
    }
  }
  fixed_t x, y;
  TZ_KeptGamePoint(action, 46, 54, 66, x, y);
  if (CountDown(action, 62)) return;
  PlayAt(x, y, GRAVITYWELLSOUND);
  TZ_SetActionInt32(action, 62, TZ_RepeatTics(GRAVITYWELLSOUND));
}
