#include "game/tz_scores.h"

// No score table yet: nothing read or written.
void TZ_LoadScoreTable() {}
void TZ_SaveScoreTable() {}
