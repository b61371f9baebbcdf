// Player 1's ship in the west room of two (see ship_fixture.h) at level time
// 1000, the level's action and trigger tables held by the case, sounds of
// known lengths, every sound start with its volume, and the level ends the
// game flow is asked for.
#pragma once

#include <string>
#include <vector>

#include "resources/m_lebytes.h"
#include "ship_fixture.h"
#include "tarno_records.h"
#include "world/tz_actions.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

class TLevelActionTest : public TShipTest {
 protected:
  void SetUp() override {
    TShipTest::SetUp();
    TZ_ResetTriggerLogic();
    // Sound 5 SndExplode, 9 SndGravityWell, 16 SndEndOfLevel, 37
    // SndPrimAhead, 43 SndSecComplete.
    InstallSounds({{5, 12}, {9, 20}, {16, 70}, {37, 30}, {43, 25}});
    TZ_ResetSoundNumbers();
    leveltime = 1000;
    heard.clear();
    S_SoundWatch = [](const void* origin, int32_t sound, bool fullvolume) {
      heard.push_back({origin, sound, fullvolume});
    };
    endings.clear();
    G_FlowHooks.CompleteLevelTo = [](int32_t map) { endings.push_back(map); };
    print.Clear();
  }
  void TearDown() override {
    G_FlowHooks = {};
    TarnoActions = nullptr;
    NumTarnoActions = 0;
    TarnoTriggers = nullptr;
    NumTarnoTriggers = 0;
    TShipTest::TearDown();
  }

  // A started action of the kind at the end of the table; its number.
  int32_t Start(int16_t kind) {
    const std::string bytes = TarnoAction(kind, 1);
    tarnoaction_t action;
    std::copy(bytes.begin(), bytes.end(), action.bytes);
    actions.push_back(action);
    TarnoActions = actions.data();
    NumTarnoActions = static_cast<int32_t>(actions.size());
    return NumTarnoActions - 1;
  }
  // A trigger of the references at the end of the table; its number.
  int32_t AddTrigger(const std::vector<tarnoreference_t>& refs, uint8_t disabled = 0) {
    const std::string bytes = TarnoTrigger(refs, disabled);
    tarnotrigger_t trigger;
    std::copy(bytes.begin(), bytes.end(), trigger.bytes);
    triggers.push_back(trigger);
    TarnoTriggers = triggers.data();
    NumTarnoTriggers = static_cast<int32_t>(triggers.size());
    return NumTarnoTriggers - 1;
  }
  // Starts the action again as a trigger's start reference does.
  static void Restart(int32_t action) { TZ_ApplyActionReference(action, TZ_REF_START); }

  void Set8(int32_t action, int32_t at, int32_t v) { actions[action].bytes[at] = static_cast<uint8_t>(v); }
  void Set16(int32_t action, int32_t at, int32_t v) { PutLE16(actions[action].bytes + at, v); }
  void Set32(int32_t action, int32_t at, int32_t v) { PutLE32(actions[action].bytes + at, v); }
  int32_t Get32(int32_t action, int32_t at) const { return GetLE32(actions[action].bytes + at); }
  bool Finished(int32_t action) const { return TZ_ActionFinished(actions[action]) != 0; }

  // The tics: the level's actions, then the level time advances.
  static void Tics(int32_t count) {
    for (int32_t i = 0; i < count; i++) {
      TZ_RunActions();
      leveltime++;
    }
  }

  // Game coordinates of a map point (no wrap): x + 32767, -y.
  static int32_t GameX(int32_t x) { return x + 32767; }
  static int32_t GameY(int32_t y) { return -y; }

  // The starts of the named sound, and whether each was at full volume.
  static std::vector<bool> Heard(const char* name) {
    std::vector<bool> starts;
    for (const auto& h : heard)
      if (h.sound == Sound(name)) starts.push_back(h.fullvolume);
    return starts;
  }

  struct heard_t {
    const void* origin;
    int32_t sound;
    bool fullvolume;
  };
  static inline std::vector<heard_t> heard;
  static inline std::vector<int32_t> endings;
  std::vector<tarnoaction_t> actions;
  std::vector<tarnotrigger_t> triggers;
  TCapturePrint print;
};
