// Golden images: the frame compared byte for byte with a small PNG beside
// this file (golden/<name>.png): screen 0's palette indexes in 8-bit mode
// (an indexed PNG), I_ReadScreen32's colours in 32-bit mode (RGB). A
// mismatch writes the actual picture beside the test's run and tells the
// count, the first differing pixels and both SHA-1s; only MOX_UPDATE_GOLDEN=1
// rewrites the golden file, for a person to review.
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

inline std::string Folder() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/golden/";
}

// The frame as PNG sample bytes: one index or three colour bytes a pixel.
inline std::vector<uint8_t> FrameSamples() {
  const size_t pixels = static_cast<size_t>(ScreenWidth) * ScreenHeight;
  if (VideoMode == 0) return {ScreenBuffers[0], ScreenBuffers[0] + pixels};
  std::vector<uint32_t> colours(pixels);
  I_ReadScreen32(colours.data());
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels * 3);
  for (uint32_t c : colours) {
    rgb.push_back(static_cast<uint8_t>(c >> 16));
    rgb.push_back(static_cast<uint8_t>(c >> 8));
    rgb.push_back(static_cast<uint8_t>(c));
  }
  return rgb;
}

inline void SavePNG(const std::string& path, const std::vector<uint8_t>& samples) {
  TPNGObject png;
  const int32_t channels = VideoMode == 0 ? 1 : 3;
  png.CreateImage(VideoMode == 0 ? 3 : 2, 8, ScreenWidth, ScreenHeight);
  if (VideoMode == 0) {
    // The palette of the moment, so that a person can look at it.
    pngcolor_t colours[256];
    for (int32_t i = 0; i < 256; i++)
      colours[i] = {static_cast<uint8_t>(Palette32[i] >> 16), static_cast<uint8_t>(Palette32[i] >> 8),
                    static_cast<uint8_t>(Palette32[i])};
    png.SetPalette(colours, 256);
  }
  for (int32_t y = 0; y < ScreenHeight; y++)
    std::copy_n(samples.data() + static_cast<size_t>(y) * ScreenWidth * channels, ScreenWidth * channels,
                png.ScanLine(y));
  png.SaveToFile(path);
}

// The golden file's samples; empty when it is missing or of another size.
inline std::vector<uint8_t> LoadPNG(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TDMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Seek(0, 0);
  TPNGObject png;
  png.LoadFromStream(stream);
  const int32_t channels = VideoMode == 0 ? 1 : 3;
  if (png.HasError() || png.Width() != ScreenWidth || png.Height() != ScreenHeight) return {};
  std::vector<uint8_t> samples;
  for (int32_t y = 0; y < ScreenHeight; y++) samples.insert(samples.end(), png.ScanLine(y), png.ScanLine(y) + ScreenWidth * channels);
  return samples;
}

inline ::testing::AssertionResult FrameMatches(const std::string& name) {
  const std::vector<uint8_t> actual = FrameSamples();
  const std::string path = Folder() + name + ".png";
  const char* update = std::getenv("MOX_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    SavePNG(path, actual);
    return ::testing::AssertionSuccess() << "rewritten " << path;
  }
  const std::vector<uint8_t> expected = LoadPNG(path);
  if (expected == actual) return ::testing::AssertionSuccess();
  const std::string written = name + ".actual.png";
  SavePNG(written, actual);
  std::ostringstream out;
  out << path << ": ";
  if (expected.size() != actual.size()) {
    out << "missing or of another size";
  } else {
    const int32_t channels = VideoMode == 0 ? 1 : 3;
    int32_t count = 0;
    for (size_t i = 0; i < actual.size(); i += channels) {
      if (std::equal(actual.begin() + i, actual.begin() + i + channels, expected.begin() + i)) continue;
      if (count++ < 5) {
        const size_t pixel = i / channels;
        out << "(" << pixel % ScreenWidth << ", " << pixel / ScreenWidth << ") " << int(expected[i]) << " -> "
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

}  // namespace golden
