/*
 * Checks processor detection, the usemmx command and the operating system line by what they print
 * and by the globals they leave. Tests fix the processor count before detection, so the results
 * don't depend on the machine, and I_GetNumCPUs reports it once I_DetectCPU has run. The fixture
 * clears the detected state around each test and restores the three configuration flags, which are
 * globals.
 */
#include <gtest/gtest.h>

#include "Base/i_cpu.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_mem.h"
#include "Base/platform/i_cpucount.h"
#include "support/test_support.h"

namespace {

class CpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values are assigned by position. All three are bool, so a changed order in the struct
    // would still compile and restore the wrong flags.
    saved_ = {usemmx, usemultithread, noconfigfile};
    I_ResetCPUState();
  }
  void TearDown() override {
    usemmx = saved_.usemmx;
    usemultithread = saved_.usemultithread;
    noconfigfile = saved_.noconfigfile;
    I_SetProcessorCountForTests(0);
    I_ResetCPUState();
  }

 private:
  struct {
    bool usemmx, usemultithread, noconfigfile;
  } saved_;
};

TEST_F(CpuTest, MultithreadingFollowsTheConfigurationOrTheCount) {
  // The fields before and after are usemultithread around the call to I_DetectCPU.
  struct Case {
    int32_t cpus;
    bool noconfig;
    bool before;
    bool after;
    const char* lines;
  };
  const Case cases[] = {
      // A loaded configuration keeps its setting...
      {4, false, false, false,
       " Multi-core system detected (4 CPUs)\r\n Multithreading mode OFF (will not use all cores)\r\n"},
      {4, false, true, true, " Multi-core system detected (4 CPUs)\r\n Multithreading mode ON\r\n"},
      {1, false, true, true, " Multithreading mode ON\r\n"},
      {1, false, false, false, " Multithreading mode OFF\r\n"},
      // ...without one the count decides.
      {4, true, false, true, " Multi-core system detected (4 CPUs)\r\n Multithreading mode ON\r\n"},
      {1, true, true, false, " Multithreading mode OFF\r\n"},
  };
  usemmx = false;  // keeps the instruction-set lines out of the text
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cpus << " cpus, noconfig " << c.noconfig << ", before " << c.before);
    I_SetProcessorCountForTests(c.cpus);
    noconfigfile = c.noconfig;
    usemultithread = c.before;
    TCapturePrint capture;
    // The state is not reset between cases, so each detection has to replace the count of the one
    // before, such as 4 by 1.
    I_DetectCPU();
    EXPECT_EQ(capture.Text(), c.lines);
    EXPECT_EQ(usemultithread, c.after);
    EXPECT_EQ(I_GetNumCPUs(), c.cpus);
  }
}

TEST_F(CpuTest, ProcessorCountIsDetectedEvenWithMmxOff) {
  // Zero stands for a count that has not been detected yet.
  EXPECT_EQ(I_GetNumCPUs(), 0);
  I_SetProcessorCountForTests(4);
  usemmx = false;
  // Both flags start as true, so finding them false later proves that detection cleared them.
  MMXEnabled = true;
  AMD3DNowEnabled = true;
  TCapturePrint capture;
  I_DetectCPU();
  EXPECT_EQ(I_GetNumCPUs(), 4);
  EXPECT_FALSE(MMXEnabled);
  EXPECT_FALSE(AMD3DNowEnabled);
  EXPECT_EQ(capture.Text().find("MMX"), std::string::npos);
}

TEST_F(CpuTest, MmxIsFoundOnEveryX8664Processor) {
  I_SetProcessorCountForTests(1);
  usemmx = true;
  TCapturePrint capture;
  I_DetectCPU();
  EXPECT_TRUE(MMXEnabled);
  EXPECT_EQ(capture.Text().rfind(" MMX extentions detected\r\n", 0), 0u);
  // Whether this line appears depends on the processor, so the test asks just that the text and
  // the flag agree.
  EXPECT_EQ(capture.Text().find(" AMD 3D Now! extentions detected\r\n") != std::string::npos,
            AMD3DNowEnabled);
}

TEST_F(CpuTest, UseMmxCommand) {
  I_SetProcessorCountForTests(2);
  noconfigfile = false;
  struct Case {
    bool before;
    const char* value;
    bool after;
    bool detects;  // I_DetectCPU ran (the count got set)
  };
  // Detection runs when the setting goes from off to on: "on" after false gives the count 2, while
  // "yes" after true leaves it at 0. An empty or unknown word keeps the setting.
  const Case cases[] = {
      {true, "0", false, false},   {true, "off", false, false}, {false, "on", true, true},
      {false, "1", true, true},    {true, "yes", true, false},  {false, "", false, false},
      {true, "", true, false},     {false, "maybe", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " '" << c.value << "'");
    // The count tells whether detection ran, so a 2 left by an earlier case would look like a new
    // run.
    I_ResetCPUState();
    usemmx = c.before;
    MMXEnabled = c.before;
    TCapturePrint capture;
    I_CmdUseMMX(c.value, "");
    EXPECT_EQ(usemmx, c.after);
    EXPECT_EQ(I_GetNumCPUs(), c.detects ? 2 : 0);
    if (!c.after) {
      EXPECT_FALSE(MMXEnabled);
    }
    const std::string last = c.after ? "Current setting: usemmx = TRUE.\r\n"
                                     : "Current setting: usemmx = FALSE.\r\n";
    // Stops the test here if the text is too short, as the unsigned subtraction below would wrap
    // around.
    ASSERT_GE(capture.Text().size(), last.size());
    EXPECT_EQ(capture.Text().substr(capture.Text().size() - last.size()), last);
    // Detection prints its own lines before the setting. Without it the setting is the whole text.
    if (!c.detects) {
      EXPECT_EQ(capture.Text(), last);
    }
  }
}

TEST_F(CpuTest, OperatingSystemLine) {
  TCapturePrint capture;
  I_DetectOS();
  EXPECT_EQ(capture.Text().rfind(" OS: Linux ", 0), 0u) << capture.Text();
  EXPECT_NE(capture.Text().find("\r\n"), std::string::npos);
  // The flag is set on Linux as well, so code that asks for it takes the newer path.
  EXPECT_TRUE(WindowsVistaOrNewer);
}

}  // namespace
