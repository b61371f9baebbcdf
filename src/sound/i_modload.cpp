// Reading a module: the channel tag, the length its header promises, and the
// instruments, sequence and patterns.
#include <algorithm>
#include <cstring>

#include "sound/i_modmodule.h"

namespace {

constexpr int32_t MINRATE = 8000;
constexpr int32_t MAXRATE = 128000;
constexpr int32_t MAXVOLUME = 15;
constexpr int32_t GAINSTEP = 4369;  // 15 steps to 65535

// Big-endian, as the module stores its lengths and loop points; these count 16-bit words, so
// callers double the result to get bytes.
int32_t Word(const uint8_t* data, int32_t offset) { return (data[offset] << 8) | data[offset + 1]; }

bool Tag(const uint8_t* data, const char* two) { return data[1082] == two[0] && data[1083] == two[1]; }

// All 128 sequence entries are searched, not just those inside the song's length, because a
// pattern the song never reaches still takes up room ahead of the samples. Missing one would shift
// where every instrument's data begins.
int32_t PatternCount(const uint8_t* data) {
  int32_t highest = 0;
  for (int32_t i = 0; i < 128; i++) highest = std::max(highest, data[952 + i] & 127);
  return highest + 1;
}

// Length, loop and the extra sample after the loop end; offset is where its
// samples begin, avail the bytes left there.
void ReadInstrument(TInstrument& ins, const uint8_t* desc, const uint8_t* samples, int32_t avail) {
  ins.name.assign(reinterpret_cast<const char*>(desc), 22);
  ins.name.resize(strnlen(ins.name.c_str(), 22));
  const int32_t nibble = desc[24] & 15;
  // The nibble is signed: 0..7 become 8..15 and 8..15 become 0..7, so 15 (-1) ends up at 7, just
  // below the neutral 8.
  ins.finetune = (nibble < 8 ? nibble : nibble - 16) + 8;
  ins.volume = std::min(desc[25] & 127, 64);
  const int32_t length = std::clamp(2 * Word(desc, 22), 0, std::max(avail, 0));
  int32_t loopstart = 2 * Word(desc, 26);
  int32_t looplength = 2 * Word(desc, 28);
  // For 1000 bytes, a start of 600 and a length of 500 overrun the end; halving the start to 300
  // makes the loop fit. Otherwise the loop is cut at the end of the data, and a start past that
  // end gives a negative length, which the next test turns into no loop.
  if (loopstart + looplength > length) {
    // Some trackers count the loop start in bytes.
    if (loopstart / 2 + looplength <= length) loopstart /= 2;
    else looplength = length - loopstart;
  }
  // An unlooped instrument keeps its length in loopstart, so loopstart + looplength is the end of
  // the playable samples with or without a loop.
  if (looplength < 4) {
    loopstart = length;
    looplength = 0;
  }
  ins.loopstart = loopstart;
  ins.looplength = looplength;
  ins.data.assign(samples, samples + length);
  ins.data.push_back(0);
  // Interpolation reads one sample ahead, so the last one before the loop end must blend into the
  // loop's first. Without a loop this copies the appended zero onto itself.
  ins.data[static_cast<size_t>(loopstart + looplength)] = ins.data[static_cast<size_t>(loopstart)];
}

}  // namespace

int32_t MOD_VolumeGain(int32_t volume) { return std::clamp(volume, 0, MAXVOLUME) * GAINSTEP; }

int32_t MOD_CalculateNumChannels(const uint8_t* data, int32_t highindex) {
  if (highindex + 1 < MOD_HEADERSIZE) return 0;
  int32_t channels = 0;
  if (Tag(data, "K.") || Tag(data, "K!") || Tag(data, "T.") || Tag(data, "T4")) channels = 4;
  else if (Tag(data, "CH")) channels = 10 * (data[1080] - '0') + (data[1081] - '0');
  else if (Tag(data, "HN")) channels = data[1080] - '0';
  return channels < 0 || channels > MOD_MAXCHANNELS ? 0 : channels;
}

int32_t MOD_FileLength(const uint8_t* data, int32_t highindex) {
  const int32_t channels = MOD_CalculateNumChannels(data, highindex);
  if (channels == 0) return -1;
  // A cell takes 4 bytes and a pattern 64 rows, hence 256 bytes per channel: 4 channels and 10
  // patterns need 10240 bytes besides the header.
  int32_t length = channels * 256 * PatternCount(data) + MOD_HEADERSIZE;
  for (int32_t i = 1; i < MOD_INSTRUMENTS; i++) length += 2 * Word(data, i * 30 + 12);
  return length;
}

bool MOD_SetSampleRate(TModModule& m, int32_t rate) {
  if (rate < MINRATE || rate > MAXRATE) return false;
  m.samplerate = rate;
  return true;
}

int32_t MOD_Initialise(TModModule& m, const uint8_t* data, int32_t highindex, int32_t samplerate,
                       bool interpolation) {
  // The record is cleared before any check, so a failed call leaves no trace of the previous
  // module.
  m = TModModule{};
  m.numchannels = MOD_CalculateNumChannels(data, highindex);
  if (m.numchannels == 0) return -1;
  if (!MOD_SetSampleRate(m, samplerate)) return -2;
  m.interpolation = interpolation;
  const bool fourchannels = m.numchannels <= 4;
  m.c2rate = fourchannels ? 8287 : 8363;
  m.gain = fourchannels ? 2 : 1;
  m.songname.assign(reinterpret_cast<const char*>(data), 20);
  m.songname.resize(strnlen(m.songname.c_str(), 20));
  m.songlength = data[950] & 127;
  m.restart = data[951] & 127;
  if (m.restart >= m.songlength) m.restart = 0;
  for (int32_t i = 0; i < 128; i++) m.sequence[i] = data[952 + i] & 127;
  const int32_t size = highindex + 1;
  const int32_t patternbytes = m.numchannels * 4 * MOD_ROWS * PatternCount(data);
  m.patterns.assign(static_cast<size_t>(patternbytes), 0);
  // Pattern bytes the data does not reach stay zero, which reads as empty cells.
  const int32_t present = std::clamp(size - MOD_HEADERSIZE, 0, patternbytes);
  std::copy(data + MOD_HEADERSIZE, data + MOD_HEADERSIZE + present, m.patterns.begin());
  int32_t offset = MOD_HEADERSIZE + patternbytes;
  for (int32_t i = 1; i < MOD_INSTRUMENTS; i++) {
    TInstrument& ins = m.instruments[i];
    // With short data, offset can pass size; the pointer then stops at the end and the negative
    // remainder makes the instrument empty.
    ReadInstrument(ins, data + 20 + (i - 1) * 30, data + std::min(offset, size), size - offset);
    offset += static_cast<int32_t>(ins.data.size()) - 1;
  }
  // Last, because it already plays the first row and needs the patterns, instruments and sample
  // rate in place.
  MOD_SetPosition(m, 0);
  return 0;
}
