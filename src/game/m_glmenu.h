// The OpenGL build's display pages: Display opens "OpenGL" where the
// software build has its detail page, OpenGL leads to the video mode page
// and to the models, voxels and texture filtering pages, the Advanced page
// lacks the software renderer's items. The menu background is shaded
// through the canvas.
#pragma once

#include <cstdint>

// TDBuild::fillmenupages of this build: the pages refilled and relinked.
void M_FillGLMenuPages();

void M_OpenOpenGLMenu(int32_t choice);
void M_OpenModelsMenu(int32_t choice);
void M_OpenVoxelsMenu(int32_t choice);
void M_OpenTextureFilterMenu(int32_t choice);
// The mode nearest the window's size chosen, item 0 selected.
void M_OpenVideoModeMenu(int32_t choice);

void M_ToggleFullScreen(int32_t choice);
// 0..3 (clamped first), 3 back to 0.
void M_CycleVoxelOptimization(int32_t choice);
// The next of the six filter modes, every texture uploaded again.
void M_CycleTextureFilter(int32_t choice);

void M_DrawOpenGLMenu();
void M_DrawModelsMenu();
void M_DrawVoxelsMenu();
void M_DrawTextureFilterMenu();
void M_DrawVideoModeMenu();
