// The item list of the OpenGL automap.
#pragma once

// Empties the list, keeping its memory.
void glx_AutomapListInit();
void glx_AutomapListFree();
