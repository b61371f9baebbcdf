/*
 * Plays queued buffers of timed events into a synthesizer, in step with the frames the mixer asks
 * for. Out appends a buffer; Render turns each event's time into a frame, renders the sound up to
 * it, then dispatches the event. Time is kept as whole units in clock_, counted from the frame in
 * base_, while played_ counts the frames rendered so far. The control calls take the device lock,
 * but Render takes none itself.
 */
#include "sound/i_midistream.h"

#include <algorithm>

#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound/platform/i_midisynth.h"

namespace {

constexpr uint32_t DEFAULTTEMPO = 500000;

}  // namespace

TMidiStream::TMidiStream(TMidiSink& sink, uint32_t division, TDone done, TPosition position, void* instance)
    : sink_(sink), done_(done), position_(position), instance_(instance) {
  SetTimeDivision(division);
}

TMidiStream::~TMidiStream() { I_ReleaseMusicSource(this); }

// Division 480 gives 480 units a microsecond and 500000 units a tick, about 1042 microseconds.
// 0xE728 means 25 frames of 40 ticks, so 1000 microseconds a tick. The floor of 1 keeps FrameOf
// from dividing by zero, and the clock restarts because its units have changed.
void TMidiStream::SetTimeDivision(uint32_t division) {
  TAudioLock lock;
  smpte_ = (division & 0x8000) != 0;
  if (smpte_) {
    // Frames a second are stored negated in the high byte.
    const uint32_t fps = static_cast<uint32_t>(-static_cast<int8_t>((division >> 8) & 0xFF));
    unitsperus_ = std::max<uint32_t>(1, fps * (division & 0xFF));
    unitspertick_ = 1000000;
  } else {
    unitsperus_ = std::max<uint32_t>(1, division & 0x7FFF);
    unitspertick_ = DEFAULTTEMPO;
  }
  StartClock();
}

void TMidiStream::StartClock() {
  clock_ = 0;
  base_ = played_;
}

// Converts the whole time since base_ rather than one delta, so rounding errors do not add up. The
// product is formed in 128 bits before dividing, as it could overflow 64.
int64_t TMidiStream::FrameOf(uint64_t units) const {
  const auto scaled = static_cast<unsigned __int128>(units) * MIXER_RATE / (static_cast<unsigned __int128>(unitsperus_) * 1000000);
  return base_ + static_cast<int64_t>(scaled);
}

// Only the pointer is queued: header and events must stay valid and unchanged until done is set.
void TMidiStream::Out(midistreamheader_t* header) {
  TAudioLock lock;
  header->done = false;
  // A stream that ran dry counts the new events from now.
  if (starved_) StartClock();
  starved_ = false;
  queue_.push_back(header);
}

void TMidiStream::ShortMessage(uint32_t message) {
  TAudioLock lock;
  sink_.Message(message);
}

void TMidiStream::Restart() {
  TAudioLock lock;
  running_ = true;
}

void TMidiStream::Pause() {
  TAudioLock lock;
  running_ = false;
}

void TMidiStream::Stop() {
  TAudioLock lock;
  running_ = false;
  sink_.SoundsOff();
  while (!queue_.empty()) {
    midistreamheader_t* header = queue_.front();
    queue_.pop_front();
    header->done = true;
    if (done_) done_(instance_, header);
  }
  index_ = 0;
  // Marked as dry, so the next Out counts its events from the frame reached by then.
  starved_ = true;
  if (!smpte_) unitspertick_ = DEFAULTTEMPO;
  StartClock();
}

void TMidiStream::Dispatch(const midistreamevent_t& event) {
  const uint32_t type = (event.event >> 24) & 0x3F;
  if (type == MEVT_SHORTMSG) {
    // Words without a status bit are dropped. A tempo of 0 is ignored too, as every later tick
    // would then take no time.
    if ((event.event & 0x80) != 0) sink_.Message(event.event & 0xFFFFFF);
  } else if (type == MEVT_TEMPO && !smpte_ && (event.event & 0xFFFFFF) != 0) {
    unitspertick_ = event.event & 0xFFFFFF;
  }
  if ((event.event & MEVT_F_CALLBACK) != 0 && position_) position_(instance_, event);
}

void TMidiStream::Render(int16_t* frames, int32_t count) {
  // played_ stands still while paused, so the remaining events keep their distance after Restart.
  if (!running_) {
    std::fill(frames, frames + 2 * static_cast<int64_t>(count), int16_t{0});
    return;
  }
  while (count > 0) {
    int64_t until = played_ + count;
    while (!queue_.empty()) {
      midistreamheader_t* header = queue_.front();
      if (index_ >= header->count) {
        // The header leaves the queue and index_ is reset before the callback, so a buffer queued
        // from there follows on without restarting the clock.
        queue_.pop_front();
        index_ = 0;
        header->done = true;
        if (done_) done_(instance_, header);
        continue;
      }
      const midistreamevent_t& event = header->events[index_];
      const uint64_t due = clock_ + static_cast<uint64_t>(event.delta) * unitspertick_;
      const int64_t frame = FrameOf(due);
      // Events due now or already late are sent at once. A later one only limits how far to
      // render, so n is at least 1 and the loop moves on.
      if (frame > played_) {
        until = std::min(until, frame);
        break;
      }
      clock_ = due;
      index_++;
      Dispatch(event);
    }
    if (queue_.empty()) starved_ = true;
    const auto n = static_cast<int32_t>(until - played_);
    sink_.Render(frames, n);
    played_ += n;
    frames += 2 * static_cast<int64_t>(n);
    count -= n;
  }
}
