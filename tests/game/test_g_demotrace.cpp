// A demo recorded on the harness's two-room map plays back the same world:
// the hash after every tic of the playback equals the recording's.
#include <gtest/gtest.h>

#include <string>

#include "game/g_demo.h"
#include "game/g_demofile.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "support/test_support.h"

namespace {

// The scenario's controls plus the fields a demo does not keep: the
// recorder must play what it stored, not what it was given.
constexpr const char* EXTRA = R"(
30 2 forwardmove=20 consistancy=0x1234 chatchar=65 savegame=1 buttons=0x81
10 2 buttons=0x96 angleturn=-300
)";

std::string demofile;
std::string recorded;

void StartRecording() {
  G_StartDemoRecording(demofile);
  G_BeginDemoRecording();
}

void StartPlayback() {
  ASSERT_TRUE(G_PlayDemoBytes(reinterpret_cast<const uint8_t*>(recorded.data()), recorded.size()));
}

void Record(ticcmd_t& cmd) { G_WriteDemoTicCommand(cmd); }

// The recorder with the menu open from the 50th to the 80th tic: the world
// runs on under it while recording, since playback opens no menu.
int32_t commands = 0;
void RecordUnderTheMenu(ticcmd_t& cmd) {
  const int32_t tic = commands++ / 3;
  menuactive = tic >= 50 && tic < 80;
  G_WriteDemoTicCommand(cmd);
}
void Play(ticcmd_t& cmd) { G_ReadDemoTicCommand(cmd); }

class DemoTrace : public ::testing::Test {
 protected:
  void SetUp() override { G_ResetDemo(); }
  void TearDown() override { G_ResetDemo(); }

  // The scenario with the extra player, run through the given demo hooks.
  traceresult_t Run(void (*begin)(), void (*command)(ticcmd_t&)) {
    const tracescenario_t* scenario = WT_FindScenario("tworooms");
    EXPECT_NE(scenario, nullptr);
    traceoptions_t options;
    std::string error;
    EXPECT_TRUE(WT_ScenarioOptions(*scenario, dir_.File(""), options, error)) << error;
    EXPECT_TRUE(WT_ParseScript(std::string(scenario->script) + EXTRA, options.script, error)) << error;
    options.begin = begin;
    options.command = command;
    traceresult_t result;
    EXPECT_TRUE(WT_RunTrace(options, result, error)) << error;
    return result;
  }

  TTempDir dir_;
};

TEST_F(DemoTrace, PlaybackGivesTheRecordedWorldOnEveryTic) {
  demofile = dir_.File("trace.lmp");
  const traceresult_t recording = Run(StartRecording, Record);
  ASSERT_TRUE(G_FinishDemoRecording());
  recorded = G_RecordedDemoBytes();
  // 200 tics of three players, then the marker.
  ASSERT_EQ(recorded.size(), static_cast<size_t>(DEMOHEADERSIZE + 200 * 3 * DEMOCMDSIZE + 1));

  const traceresult_t playback = Run(StartPlayback, Play);
  ASSERT_EQ(playback.hashes.size(), 200u);
  EXPECT_EQ(WT_CompareTraces(recording, playback), "");
  EXPECT_TRUE(demoplayback);

  // Without the recorder's read-back the stripped fields would tell apart.
  const traceresult_t plain = Run(nullptr, nullptr);
  EXPECT_NE(WT_CompareTraces(plain, playback), "");
}

TEST_F(DemoTrace, AMenuOpenedWhileRecordingLeavesTheDemoInStep) {
  demofile = dir_.File("menu.lmp");
  commands = 0;
  const traceresult_t recording = Run(StartRecording, RecordUnderTheMenu);
  menuactive = false;
  ASSERT_TRUE(G_FinishDemoRecording());
  recorded = G_RecordedDemoBytes();
  const traceresult_t playback = Run(StartPlayback, Play);
  EXPECT_EQ(WT_CompareTraces(recording, playback), "");
}

}  // namespace
