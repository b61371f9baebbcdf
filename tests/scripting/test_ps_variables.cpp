// A new map forgets the map variables; a new game forgets the world ones too.
#include <gtest/gtest.h>

#include "scripting/ps_main.h"
#include "world/p_scriptvars.h"

namespace {

TEST(ScriptLifeCycle, NewMapAndNewWorldClearTheirScopes) {
  PS_Init();
  SetMapInteger("kills", 3);
  SetWorldString("name", "x");
  PS_NewMap();
  EXPECT_EQ(GetMapInteger("KILLS"), 0);
  EXPECT_EQ(GetWorldString("NAME"), "x");
  SetMapFloat("f", 1.5f);
  PS_NewWorld();
  EXPECT_EQ(GetWorldString("NAME"), "");
  EXPECT_EQ(GetMapFloat("F"), 0.0f);
  PS_ShutDown();
}

}  // namespace
