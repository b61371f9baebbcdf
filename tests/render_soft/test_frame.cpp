// One frame of the player's view: the frame counter, the depth test choice,
// the single-thread steps in their order and the bounds reset left running
// into the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Base/i_video.h"
#include "Base/platform/i_cpucount.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/r_frame.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"

namespace {

// Runs whole frames through R_RenderPlayerFrame with each step in R_FrameSteps replaced by a small
// recorder, so the tests see the order of steps rather than pixels. Most recorders append their
// name to the shared trace, while the bounds reset counts in resets. The fixture installs the
// recorders and saves the globals that choose the path, such as usemultithread, VideoMode and
// NumNodes, which the tests then set before drawing. Tests that need real tasks start the pool
// themselves, and must reset the frame before they shut it down.
std::vector<std::string> trace;
// Atomic because the bounds reset can run on a pool thread while the test thread reads the count.
std::atomic<int32_t> resets{0};

class PlayerFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.clear();
    resets = 0;
    savedlightmaps = r_uselightmaps;
    savednodes = NumNodes;
    // Start from a known frame state: the step order test expects renderframe to be 1 after its
    // first frame, whichever tests ran before it.
    R_ResetFrame();
    R_RenderHooks = {};
    TRenderFrameSteps& s = R_FrameSteps;
    // The recorders capture nothing, so whatever they write has to live in namespace scope or in a
    // static local. Tests that replace a step follow the same rule.
    s.UpdateViewForLook = [](player_t*) { trace.push_back("UpdateViewForLook"); };
    s.SetupViewFrame = [](player_t*) { trace.push_back("SetupViewFrame"); };
    s.SelectTransparency8Table = [] { trace.push_back("SelectTransparency8Table"); };
    s.Update32BitColorTables = [] { trace.push_back("Update32BitColorTables"); };
    s.ClearSolidColumnRanges = [] { trace.push_back("ClearSolidColumnRanges"); };
    s.ClearDrawSegs = [] { trace.push_back("ClearDrawSegs"); };
    s.ClearWallScales = [] { trace.push_back("ClearWallScales"); };
    s.ClearVisplanes = [] { trace.push_back("ClearVisplanes"); };
    s.Fake3DSetupClip = [] { trace.push_back("Fake3DSetupClip"); };
    s.ClearVisSprites = [] { trace.push_back("ClearVisSprites"); };
    s.NetUpdate = [] { trace.push_back("NetUpdate"); };
    // The node number is recorded too, so that the order tests also check where the walk starts.
    s.WalkBSPNode = [](int32_t node) { trace.push_back("WalkBSPNode " + std::to_string(node)); };
    s.AddThingsNearView = [] { trace.push_back("AddThingsNearView"); };
    s.BuildDrawSegBuckets = [] { trace.push_back("BuildDrawSegBuckets"); };
    s.DrawVisplanes = [] { trace.push_back("DrawVisplanes"); };
    s.Draw3DFloorPlanes = [] { trace.push_back("Draw3DFloorPlanes"); };
    s.DrawMaskedScene = [] { trace.push_back("DrawMaskedScene"); };
    s.Fake3DStretchRows = [] { trace.push_back("Fake3DStretchRows"); };
    // Counted instead of traced: this step may run on another thread or overlap the next frame, so
    // it has no fixed place in the order, and trace is a plain vector without a lock.
    s.ResetVisplaneBounds = [] { resets++; };
    // The steps from here to DrawMaskedSceneThreaded appear only in the expected orders of the
    // threaded frame.
    s.Update32BitColorTablesThreaded = [] { trace.push_back("Update32BitColorTablesThreaded"); };
    s.Fake3DWaitTable = [] { trace.push_back("Fake3DWaitTable"); };
    s.ResetWallBatches8 = [] { trace.push_back("ResetWallBatches8"); };
    s.ResetWallBatches32 = [] { trace.push_back("ResetWallBatches32"); };
    s.GrowVisSpriteArrays = [] { trace.push_back("GrowVisSpriteArrays"); };
    s.PrepareThingsTask = [] { trace.push_back("PrepareThingsTask"); };
    s.ExecuteWallBatches8 = [] { trace.push_back("ExecuteWallBatches8"); };
    s.ExecuteWallBatches32 = [] { trace.push_back("ExecuteWallBatches32"); };
    s.ExecuteStoredSpans8 = [] { trace.push_back("ExecuteStoredSpans8"); };
    s.ExecuteStoredSpans32 = [] { trace.push_back("ExecuteStoredSpans32"); };
    s.WaitWallBatches8 = [] { trace.push_back("WaitWallBatches8"); };
    s.WaitWallBatches32 = [] { trace.push_back("WaitWallBatches32"); };
    s.Draw3DFloorPlanesThreaded = [] { trace.push_back("Draw3DFloorPlanesThreaded"); };
    s.ExecuteStoredSpansByRows8 = [] { trace.push_back("ExecuteStoredSpansByRows8"); };
    s.ExecuteStoredSpansByRows32 = [] { trace.push_back("ExecuteStoredSpansByRows32"); };
    s.StopThingsPreparation = [] { trace.push_back("StopThingsPreparation"); };
    s.DrawMaskedSceneThreaded = [] { trace.push_back("DrawMaskedSceneThreaded"); };
    savedmultithread = usemultithread;
    savedmode = VideoMode;
  }
  void TearDown() override {
    R_ResetFrame();
    R_RenderHooks = {};
    r_uselightmaps = savedlightmaps;
    // Set to false rather than restored, as SetUp keeps no copy of it.
    LevelHas3dFloors = false;
    NumNodes = savednodes;
    usemultithread = savedmultithread;
    VideoMode = savedmode;
  }
  bool savedmultithread = false;
  uint8_t savedmode = 0;
  bool savedlightmaps = false;
  int32_t savednodes = 0;
};

