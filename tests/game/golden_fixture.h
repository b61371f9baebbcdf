// Golden images of the game's screens: an 8-bit buffer's palette indexes
// compared with a PNG under tests/game/golden/ (see render_soft/golden.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../render_soft/golden.h"

inline void ExpectGolden(const std::string& name, const uint8_t* pixels, int32_t width, int32_t height) {
  const std::vector<uint8_t> samples(pixels, pixels + static_cast<size_t>(width) * height);
  EXPECT_TRUE(golden::SamplesMatch(std::string(MOX_GOLDEN_DIR) + "/" + name + ".png", samples, width, height, 1));
}
