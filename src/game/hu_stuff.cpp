#include "game/hu_stuff.h"

// No HUD fonts yet.
void HU_Init() {}
bool HU_Responder(const event_t&) { return false; }
char HU_DequeueChatChar() { return 0; }

const char* const player_names[4] = {"Green:", "Indigo:", "Brown:", "Red:"};
void HU_Ticker() {}
void HU_Drawer() {}
void HU_StartWidgets() {}
void HU_EraseWidgets() {}
void HU_SampleFrameTime() {}
