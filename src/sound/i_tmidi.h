// Standard MIDI files: the tracks are parsed in memory, their events merged
// in time order and converted, about 60 ms at a time, into two buffers of
// stream events that circulate through a MIDI stream: while one plays, the
// other is refilled from the stream's done callback on the audio thread.
// Tempo changes become tempo events, system-exclusive data is skipped and
// channel-volume events report back through position callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/i_midistream.h"

enum : int32_t {
  MIDI_NOERROR = 0,
  MIDI_CORRUPT = -101,
  MIDI_STUCK = -102,
  MIDI_DONE = -103,
  MIDI_BUFFERFULL = -104,
  MIDI_METASKIPPED = -105,
};

constexpr int32_t MIDI_BUFFERBYTES = 1024;

struct miditrack_t {
  bool ended = false;
  int32_t size = 0;
  const uint8_t* start = nullptr;
  int32_t position = 0;
  uint32_t nexttick = 0;
  uint8_t runningstatus = 0;
};

struct midievent_t {
  uint32_t tick = 0;
  uint8_t bytes[3] = {};  // status, then data; 0xFF and the type for meta events
  std::vector<uint8_t> payload;
};

struct midibuffer_t {
  midistreamheader_t header;
  std::array<midistreamevent_t, MIDI_BUFFERBYTES / MIDIEVENTSIZE> events{};
  int32_t recorded = 0;  // bytes
  uint32_t starttick = 0;
  bool timeisup = false;
};

class TMidi {
 public:
  TMidi();
  ~TMidi();
  TMidi(const TMidi&) = delete;
  TMidi& operator=(const TMidi&) = delete;

  // The data stays the caller's; false with a warning for data that cannot
  // be played.
  bool LoadData(const void* data, int32_t size);
  bool Play(bool looping);
  void Pause();
  void Resume();
  bool Stop(bool reopen);
  void SetChannelVolume(int32_t channel, int32_t percent);
  void SetMasterVolume(int32_t percent);

  // The next buffer's conversion, as the done callback makes it (tests and
  // fuzzing walk a file this way).
  int32_t ConvertToBuffer(bool reset, midibuffer_t& buffer);
  int32_t ChannelVolume(int32_t channel) const { return volumes_[channel]; }
  uint32_t BufferTickLength() const { return buffertickticks_; }
  int32_t TimeDivision() const { return division_; }
  uint32_t CurrentTick() const { return currenttick_; }

 private:
  bool StreamBufferSetup();
  int32_t AddEventToStreamBuffer(const midievent_t& event, midibuffer_t& buffer);
  bool GetTrackEvent(miditrack_t& track, midievent_t& event);
  bool GetTrackVDWord(miditrack_t& track, uint32_t& value);
  bool GetTrackByte(miditrack_t& track, uint8_t& byte);
  bool Rewind();
  int32_t AddPending(midibuffer_t& buffer);
  void FreeBuffers();
  void DoDone(midistreamheader_t* header);
  void DoPositionCB(const midistreamevent_t& event);
  static void Done(void* instance, midistreamheader_t* header);
  static void Position(void* instance, const midistreamevent_t& event);

  const uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int32_t format_ = 0;
  int32_t division_ = 0;
  bool playing_ = false;
  std::unique_ptr<TMidiStream> stream_;
  int64_t progress_ = 0;
  bool looping_ = false;
  uint32_t currenttick_ = 0;
  uint32_t buffertickticks_ = 0;
  uint32_t tempo_ = 0;
  uint32_t tempomultiplier_ = 100;
  bool inserttempo_ = false;
  int32_t currentbuffer_ = 0;
  int32_t buffersreturned_ = 0;
  bool paused_ = false;
  int32_t callbackstate_ = 0;
  std::vector<miditrack_t> tracks_;
  int32_t volumes_[16] = {};
  std::unique_ptr<midibuffer_t[]> buffers_;
  uint32_t status_ = 0;
  midievent_t pending_;
  int32_t master_ = 100;
};
