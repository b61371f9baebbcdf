#include "game/hu_stuff.h"

// No HUD fonts yet.
void HU_Init() {}
bool HU_Responder(const event_t&) { return false; }
char HU_DequeueChatChar() { return 0; }
