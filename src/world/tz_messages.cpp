#include "world/tz_messages.h"

#include "world/p_interaction.h"
#include "world/p_player.h"
#include "world/p_ticker.h"
#include "world/tz_helpers.h"

namespace {

// Tics a message keeps the same one from showing again.
constexpr int32_t REPEATGUARD = 140;

}  // namespace

bool TZ_PlayerMessage(player_t* player, int32_t index) {
  if (index < 0 || index >= NUMGAMEMESSAGES) return false;
  int32_t& stamp = player->messagetimes[index];
  if (leveltime - stamp <= REPEATGUARD) return false;
  P_SetPlayerMessage(player, tarnomessages[index].text);
  stamp = leveltime;
  return true;
}
