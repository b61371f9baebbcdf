// Frame interpolation split into four jobs: the items in three thirds and the
// things on the execute workers write exactly what one thread writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Base/i_cpu.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_cpucount.h"
#include "render_soft/core/interpolation_fixture.h"

namespace {

// Interpolates one prepared world twice, first on one thread and then with the worker pool, and
// demands byte-identical snapshots. The fixture fakes four processors before it starts the pool,
// so the split does not depend on the machine running the test. It takes things down in the
// reverse order.
class InterpolationThreads : public TInterpolationWorld {
 protected:
  void SetUp() override {
    I_SetProcessorCountForTests(4);
    I_SetNumCPUsForTests(4);
    MT_Init();
    TInterpolationWorld::SetUp();
  }
  void TearDown() override {
    TInterpolationWorld::TearDown();
    MT_ShutDown();
    I_SetNumCPUsForTests(0);
    I_SetProcessorCountForTests(0);
  }
};

TEST_F(InterpolationThreads, TheFourJobsWriteTheSequentialValues) {
  // 700 rotated sectors of 13 items each: well above the split's minimum.
  Sectors3(700);
  for (int32_t i = 0; i < 300; i++) Spawn(i * FRACUNIT, 0, false)->spriteframe = renderframe;
  for (sector_t& s : sectors) s.flags |= 0x200;
  StoreTic();
  StoreTic();
  // Each sector and thing gets its own values, so work that is skipped or lands on the wrong item
  // changes the snapshot.
  for (int32_t i = 0; i < 700; i++) {
    sector_t& s = sectors[i];
    s.FloorHeight = (i % 17) * FRACUNIT;
    s.CeilingHeight = -(i % 5) * 3 * FRACUNIT;
    s.LightLevel = static_cast<int16_t>(i % 255);
    s.FloorAngle = static_cast<angle_t>(i) * 0x01234567u;
    s.CeilingAngleY = i * 77;
  }
  for (size_t i = 0; i < mobjs.size(); i++) {
    mobjs[i]->x += static_cast<fixed_t>(i) * 999;
    mobjs[i]->angle = static_cast<angle_t>(i) * 0x7654321u;
  }
  StoreTic();
  // Below the minimum the work might not be split, and the comparison would prove nothing.
  ASSERT_GT(R_InterpolationItemCount() + R_InterpolationThingCount(), 4095);
  const std::vector<uint8_t> truth = Snapshot();

  At(0x5A5A);
  usemultithread = false;
  ASSERT_TRUE(R_InterpolateFrame());
  const std::vector<uint8_t> sequential = Snapshot();
  R_RestoreInterpolationData();
  // The second run must start from the same data as the first.
  ASSERT_EQ(Snapshot(), truth);

  usemultithread = true;
  ASSERT_TRUE(R_InterpolateFrame());
  // Rules out two runs that agree only because neither changed anything.
  EXPECT_NE(Snapshot(), truth);
  EXPECT_EQ(Snapshot(), sequential);
  R_RestoreInterpolationData();
  EXPECT_EQ(Snapshot(), truth);
}

}  // namespace
