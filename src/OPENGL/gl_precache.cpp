#include "OPENGL/gl_precache.h"

#include <cstdint>
#include <vector>

#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_sprites.h"
#include "world/g_flowstate.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

void Mark(std::vector<uint8_t>& marks, int32_t n) {
  if (n >= 0 && n < static_cast<int32_t>(marks.size())) marks[static_cast<size_t>(n)] = 1;
}

void PrecacheFlats() {
  std::vector<uint8_t> marks(static_cast<size_t>(FlatCount), 0);
  for (int32_t s = 0; s < NumSectors; s++) {
    Mark(marks, Sectors[s].FloorPicture);
    Mark(marks, Sectors[s].CeilingPicture);
  }
  for (int32_t f = FlatCount - 1; f >= 0; f--)
    if (marks[static_cast<size_t>(f)]) glx_BindFlat(glx_RegisterFlat(R_FlatLumpForNum(f), true), -1);
}

void PrecacheTextures() {
  std::vector<uint8_t> marks(static_cast<size_t>(TextureCount), 0);
  // Negative side textures name custom colormaps.
  for (int32_t s = 0; s < NumSides; s++) {
    Mark(marks, Sides[s].TopTexture);
    Mark(marks, Sides[s].BottomTexture);
    Mark(marks, Sides[s].MiddleTexture);
  }
  Mark(marks, skytexture);
  for (int32_t t = TextureCount - 1; t >= 0; t--)
    if (marks[static_cast<size_t>(t)]) glx_BindTexture(glx_RegisterTexture(t, true));
}

void PrecacheSprites() {
  if (!SpriteDefinitions) return;
  std::vector<uint8_t> marks(static_cast<size_t>(SpriteDefinitionCount), 0);
  for (thinker_t* th = ThinkerRing.next; th != &ThinkerRing; th = th->next)
    if (th->function == P_MobjThinker) Mark(marks, reinterpret_cast<mobj_t*>(th)->sprite);
  for (int32_t s = SpriteDefinitionCount - 1; s >= 0; s--) {
    if (!marks[static_cast<size_t>(s)]) continue;
    const spritedefinition_t& definition = SpriteDefinitions[s];
    for (int32_t f = definition.numframes - 1; f >= 0; f--) {
      const spriteframedef_t& frame = definition.frames[f];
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
