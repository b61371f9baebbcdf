#include "game/mn_text.h"

void MN_DrawCenteredText(int32_t, std::string_view, int32_t) {}
