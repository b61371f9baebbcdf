// The actions whose work is not written yet: each does nothing. An action
// leaves this file for its own unit when it is built.
#include "world/info_actions.h"

void A_ScreamAndUnblock(mobj_t*, player_t*, pspdef_t*) {}
