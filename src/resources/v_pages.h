// Full-screen pages: pictures composed onto work screen 4 at 320 x 200 or
// drawn over the whole frame, and the pillar-box squeeze of pages on frames
// wider than 4:3.
#pragma once

#include <string_view>

#include "resources/v_patch.h"

// Onto screen 4: a 320 x 200 picture as it is, any other size resized to
// 320 x 200 first.
void V_DrawFullScreenPatch(TPatchRef picture);
// The picture lump of that name (a missing name is fatal).
void V_DrawFullScreenPatchName(std::string_view name);

// The page over screen 0 (a true-colour picture file of the same name in
// 32-bit mode with useexternaltextures, else the lump), then V_PillarBoxPage.
void V_DrawPage(std::string_view name);

// With intermissionstretch on, squeezes the frame horizontally into a centred
// band of 4:3 and blacks out the sides; frames of 4:3 or narrower stay.
void V_PillarBoxPage();
