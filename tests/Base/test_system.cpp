/*
 * Exercises the system layer without a display: window events and the inactive flag, quitting,
 * headless detection, thread priority, threads, clock waits and quit signals. The fixture forces
 * headless mode and resets the layer's global state around each of its tests. Event tests post to
 * the queue, pump it, then read the flag or what a hook recorded. Paths that end the process run
 * in a child whose exit code is checked. Callbacks here capture nothing, so they record into
 * namespace-scope counters that a test must clear before use.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_clock.h"
#include "Base/i_system.h"
#include "Base/m_paths.h"
#include "Base/platform/i_window.h"
#include "support/test_support.h"

// SDL's attempt to open a display that is not there leaves a D-Bus buffer
// behind inside libdbus; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }

namespace {

// Gives each test a headless main window and fresh global state, and puts the state back
// afterwards. Tests that need their own environment, such as HeadlessDetection, do not use it.
class SystemTest : public ::testing::Test {
 protected:
  // The variable is set before the reset so that the detection that follows finds it. The asserts
  // stop a test from running against a real display or without a window.
  void SetUp() override {
    setenv("MOX_HEADLESS", "1", 1);
    I_ResetWindowLayer();
    I_ResetSystemState();
    ASSERT_TRUE(I_IsHeadless());
    ASSERT_TRUE(I_CreateMainWindow("test", true, false, 0, 0));
  }
  void TearDown() override {
    I_ResetWindowLayer();
    I_ResetSystemState();
    // The waiting test installs a counter of its own; resetting the clock keeps it from reaching
    // later tests.
    I_ResetClock();
  }
  static void Post(TWindowEventKind kind) { I_PostWindowEvent({kind}); }
};

TEST_F(SystemTest, InactiveUntilTheFirstActivation) {
  EXPECT_TRUE(windowinactive);
  // Pumping an empty queue must not count as an activation.
  I_ProcessWindowsMessages();
  EXPECT_TRUE(windowinactive);
  I_ShowMainWindow(true);  // a shown window gets the focus
  I_ProcessWindowsMessages();
  EXPECT_FALSE(windowinactive);
}

TEST_F(SystemTest, ActivationAndMinimisingSetTheInactiveFlag) {
  using K = TWindowEventKind;
  // The window is active only while it has the focus and is not minimised. Minimise then Restore
  // without an Activate stays inactive, and so does an Activate that arrives while minimised.
  struct Case {
    const char* name;
    std::vector<K> events;
    bool inactive;
  };
  const Case cases[] = {
      {"activated", {K::Activate}, false},
      {"deactivated", {K::Activate, K::Deactivate}, true},
      {"minimised while focused", {K::Activate, K::Minimise}, true},
      {"restored", {K::Activate, K::Minimise, K::Restore}, false},
      {"restored without focus", {K::Minimise, K::Restore}, true},
      {"focused while minimised", {K::Minimise, K::Activate}, true},
      {"refocused", {K::Activate, K::Deactivate, K::Activate}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the unfocused state; otherwise the focus left by one case would change
    // the result of the next.
    I_ResetSystemState();
    for (K kind : c.events) Post(kind);
    I_ProcessWindowsMessages();
    EXPECT_EQ(windowinactive, c.inactive);
  }
}

std::vector<bool> activations;

// Activate passes true to the hook and Minimise passes false. The Restore comes after the hook is
// removed, so the list stays at two entries while the flag still turns active again.
TEST_F(SystemTest, ActivationChangesReachTheInputThroughItsHook) {
  activations.clear();
  I_ActivateInputHook = [](bool active) { activations.push_back(active); };
  Post(TWindowEventKind::Activate);
  Post(TWindowEventKind::Minimise);
  I_ProcessWindowsMessages();
  I_ActivateInputHook = nullptr;
  Post(TWindowEventKind::Restore);  // unset: the flag alone changes
  I_ProcessWindowsMessages();
  EXPECT_EQ(activations, (std::vector<bool>{true, false}));
  EXPECT_FALSE(windowinactive);
}

TEST_F(SystemTest, EventsGetNoHandlingWhileShuttingDown) {
  I_IsShuttingDown = true;
  Post(TWindowEventKind::Activate);
  // Destroy stands between the other two events, so handling it would end the test program itself
  // instead of failing a check.
  Post(TWindowEventKind::Destroy);  // would end the process if handled
  Post(TWindowEventKind::Close);
  I_ProcessWindowsMessages();
  EXPECT_TRUE(windowinactive);
}

// The ordered quit ends the process; run it in a child, inside a fresh folder.
void QuitThroughEvent(TWindowEventKind kind, const std::string& folder) {
  // Codes 3 and 2 mark a folder that could not be entered and a quit that never came, so neither
  // can pass for the expected 0. _Exit leaves at once, without running exit handlers.
  if (chdir(folder.c_str()) != 0) std::_Exit(3);
  I_SetWritableBaseFolder(folder);
  I_SetProgramFolder(folder);
  I_PostWindowEvent({kind});
  // A close request posts the quit; the next pump carries it out.
  I_ProcessWindowsMessages();
  I_ProcessWindowsMessages();
  std::_Exit(2);
}

TEST_F(SystemTest, DestroyEventQuitsWithCodeZero) {
  // In this style the child is a fresh run of the test program that repeats this test up to the
  // death check, so the fixture's SetUp runs there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TTempDir dir;
  EXPECT_EXIT(QuitThroughEvent(TWindowEventKind::Destroy, dir.Path()),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(SystemTest, CloseRequestQuitsInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TTempDir dir;
  EXPECT_EXIT(QuitThroughEvent(TWindowEventKind::Close, dir.Path()),
              ::testing::ExitedWithCode(0), "");
}

// Counted by the poll callback, which captures nothing and so needs a variable at namespace scope.
int destroys = 0;

// Every road to headless; the last asks SDL itself, which finds no display.
TEST(WindowLayer, HeadlessDetection) {
  struct Case {
    const char* headless;
    const char* driver;
    const char* display;
  };
  // The first three cases name a display, so only the variable under test can make them headless.
  // The fourth has no display at all. In the last, "0" does not ask for headless mode, and the
  // display it names does not exist.
  const Case cases[] = {
      {"1", nullptr, ":0"},
      {nullptr, "dummy", ":0"},
      {nullptr, "OFFSCREEN", ":0"},
      {nullptr, nullptr, nullptr},
      {"0", nullptr, ":98765"},
  };
  const char* names[] = {"MOX_HEADLESS", "SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  // An empty optional records that a variable was unset, which differs from one set to empty text
  // and is restored differently.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  // A null value removes the variable, both when a case is set up and when the saved values go
  // back.
  auto set = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.headless ? c.headless : "-") << " "
                                    << (c.driver ? c.driver : "-") << " "
                                    << (c.display ? c.display : "-"));
    set("MOX_HEADLESS", c.headless);
    set("SDL_VIDEODRIVER", c.driver);
    set("DISPLAY", c.display);
    // Removed in each case, since a Wayland display in the tester's session would otherwise count
    // as one that can be opened.
    unsetenv("WAYLAND_DISPLAY");
    // Detection has to start again after the variables change, or the answer of the previous case
    // could be reused.
    I_ResetWindowLayer();
    EXPECT_TRUE(I_IsHeadless());
    // Headless still keeps a working event queue.
    ASSERT_TRUE(I_CreateMainWindow("test", false, false, 0, 0));
    I_PostDestroyEvent();
    destroys = 0;
    I_PollWindowEvents([](const TWindowEvent& event) {
      if (event.kind == TWindowEventKind::Destroy) destroys++;
    });
    EXPECT_EQ(destroys, 1);
  }
  // The environment goes back first and the layer is reset after it, so later tests detect from
  // the restored values.
  for (const auto& [name, value] : saved) set(name.c_str(), value ? value->c_str() : nullptr);
  I_ResetWindowLayer();
}

TEST_F(SystemTest, HeadlessMessageBoxGoesToStderr) {
  testing::internal::CaptureStderr();
  I_PlatformMessageBox("Mox", "Something went wrong", true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mox: Something went wrong\n");
}

int CurrentPriority() {
  // Linux keeps the nice value per thread, so the thread id is passed to read the calling thread's
  // own.
  return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// Only the value after restoring is compared, so the test also holds where the system refuses to
// raise the priority.
TEST_F(SystemTest, RaisingTwiceThenRestoringOnceLeavesTheNormalPriority) {
  int normal = CurrentPriority();
  I_RaiseThreadPriority();
  I_RaiseThreadPriority();  // must not save the raised priority as the normal one
  I_RestoreThreadPriority();
  EXPECT_EQ(CurrentPriority(), normal);
  I_RestoreThreadPriority();  // not raised: nothing happens
  EXPECT_EQ(CurrentPriority(), normal);
}

// Atomic because the count rises on the created threads while the test reads it.
std::atomic<int> runs{0};

// The value returned here is what ExitCode reports, which ties each thread to the parameter it was
// given.
int32_t CountRun(void* parameter) {
  runs++;
  return *static_cast<int32_t*>(parameter);
}

TEST_F(SystemTest, ThreadsStartSuspendedOnlyWhenAsked) {
  runs = 0;
  int32_t value = 42;
  auto held = I_CreateThread(CountRun, &value, true);
  // The 20 ms limit must run out, since the function has not been allowed to start. Below, -1
  // waits without a limit.
  EXPECT_FALSE(held->WaitFor(20));
  EXPECT_EQ(runs, 0);
  held->Resume();
  EXPECT_TRUE(held->WaitFor(-1));
  EXPECT_EQ(held->ExitCode(), 42);

  int32_t other = 7;
  auto free = I_CreateThread(CountRun, &other, false);
  EXPECT_TRUE(free->WaitFor(-1));
  EXPECT_EQ(free->ExitCode(), 7);
  EXPECT_EQ(runs, 2);
  // A suspended thread that is never resumed still ends with its owner.
  auto never = I_CreateThread(CountRun, &value, true);
  // The count is read straight after this, so destroying the owner must both release the suspended
  // thread and wait until its function has run.
  never.reset();
  EXPECT_EQ(runs, 3);
}

int64_t steppednow = 0;
int clockreads = 0;

// Time moves only when it is read, so the number of readings tells how long a wait lasted and the
// test does not depend on real time.
bool SteppedCounter(int64_t& nanoseconds) {
  clockreads++;
  steppednow += 1'000'000;  // every reading is one millisecond later
  nanoseconds = steppednow;
  return true;
}

TEST_F(SystemTest, WaitMsReadsTheClockUntilTheTimeHasPassed) {
  I_ResetClock();
  I_SetClockCounterForTests(SteppedCounter);
  steppednow = 1'000'000'000;
  I_GetSeconds();  // fix the base
  // Cleared after the base is fixed, so that reading does not count towards the wait.
  clockreads = 0;
  I_WaitMs(10);
  // The start reading, then one per millisecond until ten have passed.
  EXPECT_EQ(clockreads, 11);
  clockreads = 0;
  // A zero wait still takes the start reading and one check, hence two.
  I_WaitMs(0);
  EXPECT_EQ(clockreads, 2);
}

TEST_F(SystemTest, SmallServices) {
  const auto* ticcmd = static_cast<const uint8_t*>(I_GetEmptyTiccmd());
  for (int i = 0; i < TICCMDSIZE; i++) EXPECT_EQ(ticcmd[i], 0) << i;

  EXPECT_FALSE(diskbusy);
  I_MarkDiskBusy();
  EXPECT_TRUE(diskbusy);

  char self[4096];
  // readlink does not write a terminator, so the text is built from the returned length further
  // down.
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(length, 0);
  // An empty name gives the same text as the path of the running program; a file without such
  // version text gives an empty string.
  EXPECT_EQ(I_GetFileVersionText(""), "2.05");
  EXPECT_EQ(I_GetFileVersionText(std::string(self, length)), "2.05");
  EXPECT_EQ(I_GetFileVersionText("/bin/sh"), "");
}

}  // namespace

namespace {

// raise returns after the handler has run, so the flag can be checked at once. Taking it clears
// it, which is why the second take fails and the next signal starts from a clear flag.
TEST(QuitSignals, TermAndIntOnlySetTheFlagWhichIsTakenOnce) {
  I_InstallQuitSignals();
  EXPECT_FALSE(I_TakeQuitSignal());
  for (int signal : {SIGTERM, SIGINT}) {
    std::raise(signal);  // the process lives on
    EXPECT_TRUE(I_QuitSignalled);
    EXPECT_TRUE(I_TakeQuitSignal());
    EXPECT_FALSE(I_TakeQuitSignal());
  }
  // With the default actions back, an interrupt during later tests ends the program again.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace
