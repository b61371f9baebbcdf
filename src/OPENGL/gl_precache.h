// What a new level of the OpenGL build uploads before its first frame: the
// flats of its sectors, the textures of its sides and the sky, and every
// picture of the sprites its map objects show.
#pragma once

// Nothing while a demo plays back.
void glx_PrecacheLevelTextures();
