#include "world/p_mobjmove.h"

line_t* CheckTouchedLine = nullptr;

void P_MoveMobjXY(mobj_t*) {}
void P_MoveMobjZ(mobj_t*) {}
mobj_t* P_FindStandingMobj(mobj_t*) { return nullptr; }
bool P_CheckMobjPosition(mobj_t*, fixed_t, fixed_t) { return true; }
