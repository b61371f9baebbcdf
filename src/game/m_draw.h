// Menu drawing on the 320 x 200 work screen 4 and its copy over the frame.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t MENUSCREEN = 4;

// Lays the first `rows` rows of screen 4 over the frame, index 0 clear.
void M_FinishMenuDraw(int32_t rows);
// The frame at half brightness (shademenubackground 1 or 2), in two halves
// on two threads with usemultithread.
void M_ShadeMenuBackground();
// What darkens count frame pixels from start: V_DarkenScreen of screen 0
// unless a build puts its own.
extern void (*M_ShadeFramePixels)(int32_t start, int32_t count);
// How many pixels that frame has: the screen's unless a build puts its own.
extern int32_t (*M_ShadeFrameArea)();

void M_DrawHLine(int32_t x1, int32_t x2, int32_t y, int32_t colour);
void M_DrawVLine(int32_t x, int32_t y1, int32_t y2, int32_t colour);
void M_DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fill, int32_t bottomleft, int32_t topright);
void M_DrawCenteredTitleBar(int32_t y, std::string_view text);
void M_DrawTitleBar(int32_t y, std::string_view text);
void M_DrawThinTitleBar(int32_t y, std::string_view text);
// width in 8-pixel cells, count positions (1 or less: width), value 0..count - 1.
void M_DrawSlider(int32_t x, int32_t y, int32_t width, int32_t count, int32_t value);
// Tiles the 64 x 64 flat of that name, else "TZXF0000", else nothing.
void M_DrawBackgroundFlat(std::string_view name);

// The darkening thread's life (M_InitMenus, M_ShutDownMenus).
void M_StartShadeThread();
void M_StopShadeThread();
