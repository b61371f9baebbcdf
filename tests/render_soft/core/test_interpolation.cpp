// Frame interpolation: the value rules of each type, what a tic records, the
// pause, the fraction from the clock, the things listed and the restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render_soft/core/interpolation_fixture.h"
#include "support/test_support.h"

namespace {

// Checks the values shown between two tics, from the arithmetic of a single value up to whole
// frames on a small world. StoreTic records the world's state as the newest tic and keeps the one
// before; At sets the clock; R_InterpolateFrame then writes in-between values into the live world.
// R_RestoreInterpolationData must put the recorded values back before the world moves on, or the
// next tic would start from shown values. Fractions are 16.16, with FRACUNIT as one full tic.
struct TValueCase {
  uint8_t type;
  // Each value travels as 32 raw bits, whatever its type: shorts and bytes use the low bits, and
  // floats are stored by bit pattern.
  uint32_t oldvalue, newvalue;
  int32_t fraction;
  uint32_t expected;
};

TEST(InterpolatedValue, EachTypeFollowsItsRule) {
  // Limited values move smoothly up to a step of 8 units; one bit more and they keep the old value
  // below half a tic and take the new one from there. Shorts are signed, so 0xFFF6 is -10. For a
  // look byte, a 0 on either side shows the new value at once, and 250 to 5 gives 0 in both
  // directions. Angles that cross 0 take the short way: from 0xFFFF0000 to 0x00010000 the half is
  // 0.
  const TValueCase cases[] = {
      {IT_LINEAR, 0, 10 * FRACUNIT, 0x8000, 5 * FRACUNIT},
      {IT_LINEAR, 0, 3, 0x8000, 2},  // 1.5 to even
      {IT_LINEAR, 0, 5, 0x8000, 2},  // 2.5 to even
      {IT_LINEAR, 100, 101, 0x8000, 100},
      {IT_LINEAR, 0, 0xFFFFFFF6u, 0x8000, 0xFFFFFFFBu},  // -10 to -5
      // -32768 to 32767 units: the difference needs more than 32 bits.
      {IT_LINEAR, 0x80000000u, 0x7FFF0000u, 0x8000, 0xFFFF8000u},
      {IT_LIMITED, 0, 10 * FRACUNIT, 0x7FFF, 0},
      {IT_LIMITED, 0, 10 * FRACUNIT, 0x8000, 10 * FRACUNIT},
      {IT_LIMITED, 0, 8 * FRACUNIT, 0x8000, 4 * FRACUNIT},
      {IT_LIMITED, 8 * FRACUNIT + 1, 0, 0x7FFF, 8 * FRACUNIT + 1},
      {IT_SHORT, 100, 200, 0x4000, 125},
      {IT_SHORT, 0xFFF6, 10, 0x8000, 0},  // -10 to 10
      {IT_LOOKBYTE, 10, 20, 0x8000, 15},
      {IT_LOOKBYTE, 20, 10, 0xC000, 13},  // -7.5 toward zero
      {IT_LOOKBYTE, 250, 5, 0x8000, 0},
      {IT_LOOKBYTE, 5, 250, 0x8000, 0},
      {IT_LOOKBYTE, 0, 20, 0x8000, 20},
      {IT_LOOKBYTE, 20, 0, 0x1000, 0},
      {IT_ANGLE, 0x10000000u, 0x20000000u, 0x8000, 0x18000000u},
      {IT_ANGLE, 0x20000000u, 0x10000000u, 0x4000, 0x1C000000u},
      {IT_ANGLE, 0xFFFF0000u, 0x00010000u, 0x8000, 0},
      {IT_ANGLE, 0xFFFF0000u, 0x00010000u, 0x4000, 0xFFFF8000u},
      {IT_ANGLE, 0x00010000u, 0xFFFF0000u, 0x4000, 0x00008000u},
      {IT_ANGLE, 0xF0000000u, 0x10000000u, 0x8000, 0},
      // A half turn apart without crossing 0 goes the long way, as recorded.
      {IT_ANGLE, 0x30000000u, 0xB0000000u, 0x8000, 0x70000000u},
      {IT_FLOAT, std::bit_cast<uint32_t>(1.0f), std::bit_cast<uint32_t>(2.0f), 0x8000,
       std::bit_cast<uint32_t>(1.5f)},
  };
  for (const TValueCase& c : cases)
    EXPECT_EQ(R_InterpolatedValue(c.type, c.oldvalue, c.newvalue, c.fraction), c.expected)
        << "type " << int{c.type} << " " << c.oldvalue << " -> " << c.newvalue << " at " << c.fraction;
}

class Interpolation : public TInterpolationWorld {};

TEST_F(Interpolation, ALiftIsShownBetweenItsTicHeightsAndRestored) {
  sector_t& lift = sectors[1];
  // Two recordings are needed, one for the old height and one for the new.
  StoreTic();
  lift.FloorHeight = 8 * FRACUNIT;
  lift.LightLevel = 200;
  StoreTic();
  At(0x8000);
  ASSERT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(R_InterpolationFraction(), 0x8000);
  // Halfway from 0 to 8 units is 4, and light 0 to 200 gives 100. The values are written into the
  // sector itself.
  EXPECT_EQ(lift.FloorHeight, 4 * FRACUNIT);
  EXPECT_EQ(lift.LightLevel, 100);
  R_RestoreInterpolationData();
  EXPECT_EQ(lift.FloorHeight, 8 * FRACUNIT);
  EXPECT_EQ(lift.LightLevel, 200);

  // Ten units in one tic jump at the half.
  lift.FloorHeight = 18 * FRACUNIT;
  StoreTic();
  At(0x7FFF);
  ASSERT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, 8 * FRACUNIT);
  // No restore in between: the second frame is worked out from the recorded heights, not from the
  // 8 units the first one left in the sector.
  At(0x8000);
  ASSERT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, 18 * FRACUNIT);
  R_RestoreInterpolationData();
}

