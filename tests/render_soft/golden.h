// Golden images: pictures compared byte for byte with small PNGs: the
// presented frame (screen 0's palette indexes in 8-bit mode, I_ReadScreen32's
// colours in 32-bit mode) or any 8-bit buffer. A mismatch writes the actual
// picture beside the test's run and tells the count, the first differing
// pixels and both SHA-1s; only MOX_UPDATE_GOLDEN=1 rewrites the golden file,
// for a person to review.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_sha1.h"
#include "Base/m_stream.h"
#include "Base/v_palettes.h"
#include "resources/png_codec.h"
#include "resources/v_video.h"

namespace golden {

inline std::string Folder() { return std::string(MOX_TESTS_DIR) + "/render_soft/golden/"; }

// 0x00RRGGBB pixels as three colour bytes a pixel in the order the PNG
// object's scan lines keep them (blue first).
inline std::vector<uint8_t> ColourSamples(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> bgr;
  bgr.reserve(pixels.size() * 3);
  for (uint32_t c : pixels)
    for (int shift : {0, 8, 16}) bgr.push_back(static_cast<uint8_t>(c >> shift));
  return bgr;
}

// The frame as PNG sample bytes: one index or three colour bytes a pixel.
inline std::vector<uint8_t> FrameSamples() {
  const size_t pixels = static_cast<size_t>(ScreenWidth) * ScreenHeight;
  if (VideoMode == 0) return {ScreenBuffers[0], ScreenBuffers[0] + pixels};
  std::vector<uint32_t> colours(pixels);
  I_ReadScreen32(colours.data());
  return ColourSamples(colours);
}

// One index a pixel (saved with the palette of the moment, so that a person
// can look at it) or three colour bytes a pixel.
inline void SavePNG(const std::string& path, const std::vector<uint8_t>& samples, int32_t width, int32_t height,
                    int32_t channels) {
  TPNGObject png;
  png.CreateImage(channels == 1 ? 3 : 2, 8, width, height);
  if (channels == 1) {
    pngcolor_t colours[256];
    for (int32_t i = 0; i < 256; i++)
      colours[i] = {static_cast<uint8_t>(Palette32[i] >> 16), static_cast<uint8_t>(Palette32[i] >> 8),
                    static_cast<uint8_t>(Palette32[i])};
    png.SetPalette(colours, 256);
  }
  for (int32_t y = 0; y < height; y++)
    std::copy_n(samples.data() + static_cast<size_t>(y) * width * channels, width * channels, png.ScanLine(y));
  png.SaveToFile(path);
}

// Reads the PNG file at path; false when it is missing or unreadable.
inline bool ReadPNG(const std::string& path, TPNGObject& png) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TDMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Seek(0, 0);
  png.LoadFromStream(stream);
  return !png.HasError();
}

// The golden file's samples; empty when it is missing or of another size.
inline std::vector<uint8_t> LoadPNG(const std::string& path, int32_t width, int32_t height, int32_t channels) {
  TPNGObject png;
  if (!ReadPNG(path, png) || png.Width() != width || png.Height() != height) return {};
  std::vector<uint8_t> samples;
  for (int32_t y = 0; y < height; y++) samples.insert(samples.end(), png.ScanLine(y), png.ScanLine(y) + width * channels);
  return samples;
}

// Compares the samples with the golden file at path. A mismatch writes the
// actual picture beside the test's run; MOX_UPDATE_GOLDEN=1 rewrites the
// golden file instead.
inline ::testing::AssertionResult SamplesMatch(const std::string& path, const std::vector<uint8_t>& actual,
                                               int32_t width, int32_t height, int32_t channels) {
  const char* update = std::getenv("MOX_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    SavePNG(path, actual, width, height, channels);
    return ::testing::AssertionSuccess() << "rewritten " << path;
  }
  const std::vector<uint8_t> expected = LoadPNG(path, width, height, channels);
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::string name = path.substr(path.rfind('/') + 1);
  const std::string written = name.substr(0, name.rfind('.')) + ".actual.png";
  SavePNG(written, actual, width, height, channels);
  std::ostringstream out;
  out << path << ": ";
  if (expected.size() != actual.size()) {
    out << "missing or of another size";
  } else {
    int32_t count = 0;
    for (size_t i = 0; i < actual.size(); i += channels) {
      if (std::equal(actual.begin() + i, actual.begin() + i + channels, expected.begin() + i)) continue;
      if (count++ < 5) {
        const size_t pixel = i / channels;
        out << "(" << pixel % width << ", " << pixel / width << ") " << int(expected[i]) << " -> "
            << int(actual[i]) << "; ";
      }
    }
    out << count << " pixels differ";
  }
  const auto sha1 = [](const std::vector<uint8_t>& v) {
    return SHA1HexText(SHA1BufferText(v.data(), static_cast<int64_t>(v.size())));
  };
  out << "; golden SHA-1 " << sha1(expected) << ", actual " << sha1(actual) << "; actual written to " << written;
  return ::testing::AssertionFailure() << out.str();
}

// The presented frame against golden/<name>.png beside this file.
inline ::testing::AssertionResult FrameMatches(const std::string& name) {
  return SamplesMatch(Folder() + name + ".png", FrameSamples(), ScreenWidth, ScreenHeight, VideoMode == 0 ? 1 : 3);
}

}  // namespace golden
