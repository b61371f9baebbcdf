// The PS_GAME functions of the players, the game, the input and the
// geometry helpers.
#pragma once

#include <cstdint>

class TProcedureList;
struct player_t;

// The game's live input, which the game library installs with its world
// hooks. Nil reads as nothing held.
struct psinputhooks_t {
  bool (*KeyDown)(int32_t key);
  bool (*MouseButton)(int32_t button);
  bool (*JoyButton)(int32_t button);
};
extern psinputhooks_t PS_InputHooks;

// The record of a player number 0..3 that is in the game; nil otherwise.
player_t* PS_UsablePlayer(int32_t plnum);

// The player, game, input and geometry functions in their registration order.
void PS_AddPlayerProcedures(TProcedureList& list);
