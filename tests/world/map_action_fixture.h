// Rooms with started game actions: the action records built by offset, the
// tics run through the level's action table, the game's textures and flats
// known by name, and the sounds started meanwhile.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "resources/tz_soundnames.h"
#include "sound/s_sound.h"
#include "support/test_support.h"
#include "timed_type.h"
#include "trigger_fixture.h"
#include "two_rooms.h"
#include "world/tz_actionparts.h"
#include "world/tz_mapactions.h"

// An action record's bytes from 40 on, set by their offsets in the record.
class TActionBytes {
 public:
  TActionBytes& I8(int32_t at, int32_t v) {
    bytes_[static_cast<size_t>(at - 40)] = static_cast<char>(v);
    return *this;
  }
  TActionBytes& I16(int32_t at, int32_t v) { return I8(at, v & 0xFF).I8(at + 1, (v >> 8) & 0xFF); }
  TActionBytes& I32(int32_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return I16(at, static_cast<int32_t>(u & 0xFFFF)).I16(at + 2, static_cast<int32_t>(u >> 16));
  }
  // The int16 values from at on.
  TActionBytes& List16(int32_t at, const std::vector<int32_t>& values) {
    for (size_t i = 0; i < values.size(); i++) I16(at + 2 * static_cast<int32_t>(i), values[i]);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_ = std::string(TARNOACTION_SIZE - 40, '\0');
};

class TMapActionTest : public TTriggerTest {
 protected:
  // Two rooms sharing line 6 (front side 6 in sector 0, back side 7 in
  // sector 1), floor 0 and ceiling 128.
  TMapBuilder Map() override { return TwoRoomsWithNode(); }

  void SetUp() override {
    TTriggerTest::SetUp();
    TZ_ResetTriggerLogic();
    for (int32_t n = 5; n <= 7; n++) {
      textures.textures.push_back("TZXW000" + std::to_string(n));
      textures.flats.push_back("TZXF000" + std::to_string(n));
    }
    sounds.clear();
    S_SoundWatch = [](const void*, int32_t sound, bool) { sounds.push_back(sound); };
  }
  void TearDown() override {
    S_SoundWatch = nullptr;
    TTriggerTest::TearDown();
  }

  // The level's actions: each started, of its kind and bytes.
  void LoadActions(const std::vector<std::pair<int16_t, TActionBytes>>& actions,
                   const std::vector<std::string>& triggers = {}) {
    std::vector<std::string> records;
    for (const auto& [kind, bytes] : actions) records.push_back(TarnoAction(kind, 1, 0, bytes.Bytes()));
    LoadLumps({}, records, triggers);
  }
  void LoadAction(int16_t kind, const TActionBytes& bytes) { LoadActions({{kind, bytes}}); }

  static void Tics(int32_t n) {
    for (int32_t i = 0; i < n; i++) TZ_RunActions();
  }
  static bool Finished(int32_t action = 0) { return TZ_ActionFinished(TarnoActions[action]) != 0; }
  static void Restart(int32_t action = 0) { TZ_ApplyActionReference(action, TZ_REF_START); }
  static int32_t Field16(int32_t at, int32_t action = 0) { return TZ_ActionInt16(TarnoActions[action], at); }
  static int32_t Field32(int32_t at, int32_t action = 0) { return TZ_ActionInt32(TarnoActions[action], at); }

  // How often the game's sound of the index started.
  static int32_t Heard(int32_t index) {
    const int32_t sfx = S_GetSoundNumForName(std::string("tarno/") + TZ_SoundResourceNames[index]);
    int32_t n = 0;
    for (int32_t s : sounds) n += s == sfx;
    return n;
  }
  // The sound sources need their type.
  static void SoundSources() { TimedType("AMBIENTSOUND", -1); }

  static inline std::vector<int32_t> sounds;
};
