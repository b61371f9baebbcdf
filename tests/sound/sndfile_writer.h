// Sound files written by libsndfile at test time, so that no binary fixture
// is kept: a sine, a ramp of given values, or silence.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sndfix {

constexpr int OGG_VORBIS = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int FLAC_16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int VOC_8 = SF_FORMAT_VOC | SF_FORMAT_PCM_U8;
constexpr int AU_16 = SF_FORMAT_AU | SF_FORMAT_PCM_16;

// Writes the 16-bit values (interleaved) as a file of that format; its bytes.
inline std::string WriteShorts(const std::string& path, int format, int rate, int channels,
                               const std::vector<short>& values) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return {};
  sf_writef_short(file, values.data(), static_cast<sf_count_t>(values.size()) / channels);
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A mono sine of the given peak (full scale 1.0) as 16-bit values.
inline std::vector<short> Sine(int frames, double peak, double cycles = 40) {
  std::vector<short> out(static_cast<size_t>(frames));
  const double pi = std::acos(-1.0);
  for (int i = 0; i < frames; i++)
    out[static_cast<size_t>(i)] = static_cast<short>(std::lround(peak * 32767 * std::sin(2 * pi * cycles * i / frames)));
  return out;
}

// The 16-bit samples of a WAV image's data bytes.
inline std::vector<short> Shorts(const uint8_t* data, int32_t bytes) {
  std::vector<short> out(static_cast<size_t>(bytes / 2));
  for (size_t i = 0; i < out.size(); i++) out[i] = static_cast<short>(data[2 * i] | (data[2 * i + 1] << 8));
  return out;
}

}  // namespace sndfix
