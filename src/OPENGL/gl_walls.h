// The wall records of the OpenGL frame.
#pragma once

struct seg_t;

// A seg the walk found visible becomes the frame's wall pieces. The walls
// are not built yet: nothing is added.
void glx_AddWall(seg_t* seg);
