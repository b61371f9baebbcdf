#include "OPENGL/gl_drawitems.h"

std::vector<GLDrawItem> glx_DrawItems;
int32_t glx_DrawItemCount = 0;
int32_t glx_WallCount = 0;
int32_t glx_FlatCount = 0;
int32_t glx_SpriteCount = 0;

int32_t glx_WallKind(int32_t) { return 0; }
void glx_DrawWall(int32_t, bool) {}
void glx_DrawFlat(int32_t) {}
void glx_DrawSprite(int32_t) {}
int32_t glx_SpriteDepthKey(int32_t) { return 0; }
void glx_ClearLightInstances() {}
void glx_SortLightInstances() {}
void glx_DrawLightBoost() {}
