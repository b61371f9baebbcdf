/*
 * Plays a standard MIDI file by merging its tracks into a stream of timed events, held in two
 * buffers that take turns. LoadData checks the file, reads each track's first delta and fills both
 * buffers; Play then starts the stream and makes it the music source. Whenever the stream has used
 * up a buffer it calls DoDone, which converts the next stretch of the song into it and queues it
 * again. Stop takes the stream and buffers down and can build them anew. The callback state tells
 * DoDone whether to refill or merely to count.
 */
#include "sound/i_tmidi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/i_error.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound/platform/i_midisynth.h"

namespace {

// DONE means that every track has ended, STUCK that the data could not be read further, PENDING
// that `pending_` holds an event the last buffer had no room for.
enum : uint32_t { STATUS_DONE = 1, STATUS_STUCK = 2, STATUS_PENDING = 4 };
enum : int32_t { CALLBACK_NORMAL = 0, CALLBACK_STOP = 100, CALLBACK_FINISHED = 200, CALLBACK_LASTBUFFERS = 300 };

// Microseconds per quarter note, the MIDI default of 120 beats a minute, in force until the song
// sets a tempo.
constexpr uint32_t DEFAULTTEMPO = 500000;

uint32_t BigEndian(const uint8_t* p, int32_t bytes) {
  uint32_t v = 0;
  for (int32_t i = 0; i < bytes; i++) v = (v << 8) | p[i];
  return v;
}

bool IsEndOfTrack(const midievent_t& e) { return e.bytes[0] == 0xFF && e.bytes[1] == 0x2F; }

void ResetBuffer(midibuffer_t& buffer) {
  buffer.recorded = 0;
  buffer.starttick = 0;
  buffer.timeisup = false;
}

}  // namespace

TMidi::TMidi() {
  for (int32_t& v : volumes_) v = 100;
}

TMidi::~TMidi() { Stop(false); }

bool TMidi::LoadData(const void* data, int32_t size) {
  if (data_) {
    I_Warning("TMidi.LoadData(): Sound data already created\r\n");
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0 || BigEndian(bytes + 4, 4) != 6) {
    I_Warning("TMidi.LoadData(): Invalid header\r\n");
    return false;
  }
  format_ = static_cast<int32_t>(BigEndian(bytes + 8, 2));
  const auto count = static_cast<int32_t>(BigEndian(bytes + 10, 2));
  division_ = static_cast<int32_t>(BigEndian(bytes + 12, 2));
  tracks_.assign(static_cast<size_t>(count), miditrack_t{});
  int32_t at = 14;
  for (miditrack_t& track : tracks_) {
    if (size - at < 8 || std::memcmp(bytes + at, "MTrk", 4) != 0) {
      I_Warning("TMidi.LoadData(): Invalid track header\r\n");
      return false;
    }
    // A track said to be longer than the file ends with it.
    const uint32_t declared = BigEndian(bytes + at + 4, 4);
    // Clipped before the cast, so `position` can be checked against `size` alone and reads stay
    // inside the file.
    track.size = static_cast<int32_t>(std::min<uint32_t>(declared, static_cast<uint32_t>(size - at - 8)));
    track.start = bytes + at + 8;
    at += 8 + track.size;
    if (track.size == 0) track.ended = true;
    else if (!GetTrackVDWord(track, track.nexttick)) {
      I_Warning("TMidi.LoadData(): Error in MIDI data\r\n");
      return false;
    }
  }
  // The bytes are not copied: the tracks point into them, so the caller must keep them alive while
  // the song is loaded.
  data_ = bytes;
  size_ = size;
  for (int32_t& v : volumes_) v = 100;
  // The ticks in 60 milliseconds, the length a buffer aims for: division 480 gives 480 * 60000 /
  // 500000 = 57. The largest 16-bit division still fits the 32-bit product.
  buffertickticks_ = static_cast<uint32_t>(division_) * 60000 / DEFAULTTEMPO;
  if (!StreamBufferSetup()) {
    // Without a synthesizer its own warning said why.
    if (stream_) I_Warning("TMidi.LoadData(): Can not setup stream buffer\r\n");
    return false;
  }
  return true;
}

