// Recording a network game: the consistency check sees the commands as they
// came from the nodes, not the recorder's read-back without the check value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/g_demofile.h"
#include "game_fixture.h"

namespace {

class DemoNetRecording : public TGameFlowTest {
 protected:
  // The second node of the loop-back: every packet sent to it comes back as
  // its own commands for the same tics, with the check value it keeps for its
  // player, as a node in step with this one sends them.
  static void SecondNode() {
    FakeSend();
    if (kurncom->remotenode != 1) return;
    const netpacket_t packet = NetPacketFromBytes(kurncom->data);
    const int32_t start = ExpandTics(packet.starttic);
    std::vector<ticcmd_t> cmds(packet.cmds, packet.cmds + packet.numtics);
    for (int32_t j = 0; j < packet.numtics; j++) {
      cmds[j].forwardmove = static_cast<int8_t>(-cmds[j].forwardmove - 1);
      cmds[j].consistancy = consistancy[1][(start + j) % BACKUPTICS];
    }
    incoming.push_back({1, Packet(0, packet.starttic, 1, cmds)});
  }
};

TEST_F(DemoNetRecording, ATwoNodeGameRecordsPastItsFirstChecks) {
  TTempDir dir;
  StartClock();
  NetGame(2);
  netsend = SecondNode;
  gamescreen = GS_LEVEL;
  for (int32_t i = 0; i < 2; i++) players[i].mo = &ships[i];
  D_TicCalls.DrawFrame = [] {};
  // The ships move every tic, so each stored check value is new.
  G_Calls.WorldTicker = [] {
    ships[0].x += 17;
    ships[1].x += 2 * FRACUNIT + 5;
  };
  G_StartDemoRecording(dir.File("net"));
  G_BeginDemoRecording();
  for (int32_t pass = 0; pass < 10; pass++) {
    AdvanceTics(3);
    D_RunMultipleTicks();
  }
  ASSERT_GT(gametic, 20);
  const int32_t tics = gametic;
  ASSERT_TRUE(G_FinishDemoRecording());

  const std::string bytes = G_RecordedDemoBytes();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(DEMOHEADERSIZE + tics * 2 * DEMOCMDSIZE + 1));
  demoheader_t header;
  ASSERT_EQ(G_ParseDemoHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header), DEMO_OK);
  EXPECT_TRUE(header.present[0] && header.present[1]);
  // Each tic holds the first player's command, then the second node's.
  for (int32_t t = 0; t < tics; t++) {
    const auto* first = reinterpret_cast<const uint8_t*>(bytes.data()) + DEMOHEADERSIZE + t * 2 * DEMOCMDSIZE;
    EXPECT_EQ(G_DecodeDemoCommand(first + DEMOCMDSIZE).forwardmove, -G_DecodeDemoCommand(first).forwardmove - 1);
  }
}

}  // namespace
