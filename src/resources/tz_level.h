// The level converter: one level resource of the game data file into the map
// lumps of a WAD, plus the game's six extra lumps when asked.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/w_wadwriter.h"

// True when converted. Every flat number the level names is marked 1 in
// usedflats (entries beyond its size are left alone).
bool TZ_ConvertLevel(std::string_view name, const uint8_t* data, int32_t size, TWadWriter& writer,
                     bool writegamelumps, std::vector<uint8_t>& usedflats);
// The same with the release flags given instead of found from the CRC.
bool TZ_ConvertLevelAs(std::string_view name, const uint8_t* data, int32_t size, TWadWriter& writer,
                       bool writegamelumps, std::vector<uint8_t>& usedflats, const std::array<bool, 3>& releases);

// Engine light level of a game sector's light value and flags.
int32_t TZ_ConvertSectorLight(int32_t light, int32_t flags);