bool TMidi::GetTrackByte(miditrack_t& track, uint8_t& byte) {
  if (track.position >= track.size) return false;
  byte = track.start[track.position++];
  return true;
}

// Seven bits a byte, highest first, with the top bit set on all but the last: 81 48 hex gives 1 *
// 128 + 72 = 200. False when the track ends inside the number.
bool TMidi::GetTrackVDWord(miditrack_t& track, uint32_t& value) {
  if (track.ended) return false;
  value = 0;
  uint8_t b = 0;
  do {
    if (!GetTrackByte(track, b)) return false;
    value = (value << 7) | (b & 0x7F);
  } while ((b & 0x80) != 0);
  return true;
}

bool TMidi::GetTrackEvent(miditrack_t& track, midievent_t& event) {
  event = midievent_t{};
  uint8_t b = 0;
  if (track.ended || !GetTrackByte(track, b)) return false;
  if (b >= 0x80 && b < 0xF0) {
    event.bytes[0] = b;
    track.runningstatus = b;
    if (!GetTrackByte(track, event.bytes[1])) return false;
    // Program change (C0) and channel pressure (D0) carry one data byte, the other channel
    // messages two; the mask picks out just that pair.
    if ((b & 0xE0) != 0xC0 && !GetTrackByte(track, event.bytes[2])) return false;
  } else if (b == 0xF0 || b == 0xF7 || b == 0xFF) {
    event.bytes[0] = b;
    if (b == 0xFF && !GetTrackByte(track, event.bytes[1])) return false;
    uint32_t length = 0;
    // The payload must lie inside the track.
    if (!GetTrackVDWord(track, length) || length > static_cast<uint32_t>(track.size - track.position)) return false;
    event.payload.assign(track.start + track.position, track.start + track.position + length);
    track.position += static_cast<int32_t>(length);
    if (IsEndOfTrack(event)) track.ended = true;
  } else if (b < 0x80) {
    // A data byte in the place of a status repeats the last channel status. Without an earlier one
    // the track cannot be read.
    if (track.runningstatus == 0) return false;
    event.bytes[0] = track.runningstatus;
    event.bytes[1] = b;
    if ((track.runningstatus & 0xE0) != 0xC0 && !GetTrackByte(track, event.bytes[2])) return false;
  } else {
    return false;
  }
  // `nexttick` is the absolute tick of the event just read; the delta that follows it belongs to
  // the next one. Nothing is read after the end of the track.
  event.tick = track.nexttick;
  if (track.ended) return true;
  uint32_t delta = 0;
  if (!GetTrackVDWord(track, delta)) return false;
  track.nexttick += delta;
  return true;
}

bool TMidi::Rewind() {
  // Ticks count from the start again, so the first delta is not negative.
  currenttick_ = 0;
  for (miditrack_t& track : tracks_) {
    track.position = 0;
    track.runningstatus = 0;
    track.nexttick = 0;
    track.ended = track.size == 0;
    if (!track.ended && !GetTrackVDWord(track, track.nexttick)) {
      I_Warning("TMidi.Rewind(): Error in MIDI data\r\n");
      return false;
    }
  }
  return true;
}

