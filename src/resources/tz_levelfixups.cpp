#include "resources/tz_levelfixups.h"

// Not built yet: no release tables, so no level matches and nothing is fixed.
void TZ_MatchLevelReleases(std::string_view, std::string_view, std::array<bool, 3>& releases) { releases = {}; }

void TZ_FixLevelBeforeConversion(tzlevelstate_t&) {}

void TZ_FixLevelAfterConversion(tzlevelstate_t&) {}
