/*
 * Advances the timer, picture animations, ripple row, scrolling walls and buttons by one tic per
 * call. The timer and line list defined here are filled by P_SpawnSpecials, which must therefore
 * run first.
 */
#include "world/g_flowstate.h"
#include "world/p_animdefs.h"
#include "world/p_level.h"
#include "world/p_mapeffects.h"
#include "world/p_maprecords.h"
#include "world/p_switch.h"
#include "world/p_ticker.h"
#include "world/r_leveldata.h"

line_t* linespeciallist[MAXLINEANIMS];
int16_t numlinespecials = 0;
bool levelTimer = false;
int32_t levelTimeCount = 0;

namespace {

constexpr int32_t RIPPLE_ROWS = 32;

void ScrollLine(const line_t* line) {
  side_t& side = Sides[line->sidenum[0]];
  switch (line->Special) {
    case 48:
      side.TextureOffset += FRACUNIT;
      break;
    case 85:
      side.TextureOffset -= FRACUNIT;
      break;
    case 273:
      side.RowOffset += FRACUNIT;
      break;
    case 274:
      side.RowOffset -= FRACUNIT;
      break;
    case 275:
      side.TextureOffset += 2 * FRACUNIT;
      break;
    case 276:
      side.TextureOffset -= 2 * FRACUNIT;
      break;
    case 277:
      side.RowOffset += 2 * FRACUNIT;
      break;
    case 278:
      side.RowOffset -= 2 * FRACUNIT;
      break;
    default:
      break;
  }
}

}  // namespace

void P_UpdateSpecials() {
  // The count goes down only while the timer is on; 2100 ends the level on the 2100th call.
  if (levelTimer && --levelTimeCount == 0) P_CompleteLevel();
  P_AnimatePicAnims(leveltime);
  // The mask wraps the row because 32 is a power of two: tic 33 gives row 1.
  RendererLevelData.RippleRow = leveltime & (RIPPLE_ROWS - 1);
  // A line whose first side is -1 is passed over, since ScrollLine would index Sides with it.
  for (int32_t i = 0; i < numlinespecials; i++)
    if (linespeciallist[i]->sidenum[0] != -1) ScrollLine(linespeciallist[i]);
  P_UpdateButtons();
}
