// A script's Extended transcendental results to the last bit: the same text
// on every processor, and the nearest long doubles that mpmath gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "pl_host.h"

namespace {

std::string TranscendFile(const char* name) {
  std::ifstream f(std::string(MOX_TESTS_DIR) + "/scripting/data/" + name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(PLTranscend, AThousandValuesPrintTheNearestLongDoubles) {
  const std::string expected = TranscendFile("transcend_1000.out");
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 1000);
  TTestHost host;
  const std::string ours = host.Run(TranscendFile("transcend_1000.pas"));
  ASSERT_EQ(std::count(ours.begin(), ours.end(), '\n'), 1000) << ours.substr(0, 200);
  // Line by line, so that a difference names its value.
  std::istringstream a(ours), b(expected);
  std::string got, want;
  for (int i = 1; std::getline(b, want); i++) {
    std::getline(a, got);
    EXPECT_EQ(got, want) << "i = " << i;
  }
}
