/*
 * Collects the picture numbers in use by walking the level's sectors, sides and thinker ring, so
 * the level must be set up first. Each call returns a fresh vector indexed by number, 1 for used
 * and 0 for unused.
 */
#include "render_soft/core/r_levelmarks.h"

#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

// Numbers outside the vector are dropped, so callers may pass raw fields.
void Mark(std::vector<uint8_t>& marks, int32_t n) {
  if (n >= 0 && n < static_cast<int32_t>(marks.size())) marks[static_cast<size_t>(n)] = 1;
}

}  // namespace

std::vector<uint8_t> R_LevelFlatMarks() {
  std::vector<uint8_t> marks(static_cast<size_t>(FlatCount), 0);
  for (int32_t s = 0; s < NumSectors; s++) {
    Mark(marks, Sectors[s].FloorPicture);
    Mark(marks, Sectors[s].CeilingPicture);
  }
  return marks;
}

std::vector<uint8_t> R_LevelTextureMarks() {
  std::vector<uint8_t> marks(static_cast<size_t>(TextureCount), 0);
  for (int32_t s = 0; s < NumSides; s++) {
    Mark(marks, Sides[s].TopTexture);
    Mark(marks, Sides[s].BottomTexture);
    Mark(marks, Sides[s].MiddleTexture);
  }
  Mark(marks, skytexture);
  return marks;
}

std::vector<uint8_t> R_LevelSpriteMarks() {
  std::vector<uint8_t> marks;
  for (thinker_t* th = ThinkerRing.next; th != &ThinkerRing; th = th->next) {
    // The ring holds other thinkers too, and only those run by P_MobjThinker may be read as a
    // mobj_t.
    if (th->function != P_MobjThinker) continue;
    const int32_t sprite = reinterpret_cast<mobj_t*>(th)->sprite;
    if (sprite < 0) continue;
    // Grows to just fit: sprites 3 and then 10 give sizes 4 and 11. Without map objects the result
    // is empty, so readers must check the size before indexing.
    if (sprite >= static_cast<int32_t>(marks.size())) marks.resize(static_cast<size_t>(sprite) + 1, 0);
    marks[static_cast<size_t>(sprite)] = 1;
  }
  return marks;
}
