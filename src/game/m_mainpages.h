// The pages outside the options: Main, the new-game sequence, help, the
// briefing's objectives and the questions for quitting and ending a game.
#pragma once

#include <cstdint>

#include "game/m_menu.h"

// The items and drawers of those pages.
void M_FillMainPages();

// Main item 0: the refusal in a network game, else the pilot name entry.
void M_NewGame(int32_t choice);
void M_OpenEpisodeMenu(int32_t choice = 0);
void M_ConfirmQuit(int32_t choice = 0);
void M_QuitGame();
void M_EndGame(int32_t choice = 0);
void M_EndGameKey();

// label + ": " through the menu translation, then the text.
void M_DrawHelpPair(int32_t x, int32_t y, const char* label, const char* text);
// The binding row of that setting's label and key name; nothing without one.
void M_DrawHelpBinding(int32_t x, int32_t y, const int32_t& setting);

// The episode chosen (0..2) and the quote of the fourteenth help picture.
extern int32_t menuepisode;
extern int32_t menuquote;
constexpr int32_t NUMHELPQUOTES = 147;
extern const char* const HelpQuotes[NUMHELPQUOTES];
