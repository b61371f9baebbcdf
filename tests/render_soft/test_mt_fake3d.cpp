// Fake look on its helper threads: a table built by the builder equals one
// built at once, and the stretch halves on a worker write what one thread
// writes, in both depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render_soft/fake3d_fixture.h"

namespace {

class Fake3DThreads : public TFake3DTest {};

TEST_F(Fake3DThreads, TheBuilderMakesTheTableThatIsBuiltAtOnce) {
  for (const int32_t look : {1440, -1760, 333}) {
    fake3dslot_t direct;
    R_Fake3DBuildSlot(direct, look, 320, 200);
    usemultithread = true;
    player.look = look;
    R_Fake3DRequestTable(&player);
    R_Fake3DWaitTable();
    const fake3dslot_t* built = R_Fake3DSlot(look);
    ASSERT_TRUE(built && built->valid) << look;
    EXPECT_EQ(built->sourcerow, direct.sourcerow);
    EXPECT_EQ(built->rowused, direct.rowused);
    EXPECT_EQ(built->leftcolumn, direct.leftcolumn);
    EXPECT_EQ(built->rightcolumn, direct.rightcolumn);
    EXPECT_EQ(built->step, direct.step);
    EXPECT_EQ(built->cliprow, direct.cliprow);
  }
  // The clip set-up while the builder may still run waits for it.
  player.look = 100;
  R_Fake3DRequestTable(&player);
  R_Fake3DSetupClip();
  ASSERT_TRUE(R_Fake3DSlot(100)->valid);
}

TEST_F(Fake3DThreads, ThreadedHalvesEqualUnthreaded) {
  for (const uint8_t depth : {uint8_t{0}, uint8_t{1}}) {
    for (const int32_t look : {1440, -1760}) {
      VideoMode = depth;
      usemultithread = false;
      View(640, 400);
      Frame(look);
      const std::vector<uint8_t> single8 = pixels8;
      const std::vector<uint32_t> single32 = pixels32;
      usemultithread = true;
      View(640, 400);
      Frame(look);
      EXPECT_EQ(pixels8, single8) << int{depth} << " " << look;
      EXPECT_EQ(pixels32, single32) << int{depth} << " " << look;
    }
  }
}

}  // namespace
