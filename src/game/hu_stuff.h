// The heads-up text display.
#pragma once

void HU_Init();

struct event_t;
// Takes the chat keys; declines while there is no chat.
bool HU_Responder(const event_t& ev);
// The next outgoing chat character, 0 when none waits.
char HU_DequeueChatChar();

// The players' chat names, "Green:" to "Red:".
extern const char* const player_names[4];
// One tic of the HUD text; nothing until it exists.
void HU_Ticker();
// Draws the HUD text; nothing until it exists.
void HU_Drawer();
// Restarts the message widgets for the console player's new ship; nothing
// until they exist.
void HU_StartWidgets();
// Erases the HUD text widgets of the last frame; nothing until they exist.
void HU_EraseWidgets();
// Notes the frame time for the frame-rate display; nothing until it exists.
void HU_SampleFrameTime();
