// Writes small MOD modules: a channel tag, instruments, a sequence and
// pattern cells, laid out as a tracker saves them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace modfix {

struct TSample {
  // The length is stored in words of two bytes; an odd last byte would be written but not counted,
  // shifting the data of the samples after it.
  std::vector<int8_t> data;  // an even count
  int volume = 64;
  int finetune = 0;  // the nibble as stored
  // Words as stored; loop start and length count samples / 2.
  int loopstartword = 0;
  int looplengthword = 1;
};

// Bytes packs a cell into four bytes, which leaves 12 bits for the key, 8 for the instrument, 4
// for the effect and 8 for the parameter.
struct TCell {
  int key = 0;
  int instrument = 0;
  int effect = 0;
  int parameter = 0;
};

// Collects patterns, samples and a sequence in memory; Bytes lays them out and can be called
// repeatedly, since it changes nothing. A pattern must be added before Set writes to it, as
// indexes are not checked.
class TModWriter {
 public:
  // Reads exactly four characters, so the tag must have at least that many.
  TModWriter(const char* tag, int channels) : tag_(tag, 4), channels_(channels) {}

  // Appends a pattern of empty rows; its number.
  int AddPattern() {
    patterns_.emplace_back(static_cast<size_t>(channels_ * 64), TCell{});
    return static_cast<int>(patterns_.size()) - 1;
  }
  void Set(int pattern, int row, int channel, TCell cell) {
    patterns_[static_cast<size_t>(pattern)][static_cast<size_t>(row * channels_ + channel)] = cell;
  }
  // Instruments are numbered from 1 in the order added.
  int AddSample(const TSample& sample) {
    samples_.push_back(sample);
    return static_cast<int>(samples_.size());
  }
  void SetSequence(std::vector<int> sequence) { sequence_ = std::move(sequence); }

  std::vector<uint8_t> Bytes() const {
    // 20 bytes of title, 31 sample headers of 30 bytes, the sequence length and one more byte, 128
    // sequence entries and the 4-byte tag: 20 + 930 + 2 + 128 + 4 = 1084.
    std::vector<uint8_t> out(1084, 0);
    std::memcpy(out.data(), "mox test", 8);
    for (size_t i = 0; i < samples_.size() && i < 31; i++) {
      uint8_t* d = &out[20 + i * 30];
      const TSample& s = samples_[i];
      PutWord(d + 22, static_cast<int>(s.data.size() / 2));
      d[24] = static_cast<uint8_t>(s.finetune & 15);
      d[25] = static_cast<uint8_t>(s.volume);
      PutWord(d + 26, s.loopstartword);
      PutWord(d + 28, s.looplengthword);
    }
    out[950] = static_cast<uint8_t>(sequence_.size());
    out[951] = 127;
    for (size_t i = 0; i < sequence_.size() && i < 128; i++) out[952 + i] = static_cast<uint8_t>(sequence_[i]);
    std::memcpy(&out[1080], tag_.data(), 4);
    // The file has no pattern count, so a reader takes it from the highest sequence entry. The
    // sequence {0, 2} with one added pattern therefore writes three, the last two blank, and the
    // sample data still starts where expected.
    int highest = 0;
    for (int p : sequence_) highest = std::max(highest, p);
    for (int p = 0; p <= highest; p++)
      for (int i = 0; i < channels_ * 64; i++) {
        const TCell c = p < static_cast<int>(patterns_.size()) ? patterns_[static_cast<size_t>(p)][static_cast<size_t>(i)]
                                                               : TCell{};
        // The instrument number is split over two bytes. Key 856 (0x358) with instrument 1 and no
        // effect gives 03 58 10 00.
        out.push_back(static_cast<uint8_t>((c.instrument & 0xF0) | ((c.key >> 8) & 15)));
        out.push_back(static_cast<uint8_t>(c.key & 255));
        out.push_back(static_cast<uint8_t>(((c.instrument & 15) << 4) | (c.effect & 15)));
        out.push_back(static_cast<uint8_t>(c.parameter));
      }
    for (const TSample& s : samples_)
      for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(v));
    return out;
  }

 private:
  // Words in a MOD are big-endian, high byte first.
  static void PutWord(uint8_t* d, int v) {
    d[0] = static_cast<uint8_t>((v >> 8) & 255);
    d[1] = static_cast<uint8_t>(v & 255);
  }

  std::string tag_;
  int channels_;
  std::vector<std::vector<TCell>> patterns_;
  std::vector<TSample> samples_;
  std::vector<int> sequence_ = {0};
};

// 32 samples: 16 of 48 then 16 of -48, looping whole.
inline TSample SquareSample(int volume = 40) {
  TSample s;
  s.data.assign(16, 48);
  s.data.insert(s.data.end(), 16, -48);
  s.volume = volume;
  s.loopstartword = 0;
  // 16 words are the full 32 samples, so the loop covers both halves of the square.
  s.looplengthword = 16;
  return s;
}

}  // namespace modfix