TEST_F(Interpolation, ATicIsRecordedOnceAndSectorFlagsChooseTheItems) {
  // Player 5, sectors 3 x 7, weapon 4, sides of lines: 0 once, 1 and 2, x 2,
  // the view z: 36.
  StoreTic();
  EXPECT_EQ(R_InterpolationItemCount(), 5 + 21 + 4 + 6 + 1);
  const int32_t plain = R_InterpolationItemCount();
  // From here on sector 2 loses its 7 items.
  sectors[2].flags |= 0x04;      // no interpolation
  sectors[1].flags |= 0x200;     // rotated planes
  sectors[1].flags |= 0x400 | 0x800;  // both script planes
  R_StoreInterpolationData();  // the same tic: nothing recorded
  EXPECT_EQ(R_InterpolationItemCount(), plain);
  StoreTic();
  // Sector 2 takes away 7, the rotation of sector 1 adds 6, and its two script planes add 4 floats
  // each: 37 - 7 + 6 + 8 = 44. The plain 7 items of sector 1 stay.
  EXPECT_EQ(R_InterpolationItemCount(), plain - 7 + 6 + 8);
  // The player's own sector without interpolation: no view z.
  sectors[0].flags |= 0x04;
  StoreTic();
  // Sector 0 loses its 7 items, and the view z goes as well because the player stands there: 44 -
  // 7 - 1 = 36.
  EXPECT_EQ(R_InterpolationItemCount(), plain - 7 + 6 + 8 - 7 - 1);
}

TEST_F(Interpolation, ASharedSideIsRecordedOnce) {
  StoreTic();
  std::vector<const void*> addresses;
  const interpolationitem_t* items = R_InterpolationItems();
  for (int32_t i = 0; i < R_InterpolationItemCount(); i++) addresses.push_back(items[i].address);
  // Compares all pairs, so a value reached by two ways, such as a side used by two lines, shows up
  // wherever it sits in the list.
  for (size_t i = 0; i < addresses.size(); i++)
    for (size_t j = i + 1; j < addresses.size(); j++) EXPECT_NE(addresses[i], addresses[j]) << i << " " << j;
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), &sides[0].TextureOffset), 1);
}

