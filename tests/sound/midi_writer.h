// Small MUS scores and standard MIDI files written in the tests, and music
// played into the recording synthesizer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "music_fixture.h"
#include "sound/platform/i_midisynth.h"

namespace midifix {

using TBytes = std::vector<uint8_t>;

// A MUS lump: the 16-byte header, no instruments, then the score bytes.
inline TBytes MusScore(const TBytes& score) {
  TBytes out = {'M', 'U', 'S', 0x1A};
  const auto length = static_cast<uint32_t>(score.size());
  for (uint32_t v : {length, 16u, 1u, 0u, 0u, 0u}) {
    out.push_back(static_cast<uint8_t>(v & 255));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  out.insert(out.end(), score.begin(), score.end());
  return out;
}
inline TBytes MusScore(std::initializer_list<uint8_t> score) { return MusScore(TBytes(score)); }

// Play 60 at velocity 100 on channel 0, 140 ticks, release, end.
inline TBytes OneNoteScore() { return MusScore({0x90, 0x80 | 60, 100, 0x81, 0x0C, 0x00, 60, 0x60}); }

inline void PutBig(TBytes& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; i--) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A standard MIDI file of these track bodies (delta-time event bytes each).
inline TBytes MidiFile(const std::vector<TBytes>& tracks, uint32_t division = 96, uint32_t format = 1) {
  TBytes out = {'M', 'T', 'h', 'd'};
  PutBig(out, 6, 4);
  PutBig(out, format, 2);
  PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBig(out, division, 2);
  for (const TBytes& track : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBig(out, static_cast<uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
  }
  return out;
}

constexpr uint8_t ENDOFTRACK[] = {0xFF, 0x2F, 0x00};

// Messages of the recording sink with their frames, in arrival order.
struct TMessage {
  int64_t frame;
  uint32_t message;
  bool operator==(const TMessage&) const = default;
};

inline std::vector<TMessage> Messages(const TRecordingSink& sink, bool keepvolume = true) {
  std::vector<TMessage> out;
  for (const auto& r : sink.records)
    if (keepvolume || (r.message & 0xFFF0) != 0x07B0) out.push_back({r.frame, r.message});
  return out;
}

constexpr uint32_t Short(uint32_t status, uint32_t first, uint32_t second) {
  return status | (first << 8) | (second << 16);
}

}  // namespace midifix

// MIDI music into the recording synthesizer; the soundfont as at start-up
// afterwards.
class MidiMusicTest : public MusicDeviceTest {
 protected:
  void SetUp() override {
    MusicDeviceTest::SetUp();
    startsoundfont_ = soundfont;
    I_SetMidiSink(&sink);
  }
  void TearDown() override {
    MusicDeviceTest::TearDown();
    I_SetMidiSink(nullptr);
    I_SetSoundFont(startsoundfont_);
  }
  // Entry 1 plays the data as its lump; false when no player took it.
  void Start(const TBytes& data, int32_t state) {
    InstallMusic({{"D_E1M1", data}});
    TCapturePrint quiet;
    S_ChangeMusic(1, true);
    ASSERT_EQ(I_MusicState(), state);
  }
  std::vector<midifix::TMessage> Notes() const { return midifix::Messages(sink, false); }

  TRecordingSink sink;

 private:
  std::string startsoundfont_;
};
