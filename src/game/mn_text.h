// Text in the menu fonts on the 320 x 200 work screens: upper-cased, cut at
// x 320, a zero byte ends it. The writers return the pen after the text.
#pragma once

#include <cstdint>
#include <string_view>

struct mnpoint_t {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const mnpoint_t&) const = default;
};

// The big font's glyph sets: page titles, subtitles and items, the selected item.
enum mnbigset_t : int32_t { MN_BIGSET_A = 0, MN_BIGSET_B = 1, MN_BIGSET_C = 2 };

int32_t MN_TextWidth(std::string_view text);
int32_t MN_TextWidthNarrow(std::string_view text);
int32_t MN_TextHeight(std::string_view text);
int32_t MN_BigTextWidth(std::string_view text, mnbigset_t set);

mnpoint_t MN_DrawText(int32_t x, int32_t y, std::string_view text, int32_t screen);
mnpoint_t MN_DrawTextNarrow(int32_t x, int32_t y, std::string_view text, int32_t screen);
// Through the menu translation "TRN_MENU".
mnpoint_t MN_DrawMenuText(int32_t x, int32_t y, std::string_view text, int32_t screen);
mnpoint_t MN_DrawMenuTextNarrow(int32_t x, int32_t y, std::string_view text, int32_t screen);
mnpoint_t MN_DrawBigText(int32_t x, int32_t y, mnbigset_t set, std::string_view text, int32_t screen);

// Lines split at CR, LF, CR LF and zero bytes, 14 apart from y, each centred
// on x = (320 - width) div 2.
void MN_DrawCenteredText(int32_t y, std::string_view text, int32_t screen);
void MN_DrawCenteredMenuText(int32_t y, std::string_view text, int32_t screen);
void MN_DrawCenteredMenuTextNarrow(int32_t y, std::string_view text, int32_t screen);
void MN_DrawCenteredBigText(int32_t y, mnbigset_t set, std::string_view text, int32_t screen);

void MN_DrawTitleBigText(int32_t y, std::string_view text, int32_t screen);
mnpoint_t MN_DrawSubtitleBigText(int32_t x, int32_t y, std::string_view text, int32_t screen);
void MN_DrawItemBigText(int32_t y, std::string_view text, int32_t screen);
void MN_DrawSelectedItemBigText(int32_t y, std::string_view text, int32_t screen);
