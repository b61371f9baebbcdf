// The frame rate: frame times in two rings, the rate drawn in the console font.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t HU_FPSSHORTRING = 128;
constexpr int32_t HU_FPSLONGRING = 512;

void HU_ResetFrameTimes();
// The current rate: 35 while the clock seems to have gone backwards.
int32_t HU_GetFPS();
// Draws the text right-aligned at the view's top, unscaled on the frame.
void HU_DrawFPS(const std::string& text);
