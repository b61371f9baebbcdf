// The savegame thumbnail's frame in the OpenGL build: the window's frame
// buffer, read back bottom row first.
#pragma once

#include "game/mn_thumbnail.h"

extern const TThumbnailFrameSource MN_GLThumbnailFrame;
