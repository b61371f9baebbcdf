// The sample's music: small four-channel tracker modules.
#include <string>

#include "resources/tz_datwriter.h"
#include "sample_parts.h"
#include "sample_random.h"

namespace {

// A four-channel tracker module: one looped square sample, a bass line and
// a melody over `patterns` patterns.
TBytes Module(const std::string& title, uint32_t seed, int32_t patterns) {
  TRandom r{seed};
  TBytes out;
  auto put = [&](const std::string& s, size_t n) {
    for (size_t i = 0; i < n; i++) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
  };
  // High byte first, as the module format wants its 16-bit numbers: 856 goes out as 03 58.
  auto be16 = [&](int32_t v) { out.push_back(static_cast<uint8_t>(v >> 8)), out.push_back(static_cast<uint8_t>(v)); };
  put(title, 20);
  constexpr int32_t kSampleWords = 16;
  // All 31 headers are written, 30 bytes each, used or not, because the song data after them has a
  // fixed place. Lengths count 16-bit words: 16 here stands for the 32 bytes of wave added at the
  // end.
  for (int32_t s = 0; s < 31; s++) {
    put(s == 0 ? "square" : "", 22);
    be16(s == 0 ? kSampleWords : 0);
    out.push_back(0);                 // finetune
    out.push_back(s == 0 ? 40 : 0);   // volume
    be16(0);
    be16(s == 0 ? kSampleWords : 1);  // loop over the whole sample
  }
  out.push_back(static_cast<uint8_t>(patterns));
  out.push_back(127);
  for (int32_t i = 0; i < 128; i++) out.push_back(static_cast<uint8_t>(i < patterns ? i : 0));
  put("M.K.", 4);
  static const int32_t kPeriods[] = {428, 381, 339, 320, 285, 254, 226, 214};  // C major from C-2
  for (int32_t p = 0; p < patterns; p++)
    for (int32_t row = 0; row < 64; row++)
      for (int32_t ch = 0; ch < 4; ch++) {
        int32_t period = 0;
        // Five and eight share no factor, so the eight bass notes of a pattern use each period
        // once: pattern 0 takes entries 0, 5, 2, 7, 4, 1, 6, 3. Doubling the period drops the note
        // an octave.
        if (ch == 0 && row % 8 == 0) period = kPeriods[(p * 3 + row / 8 * 5) % 8] * 2;
        if (ch == 1 && row % 4 == 2 && r.Below(3)) period = kPeriods[r.Below(8)];
        if (ch == 2 && row % 16 == 4) period = kPeriods[(row / 16 + p) % 8] / 2 * 2;
        const int32_t sample = period ? 1 : 0;
        // A cell splits the sample number round 12 bits of period: period 856 with sample 1
        // becomes 03 58 10 00.
        out.push_back(static_cast<uint8_t>((sample & 0xf0) | (period >> 8)));
        out.push_back(static_cast<uint8_t>(period));
        out.push_back(static_cast<uint8_t>((sample & 0x0f) << 4));
        out.push_back(0);
      }
  // One cycle of the square: 48, then -48 when read as signed bytes.
  for (int32_t i = 0; i < 2 * kSampleWords; i++) out.push_back(i < kSampleWords ? 0x30 : 0xd0);
  return out;
}

}  // namespace

void AddSampleMusic(TarnoDatWriter& dat) {
  dat.Add("IntroMusic", Module("mox intro", 1, 2));
  dat.Add("MusicModule[1][1]", Module("depot", 2, 4));
  dat.Add("MusicModule[1][2]", Module("yard", 3, 4));
}
