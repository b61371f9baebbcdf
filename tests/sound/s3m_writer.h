// Writes small S3M and XM modules: S3M with instruments, an order list and
// packed pattern rows, laid out as a tracker saves them; XM with one sampled
// instrument and patterns of notes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace s3mfix {

using TBytes = std::vector<uint8_t>;

struct TInstrument {
  uint8_t type = 1;
  uint32_t c2rate = 8363;
  uint8_t volume = 64;
  // Samples are unsigned with 128 as the middle, so 192 is a constant level of +64.
  std::vector<uint8_t> samples = std::vector<uint8_t>(1000, 192);
  bool loop = false;
  uint32_t loopbegin = 0;
  uint32_t loopend = 0;
};

// 255 where the row names nothing for the channel.
struct TEntry {
  uint8_t note = 255;
  uint8_t instrument = 0;
  uint8_t volume = 255;
  uint8_t command = 255;
  uint8_t info = 0;
};

// Little-endian, and only the low 16 bits of v are kept; Put32 relies on that for its lower half.
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
// Rounds the size up to a multiple of 16 with zeros: 97 becomes 112, while 96 stays 96.
inline void Pad16(TBytes& out) { out.resize((out.size() + 15) / 16 * 16, 0); }

using TPattern = std::array<std::map<int, TEntry>, 64>;

// Holds the module as public fields that a test may change before calling Bytes. Instruments are
// numbered from 1 and patterns from 0, and the order list starts as pattern 0 alone.
class TS3MWriter {
 public:
  // One channel on the left (setting 0); the others off.
  TS3MWriter() {
    channels.fill(255);
    channels[0] = 0;
  }

  int AddInstrument(const TInstrument& instrument = {}) {
    instruments.push_back(instrument);
    return static_cast<int>(instruments.size());
  }
  int AddPattern() {
    patterns.emplace_back();
    return static_cast<int>(patterns.size()) - 1;
  }
  // A second entry for the same row and channel replaces the first. The pattern must already have
  // been added, since its number is not checked.
  void Set(int pattern, int row, int channel, TEntry entry) {
    patterns[static_cast<size_t>(pattern)][static_cast<size_t>(row)][channel] = entry;
  }

  TBytes Bytes() const {
    TBytes out(96, 0);
    std::memcpy(out.data(), "mox test", 8);
    out[28] = 0x1A;
    out[29] = 16;
    Put16(&out[32], static_cast<uint32_t>(orders.size()));
    Put16(&out[34], static_cast<uint32_t>(instruments.size()));
    Put16(&out[36], static_cast<uint32_t>(patterns.size()));
    Put16(&out[42], 2);  // unsigned samples
    std::memcpy(&out[44], "SCRM", 4);
    out[48] = globalvolume;
    out[49] = speed;
    out[50] = tempo;
    out[51] = mastervolume;
    std::memcpy(&out[64], channels.data(), 32);
    out.insert(out.end(), orders.begin(), orders.end());
    const size_t table = out.size();
    // Reserves one 16-bit slot for each instrument and then each pattern. The slots are filled in
    // below, once the place of each block is known.
    out.resize(table + 2 * (instruments.size() + patterns.size()), 0);
    for (size_t i = 0; i < instruments.size(); i++) {
      Pad16(out);
      // Positions are stored divided by 16, so every block has to be padded to a 16-byte boundary
      // first; byte 112 is stored as 7.
      Put16(&out[table + 2 * i], static_cast<uint32_t>(out.size() / 16));
      AppendInstrument(out, instruments[i]);
    }
    for (size_t i = 0; i < patterns.size(); i++) {
      Pad16(out);
      Put16(&out[table + 2 * (instruments.size() + i)], static_cast<uint32_t>(out.size() / 16));
      AppendPattern(out, patterns[i]);
    }
    // Padding after the last row, as trackers leave.
    out.resize(out.size() + 16 - out.size() % 16, 0);
    return out;
  }

  std::array<uint8_t, 32> channels{};
  uint8_t speed = 6;
  uint8_t tempo = 125;
  uint8_t globalvolume = 64;
  uint8_t mastervolume = 64;
  std::vector<uint8_t> orders = {0};
  std::vector<TInstrument> instruments;
  std::vector<TPattern> patterns;

