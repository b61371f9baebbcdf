#include "OPENGL/gl_sprites.h"

#include "OPENGL/gl_drawitems.h"

// Not built yet: no sprite record exists to draw.
void glx_DrawSprite(int32_t) {}
int32_t glx_SpriteDepthKey(int32_t) { return 0; }
