/*
 * Gathers consecutive records of one type into a single draw item that holds the first index and a
 * count.
 */
#include "OPENGL/gl_drawitems.h"

#include <cstddef>

std::vector<GLDrawItem> glx_DrawItems;
int32_t glx_DrawItemCount = 0;
int32_t glx_WallCount = 0;
int32_t glx_FlatCount = 0;
int32_t glx_SpriteCount = 0;

void glx_AddDrawItem(uint8_t type, int32_t index) {
  if (glx_DrawItemCount > 0) {
    GLDrawItem& last = glx_DrawItems[static_cast<std::size_t>(glx_DrawItemCount) - 1];
    if (last.type == type) {
      // The index is not stored here, so a run relies on its records having consecutive indexes.
      last.count++;
      return;
    }
  }
  if (static_cast<std::size_t>(glx_DrawItemCount) == glx_DrawItems.size()) glx_DrawItems.resize(glx_DrawItems.size() + 64);
  glx_DrawItems[static_cast<std::size_t>(glx_DrawItemCount++)] = GLDrawItem{type, 1, index};
}
