/*
 * Mixes the sound voices and one optional music source into 16-bit stereo frames. Load converts a
 * sound to 16-bit samples and computes its step through them, Play starts it from the beginning,
 * and Mix adds up the playing voices and the music. Positions are fixed point, with the frame in
 * the high 32 bits and the fraction in the low 32. The methods take no lock themselves.
 */
#include "sound/i_mixer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t MINRATE = 100;
constexpr int32_t MAXRATE = 200000;

bool ValidVoice(int32_t voice) { return voice >= 0 && voice < MIXER_VOICES; }

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

bool TMixer::Accepts(const sfxformat_t& format) {
  return format.formattag == WAVE_FORMAT_PCM && (format.bitspersample == 8 || format.bitspersample == 16) &&
         (format.channels == 1 || format.channels == 2) && format.samplespersec >= MINRATE &&
         format.samplespersec <= MAXRATE;
}

// Refusing a voice or format leaves the voice as it was; otherwise its old sound is replaced and
// stopped. Null data or a length of 0 or less loads an empty sound and still returns true.
bool TMixer::Load(int32_t voice, const sfxformat_t& format, const void* data, int32_t length) {
  if (!ValidVoice(voice) || !Accepts(format)) return false;
  TMixerVoice& v = voices_[voice];
  const int32_t width = format.bitspersample / 8;
  const size_t count = data ? static_cast<size_t>(std::max(length, 0) / width) : 0;
  v.samples.resize(count);
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < count; i++) {
    if (width == 1) {
      // Unsigned bytes are centred on 128 and widened: 0 gives -32768, 128 gives 0 and 255 gives
      // 32512.
      v.samples[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
    } else {
      v.samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
  }
  v.channels = format.channels;
  v.frames = count / static_cast<size_t>(v.channels);
  // A sound at half the mixer's rate gets step 0x80000000, half a frame for each output frame.
  v.step = (static_cast<uint64_t>(format.samplespersec) << 32) / MIXER_RATE;
  v.position = 0;
  v.playing = false;
  return true;
}

void TMixer::Play(int32_t voice, int32_t leftgain, int32_t rightgain) {
  if (!ValidVoice(voice)) return;
  TMixerVoice& v = voices_[voice];
  v.position = 0;
  v.leftgain = leftgain;
  v.rightgain = rightgain;
  // An empty sound never counts as playing.
  v.playing = v.frames > 0;
}

// Leaves the position alone, so a sound can change loudness or side while it plays.
void TMixer::SetGains(int32_t voice, int32_t leftgain, int32_t rightgain) {
  if (!ValidVoice(voice)) return;
  voices_[voice].leftgain = leftgain;
  voices_[voice].rightgain = rightgain;
}

void TMixer::Stop(int32_t voice) {
  if (ValidVoice(voice)) voices_[voice].playing = false;
}

bool TMixer::Playing(int32_t voice) const { return ValidVoice(voice) && voices_[voice].playing; }

void TMixer::MixVoice(TMixerVoice& v, int32_t* sums, int32_t count) {
  const int16_t* samples = v.samples.data();
  const uint64_t channels = static_cast<uint64_t>(v.channels);
  // For mono this is 0, so both sides read the same sample.
  const uint64_t right = channels - 1;
  for (int32_t i = 0; i < count; i++) {
    const uint64_t frame = v.position >> 32;
    if (frame >= v.frames) {
      v.playing = false;
      return;
    }
    // Between this sample and the next; the last one is held.
    const uint64_t next = frame + 1 < v.frames ? frame + 1 : frame;
    const int64_t fraction = static_cast<int64_t>(v.position & 0xFFFFFFFFu);
    const int16_t* a = samples + frame * channels;
    const int16_t* b = samples + next * channels;
    // Between samples 100 and 200 with fraction 0x80000000 this gives 150. The gain below is in
    // 65536ths, so 32768 makes that 75.
    const int64_t left = a[0] + (((int64_t{b[0]} - a[0]) * fraction) >> 32);
    const int64_t rightsample = a[right] + (((int64_t{b[right]} - a[right]) * fraction) >> 32);
    sums[2 * i] += static_cast<int32_t>((left * v.leftgain) >> 16);
    sums[2 * i + 1] += static_cast<int32_t>((rightsample * v.rightgain) >> 16);
    v.position += v.step;
  }
  // Ends a sound that has just used its last frame, so Playing turns false now and not in the next
  // Mix.
  if ((v.position >> 32) >= v.frames) v.playing = false;
}

void TMixer::Mix(int16_t* out, int32_t count) {
  if (count <= 0) return;
  // Sums are 32 bits wide and clamped only at the end: two voices at 20000 reach 40000 and come
  // out as 32767, while opposite peaks can still cancel.
  sums_.assign(static_cast<size_t>(count) * 2, 0);
  for (TMixerVoice& v : voices_)
    if (v.playing) MixVoice(v, sums_.data(), count);
  if (music_) {
    // Zeroed first, so frames the source leaves unwritten add nothing.
    musicframes_.assign(static_cast<size_t>(count) * 2, 0);
    music_->Render(musicframes_.data(), count);
    for (size_t i = 0; i < sums_.size(); i++) sums_[i] += musicframes_[i];
  }
  for (size_t i = 0; i < sums_.size(); i++) out[i] = Clamp16(sums_[i]);
}
