/*
 * Picks the slot from the top 3, 4 or 5 bits of a shifted angle.
 */
#include "render_soft/core/r_spriterotation.h"

namespace {

// The 16 and 32 pictures are stored with the 8 main directions first.
constexpr int32_t ROTATIONS16[16] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
constexpr int32_t ROTATIONS32[32] = {0, 16, 8,  17, 1, 18, 9,  19, 2, 20, 10, 21, 3, 22, 11, 23,
                                     4, 24, 12, 25, 5, 26, 13, 27, 6, 28, 14, 29, 7, 30, 15, 31};

}  // namespace

// The constants add half a turn plus half a slot, so slots are centred on their directions, and
// the sum wraps at a full turn. For 8 rotations 0x80000000 gives slot 0 and 0 gives slot 4.
int32_t R_SpriteRotationSlot(int32_t rotate, angle_t a) {
  switch (rotate) {
    case 0: return 0;
    case 1: return static_cast<int32_t>((a + 0x90000000u) >> 29);
    case 2: return ROTATIONS16[(a + 0x88000000u) >> 28];
    case 3: return ROTATIONS32[(a + 0x84000000u) >> 27];
    default: return -1;
  }
}