// Appends one event to the buffer, or reports it full and leaves the event for the caller to offer
// again. `currenttick_` is the tick up to which events have been handled, and deltas are counted
// from it.
int32_t TMidi::AddEventToStreamBuffer(const midievent_t& event, midibuffer_t& buffer) {
  if (buffer.recorded == 0) buffer.starttick = currenttick_;
  // The first event offered after the limit is passed still goes in and sets the flag; the next is
  // turned away. With limit 57 and start 0, an event at 100 is written, one more follows, and the
  // third finds the buffer full.
  if (static_cast<int64_t>(currenttick_) - buffer.starttick > buffertickticks_) {
    if (buffer.timeisup) {
      buffer.timeisup = false;
      return MIDI_BUFFERFULL;
    }
    buffer.timeisup = true;
  }
  int32_t free = MIDI_BUFFERBYTES - buffer.recorded;
  auto write = [&](uint32_t delta, uint32_t word) {
    buffer.events[static_cast<size_t>(buffer.recorded / MIDIEVENTSIZE)] = {delta, 0, word};
    buffer.recorded += MIDIEVENTSIZE;
    free -= MIDIEVENTSIZE;
  };
  if (inserttempo_) {
    if (free < MIDIEVENTSIZE) return MIDI_BUFFERFULL;
    inserttempo_ = false;
    // The multiplier is a percentage of speed: at 200, a tempo of 500000 is written as 250000, so
    // the song runs twice as fast.
    if (tempo_ != 0) write(0, MidiTempoEvent(tempo_ * 100 / tempomultiplier_));
  }
  // An event that waits for the next buffer keeps its delta.
  const uint32_t delta = event.tick - currenttick_;
  const uint8_t status = event.bytes[0];
  if (status >= 0x80 && status < 0xF0) {
    if (free < MIDIEVENTSIZE) return MIDI_BUFFERFULL;
    uint32_t word = MidiShortEvent(status, event.bytes[1], event.bytes[2]);
    // Channel volume changes are flagged so that the stream reports them, which lets DoPositionCB
    // keep `volumes_` up to date.
    if ((status & 0xF0) == 0xB0 && event.bytes[1] == 7) word |= MEVT_F_CALLBACK;
    currenttick_ = event.tick;
    write(delta, word);
    return MIDI_NOERROR;
  }
  if (status == 0xF0 || status == 0xF7) {
    currenttick_ = event.tick;
    return MIDI_NOERROR;
  }
  if (status != 0xFF) {
    I_Warning("TMidi.AddEventToStreamBuffer(): Invalid event\r\n");
    return MIDI_CORRUPT;
  }
  // `currenttick_` is left alone here, so the time before a skipped meta event goes into the delta
  // of the next one.
  if (event.bytes[1] != 0x51) return MIDI_METASKIPPED;
  if (event.payload.size() != 3) {
    I_Warning("TMidi.AddEventToStreamBuffer(): Invalid parameter data length\r\n");
    return MIDI_CORRUPT;
  }
  if (free < MIDIEVENTSIZE) return MIDI_BUFFERFULL;
  currenttick_ = event.tick;
  const uint32_t tempo = BigEndian(event.payload.data(), 3);
  // A tempo of 0 would stop the clock and the tick length.
  if (tempo == 0) return MIDI_NOERROR;
  tempo_ = tempo;
  write(delta, MidiTempoEvent(tempo_ * 100 / tempomultiplier_));
  // The tick length follows the song's own tempo, without the multiplier: division 480 at 250000
  // gives 115 ticks.
  buffertickticks_ = static_cast<uint32_t>(division_) * 1000 * 60 / tempo_;
  return MIDI_NOERROR;
}

// Adds the pending event: 0 when it went in or waits for the next buffer.
int32_t TMidi::AddPending(midibuffer_t& buffer) {
  // The end of a track is not written; GetTrackEvent has already marked the track as ended.
  if (IsEndOfTrack(pending_)) return MIDI_NOERROR;
  const int32_t result = AddEventToStreamBuffer(pending_, buffer);
  if (result == MIDI_BUFFERFULL) {
    status_ |= STATUS_PENDING;
    return MIDI_BUFFERFULL;
  }
  return result == MIDI_METASKIPPED ? MIDI_NOERROR : result;
}