TEST_F(Interpolation, SlotsShiftedByALostRotationAreLeftAloneForOneTic) {
  // Sector 0 is recorded before the lift, so its extra rotation items push the lift's slots back.
  sectors[0].flags |= 0x200;
  sector_t& lift = sectors[1];
  StoreTic();
  lift.FloorHeight = 2 * FRACUNIT;
  StoreTic();
  At(0x8000);
  ASSERT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, FRACUNIT);
  R_RestoreInterpolationData();

  // Without the rotation the lift's items move forward, and the old value in a slot belongs to
  // another field. Mixing the two would show a wrong height, so for this tic the new height, 4
  // units, is shown unchanged.
  sectors[0].flags &= ~0x200u;
  lift.FloorHeight = 4 * FRACUNIT;
  StoreTic();
  ASSERT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, 4 * FRACUNIT);
  R_RestoreInterpolationData();

  lift.FloorHeight = 6 * FRACUNIT;
  StoreTic();
  ASSERT_TRUE(R_InterpolateFrame());
  // Old and new slots match again, and halfway from 4 to 6 units is 5.
  EXPECT_EQ(lift.FloorHeight, 5 * FRACUNIT);
  R_RestoreInterpolationData();
}

TEST_F(Interpolation, PausesTheTicsItIsToldAndRefusesFractionsPastATic) {
  sector_t& lift = sectors[1];
  StoreTic();
  lift.FloorHeight = 2 * FRACUNIT;
  StoreTic();
  At(0x8000);
  // This is a function pointer that the renderer fills in, so it is checked before the call.
  ASSERT_NE(R_SetInterpolationSkip, nullptr);
  R_SetInterpolationSkip(2);  // the level set-up's pause: three tics
  // The count runs through 2, 1 and 0, and frames are refused until it reaches -1, which makes
  // three tics.
  for (int32_t tic = 0; tic < 3; tic++) {
    EXPECT_FALSE(R_InterpolateFrame()) << tic;
    R_CountDownInterpolationSkip();
  }
  // A refused frame must not have touched the world, since the caller has nothing to restore.
  EXPECT_EQ(lift.FloorHeight, 2 * FRACUNIT);
  EXPECT_TRUE(R_InterpolateFrame());
  R_RestoreInterpolationData();

  At(FRACUNIT + 1);
  EXPECT_FALSE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, 2 * FRACUNIT);
  // Exactly one tic is still accepted and shows the full new height; one step more is refused
  // above.
  At(FRACUNIT);
  EXPECT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, 2 * FRACUNIT);
  R_RestoreInterpolationData();

  // A tic start after the clock (not set yet) is no usable fraction either.
  R_RenderHooks.TicStartTime = [] { return 0x10000; };
  // The time since the start is 0x8000 - 0x10000, a negative fraction.
  At(0x8000);
  EXPECT_FALSE(R_InterpolateFrame());
  EXPECT_EQ(lift.FloorHeight, 2 * FRACUNIT);
}

TEST_F(Interpolation, TheFractionIsTheWrappingTimeSinceTheTicStart) {
  sector_t& lift = sectors[1];
  StoreTic();
  lift.FloorHeight = 4 * FRACUNIT;
  StoreTic();
  // The tic began just before the 16.16 clock wrapped.
  R_RenderHooks.TicStartTime = [] { return static_cast<int32_t>(0xFFFFC000u); };
  At(0x4000);
  ASSERT_TRUE(R_InterpolateFrame());
  // 0x4000 - 0xFFFFC000 is 0x8000 in 32-bit wrapping arithmetic, half a tic; a comparison of the
  // raw times would see the start far away from the clock.
  EXPECT_EQ(R_InterpolationFraction(), 0x8000);
  EXPECT_EQ(lift.FloorHeight, 2 * FRACUNIT);
  R_RestoreInterpolationData();
}

