// The Top ten page. Nothing drawn until the score table exists.
#pragma once

void M_DrawTopTen();