TEST_F(PlayerFrame, TheSingleThreadFrameRunsItsStepsInOrder) {
  // The walk starts at the last node, so seven nodes give "WalkBSPNode 6" in the expected order.
  NumNodes = 7;
  R_RenderPlayerFrame(nullptr);
  const std::vector<std::string> expected = {
      "UpdateViewForLook", "SetupViewFrame", "SelectTransparency8Table", "Update32BitColorTables",
      "ClearSolidColumnRanges", "ClearDrawSegs", "ClearWallScales", "ClearVisplanes", "Fake3DSetupClip",
      "ClearVisSprites", "NetUpdate", "WalkBSPNode 6", "AddThingsNearView", "NetUpdate", "BuildDrawSegBuckets",
      "DrawVisplanes", "NetUpdate", "Draw3DFloorPlanes", "DrawMaskedScene", "Fake3DStretchRows", "NetUpdate"};
  EXPECT_EQ(trace, expected);
  // Without pools the bounds reset runs at once.
  EXPECT_EQ(resets, 1);
  // -1 means that no bounds reset is pending, so the next frame has nothing to wait for.
  EXPECT_EQ(R_PendingBoundsTask(), -1);
  EXPECT_EQ(renderframe, 1);
  // Trace is not cleared before this second frame; only the counter is looked at from here on.
  R_RenderPlayerFrame(nullptr);
  EXPECT_EQ(renderframe, 2);
}

