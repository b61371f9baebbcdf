/*
 * Checks which of a type's two damage values MObj_GetDamage returns for an object. One object of a
 * fresh type goes through a table of global switches and one object flag, and the globals are put
 * back to false at the end because they outlive the test.
 */
#include <gtest/gtest.h>

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "info_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjvalues.h"

namespace {

TEST_F(InfoTest, DamageOrAlternativeDamage) {
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo[type].Damage = 5;
  mobjinfo[type].MissileAltDamage = 8;
  mobj_t mo{};
  mo.type = type;
  // 8 is expected only with key and flag both set; the last three rows each add one game mode to
  // that pair and fall back to 5.
  struct Case {
    bool key, flag, playback, recording, net;
    int32_t damage;
  } cases[] = {{false, false, false, false, false, 5}, {true, false, false, false, false, 5},
               {false, true, false, false, false, 5},  {true, true, false, false, false, 8},
               {true, true, true, false, false, 5},    {true, true, false, true, false, 5},
               {true, true, false, false, true, 5}};
  for (const Case& c : cases) {
    g_vanillaplayerweapondamage = c.key;
    mo.flags3_ex = c.flag ? MF3_EX_USEALTDAMAGE : 0;
    demoplayback = c.playback;
    demorecording = c.recording;
    config_netgame = c.net;
    EXPECT_EQ(MObj_GetDamage(&mo), c.damage) << c.key << c.flag << c.playback << c.recording << c.net;
  }
  g_vanillaplayerweapondamage = false;
  demoplayback = false;
  demorecording = false;
  config_netgame = false;
}

}  // namespace
