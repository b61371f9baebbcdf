// What the input and the network read of and write into the console
// player's record.
#include <algorithm>
#include <cstring>

#include "game/g_input.h"
#include "world/p_player.h"

int32_t G_ConsolePlayerEnergy() { return players[consoleplayer].energy; }

bool G_ConsolePlayerAlive() { return players[consoleplayer].playerstate == PST_LIVE; }

void G_SetConsoleMessage(std::string_view text) {
  char* message = players[consoleplayer].message;
  const size_t length = std::min<size_t>(text.size(), PLAYER_MESSAGE_SIZE - 1);
  std::memcpy(message, text.data(), length);
  message[length] = 0;
}
