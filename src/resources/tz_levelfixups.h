// Release identification of level resources and the fix-ups that correct
// single levels of known releases.
#pragma once

#include <array>
#include <string_view>

#include "resources/tz_levelstate.h"

// Sets releases[i] when the CRC-32 text (any case) of the level resource
// equals release i + 1's entry for that level name; clears the others.
void TZ_MatchLevelReleases(std::string_view name, std::string_view crc, std::array<bool, 3>& releases);
// The one release whose fix-ups apply: 3, then 2, then 1; 0 for none.
int32_t TZ_LevelFixupRelease(const std::array<bool, 3>& releases);
// Edits of the game records before conversion (release 3 only).
void TZ_FixLevelBeforeConversion(tzlevelstate_t& state);
// Edits of the converted records, for the one release chosen by the flags.
// A fix-up naming a record the level does not have is skipped.
void TZ_FixLevelAfterConversion(tzlevelstate_t& state);