 private:
  // The header, then its sample data at the next 16-byte boundary.
  static void AppendInstrument(TBytes& out, const TInstrument& ins) {
    const size_t at = out.size();
    out.resize(at + 80, 0);
    Pad16(out);
    const size_t data = out.size();
    // Taken only after both resizes, because growing the vector may move its bytes and leave an
    // older pointer dangling. The last use of h comes before the samples are appended for the same
    // reason.
    uint8_t* h = &out[at];
    h[0] = ins.type;
    // The sample position, also divided by 16, is 24 bits wide: its top byte goes here and the low
    // 16 bits follow at offset 14.
    h[13] = static_cast<uint8_t>((data / 16) >> 16);
    Put16(h + 14, static_cast<uint32_t>(data / 16));
    Put32(h + 16, static_cast<uint32_t>(ins.samples.size()));
    Put32(h + 20, ins.loopbegin);
    Put32(h + 24, ins.loopend);
    h[28] = ins.volume;
    h[31] = ins.loop ? 1 : 0;
    Put32(h + 32, ins.c2rate);
    std::memcpy(h + 76, "SCRS", 4);
    out.insert(out.end(), ins.samples.begin(), ins.samples.end());
  }
  static void AppendPattern(TBytes& out, const TPattern& pattern) {
    TBytes packed;
    for (const auto& row : pattern) {
      for (const auto& [channel, e] : row) {
        // The channel number fills the low five bits, and the flags added below tell a reader
        // which fields follow. Note 64 with instrument 1 on channel 0 packs to 32, 64, 1. An
        // instrument is written only together with a note.
        uint8_t b = static_cast<uint8_t>(channel);
        if (e.note != 255) b |= 32;
        if (e.volume != 255) b |= 64;
        if (e.command != 255) b |= 128;
        packed.push_back(b);
        if (b & 32) packed.insert(packed.end(), {e.note, e.instrument});
        if (b & 64) packed.push_back(e.volume);
        if (b & 128) packed.insert(packed.end(), {e.command, e.info});
      }
      // A zero byte ends each row, so an empty row is this one byte.
      packed.push_back(0);
    }
    const size_t at = out.size();
    out.resize(at + 2, 0);
    // The stored length includes its own two bytes: an empty pattern has 64 row ends and stores
    // 66.
    Put16(&out[at], static_cast<uint32_t>(packed.size() + 2));
    out.insert(out.end(), packed.begin(), packed.end());
  }
};

// An XM of one channel, one instrument of one 8-bit sample and patterns of
// 64 rows, each note a (row, note) with instrument 1.
inline TBytes XMModule(const std::vector<std::vector<std::pair<int, uint8_t>>>& patterns,
                       const std::vector<int8_t>& sample) {
  // 60 bytes of fixed fields plus the 276 bytes that the header size at offset 60 counts, starting
  // from itself.
  TBytes out(336, 0);
  // Copies 25 characters, the 17 of the signature and the 8 of the title, without the terminating
  // zero.
  std::memcpy(out.data(), "Extended Module: mox test", 25);
  out[37] = 0x1A;
  Put16(&out[58], 0x0104);
  Put32(&out[60], 276);
  Put16(&out[64], static_cast<uint32_t>(patterns.size()));  // song length
  Put16(&out[68], 1);                                        // channels
  Put16(&out[70], static_cast<uint32_t>(patterns.size()));
  Put16(&out[72], 1);  // instruments
  Put16(&out[74], 1);  // linear frequencies
  Put16(&out[76], 6);
  Put16(&out[78], 125);
  for (size_t i = 0; i < patterns.size(); i++) out[80 + i] = static_cast<uint8_t>(i);
  for (const auto& notes : patterns) {
    TBytes rows(64, 0x80);  // an empty packed cell per row
    // Going from the last note back keeps the row indexes valid, as each insertion shifts only the
    // bytes after it. This needs the notes in ascending row order with no row twice.
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
      const auto at = rows.begin() + it->first;
      *at = 0x83;  // note and instrument follow
      rows.insert(at + 1, {it->second, 1});
    }
    const size_t h = out.size();
    out.resize(h + 9, 0);
    Put32(&out[h], 9);
    Put16(&out[h + 5], 64);
    // The packed size grows by two for each note, so two notes give 64 + 4 = 68.
    Put16(&out[h + 7], static_cast<uint32_t>(rows.size()));
    out.insert(out.end(), rows.begin(), rows.end());
  }
  const size_t ins = out.size();
  out.resize(ins + 263 + 40, 0);
  Put32(&out[ins], 263);
  Put16(&out[ins + 27], 1);
  Put32(&out[ins + 29], 40);
  // Valid only until out grows again, so the sample header must be complete before the loop below
  // appends data.
  uint8_t* s = &out[ins + 263];
  Put32(s, static_cast<uint32_t>(sample.size()));
  s[12] = 64;   // volume
  s[15] = 128;  // panning
  int8_t last = 0;
  for (int8_t v : sample) {
    // The difference wraps to a byte, which a reader undoes by adding in 8 bits. Samples 48, 48,
    // -48 are stored as 48, 0, -96, and a step from -100 to 100 is stored as 200.
    out.push_back(static_cast<uint8_t>(v - last));  // stored as deltas
    last = v;
  }
  return out;
}

}  // namespace s3mfix
