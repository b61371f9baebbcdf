// Golden images: an 8-bit screen compared with a grey PNG of its palette
// indexes under tests/game/golden/. With MOX_UPDATE_GOLDEN=1 in the
// environment the image is written instead, to be looked at and committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "resources/png_codec.h"

inline void ExpectGolden(const std::string& name, const uint8_t* pixels, int32_t width, int32_t height) {
  const std::string path = std::string(MOX_GOLDEN_DIR) + "/" + name + ".png";
  const char* write = std::getenv("MOX_UPDATE_GOLDEN");
  if (write && std::string(write) == "1") {
    std::filesystem::create_directories(MOX_GOLDEN_DIR);
    TPNGObject png;
    png.CreateImage(PNG_GRAY, 8, width, height);
    for (int32_t y = 0; y < height; y++)
      std::copy_n(pixels + static_cast<size_t>(y) * width, width, png.ScanLine(y));
    png.SaveToFile(path);
    ASSERT_EQ(png.FetchLastError(), "");
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "no golden image " << path;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  TDMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Seek(0, 0);
  TPNGObject png;
  png.LoadFromStream(stream);
  ASSERT_EQ(png.FetchLastError(), "") << path;
  ASSERT_EQ(png.Width(), width);
  ASSERT_EQ(png.Height(), height);
  int32_t differ = 0, first = -1;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++)
      if (png.ScanLine(y)[x] != pixels[static_cast<size_t>(y) * width + x] && differ++ == 0) first = y * width + x;
  EXPECT_EQ(differ, 0) << name << ": first at (" << first % width << ", " << first / width << ")";
}
