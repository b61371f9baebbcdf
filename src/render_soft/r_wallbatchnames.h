// The wall batch member tables of both depths: four height classes (128,
// 256, 512 and any other) by eight widths, and the members' names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int32_t NUMWALLBATCHHEIGHTCLASSES = 4;
constexpr int32_t MAXWALLBATCHCOLUMNS = 8;

// The height class of a texture height.
constexpr int32_t R_WallBatchHeightClass(int32_t height) {
  return height == 128 ? 0 : height == 256 ? 1 : height == 512 ? 2 : 3;
}

// "<prefix><class>_W<width>" by [height class][width - 1].
template <size_t N>
constexpr auto R_WallBatchDrawerNames(const char (&prefix)[N]) {
  constexpr const char* classes[] = {"128", "256", "512", "Any"};
  std::array<std::array<std::array<char, N + 6>, MAXWALLBATCHCOLUMNS>, NUMWALLBATCHHEIGHTCLASSES> names{};
  for (int32_t c = 0; c < NUMWALLBATCHHEIGHTCLASSES; c++)
    for (int32_t w = 0; w < MAXWALLBATCHCOLUMNS; w++) {
      auto& name = names[c][w];
      size_t n = 0;
      for (size_t i = 0; i + 1 < N; i++) name[n++] = prefix[i];
      for (int32_t i = 0; i < 3; i++) name[n++] = classes[c][i];
      name[n++] = '_';
      name[n++] = 'W';
      name[n++] = static_cast<char>('1' + w);
    }
  return names;
}
