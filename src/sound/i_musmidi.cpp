/*
 * Turns a MUS score into a list of timed MIDI events. A bounded reader decodes one score event at
 * a time, a filter drops those without a MIDI counterpart, and a translator builds the message,
 * remembering the last velocity of each channel. Counting and converting share the reader and the
 * filter, so the list sized by the first pass fits the second.
 */
#include "sound/i_musmidi.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_defaults.h"

namespace {

constexpr char MUSMAGIC[4] = {'M', 'U', 'S', 0x1A};
// Indexed by the MUS controller number 0 to 9: number 3 gives 7, channel volume. Entry 0 is not
// used, as Translate makes a program change of it.
constexpr uint8_t CONTROLLERS[10] = {0, 0, 1, 7, 10, 11, 91, 93, 64, 67};

// Values of the three type bits; 5 to 7 have no name here and end the score.
enum : int32_t { MUS_RELEASE, MUS_PLAY, MUS_PITCH, MUS_SYSTEM, MUS_CONTROLLER };

struct musevent_t {
  int32_t type = 0;
  int32_t channel = 0;
  int32_t first = 0;
  int32_t second = 0;
  bool newvelocity = false;
  uint32_t delay = 0;  // ticks before the next event
  bool end = false;
};

// Reads one score event at pos; false once the data ends inside it.
class TMusReader {
 public:
  // Needs at least 8 bytes, which IsMus checks. Bytes 6 and 7 hold the score's offset, low byte
  // first; one past the data makes the first Next return false.
  TMusReader(const void* data, int32_t size) : bytes_(static_cast<const uint8_t*>(data)), size_(size) {
    pos_ = bytes_[6] | (bytes_[7] << 8);
  }

  // Example: 90 BC 64 81 00 (hex) is a note on channel 0. BC has its high bit set, so velocity 100
  // follows for note 60; the top bit of 90 announces a delay, and 81 00 gives 1 * 128 + 0 = 128
  // ticks.
  bool Next(musevent_t& e) {
    int32_t b = 0;
    if (!Byte(b)) return false;
    e = musevent_t{};
    e.type = (b >> 4) & 7;
    e.channel = b & 15;
    // Percussion lives on 15 in MUS, on 9 in MIDI.
    if (e.channel == 9) e.channel = 15;
    else if (e.channel == 15) e.channel = 9;
    if (e.type > MUS_CONTROLLER) {
      e.end = true;
      return true;
    }
    if (!Byte(e.first)) return false;
    if (e.type == MUS_PLAY && (e.first & 0x80) != 0) {
      e.newvelocity = true;
      if (!Byte(e.second)) return false;
    } else if (e.type == MUS_CONTROLLER && !Byte(e.second)) {
      return false;
    }
    // Without the top bit the next event falls on the same tick.
    if ((b & 0x80) == 0) return true;
    int32_t d = 0;
    do {
      if (!Byte(d)) return false;
      e.delay = (e.delay << 7) | static_cast<uint32_t>(d & 0x7F);
    } while ((d & 0x80) != 0);
    return true;
  }

 private:
  bool Byte(int32_t& b) {
    if (pos_ >= size_) return false;
    b = bytes_[pos_++];
    return true;
  }

  const uint8_t* bytes_;
  int32_t size_;
  int32_t pos_;
};

// Events that make no MIDI event.
bool Skipped(const musevent_t& e) {
  if (e.end) return false;
  if (e.type == MUS_SYSTEM) return XLateMUSControl(e.first) < 0;
  // Also keeps Translate from indexing past the end of CONTROLLERS.
  return e.type == MUS_CONTROLLER && e.first > 9;
}

// Expects an event that is neither skipped nor an end. A note without its own velocity reuses the
// channel's last one, which starts at 0.
uint32_t Translate(const musevent_t& e, uint8_t* velocities) {
  const auto c = static_cast<uint32_t>(e.channel);
  const auto n = static_cast<uint32_t>(e.first);
  switch (e.type) {
    case MUS_RELEASE: return MidiShortEvent(0x80 + c, n, velocities[c]);
    case MUS_PLAY:
      if (e.newvelocity) velocities[c] = static_cast<uint8_t>(e.second);
      return MidiShortEvent(0x90 + c, n & 127, velocities[c]);
    // The 8-bit bend becomes MIDI's 14 bits, low seven first: 128 gives 0 and 64, the centre; 129
    // gives 64 and 64.
    case MUS_PITCH: return MidiShortEvent(0xE0 + c, (n & 1) << 6, n >> 1);
    case MUS_SYSTEM: return MidiShortEvent(0xB0 + c, static_cast<uint32_t>(XLateMUSControl(e.first)), 0);
    default:
      if (n == 0) return MidiShortEvent(0xC0 + c, static_cast<uint32_t>(e.second), 64);
      return MidiShortEvent(0xB0 + c, CONTROLLERS[n], static_cast<uint32_t>(e.second));
  }
}

bool IsMus(const void* data, int32_t size) { return I_IsMusData(data, size) && size >= 8; }

}  // namespace

bool I_IsMusData(const void* data, int32_t size) { return data && size >= 4 && std::memcmp(data, MUSMAGIC, 4) == 0; }

// The results are MIDI channel mode messages, such as 123 for all notes off.
int32_t XLateMUSControl(int32_t code) {
  switch (code) {
    case 10: return 120;
    case 11: return 123;
    case 12: return 126;
    case 13: return 127;
    case 14: return 121;
    default: return -1;
  }
}

int32_t I_CountMusEvents(const void* data, int32_t size) {
  if (!IsMus(data, size)) return 2;
  TMusReader reader(data, size);
  int32_t count = 0;
  musevent_t e;
  while (reader.Next(e)) {
    if (!Skipped(e)) count++;
    if (e.end) break;
  }
  return count + 2;
}

bool I_MusToMidi(const void* data, int32_t size, std::vector<midistreamevent_t>& events) {
  if (!I_IsMusData(data, size)) {
    I_Warning("I_MusToMidi(): Not a MUS file\r\n");
    return false;
  }
  events.assign(static_cast<size_t>(I_CountMusEvents(data, size)), midistreamevent_t{});
  // From 131072 for miditempo 0 up to 196352 for 255; higher bits are ignored.
  const uint32_t tempo = 2 * 65536 + (static_cast<uint32_t>(miditempo) & 255) * 256;
  events[0].event = events[1].event = MidiTempoEvent(tempo);
  // Data of 4 to 7 bytes has the magic but no full header, and yields the two tempo events alone.
  if (!IsMus(data, size)) return true;
  TMusReader reader(data, size);
  uint8_t velocities[16] = {};
  uint32_t delta = 0;
  size_t out = 2;
  musevent_t e;
  while (out < events.size() && reader.Next(e)) {
    if (e.type == MUS_SYSTEM && XLateMUSControl(e.first) < 0) {
      I_Warning("XLateMUSControl(): Unknown control %d\r\n", e.first);
    }
    if (Skipped(e)) {
      // A dropped event must not lose its time: with 5 ticks pending and a delay of 3, the next
      // kept event gets delta 8.
      delta += e.delay;
      continue;
    }
    events[out].delta = delta;
    // An end keeps the default event and serves to carry the last delay, so the repeat starts on
    // time.
    if (!e.end) events[out].event = Translate(e, velocities);
    out++;
    delta = e.delay;
    if (e.end) break;
  }
  return true;
}
