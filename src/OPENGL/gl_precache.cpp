/*
 * Uploads a level's graphics ahead of play by registering and binding each flat, wall texture and
 * sprite picture the level marks as used. The three passes work alike: fetch a mark array, walk it
 * from the highest number down and skip unmarked entries.
 */
#include "OPENGL/gl_precache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_levelmarks.h"
#include "render_soft/core/r_sprites.h"
#include "world/g_flowstate.h"

namespace {

void PrecacheFlats() {
  const std::vector<uint8_t> marks = R_LevelFlatMarks();
  for (int32_t f = FlatCount - 1; f >= 0; f--)
    if (marks[static_cast<size_t>(f)]) glx_BindFlat(glx_RegisterFlat(R_FlatLumpForNum(f), true), -1);
}

void PrecacheTextures() {
  const std::vector<uint8_t> marks = R_LevelTextureMarks();
  for (int32_t t = TextureCount - 1; t >= 0; t--)
    if (marks[static_cast<size_t>(t)]) glx_BindTexture(glx_RegisterTexture(t, true));
}

void PrecacheSprites() {
  if (!SpriteDefinitions) return;
  const std::vector<uint8_t> marks = R_LevelSpriteMarks();
  // Bounded by the shorter of the definition table and the mark array, so neither is read past its
  // end.
  for (int32_t s = std::min(SpriteDefinitionCount, static_cast<int32_t>(marks.size())) - 1; s >= 0; s--) {
    if (!marks[static_cast<size_t>(s)]) continue;
    const spritedefinition_t& definition = SpriteDefinitions[s];
    for (int32_t f = definition.numframes - 1; f >= 0; f--) {
      const spriteframedef_t& frame = definition.frames[f];
      // A negative rotate value means the frame is skipped whole.
      if (frame.rotate < 0) continue;
      for (int32_t r = 7; r >= 0; r--)
        if (frame.lump[r] >= 0)
          glx_BindPatch(glx_RegisterPatch(FirstSpriteLump + frame.lump[r], true), GL_NOTRANSLATION);
    }
  }
}

}  // namespace

void glx_PrecacheLevelTextures() {
  if (demoplayback) return;
  PrecacheFlats();
  PrecacheTextures();
  PrecacheSprites();
}
