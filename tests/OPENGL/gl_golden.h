// Read-back frames against golden PNGs with a rasteriser's tolerance: every
// channel within 3 on at least 99.5 % of the pixels. A mismatch writes the
// actual picture and a difference picture beside the test's run and names
// the worst pixel; only MOX_UPDATE_GOLDEN=1 rewrites the golden file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../render_soft/golden.h"

namespace glgolden {

inline std::string Folder() { return std::string(MOX_TESTS_DIR) + "/OPENGL/golden/"; }


inline ::testing::AssertionResult FrameMatches(const std::string& name, const std::vector<uint32_t>& pixels,
                                               int32_t width, int32_t height) {
  const std::string path = Folder() + name + ".png";
  const std::vector<uint8_t> actual = golden::ColourSamples(pixels);
  const char* update = std::getenv("MOX_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    golden::SavePNG(path, actual, width, height, 3);
    return ::testing::AssertionSuccess() << "rewritten " << path;
  }
  const std::vector<uint8_t> expected = golden::LoadPNG(path, width, height, 3);
  if (expected.size() != actual.size()) {
    golden::SavePNG(name + ".actual.png", actual, width, height, 3);
    return ::testing::AssertionFailure() << path << " is missing or of another size";
  }
  std::vector<uint8_t> diff(actual.size());
  int64_t bad = 0, worstat = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.size(); i += 3) {
    int most = 0;
    for (size_t c = i; c < i + 3; ++c) {
      const int d = std::abs(int(actual[c]) - int(expected[c]));
      diff[c] = static_cast<uint8_t>(std::min(255, d * 16));
      most = std::max(most, d);
    }
    if (most > 3) ++bad;
    if (most > worst) {
      worst = most;
      worstat = static_cast<int64_t>(i / 3);
    }
  }
  const int64_t pixelcount = int64_t(width) * height;
  if (bad * 1000 <= pixelcount * 5) return ::testing::AssertionSuccess();
  golden::SavePNG(name + ".actual.png", actual, width, height, 3);
  golden::SavePNG(name + ".diff.png", diff, width, height, 3);
  std::ostringstream out;
  out << path << ": " << bad << " of " << pixelcount << " pixels differ by more than 3; worst " << worst
      << " at (" << worstat % width << ", " << worstat / width << "); actual and diff written as " << name
      << ".actual.png and " << name << ".diff.png";
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace glgolden
