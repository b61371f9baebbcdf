#include "game/f_finale.h"

bool F_FinaleResponder(const event_t&) { return false; }

void F_StartFinale() {}
void F_FinaleTicker() {}
void F_DrawFinale() {}
