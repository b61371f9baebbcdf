// Release identification of level resources and the fix-ups that correct
// single levels of known releases.
#pragma once

#include <array>
#include <string_view>

#include "resources/tz_levelstate.h"

// Sets releases[i] when the CRC-32 text (any case) of the level resource
// equals release i + 1's entry for that level name; clears the others.
void TZ_MatchLevelReleases(std::string_view name, std::string_view crc, std::array<bool, 3>& releases);
// Edits of the game records before conversion (release 3 only).
void TZ_FixLevelBeforeConversion(tzlevelstate_t& state);
// Edits of the converted records, for the one release chosen by the flags.
void TZ_FixLevelAfterConversion(tzlevelstate_t& state);