TEST_F(PlayerFrame, TheThreadedFramesRunTheirStepsInOrder) {
  NumNodes = 7;
  usemultithread = true;
  // Without pools the tasks run where they are started.
  const struct {
    // Mode 0 selects the transparency table near the start and uses the 8-bit batch and span
    // steps. Mode 1 updates the 32-bit colour tables in that place and uses the steps ending in
    // 32.
    uint8_t mode;
    std::vector<std::string> expected;
  } cases[] = {
      {0,
       {"UpdateViewForLook", "SetupViewFrame", "SelectTransparency8Table", "ClearSolidColumnRanges", "ClearDrawSegs",
        "ClearWallScales", "ClearVisplanes", "Fake3DWaitTable", "Fake3DSetupClip", "ClearVisSprites", "NetUpdate",
        "ResetWallBatches8", "WalkBSPNode 6", "AddThingsNearView", "GrowVisSpriteArrays", "PrepareThingsTask",
        "ExecuteWallBatches8", "DrawVisplanes", "ExecuteStoredSpans8", "WaitWallBatches8",
        "Draw3DFloorPlanesThreaded", "ExecuteStoredSpansByRows8", "StopThingsPreparation",
        "DrawMaskedSceneThreaded", "NetUpdate", "Fake3DStretchRows", "NetUpdate"}},
      {1,
       {"UpdateViewForLook", "SetupViewFrame", "Update32BitColorTablesThreaded", "ClearSolidColumnRanges", "ClearDrawSegs",
        "ClearWallScales", "ClearVisplanes", "Fake3DWaitTable", "Fake3DSetupClip", "ClearVisSprites", "NetUpdate",
        "ResetWallBatches32", "WalkBSPNode 6", "AddThingsNearView", "GrowVisSpriteArrays", "PrepareThingsTask",
        "ExecuteWallBatches32", "DrawVisplanes", "ExecuteStoredSpans32", "WaitWallBatches32",
        "Draw3DFloorPlanesThreaded", "ExecuteStoredSpansByRows32", "StopThingsPreparation",
        "DrawMaskedSceneThreaded", "NetUpdate", "Fake3DStretchRows", "NetUpdate"}},
  };
  for (const auto& c : cases) {
    trace.clear();
    VideoMode = c.mode;
    R_RenderPlayerFrame(nullptr);
    // The cast makes a failure print the mode as a number, since a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(trace, c.expected) << int{c.mode};
  }
  // One reset for each of the two modes.
  EXPECT_EQ(resets, 2);
}

TEST_F(PlayerFrame, TheThreadedTasksAreWaitedForWithinTheFrame) {
  I_SetProcessorCountForTests(4);
  // The processor count is overridden before the pool starts, and set back only after the pool is
  // shut down.
  MT_Init();
  usemultithread = true;
  // Mode 0 makes SelectTransparency8Table the table step of the threaded frame, which is the one
  // replaced below.
  VideoMode = 0;
  static std::atomic<bool> tablechosen, thingsprepared, stopped;
  static std::atomic<int32_t> seenbeforestop, seenbeforemasked;
  tablechosen = thingsprepared = stopped = false;
  // -1 stands for a step that has not run, apart from 0 for one that ran too early.
  seenbeforestop = seenbeforemasked = -1;
  TRenderFrameSteps& s = R_FrameSteps;
  s.SelectTransparency8Table = [] { tablechosen = true; };
  // The preparation runs until the frame asks it to stop.
  s.PrepareThingsTask = [] {
    while (!stopped) std::this_thread::yield();
    thingsprepared = true;
  };
  s.StopThingsPreparation = [] {
    seenbeforestop = tablechosen ? 1 : 0;
    stopped = true;
  };
  s.DrawMaskedSceneThreaded = [] { seenbeforemasked = thingsprepared ? 1 : 0; };
  // With every slot taken both run at once, in the same frame.
  std::vector<int32_t> busy;
  // The tasks are empty, but the test counts on their slots staying taken until MT_WaitAllTasks,
  // even when the work itself is long done.
  for (int32_t i = 0; i < MT_TASKSLOTS; i++) busy.push_back(MT_ScheduleTask([] {}));
  // Must be set before the frame: without a free slot the preparation runs on this thread, ahead
  // of StopThingsPreparation, and would spin forever waiting for a flag that only the later step
  // sets.
  stopped = true;
  R_RenderPlayerFrame(nullptr);
  EXPECT_TRUE(tablechosen);
  EXPECT_TRUE(thingsprepared);
  EXPECT_EQ(R_PendingBoundsTask(), -1);
  // Gives the slots back so that the next frame can put its tasks on them.
  MT_WaitAllTasks();
  // On their slots the frame waits for them: the table before the stop, the
  // things before the masked scene.
  tablechosen = thingsprepared = stopped = false;
  // Here stopped is false again, so the preparation cannot end before the stop step. A frame that
  // went on to the masked scene without waiting could record 0 in seenbeforemasked.
  R_RenderPlayerFrame(nullptr);
  EXPECT_EQ(seenbeforestop, 1);
  EXPECT_EQ(seenbeforemasked, 1);
  // The frame may have left its bounds reset on a slot, so the frame state is reset while the pool
  // still exists.
  R_ResetFrame();
  MT_ShutDown();
  I_SetProcessorCountForTests(0);
}

