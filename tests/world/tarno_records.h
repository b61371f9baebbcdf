// Small writers of the game's level lumps for tests: the trigger grid, action
// records and trigger records, as the level's RGRID, RACTION and RTRIGGER.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "map_builder.h"
#include "world/p_gamelumps.h"
#include "world/tz_grid.h"

// A 320 x 128 grid of -1 but for the cells given.
inline std::string TarnoGridLump(const std::map<int32_t, int16_t>& cells) {
  std::string bytes;
  TMapBuilder::Put32(bytes, {320, 128});
  for (int32_t i = 0; i < TZ_GRIDCELLS; i++) {
    auto it = cells.find(i);
    TMapBuilder::Put16(bytes, {it == cells.end() ? -1 : it->second});
  }
  return bytes;
}

// The map grid: the points given, (0, 0) elsewhere.
inline std::string TarnoMapGridLump(const std::map<int32_t, mapgridpoint_t>& points) {
  std::string bytes;
  for (int32_t i = 0; i < TZ_GRIDCELLS; i++) {
    auto it = points.find(i);
    const mapgridpoint_t p = it == points.end() ? mapgridpoint_t{0, 0} : it->second;
    TMapBuilder::Put16(bytes, {p.x, p.y});
  }
  return bytes;
}

// An action of the kind, activated and finished as given; the parameter
// bytes from 40.
inline std::string TarnoAction(int16_t kind, uint8_t activated = 0, int32_t finished = 0,
                               const std::string& params = "") {
  std::string bytes(TARNOACTION_SIZE, '\0');
  bytes[1] = static_cast<char>(activated);
  bytes.replace(32, 2, std::string{static_cast<char>(kind & 0xFF), static_cast<char>((kind >> 8) & 0xFF)});
  std::string word;
  TMapBuilder::Put32(word, {finished});
  bytes.replace(34, 4, word);
  bytes.replace(40, params.size(), params);
  return bytes;
}

struct tarnoreference_t {
  int16_t action;
  int16_t operation;
};

// A trigger of the references; count overrides the word at 28 (-1: their
// number).
inline std::string TarnoTrigger(const std::vector<tarnoreference_t>& refs, uint8_t disabled = 0,
                                int32_t count = -1) {
  std::string bytes(TARNOTRIGGER_SIZE, '\0');
  bytes[1] = static_cast<char>(disabled);
  std::string word;
  TMapBuilder::Put32(word, {count == -1 ? static_cast<int32_t>(refs.size()) : count});
  bytes.replace(28, 4, word);
  for (size_t i = 0; i < refs.size() && i < 150; i++) {
    std::string ref;
    TMapBuilder::Put16(ref, {refs[i].action});
    bytes.replace(34 + 12 * i + 2, 2, ref);
    ref.clear();
    TMapBuilder::Put16(ref, {refs[i].operation});
    bytes.replace(34 + 12 * i + 6, 2, ref);
  }
  return bytes;
}

// Records side by side, as a lump holds them.
inline std::string TarnoTable(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}
