// Fresh tables for every case: the built-in rows with their actions bound.
#pragma once

#include <gtest/gtest.h>

#include "world/info.h"
#include "world/info_random.h"

class InfoTest : public ::testing::Test {
 protected:
  void SetUp() override { I_InitInfo(true); }
  void TearDown() override {
    Info_ShutDownRandom();
    Info_ShutDown();
  }
};
