#include <gtest/gtest.h>

#include "Base/i_clock.h"
#include "Base/i_system.h"
#include "support/test_support.h"

namespace {

// A counter the test moves by hand; it may also be told to fail.
int64_t fakenow = 0;
bool fakefails = false;

bool FakeCounter(int64_t& nanoseconds) {
  nanoseconds = fakenow;
  return !fakefails;
}

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    I_ResetClock();
    fakenow = 5'000'000'000;  // the first reading is never 0 on a real system either
    fakefails = false;
    I_SetClockCounterForTests(FakeCounter);
  }
  void TearDown() override { I_ResetClock(); }
};

TEST_F(ClockTest, HalfASecondAfterTheFirstReading) {
  EXPECT_EQ(I_GetSeconds(), 0.0L);
  fakenow += 500'000'000;
  EXPECT_EQ(I_GetTics(), 17);
  EXPECT_EQ(I_GetFracTics(), 1146880);
  EXPECT_EQ(I_GetSeconds(), 0.5L);
}

TEST_F(ClockTest, TicsAndFracTicsOverElapsedTimes) {
  struct Case {
    int64_t elapsedns;
    int32_t tics;
    int32_t fractics;
  };
  const Case cases[] = {
      {0, 0, 0},
      {28'571'428, 0, 65535},           // just short of one tic: truncated, not rounded
      {28'571'429, 1, 65536},           // just past it
      {1'000'000'000, 35, 2293760},
      // 1000 s: 2293760000 in 64 bits, whose low 32 bits read as a negative int32.
      {1'000'000'000'000, 35000, -2001207296},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsedns);
    I_ResetClock();
    I_SetClockCounterForTests(FakeCounter);
    fakenow = 7'000'000'000;
    I_GetSeconds();
    fakenow += c.elapsedns;
    EXPECT_EQ(I_GetTics(), c.tics);
    EXPECT_EQ(I_GetFracTics(), c.fractics);
  }
}

TEST_F(ClockTest, FracTicsDifferenceSurvivesTheWrap) {
  I_GetSeconds();
  fakenow += 936'000'000'000;  // 936 s: 2146959360 frac tics, just below 2^31
  int32_t before = I_GetFracTics();
  fakenow += 1'000'000'000;    // one second later the value has wrapped
  int32_t after = I_GetFracTics();
  EXPECT_LT(after, before);
  EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before)),
            35 * 65536);
}

TEST_F(ClockTest, AFirstReadingOfZeroIsABaseLikeAnyOther) {
  fakenow = 0;
  I_GetSeconds();
  fakenow = 500'000'000;
  EXPECT_EQ(I_GetTics(), 17);
}

TEST_F(ClockTest, FailedCounterWarnsOnceAndRestartsTheTimeBase) {
  I_GetSeconds();
  fakenow += 100'000'000'000;  // 100 s in
  EXPECT_EQ(I_GetTics(), 3500);

  TCapturePrint capture;
  fakefails = true;
  long double first = I_GetSeconds();
  EXPECT_EQ(capture.Text(), "I_Warning: QueryPerformanceCounter() failed, basetime reset.\r\n");
  EXPECT_EQ(first, 0.0L);
  // Now on millisecond ticks of the real clock: small, growing, and silent.
  capture.Clear();
  int32_t tics = I_GetTics();
  EXPECT_GE(tics, 0);
  EXPECT_LT(tics, 35 * 10);
  EXPECT_EQ(capture.Text(), "");
  // The failed counter is not asked again.
  fakefails = false;
  fakenow += 100'000'000'000;
  EXPECT_LT(I_GetTics(), 35 * 10);
}

TEST(ClockReal, MonotonicAndInSeconds) {
  I_ResetClock();
  long double a = I_GetSeconds();
  uint32_t ticka = I_GetTickCount();
  long double b = I_GetSeconds();
  EXPECT_GE(b, a);
  EXPECT_LT(b - a, 5.0L);
  EXPECT_GE(I_GetTickCount(), ticka);
}

}  // namespace

namespace {

bool FixedCounter(int64_t& nanoseconds) {
  nanoseconds = 7'250'000'000;
  return true;
}

TEST_F(ClockTest, TheTestCounterAlsoDrivesTheTickCount) {
  I_SetClockCounterForTests(FixedCounter);
  EXPECT_EQ(I_GetTickCount(), 7250u);
  EXPECT_FALSE(I_AdvanceFakeClock(1000));  // only the fake clock moves on request
}

TEST_F(ClockTest, WaitingMovesTheFakeClockInsteadOfWaiting) {
  I_SetFakeClockForTests(2'000'000'000);
  EXPECT_EQ(I_GetSeconds(), 0);
  EXPECT_EQ(I_GetTickCount(), 2000u);
  I_WaitMs(1000);  // a real wait this long would show in the test's time
  I_Sleep(500);
  I_Sleep(-5);     // nothing
  EXPECT_EQ(I_GetTickCount(), 3500u);
  EXPECT_EQ(I_GetSeconds(), 1.5L);
  EXPECT_EQ(I_GetTics(), 52);
  EXPECT_TRUE(I_AdvanceFakeClock(500'000'000));
  EXPECT_EQ(I_GetTics(), 70);
}

}  // namespace
