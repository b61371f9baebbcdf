// How a sound's volume (0..15) and separation (0..255, 128 = centre) become
// the two Q16 gains of a mixer voice: attenuation and pan in hundredths of a
// decibel, as the sound buffers of the original took them.
#pragma once

#include <cstdint>

// -9961 for volume 0 .. 0 for 15; volumes outside are clamped.
int32_t I_VolumeAttenuation(int32_t volume);
// Negative to the left: 0 -> -1250, 128 -> 0, 255 -> 3711.
int32_t I_SeparationPan(int32_t separation);
// round(65536 * 10^(millibels / 2000)).
int32_t I_MillibelGain(int32_t millibels);
// A negative pan lowers the right side by its size, a positive one the left.
void I_SoundGains(int32_t volume, int32_t separation, int32_t& leftgain, int32_t& rightgain);
// The MIDI players' percentage of a music volume (clamped to 0..15): 0, 7,
// 13 .. 93, 100.
int32_t I_MidiVolumePercent(int32_t volume);
