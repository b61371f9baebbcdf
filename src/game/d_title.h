// The title loop: the title page and the four demos in turn while no game
// runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The title step shown, 0..6; -1 before the first.
extern int32_t titlestep;
// The next tic moves to the next title step.
extern bool advancetitle;
// Tics the page stays; the title ticker counts it down.
extern int32_t pagetic;
// The picture of the title page.
extern std::string pagename;
// Starts a title demo: G_DeferedPlayDemo unless replaced (tests).
extern bool (*D_TitleDemoPlayer)(std::string_view name);

// Clears the pending request and asks for the first title step.
void D_StartTitleLoop();
// Asks for the next step, unless the exit screen shows.
void D_RequestDemoAdvance();
// Runs the next title step.
void D_DoDemoAdvance();
// For a title demo that does not play: the title page with its countdown over,
// so the next tic moves on whatever screen the last demo left.
void D_SkipTitleDemo();
// The title page's tic: the countdown, and the advance once it is over.
void D_TitleTicker();
// Draws the page (when its lump exists), and the "FULLHD" logo on a 1920x1080 frame at the first
// step when showfullhdlogo is on.
void D_DrawTitlePage();

// Tests only: the loop as at start.
void D_ResetTitleLoop();
