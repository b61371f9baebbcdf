/*
 * Turns raw values of action records into what the level code works with: fixed-point coordinates,
 * angles, sound names and the player acted on. Coordinates go through the game-to-map conversion
 * and then ToFixed. TZ_KeptGamePoint stores its result in the record itself, so the flag byte
 * there decides whether the conversion runs.
 */
#include "world/tz_actionparams.h"

#include "resources/tz_soundnames.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_rmap.h"
#include "world/tz_helpers.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

namespace {

constexpr int32_t UNKNOWNLENGTHTICS = 350;

// Shifted as unsigned so that units out of range wrap: 40000 comes out as -25536 units.
fixed_t ToFixed(int32_t units) { return static_cast<fixed_t>(static_cast<uint32_t>(units) << 16); }

}  // namespace

fixed_t TZ_GamePointX(int32_t x) { return ToFixed(TZ_GameToMapX(x)); }
fixed_t TZ_GamePointY(int32_t x, int32_t y) { return ToFixed(TZ_GameToMapY(x, y)); }
// Once the flag is set, later changes to the game point go unseen until it is cleared.
void TZ_KeptGamePoint(tarnoaction_t& action, int32_t game, int32_t kept, int32_t flag, fixed_t& x, fixed_t& y) {
  if (!TZ_ActionByte(action, flag)) {
    const int32_t gx = TZ_ActionInt32(action, game);
    TZ_SetActionInt32(action, kept, TZ_GamePointX(gx));
    TZ_SetActionInt32(action, kept + 4, TZ_GamePointY(gx, TZ_ActionInt32(action, game + 4)));
    TZ_SetActionByte(action, flag, 1);
  }
  x = TZ_ActionInt32(action, kept);
  y = TZ_ActionInt32(action, kept + 4);
}

// A quarter turn, 64, gives 0x3FFFFFC0, just short of ANG90, and 256 gives 0xFFFFFF00 rather than
// 0.
angle_t TZ_GameAngle(int32_t angle) { return static_cast<uint32_t>(angle) * 0xFFFFFFu; }
fixed_t TZ_GameHeight(int32_t height) { return ToFixed(height); }

std::string TZ_GameSound(int32_t index) {
  if (index < 0 || index >= TZ_NUMSOUNDS) return std::string();
  return std::string("tarno/") + TZ_SoundResourceNames[index];
}

int32_t TZ_RepeatTics(int32_t index) {
  const int32_t tics = TZ_GetSoundNumber(index);
  return tics < 0 ? UNKNOWNLENGTHTICS : tics;
}

player_t* TZ_ActingPlayer() {
  if (TZ_CurrentPlayer < 0 || TZ_CurrentPlayer >= MAXPLAYERS || !playeringame[TZ_CurrentPlayer]) return nullptr;
  player_t* player = &players[TZ_CurrentPlayer];
  return player->mo ? player : nullptr;
}

bool TZ_ShipInSector(const player_t& player, const sector_t* sector) {
  const mobj_t* ship = player.mo;
  return ship && ship->subsector && ship->subsector->Sector == sector;
}

// The trigger is enabled before it is fired; a number with no trigger still reaches
// TZ_FireTrigger, and the action finishes either way.
void TZ_OpenGate(tarnoaction_t& action, int32_t trigger) {
  if (tarnotrigger_t* found = TZ_FindTrigger(trigger)) TZ_SetTriggerDisabled(*found, 0);
  TZ_FireTrigger(trigger);
  TZ_SetActionFinished(action, 1);
}
