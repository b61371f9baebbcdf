// The actor evaluator and the variable stores made for a test, a bare map
// object to read, and a cursor that counts the expected draws.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "Base/m_random.h"
#include "scripting/ps_globals.h"
#include "scripting/sc_actorevaluator.h"
#include "world/info.h"
#include "world/p_mobjrecord.h"

class TEvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Info_ShutDown();
    I_InitInfo(false);
    SC_InitActorEvaluator();
    PS_InitGlobals();
    M_ResetRandom();
    std::memset(&mo, 0, sizeof(mo));
  }
  void TearDown() override {
    PS_ShutDownGlobals();
    SC_ShutDownActorEvaluator();
    Info_ShutDown();
  }
  // The next byte P_ExtRandom gives, as a counted copy of its cursor.
  uint8_t NextExt() { return M_CursorRandom(extcursor); }
  mobj_t mo;
  int32_t extcursor = 0;
};
