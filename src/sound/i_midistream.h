// A MIDI stream: buffers of timed events played against the mixer's clock
// into a synthesizer. Opened paused with a time division; buffers queue in
// order and each is handed back as done once its last event has sounded.
// An event sounds at the frame its tick reaches, counted exactly from the
// stream's start. Every call takes the device lock; the done and position
// callbacks run on the audio thread (or inside Stop).
#pragma once

#include <cstdint>
#include <deque>

#include "sound/i_mixer.h"

class TMidiSink;

// Delta ticks, stream id 0, the event word: message bytes low, type in the
// top byte (0 a short message, 1 a tempo in microseconds a quarter).
struct midistreamevent_t {
  uint32_t delta = 0;
  uint32_t streamid = 0;
  uint32_t event = 0;
};

constexpr uint32_t MEVT_SHORTMSG = 0;
constexpr uint32_t MEVT_TEMPO = 1;
// Asks for the position callback when the event sounds.
constexpr uint32_t MEVT_F_CALLBACK = 0x40000000;
constexpr int32_t MIDIEVENTSIZE = 12;

inline uint32_t MidiShortEvent(uint32_t status, uint32_t first, uint32_t second) {
  return status | (first << 8) | (second << 16);
}
inline uint32_t MidiTempoEvent(uint32_t microseconds) { return (MEVT_TEMPO << 24) | (microseconds & 0xFFFFFF); }

struct midistreamheader_t {
  const midistreamevent_t* events = nullptr;
  int32_t count = 0;
  bool done = true;
};

class TMidiStream : public TMusicSource {
 public:
  using TDone = void (*)(void* instance, midistreamheader_t* header);
  using TPosition = void (*)(void* instance, const midistreamevent_t& event);

  // Ticks a quarter; with the high bit set, frames a second (negated, in
  // the high byte) and ticks a frame.
  TMidiStream(TMidiSink& sink, uint32_t division, TDone done = nullptr, TPosition position = nullptr,
              void* instance = nullptr);
  ~TMidiStream() override;
  void SetTimeDivision(uint32_t division);
  // Queues the header, not done until played.
  void Out(midistreamheader_t* header);
  void ShortMessage(uint32_t message);
  void Restart();
  void Pause();
  // Silences the notes, hands every queued header back and pauses; the
  // clock starts again at 0.
  void Stop();
  bool Running() const { return running_; }

  void Render(int16_t* frames, int32_t count) override;

 private:
  void Dispatch(const midistreamevent_t& event);
  void StartClock();
  int64_t FrameOf(uint64_t units) const;

  TMidiSink& sink_;
  TDone done_;
  TPosition position_;
  void* instance_;
  std::deque<midistreamheader_t*> queue_;
  int32_t index_ = 0;  // next event of the front header
  bool running_ = false;
  bool starved_ = true;
  // Ticks are counted in units of 1 / unitsperus_ microseconds since base_.
  uint64_t unitsperus_ = 24;
  uint64_t unitspertick_ = 500000;
  bool smpte_ = false;
  uint64_t clock_ = 0;
  int64_t base_ = 0;
  int64_t played_ = 0;
};
