/*
 * Maps volume and separation to hundredths of a decibel by integer arithmetic, then to a linear
 * gain for each side.
 */
#include "sound/i_soundgain.h"

#include <algorithm>
#include <cmath>

#include "sound/i_mixer.h"

namespace {

constexpr int32_t VolumeTable[16] = {0, 64, 96, 128, 150, 170, 188, 200, 212, 222, 230, 236, 244, 248, 252, 255};

}  // namespace

int32_t I_VolumeAttenuation(int32_t volume) {
  // Adding 1 makes the top entry a full 256: volume 8 gives (213 * 10000 >> 8) - 10000 = -1680.
  return (((VolumeTable[std::clamp(volume, 0, 15)] + 1) * 10000) >> 8) - 10000;
}

int32_t I_SeparationPan(int32_t separation) {
  const int32_t s = std::clamp(separation, 0, 255);
  // Squared, so the two sides are uneven; 192 gives 20480 * 20000 / 262144 = 1562.
  return ((s * s - 16384) * 20000) / 262144;
}

int32_t I_MillibelGain(int32_t millibels) {
  return static_cast<int32_t>(std::lround(MIXER_UNITGAIN * std::pow(10.0, millibels / 2000.0)));
}

void I_SoundGains(int32_t volume, int32_t separation, int32_t& leftgain, int32_t& rightgain) {
  const int32_t attenuation = I_VolumeAttenuation(volume);
  const int32_t pan = I_SeparationPan(separation);
  leftgain = I_MillibelGain(attenuation - std::max(pan, 0));
  rightgain = I_MillibelGain(attenuation - std::max(-pan, 0));
}

int32_t I_MidiVolumePercent(int32_t volume) {
  constexpr int32_t PERCENT[16] = {0, 7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93, 100};
  return PERCENT[std::clamp(volume, 0, 15)];
}
