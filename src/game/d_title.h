// The title loop: title page, demos and credits in turn.
#pragma once

#include <cstdint>

// The title step shown; -1 before the first.
extern int32_t titlestep;
// The next pass moves to the next title step.
extern bool advancetitle;

// Clears the pending request and asks for the first title step.
void D_StartTitleLoop();
// Runs the next title step; the steps come with the title pages.
void D_DoDemoAdvance();