TEST_F(Interpolation, OnlyDrawnAndPlayerThingsAreListedAndTheyMoveAfterTwoRecordings) {
  mobj_t* drawn = Spawn(0, 0, false);
  mobj_t* hidden = Spawn(0, 0, false);
  // Things whose spriteframe equals the current renderframe count as drawn. The hidden thing keeps
  // another value and is left out.
  drawn->spriteframe = renderframe;
  mobj_t* playermo = players[consoleplayer].mo;
  StoreTic();
  // The drawn thing and the player's own, which is listed without having been drawn.
  EXPECT_EQ(R_InterpolationThingCount(), 2);
  drawn->x = 10 * FRACUNIT;
  drawn->angle = 0x20000000u;
  hidden->x = 10 * FRACUNIT;
  playermo->y = -4 * FRACUNIT;
  At(0x8000);
  // Recorded once: no previous position to start from.
  ASSERT_TRUE(R_InterpolateFrame());
  EXPECT_EQ(drawn->x, 10 * FRACUNIT);
  R_RestoreInterpolationData();
  EXPECT_EQ(drawn->x, 0);  // the restore puts back what the tic recorded
  // The restore has undone the move made outside a recording, so the new positions are set again
  // before the next one.
  drawn->x = 10 * FRACUNIT;
  drawn->angle = 0x20000000u;
  playermo->y = -4 * FRACUNIT;

  StoreTic();
  ASSERT_TRUE(R_InterpolateFrame());
  // Now there is an old position, 0, and a new one, 10 units, so the half is 5. The angle goes
  // from 0 to 0x20000000 in the same way.
  EXPECT_EQ(drawn->x, 5 * FRACUNIT);
  EXPECT_EQ(drawn->angle, 0x10000000u);
  EXPECT_EQ(playermo->y, -2 * FRACUNIT);
  // A thing that is not listed stays where the game put it.
  EXPECT_EQ(hidden->x, 10 * FRACUNIT);
  R_RestoreInterpolationData();
  EXPECT_EQ(drawn->x, 10 * FRACUNIT);
  EXPECT_EQ(drawn->angle, 0x20000000u);
  EXPECT_EQ(playermo->y, -4 * FRACUNIT);

  // A teleport's reset starts the counting again.
  drawn->interpolationreset = 0;
  drawn->x = 100 * FRACUNIT;
  StoreTic();
  ASSERT_TRUE(R_InterpolateFrame());
  // With the count started over, the thing appears at its target at once; otherwise it would be
  // shown at 55, halfway between 10 and 100.
  EXPECT_EQ(drawn->x, 100 * FRACUNIT);
  R_RestoreInterpolationData();
}

TEST_F(Interpolation, TheThingListHoldsAtMost65535Things) {
  // Together with the player's thing that makes 65537 candidates, two more than the list takes.
  for (int32_t i = 0; i < 65536; i++) Spawn(0, 0, false)->spriteframe = renderframe;
  StoreTic();
  EXPECT_EQ(R_InterpolationThingCount(), 65535);
}

