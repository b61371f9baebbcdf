// The angle clipper of the OpenGL renderer's BSP walk.
#pragma once

void glx_ClipperFree();