// Fills the buffer with events merged from all tracks until it is full or the song ends; both
// count as success. A `reset` clears the flags and the pending event but does not move the tracks,
// which is left to Rewind.
int32_t TMidi::ConvertToBuffer(bool reset, midibuffer_t& buffer) {
  buffer.recorded = 0;
  if (reset) {
    progress_ = 0;
    status_ = 0;
    pending_ = midievent_t{};
  }
  if ((status_ & STATUS_DONE) != 0) {
    // A song whose events all lie at its start would loop without end.
    if (!looping_ || currenttick_ == 0) return MIDI_DONE;
    if (!Rewind()) {
      status_ = STATUS_STUCK;
      return MIDI_CORRUPT;
    }
    progress_ = 0;
    status_ = 0;
  }
  if ((status_ & STATUS_STUCK) != 0) return MIDI_STUCK;
  // The event turned away last time goes in first, or it would be lost or come out of order.
  if ((status_ & STATUS_PENDING) != 0) {
    status_ &= ~STATUS_PENDING;
    const int32_t result = AddPending(buffer);
    if (result == MIDI_BUFFERFULL) return MIDI_NOERROR;
    if (result != MIDI_NOERROR) return 1;
  }
  for (;;) {
    miditrack_t* next = nullptr;
    for (miditrack_t& track : tracks_)
      if (!track.ended && (!next || track.nexttick < next->nexttick)) next = &track;
    if (!next) {
      // What has been gathered so far is still to be played, so the call succeeds; the next one
      // rewinds a looping song or answers MIDI_DONE.
      status_ |= STATUS_DONE;
      return MIDI_NOERROR;
    }
    if (!GetTrackEvent(*next, pending_)) {
      status_ |= STATUS_STUCK;
      return MIDI_CORRUPT;
    }
    const int32_t result = AddPending(buffer);
    if (result == MIDI_BUFFERFULL) return MIDI_NOERROR;
    if (result != MIDI_NOERROR) return 1;
  }
}

bool TMidi::StreamBufferSetup() {
  if (!stream_) {
    TMidiSink* sink = I_MidiSynth();
    if (!sink) return false;
    stream_ = std::make_unique<TMidiStream>(*sink, static_cast<uint32_t>(division_), Done, Position, this);
  }
  buffers_ = std::make_unique<midibuffer_t[]>(2);
  buffersreturned_ = 0;
  currentbuffer_ = 0;
  for (int32_t i = 0; i < 2; i++) {
    midibuffer_t& buffer = buffers_[i];
    ResetBuffer(buffer);
    const int32_t result = ConvertToBuffer(i == 0, buffer);
    // A short song can fit into the first buffer, and then the second is not queued.
    if (result == MIDI_DONE) break;
    if (result != MIDI_NOERROR) return false;
    buffer.header.events = buffer.events.data();
    buffer.header.count = buffer.recorded / MIDIEVENTSIZE;
    stream_->Out(&buffer.header);
  }
  currentbuffer_ = 0;
  return true;
}

void TMidi::FreeBuffers() { buffers_.reset(); }

bool TMidi::Play(bool looping) {
  // While paused, a call merely resumes: the song goes on from where it stood and `looping` is not
  // looked at.
  if (paused_) {
    Resume();
    return true;
  }
  if (playing_) Stop(true);
  if (!stream_) return false;
  callbackstate_ = CALLBACK_NORMAL;
  if (!looping_) inserttempo_ = true;
  {
    // Both fields are also read in DoDone, which the stream calls, so they change together under
    // the lock.
    TAudioLock lock;
    playing_ = true;
    looping_ = looping;
  }
  stream_->Restart();
  I_SetMusicSource(stream_.get());
  return true;
}

void TMidi::Pause() {
  if (paused_ || !playing_ || !data_ || !stream_) return;
  stream_->Pause();
  paused_ = true;
}

void TMidi::Resume() {
  if (!paused_ || !data_ || !stream_) return;
  stream_->Restart();
  paused_ = false;
}

