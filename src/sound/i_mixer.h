// The software mixer behind the sound device: 64 voices, each holding its own
// 16-bit copy of one sound's samples, and one music source, summed into
// 48000 Hz stereo 16-bit frames. No device and no locking here: the device
// layer calls Mix on its thread and everything else under its lock.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/i_sfxformat.h"

constexpr int32_t MIXER_RATE = 48000;
constexpr int32_t MIXER_VOICES = 64;
constexpr int32_t MIXER_UNITGAIN = 65536;

// What plays beside the sound effects; Render writes count stereo frames
// (left, right) that the mixer adds to the voices.
class TMusicSource {
 public:
  virtual ~TMusicSource() = default;
  virtual void Render(int16_t* frames, int32_t count) = 0;
};

struct TMixerVoice {
  std::vector<int16_t> samples;  // interleaved when stereo
  int32_t channels = 1;
  uint64_t frames = 0;
  uint64_t position = 0;  // 32.32, in source frames
  uint64_t step = 0;      // source frames per output frame, 32.32
  int32_t leftgain = 0;   // Q16
  int32_t rightgain = 0;
  bool playing = false;
};

class TMixer {
 public:
  // 8- or 16-bit PCM of 1 or 2 channels at 100 .. 200000 Hz.
  static bool Accepts(const sfxformat_t& format);
  // Copies length bytes of samples in that format into the voice, stopped;
  // false (the voice untouched) for a format it does not accept.
  bool Load(int32_t voice, const sfxformat_t& format, const void* data, int32_t length);
  // From the first sample, once.
  void Play(int32_t voice, int32_t leftgain, int32_t rightgain);
  void SetGains(int32_t voice, int32_t leftgain, int32_t rightgain);
  void Stop(int32_t voice);
  // False once the voice has passed its last sample or was stopped.
  bool Playing(int32_t voice) const;
  void SetMusicSource(TMusicSource* source) { music_ = source; }
  TMusicSource* MusicSource() const { return music_; }
  // Sums count stereo frames of every playing voice and the music source.
  void Mix(int16_t* out, int32_t count);

 private:
  void MixVoice(TMixerVoice& voice, int32_t* sums, int32_t count);

  TMixerVoice voices_[MIXER_VOICES];
  TMusicSource* music_ = nullptr;
  std::vector<int32_t> sums_;
  std::vector<int16_t> musicframes_;
};
