#include "game/am_map.h"

namespace {

constexpr auto MapCheatBytes = M_StoredCheat<0>("iddt");

}  // namespace

int32_t automapcheatlevel = 0;
cheatseq_t automapcheat;

// No automap yet beyond its cheat.
void AM_Init() { M_CheatSequenceFromBytes(MapCheatBytes, automapcheat.sequence); }
void AM_ShutDown() {}
bool AM_Responder(const event_t&) { return false; }

int32_t automapmode = 0;
void AM_Tick() {}
void AM_DrawMap() {}
void AM_Close() { automapmode = 0; }