// Ends playback under the lock, then drops the stream and the buffers; with `reopen` a new pair is
// made ready for another Play.
bool TMidi::Stop(bool reopen) {
  if (playing_ || callbackstate_ != CALLBACK_FINISHED) {
    TAudioLock lock;
    paused_ = false;
    playing_ = false;
    // Set before the stream stops, so that the buffers it hands back are counted by DoDone and not
    // refilled.
    if (callbackstate_ != CALLBACK_FINISHED && callbackstate_ != CALLBACK_LASTBUFFERS) callbackstate_ = CALLBACK_STOP;
    // The stream hands every buffer back before it returns: nothing to wait for.
    if (stream_) stream_->Stop();
    callbackstate_ = CALLBACK_FINISHED;
  }
  if (callbackstate_ == CALLBACK_FINISHED) {
    callbackstate_ = CALLBACK_NORMAL;
    // The stream goes before the buffers, because the headers queued in it point into them.
    stream_.reset();
    FreeBuffers();
    if (reopen) {
      if (!StreamBufferSetup()) return false;
      if (!looping_) {
        Rewind();
        progress_ = 0;
        status_ = 0;
      }
    }
  }
  return true;
}

void TMidi::Done(void* instance, midistreamheader_t* header) { static_cast<TMidi*>(instance)->DoDone(header); }

void TMidi::Position(void* instance, const midistreamevent_t& event) {
  static_cast<TMidi*>(instance)->DoPositionCB(event);
}

// Refills the buffer that came back and queues it behind the one still playing. Buffers return in
// the order they went out, so `currentbuffer_` starts at 0 and flips after each refill.
void TMidi::DoDone(midistreamheader_t* header) {
  if (callbackstate_ == CALLBACK_FINISHED) return;
  buffersreturned_++;
  if (callbackstate_ == CALLBACK_STOP) {
    if (buffersreturned_ >= 2) callbackstate_ = CALLBACK_FINISHED;
    return;
  }
  progress_ += header->count * MIDIEVENTSIZE;
  if (!playing_ || buffersreturned_ < 1) return;
  midibuffer_t& buffer = buffers_[currentbuffer_];
  ResetBuffer(buffer);
  const int32_t result = ConvertToBuffer(false, buffer);
  if (result == MIDI_DONE) {
    // Nothing more is queued from here on; what is still in the stream plays out.
    callbackstate_ = CALLBACK_LASTBUFFERS;
  } else if (result == MIDI_NOERROR) {
    buffer.header.events = buffer.events.data();
    buffer.header.count = buffer.recorded / MIDIEVENTSIZE;
    stream_->Out(&buffer.header);
    currentbuffer_ ^= 1;
    buffersreturned_--;
  }
}

// Turns a reported volume change into a percentage of 127, so that 64 becomes 50.
void TMidi::DoPositionCB(const midistreamevent_t& event) {
  const uint32_t status = event.event & 0xFF;
  if ((status & 0xF0) == 0xB0 && ((event.event >> 8) & 0xFF) == 7)
    volumes_[status & 0x0F] = static_cast<int32_t>(((event.event >> 16) & 0xFF) * 100 / 127);
}

// Has an effect only while the song plays. The percentage is scaled by the master volume and sent
// as controller 7: 50 percent at master 80 gives 40, sent as 40 * 127 / 100 = 50.
void TMidi::SetChannelVolume(int32_t channel, int32_t percent) {
  if (channel < 0 || channel >= 16 || !playing_ || !stream_) return;
  TAudioLock lock;
  volumes_[channel] = percent <= 100 ? static_cast<int32_t>(std::lround(percent * master_ / 100.0)) : master_;
  stream_->ShortMessage(MidiShortEvent(0xB0 + static_cast<uint32_t>(channel), 7,
                                       static_cast<uint32_t>(volumes_[channel] * 127 / 100)));
}

// Puts all 16 channels at the master level, replacing the volumes they had. When nothing plays,
// just the master value is kept.
void TMidi::SetMasterVolume(int32_t percent) {
  master_ = std::clamp(percent, 0, 100);
  for (int32_t channel = 0; channel < 16; channel++) SetChannelVolume(channel, 100);
}
