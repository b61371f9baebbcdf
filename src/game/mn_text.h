// Text in the menu font on the 320 x 200 work screens.
#pragma once

#include <cstdint>
#include <string_view>

// The text centred across the screen with its top at y; nothing until the
// menu font exists.
void MN_DrawCenteredText(int32_t y, std::string_view text, int32_t screen);
