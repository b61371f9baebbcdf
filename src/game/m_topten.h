// The Top ten page: the score table under its column headings.
#pragma once

void M_DrawTopTen();
