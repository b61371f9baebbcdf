// The synthesizer MIDI music sounds through: short messages in, 48000 Hz
// stereo frames out. A FluidSynth body playing a General MIDI soundfont, and
// a recording body for the tests that keeps each message with the frame it
// arrived at and renders silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMidiSink {
 public:
  virtual ~TMidiSink() = default;
  // Status in the low byte, then the data bytes.
  virtual void Message(uint32_t message) = 0;
  // Every sounding note ends at once.
  virtual void SoundsOff() = 0;
  virtual void Render(int16_t* frames, int32_t count) = 0;
};

// The synthesizer, started with the soundfont setting's file at the first
// call; nil, with a warning naming the file, when it cannot start.
TMidiSink* I_MidiSynth();
// The soundfont of the next start; the running synthesizer is dropped.
void I_SetSoundFont(const std::string& path);
// Tests only: another sink (nil: the synthesizer again).
void I_SetMidiSink(TMidiSink* sink);

// The FluidSynth body; nil when the soundfont does not load.
TMidiSink* I_NewFluidSynth(const std::string& path);

// The recording body.
class TRecordingSink : public TMidiSink {
 public:
  struct TRecord {
    int64_t frame;
    uint32_t message;
  };
  void Message(uint32_t message) override;
  void SoundsOff() override;
  void Render(int16_t* frames, int32_t count) override;

  std::vector<TRecord> records;
  int64_t frames = 0;
  int32_t soundsoff = 0;
};
