#include "game/f_finale.h"

bool F_FinaleResponder(const event_t&) { return false; }
