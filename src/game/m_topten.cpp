#include "game/m_topten.h"

void M_DrawTopTen() {}
