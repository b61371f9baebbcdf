#include "world/p_animdefs.h"

void P_UpdateAnimDefs() {}

void P_InitPicAnims() {}
void P_CreateAnimDefLists() {}
void P_FreeAnimDefLists() {}
void P_InitAnimDefs() {}
