// The heads-up text display: the console player's messages, network chat,
// the automap's title and time lines, the frame rate and the demo bar.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t HU_MSGTIMEOUT = 4 * 35;
// The chat sound of a received line.
constexpr int32_t HU_CHATSOUND = 87;
constexpr int32_t HU_FPSREFRESH = 17;

// Fonts, the shift table and the frame times; the "fps" and "playermessage"
// commands.
void HU_Init();

struct event_t;
// Takes the chat keys. ENTER with chat off shows the message again and is
// passed on.
bool HU_Responder(const event_t& ev);
// Chat entry is on (the menus leave + and - to it).
bool HU_ChatActive();
// The next outgoing chat character, 0 when none waits.
char HU_DequeueChatChar();

// Player i's chat name (0 to 3), "Green:" to "Red:" unless a patch renamed it.
const std::string& HU_PlayerName(int32_t player);
// The menu's message toggle: the next message shows even with messages off.
extern bool hu_messageforced;

void HU_Ticker();
void HU_Drawer();
// Virtual rows at the top the HUD text used in the last HU_Drawer: 9 for
// the frame rate, 10 a line feed of the longest message line.
int32_t HU_GetTopBandRows();
// Restarts the widgets for the console player's new ship.
void HU_StartWidgets();
// Erases the message, chat and title lines of the last frame.
void HU_EraseWidgets();
// Notes the frame time for the frame-rate display.
void HU_SampleFrameTime();

// "DEMOTIME" half transparent along the row below the view, repeated over
// the 16.16 fraction played of the view's width.
void HU_DrawDemoProgress(int32_t progress);
// Tests only: the HUD as before HU_Init and HU_StartWidgets.
void HU_Reset();
