// The sample's sound effects: tones, sweeps and noise by the sound's name.
#include <cmath>
#include <string>

#include "resources/tz_datwriter.h"
#include "resources/tz_soundnames.h"
#include "sample_parts.h"
#include "sample_random.h"

namespace {

// Sounds, 8-bit unsigned at 11,025 Hz.
TBytes Sound(int32_t index, const std::string& name) {
  // Seeding from the index gives each sound its own noise, the same on every run.
  TRandom r{static_cast<uint32_t>(index * 31 + 7)};
  auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
  // Noise takes precedence: a name that also contains Shot gets no sweep.
  const bool noise = has("Explo") || has("Crash") || has("Hit") || has("Die");
  const int32_t length = noise ? 6000 : has("Music") || has("EndOfLevel") ? 8000 : 2500;
  // Other tones spread over 400 to 1060 Hz by index; index 14 gives 520.
  const double start = noise ? 0 : has("Shot") || has("Laser") ? 1800 : 400 + 60 * (index % 12);
  TBytes samples(static_cast<size_t>(length));
  double phase = 0;
  for (int32_t i = 0; i < length; i++) {
    const double t = double(i) / length;
    const double envelope = (1 - t) * (1 - t);
    double v;
    if (noise) v = (r.Below(256) - 128) / 128.0;
    else {
      // The level's end climbs in four steps to 1.75 times the start; a shot slides from 1800
      // toward 540.
      const double f = has("EndOfLevel") ? start * (1 + std::floor(t * 4) / 4) : has("Shot") ? start * (1 - 0.7 * t) : start;
      // Adding up the phase lets the pitch change without a jump in the wave.
      phase += f / 11025.0;
      v = phase - std::floor(phase) < 0.5 ? 1 : -1;
    }
    // Silence is 128, and the factor 90 keeps samples between 38 and 218.
    samples[size_t(i)] = static_cast<uint8_t>(128 + static_cast<int>(v * envelope * 90));
  }
  return TarnoDatWriter::Wave(11025, samples);
}

}  // namespace

void AddSampleSounds(TarnoDatWriter& dat) {
  for (int32_t i = 0; i < TZ_NUMSOUNDS; i++) dat.Add(TZ_SoundResourceNames[i], Sound(i, TZ_SoundResourceNames[i]));
}
