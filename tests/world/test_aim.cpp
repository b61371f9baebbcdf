// Aiming: the slope toward the first shootable object ahead within the
// window that the lines on the way leave open.
#include <gtest/gtest.h>

#include "shot_fixture.h"
#include "world/p_aim.h"
#include "world/p_level.h"

namespace {

constexpr fixed_t RANGE = 1024 * U;

using Aim = TShotTest;

TEST_F(Aim, TheWindowOfATargetAheadGivesItsMiddleSlope) {
  mobj_t* target = Target(296 * U, 56 * U);
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 1280);  // (8448 - 5888) / 2
  EXPECT_EQ(AimLineTarget, target);
  EXPECT_EQ(ShotZ, 23 * U) << "z + height / 2 + 8 units";
}

TEST_F(Aim, NothingFoundAimsLevelWithNoTarget) {
  AimLineTarget = shooter;
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 0);
  EXPECT_EQ(AimLineTarget, nullptr);
  Target(296 * U, 56 * U, 0, 0);  // not shootable
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 0);
  EXPECT_EQ(AimLineTarget, nullptr);
}

TEST_F(Aim, ANonShootableObjectInFrontIsLookedPast) {
  Target(200 * U, 56 * U, 0, MF_SOLID);
  mobj_t* behind = Target(296 * U, 56 * U);
  P_AimAlongLine(shooter, 0, RANGE);
  EXPECT_EQ(AimLineTarget, behind);
}

TEST_F(Aim, ATargetOutsideTheWindowIsNotFound) {
  Target(296 * U, 56 * U, 200 * U);  // wholly above
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 0);
  EXPECT_EQ(AimLineTarget, nullptr);
}

class AimThroughWindow : public TShotTest {
 protected:
  // A sill 16 units above the shot's z, 128 units ahead.
  std::vector<TStripRoom> Rooms() override { return {{168}, {200, 39}, {512}}; }
};

TEST_F(AimThroughWindow, TheSillRaisesTheBottomOfTheWindow) {
  mobj_t* target = Target(296 * U, 56 * U);
  // (8448 + 8192) / 2; the fine tables' half-step tilt of angle 0 brings the
  // target a tenth of a unit nearer.
  EXPECT_NEAR(P_AimAlongLine(shooter, 0, RANGE), 8320, 2);
  EXPECT_EQ(AimLineTarget, target);
}

TEST_F(AimThroughWindow, ATargetWhollyBelowTheSillIsNotFound) {
  Target(296 * U, 16 * U);
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 0);
  EXPECT_EQ(AimLineTarget, nullptr);
}

TEST_F(AimThroughWindow, AOneSidedOrClosedLineStopsTheAim) {
  Target(296 * U, 56 * U);
  Lines[2].BackSector = nullptr;
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 0);
  EXPECT_EQ(AimLineTarget, nullptr);
  Lines[2].BackSector = &Sectors[0];
  Sectors[1].FloorHeight = Sectors[1].CeilingHeight;
  EXPECT_EQ(P_AimAlongLine(shooter, 0, RANGE), 0);
  EXPECT_EQ(AimLineTarget, nullptr);
}

}  // namespace
