// The top-ten score table.
#pragma once

void TZ_LoadScoreTable();
void TZ_SaveScoreTable();
