// The options and key-binding pages over the menu fixture, every setting at
// its default, with a reader of the small-font rows the pages write.
#pragma once

#include <string>
#include <utility>

#include "Base/i_video.h"
#include "game/m_options.h"
#include "menu_fixture.h"

class TOptionsTest : public TMenuTest {
 protected:
  void SetUp() override {
    AllDefaults();
    TMenuTest::SetUp();
    StartMenus("", nullptr, 640, 400);
    savedvideomode = VideoMode;
    VideoMode = 1;
    M_OptionCalls = {
        [](int32_t w, int32_t h) { calls.push_back("displaymode " + std::to_string(w) + "x" + std::to_string(h)); },
        [](int32_t v) { calls.push_back("sfx " + std::to_string(v)); },
        [](int32_t v) { calls.push_back("music " + std::to_string(v)); },
    };
  }
  void TearDown() override {
    VideoMode = savedvideomode;
    AllDefaults();
    TMenuTest::TearDown();
  }
  // The frame size belongs to the fixture, every other setting to the table.
  static void AllDefaults() {
    const int32_t width = ScreenWidth, height = ScreenHeight;
    M_SetAllDefaults();
    ScreenWidth = width;
    ScreenHeight = height;
  }

  static void Open(menupageid_t page, int16_t item = 0) {
    menuactive = true;
    currentMenu = M_Page(page);
    itemOn = item;
  }
  // The page drawn on a clear work screen.
  static void Draw(menupageid_t page, int16_t item = 0) {
    Open(page, item);
    std::fill_n(ScreenBuffers[MENUSCREEN], 320 * 200, 0);
    M_DrawMenus();
  }
  // The small-font text from x 32 of that item's row: glyphs are 5 wide in
  // their own code, translated ones 100 higher and marked by a '|' before
  // them; blanks of 3 or more pixels are spaces of 4.
  static std::string RowText(int32_t item, int32_t x = 32) {
    const int32_t y = 65 + 8 * item + 1;
    const uint8_t* row = ScreenBuffers[MENUSCREEN] + y * 320;
    std::string text;
    bool translated = false;
    int32_t blank = 0;
    while (x < 320) {
      const uint8_t p = row[x];
      if (p == 0) {
        blank++;
        x++;
        continue;
      }
      for (; blank >= 3; blank -= 4) text.push_back(' ');
      blank = 0;
      if ((p >= 133) != translated) {
        translated = p >= 133;
        if (translated) text.push_back('|');
      }
      text.push_back(static_cast<char>(translated ? p - 100 : p));
      x += 5;
    }
    return text;
  }
  // A slider's filled marks and all its marks, on the row 2 below its top.
  static std::pair<int32_t, int32_t> Marks(int32_t y) {
    int32_t filled = 0, all = 0;
    for (int32_t x = 0; x < 320; x++) {
      const uint8_t p = ScreenBuffers[MENUSCREEN][(y + 2) * 320 + x];
      filled += p == 136;
      all += p == 136 || p == 251;
    }
    return {filled, all};
  }

  uint8_t savedvideomode = 0;
};