TEST_F(PlayerFrame, DepthIsRecordedForThreeDFloorsOrLightMaps) {
  const struct {
    bool floors, lightmaps, expected;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  for (const auto& c : cases) {
    LevelHas3dFloors = c.floors;
    r_uselightmaps = c.lightmaps;
    R_RenderPlayerFrame(nullptr);
    // The two flags print as digits, so a failure for floors without light maps reads "10".
    EXPECT_EQ(usezbuffer, c.expected) << c.floors << c.lightmaps;
  }
}

TEST_F(PlayerFrame, TheBoundsResetRunsIntoTheNextFrameOrAtOnceWhenNoSlotIsFree) {
  I_SetProcessorCountForTests(2);
  MT_Init();
  // Every slot taken: the reset runs on this thread and nothing is pending.
  std::vector<int32_t> busy;
  // No wait comes between the next two frames, so the slots stay taken for both and each frame
  // does its own reset, giving counts of 1 and then 2.
  for (int32_t i = 0; i < MT_TASKSLOTS; i++) busy.push_back(MT_ScheduleTask([] {}));
  R_RenderPlayerFrame(nullptr);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(R_PendingBoundsTask(), -1);
  R_RenderPlayerFrame(nullptr);
  EXPECT_EQ(resets, 2);
  MT_WaitAllTasks();
  // With a free slot the reset is left running and the next frame waits
  // for it before anything else.
  R_RenderPlayerFrame(nullptr);
  // A slot number is zero or more, so this tells a scheduled reset from the -1 of one that ran at
  // once.
  EXPECT_GE(R_PendingBoundsTask(), 0);
  static int32_t resetsbeforelook;
  // The view update is the first step of a frame, so the count it sees shows whether the wait came
  // before it.
  R_FrameSteps.UpdateViewForLook = [](player_t*) { resetsbeforelook = resets; };
  R_RenderPlayerFrame(nullptr);
  // Two resets ran at once and the third was left running by the frame before. A frame that did
  // not wait first could still see 2 here.
  EXPECT_EQ(resetsbeforelook, 3);
  MT_WaitAllTasks();
  // The fourth reset belongs to the frame just drawn and is sure to be counted only after this
  // wait.
  EXPECT_EQ(resets, 4);
  R_ResetFrame();
  MT_ShutDown();
  I_SetProcessorCountForTests(0);
}

TEST_F(PlayerFrame, TheThumbnailIsTakenFromTheFinishedFrame) {
  static bool taken;
  taken = false;
  R_RenderHooks.TakeScreenThumbnail = [] {
    // The single-thread and threaded orders both end in NetUpdate, so the hook expects it as the
    // last entry. The empty check comes first because back() on an empty vector is undefined.
    taken = !trace.empty() && trace.back() == "NetUpdate";
    return taken;
  };
  R_RenderPlayerFrame(nullptr);
  EXPECT_TRUE(taken);
}

}  // namespace
