// person_demo FILE: the largest forward move and the smallest angle turn of a
// recorded demo's commands, as "forward N" and "turn N" lines.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "game/g_demofile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: person_demo FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  demoheader_t header;
  if (G_ParseDemoHeader(data, bytes.size(), header) != DEMO_OK || header.vanilla) {
    std::fprintf(stderr, "person_demo: %s: no demo of this engine\n", argv[1]);
    return 2;
  }
  int forward = 0, turn = 0;
  for (size_t at = header.length; at + DEMOCMDSIZE <= bytes.size() && data[at] != DEMOMARKER; at += DEMOCMDSIZE) {
    const ticcmd_t cmd = G_DecodeDemoCommand(data + at);
    forward = std::max<int>(forward, cmd.forwardmove);
    turn = std::min<int>(turn, cmd.angleturn);
  }
  std::printf("forward %d\nturn %d\n", forward, turn);
  return 0;
}
