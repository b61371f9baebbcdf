/*
 * A blank line_t, tagged 7 and then 8, pairs the start and stop calls: the crusher on sector 1,
 * the lift on sector 0.
 */
#include "harness/wt_stoppedmovers.h"

#include "harness/wt_scenarios.h"
#include "world/p_ceilings.h"
#include "world/p_level.h"
#include "world/p_plats.h"

void WT_StoppedMovers() {
  WT_FindScenario("savegame")->populate();
  line_t line{};
  line.Tag = 7;
  Sectors[1].Tag = 7;
  P_StartCeilingMovers(&line, CEILING_CRUSHANDRAISE);
  P_StopCeilingMovers(&line);
  line.Tag = 8;
  Sectors[0].Tag = 8;
  P_StartPlatforms(&line, PLAT_PERPETUALRAISE, 0);
  P_StopPlatforms(&line);
}
