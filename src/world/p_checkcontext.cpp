/*
 * Holds the state of one movement check in globals and fills it in one call. P_SetCheckContext
 * must run before anything reads them, and each call overwrites the last, so two checks cannot
 * overlap.
 */
#include "world/p_checkcontext.h"

#include "Base/m_fixed.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"

mobj_t* CheckMobj = nullptr;
uint32_t CheckFlags = 0;
fixed_t CheckX = 0;
fixed_t CheckY = 0;
fixed_t CheckBox[4] = {};

void P_SetCheckContext(mobj_t* mo, fixed_t x, fixed_t y) {
  CheckMobj = mo;
  CheckFlags = mo->flags;
  CheckX = x;
  CheckY = y;
  // Boxes wrap at the map's 32-bit edges as positions do.
  CheckBox[BOXTOP] = M_Low32(int64_t{y} + mo->radius);
  CheckBox[BOXBOTTOM] = M_Low32(int64_t{y} - mo->radius);
  CheckBox[BOXRIGHT] = M_Low32(int64_t{x} + mo->radius);
  CheckBox[BOXLEFT] = M_Low32(int64_t{x} - mo->radius);
}
