// Line specials over a strip of three rooms: room 0, the tagged room 1
// (floor 32, ceiling 96, tag 1) and room 2. Line 5 has room 2 in front and
// room 1 behind, its front middle texture a switch; completed levels are
// counted.
#pragma once

#include "strip_mover_fixture.h"
#include "world/p_switch.h"

inline int32_t linecompletions = 0;
inline int32_t linesecretcompletions = 0;

class TLineTest : public TStripMoverTest {
 protected:
  std::vector<TStripRoom> Rooms() override { return {{256, 0, 128}, {512, 32, 96}, {768, 0, 128}}; }
  void SetUp() override {
    TStripMoverTest::SetUp();
    Sectors[1].Tag = 1;
    textures.textures.push_back("SW1BRCOM");
    textures.textures.push_back("SW2BRCOM");
    P_InitSwitchList();
    P_ClearButtons();
    switchoff = P_SwitchTexture(0);
    switchon = P_SwitchTexture(1);
    linecompletions = linesecretcompletions = 0;
    G_FlowHooks.CompleteLevel = [] { linecompletions++; };
    G_FlowHooks.CompleteLevelSecret = [] { linesecretcompletions++; };
  }
  void TearDown() override {
    G_FlowHooks.CompleteLevel = nullptr;
    G_FlowHooks.CompleteLevelSecret = nullptr;
    P_ClearButtons();
    TStripMoverTest::TearDown();
  }

  // Line 5 with the special, tag and flags, its switch off.
  line_t* Line(int32_t special, int16_t tag = 1, int16_t flags = ML_TWOSIDED) {
    line_t* line = &Lines[5];
    line->Special = static_cast<int16_t>(special);
    line->Tag = tag;
    line->flags = flags;
    *SwitchSide() = static_cast<int16_t>(switchoff);
    return line;
  }
  int16_t* SwitchSide() { return &Sides[Lines[5].sidenum[0]].MiddleTexture; }
  bool SwitchOn() { return *SwitchSide() == switchon; }
  static bool Busy(int32_t sector = 1) { return Sectors[sector].floordata || Sectors[sector].ceilingdata; }
  mobj_t* Imp() { return Spawn(MT_TROOP, ONFLOORZ, 600 * U, 128 * U); }

  int32_t switchoff = -1, switchon = -1;
};
