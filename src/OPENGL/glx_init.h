// The renderer's own start-up: extensions, default state and the light table.
#pragma once

#include <cstdint>

// Once, from the video start-up, with the context current.
void glx_Init(int32_t width, int32_t height);
