#include "world/p_aim.h"

mobj_t* AimLineTarget = nullptr;

fixed_t P_AimAlongLine(mobj_t*, angle_t, fixed_t) {
  AimLineTarget = nullptr;
  return 0;
}