TEST_F(Interpolation, TheRestoreGivesBackEveryRecordedByte) {
  // These flags bring rotated and script planes into the recording, so their types are tested as
  // well.
  sectors[0].flags |= 0x200 | 0x400;
  sectors[1].flags |= 0x800;
  mobj_t* thing = Spawn(0, 0, false);
  thing->spriteframe = renderframe;
  StoreTic();
  player_t& p = players[consoleplayer];
  // Fields of each kind are changed between the two recordings; a value that stays the same could
  // not show a restore that failed.
  for (sector_t& s : sectors) {
    s.FloorHeight += 3 * FRACUNIT;
    s.CeilingXOffset += 5 * FRACUNIT;
    s.LightLevel = 77;
    s.FloorAngle = 0xF0000000u;
    s.CeilingAngleX = 9 * FRACUNIT;
    s.floorplane = {0.5f, 0.25f, -3.0f, 1.0f};
    s.ceilingplane = {0.125f, 0.5f, 7.0f, -1.0f};
  }
  sides[0].TextureOffset = 3 * FRACUNIT;
  sides[2].RowOffset = -3 * FRACUNIT;
  p.look = 700;
  p.lookhorizontal = 30;
  p.viewz = 41 * FRACUNIT;
  p.psprites[1].sy = 7 * FRACUNIT;
  thing->x = 3 * FRACUNIT;
  thing->angle = 0x80000000u;
  p.mo->z = 5 * FRACUNIT;
  StoreTic();
  // Taken after the second recording, since that is the state the restore has to bring back.
  const std::vector<uint8_t> before = Snapshot();
  // About a third of a tic, so that limited values keep the old height and the others land on
  // uneven values.
  At(0x5555);
  ASSERT_TRUE(R_InterpolateFrame());
  // Proves that the frame did change the world, without which the last check would hold even if
  // the restore did nothing.
  EXPECT_NE(Snapshot(), before);
  R_RestoreInterpolationData();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Interpolation, TheCommandsPrintTheirSettingAndAChangePausesOneTic) {
  struct TCase {
    const char* line;
    bool* setting;
    bool start;
    const char* printed;
    // The value expected from R_InterpolationSkip: -1 means no pause is pending, 1 that the
    // command has started one.
    int32_t skip;
  };
  // A command without an argument just prints the setting. Setting the value it already has starts
  // no pause, as "setinterpolation on" shows; a pause comes with a real change.
  const TCase cases[] = {
      {"interpolate", &interpolate, true, "Current setting: interpolate = TRUE.\r\n", -1},
      {"interpolation off", &interpolate, true, "Current setting: interpolate = FALSE.\r\n", 1},
      {"setinterpolation on", &interpolate, true, "Current setting: interpolate = TRUE.\r\n", -1},
      {"r_interpolate 0", &interpolate, true, "Current setting: interpolate = FALSE.\r\n", 1},
      {"interpolateoncapped no", &interpolateoncapped, true, "Current setting: interpolateoncapped = FALSE.\r\n", 1},
      {"r_interpolateoncapped yes", &interpolateoncapped, false, "Current setting: interpolateoncapped = TRUE.\r\n",
       1},
      {"r_interpolateoncapped", &interpolateoncapped, false, "Current setting: interpolateoncapped = FALSE.\r\n", -1},
  };
  // Each case sets its start value and runs any pause left by the case before down to -1, so the
  // skip read at the end comes from this command.
  for (const TCase& c : cases) {
    *c.setting = c.start;
    while (R_InterpolationSkip() >= 0) R_CountDownInterpolationSkip();
    TCapturePrint print;
    EXPECT_TRUE(C_ExecuteCmd(c.line)) << c.line;
    EXPECT_EQ(print.Text(), c.printed) << c.line;
    EXPECT_EQ(R_InterpolationSkip(), c.skip) << c.line;
  }
}

// Every reading of this clock is 390625 ns (896 in 16.16 tics) later.
bool SteppingCounter(int64_t& nanoseconds) {
  // 390625 ns at 35 tics a second is 0.013671875 tics, and times 65536 that is exactly 896, so the
  // sums below need no tolerance. The static value keeps growing through both passes of the test,
  // which is why the clock is reset for each.
  static int64_t now = 0;
  nanoseconds = now += 390625;
  return true;
}

TEST_F(Interpolation, ThePreciseSettingAddsTheLastCallsDuration) {
  // Two recordings give the frame an old and a new state to work with.
  StoreTic();
  StoreTic();
  for (const bool precise : {false, true}) {
    interpolateprecise = precise;
    R_ResetInterpolation();
    I_ResetClock();
    I_SetClockCounterForTests(SteppingCounter);
    ASSERT_TRUE(R_InterpolateFrame());
    // The starting fraction is measured and not assumed; the checks after it use differences
    // alone.
    const int32_t first = R_InterpolationFraction();
    // Two readings later, plus the one reading the first call took.
    ASSERT_TRUE(R_InterpolateFrame());
    // Each call reads the clock twice, at its start and at its end. The second call therefore
    // starts two readings after the first, and the precise setting adds the first call's duration,
    // one reading.
    EXPECT_EQ(R_InterpolationFraction(), first + 2 * 896 + (precise ? 896 : 0)) << precise;
    // The main loop's reset forgets the duration.
    R_ResetInterpolation();
    ASSERT_TRUE(R_InterpolateFrame());
    // The third call starts four readings after the first. With the duration forgotten, both
    // settings must give the same result.
    EXPECT_EQ(R_InterpolationFraction(), first + 4 * 896) << precise;
    R_RestoreInterpolationData();
    // Withdraws the stepping clock, which is global and would otherwise stay in place for later
    // tests.
    I_SetClockCounterForTests(nullptr);
  }
}

}  // namespace
