#include "game/d_title.h"

#include "game/g_game.h"

int32_t titlestep = -1;
bool advancetitle = false;

void D_StartTitleLoop() {
  gamerequest = ga_nothing;
  titlestep = -1;
  advancetitle = true;
}

void D_DoDemoAdvance() { advancetitle = false; }
