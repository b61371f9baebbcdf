/*
 * Composes the menu on a low-resolution work screen and then lays it over the game frame.
 * M_DrawMenus picks a message or the current page; both clear the work screen, draw into it and
 * end in M_FinishMenuDraw, which darkens the frame before it copies, so the menu itself is not
 * dimmed. Index 0 is see-through, so cleared pixels leave the frame visible. A worker thread, if
 * started, can take half of the darkening.
 */
#include "game/m_draw.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/mt_threads.h"
#include "Base/z_zone.h"
#include "game/d_frame.h"
#include "game/hu_fonts.h"
#include "game/m_menu.h"
#include "game/mn_text.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/v_copyrect.h"
#include "resources/v_patch.h"
#include "resources/v_screenfx.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t FLATSIZE = 64;
constexpr int32_t FLATBYTES = FLATSIZE * FLATSIZE;

std::unique_ptr<TDThread> shadethread;

struct TShadeJob {
  int32_t start = 0;
  int32_t count = 0;
};
// Static because the worker reads it through a pointer; it must stay unchanged from Activate until
// Wait returns.
TShadeJob shadejob;

void DarkenFrame(int32_t start, int32_t count) { V_DarkenScreen(0, start, count); }

int32_t ScreenArea() { return ScreenWidth * ScreenHeight; }

int DarkenShare(void* parameter) {
  const TShadeJob& job = *static_cast<const TShadeJob*>(parameter);
  M_ShadeFramePixels(job.start, job.count);
  return 0;
}

uint8_t* MenuScreen() { return ScreenBuffers[MENUSCREEN]; }

void DrawBar(int32_t y, int32_t inner) {
  M_DrawHLine(0, VIRTUALWIDTH - 1, y, 64);
  for (int32_t row = y + 1; row <= y + inner; row++) M_DrawHLine(0, VIRTUALWIDTH - 1, row, 63);
  M_DrawHLine(0, VIRTUALWIDTH - 1, y + inner + 1, 80);
}

// A text height of 28 gives height 30, top 85 and 135 rows to clear and copy. writeline steps down
// before it draws, so the first line sits one step below top.
void DrawMessage() {
  const int32_t height = MN_TextHeight(messageString) + 2;
  int32_t top = (VIRTUALHEIGHT - height) / 2;
  // A box taller than the screen still stays on it.
  const int32_t rows = std::min(height + top + 20, VIRTUALHEIGHT);
  MT_ZeroMemory(MenuScreen(), static_cast<int64_t>(rows) * VIRTUALWIDTH);
  const int32_t step = HU_FontHeight(hu_font) + 2;
  std::string line;
  const auto writeline = [&] {
    top += step;
    MN_DrawText((VIRTUALWIDTH - MN_TextWidth(line)) / 2, top, line, MENUSCREEN);
    line.clear();
  };
  for (const char c : messageString) {
    if (c == '\r') continue;
    if (c == '\n') {
      writeline();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) writeline();
  M_FinishMenuDraw(rows);
}

// Only names marked with '!' are drawn here, without the mark; other items still use up their
// line, so the rows keep their places.
void DrawItemList() {
  int32_t y = 65;
  for (const menuitem_t& item : currentMenu->items) {
    if (!item.name.empty() && item.name[0] == '!') {
      const mnpoint_t pen = MN_DrawText(32, y, std::string_view(item.name).substr(1), MENUSCREEN);
      if (item.option) MN_DrawMenuText(pen.x, y, *item.option ? ": YES" : ": NO", MENUSCREEN);
    }
    y += currentMenu->lineheight;
  }
}

// The flat overwrites the whole work screen, so it goes before the items; the page's own routine
// runs after them and can draw over them.
void DrawPage() {
  std::memset(MenuScreen(), 0, static_cast<size_t>(VIRTUALWIDTH) * VIRTUALHEIGHT);
  if (shademenubackground == 2 && (currentMenu->flags & MF_TILED)) M_DrawBackgroundFlat(menubackgroundflat);
  DrawItemList();
  if (currentMenu->drawroutine) currentMenu->drawroutine();
  if (currentMenu->leftmenu) MN_DrawMenuText(5, 44, "<<", MENUSCREEN);
  if (currentMenu->rightmenu) MN_DrawMenuText(315 - MN_TextWidth(">>"), 44, ">>", MENUSCREEN);
  if (currentMenu->flags & MF_ARROW)
    V_DrawPatchName(24, itemOn * currentMenu->lineheight + currentMenu->y - 1, MENUSCREEN, "RightArrow", false);
  M_FinishMenuDraw(VIRTUALHEIGHT);
}

}  // namespace

void (*M_ShadeFramePixels)(int32_t start, int32_t count) = DarkenFrame;
int32_t (*M_ShadeFrameArea)() = ScreenArea;

void M_StartShadeThread() {
  if (!shadethread) shadethread = std::make_unique<TDThread>(DarkenShare);
}

void M_StopShadeThread() { shadethread.reset(); }

void M_DrawMenus() {
  if (messageToPrint) {
    DrawMessage();
  } else if (menuactive) {
    DrawPage();
  }
}

void M_FinishMenuDraw(int32_t rows) {
  // The flag serves one draw: the work screen is copied in full without darkening, and the flag
  // must be set again for the next.
  if (menuhelpscreen) {
    V_CopyRectMasked(0, 0, MENUSCREEN, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
    menuhelpscreen = false;
    return;
  }
  M_ShadeMenuBackground();
  V_CopyRectMasked(0, 0, MENUSCREEN, VIRTUALWIDTH, rows, 0, 0, 0, true);
}

void M_ShadeMenuBackground() {
  // Folds a setting that was counted up back into range: 3 becomes 0, which leaves the frame
  // undimmed.
  shademenubackground %= 3;
  if (wipeinprogress || shademenubackground < 1) return;
  const int32_t pixels = M_ShadeFrameArea();
  if (usemultithread && shadethread) {
    // An odd pixel goes to the worker: 5 pixels split into 2 here and 3 there.
    shadejob = {pixels / 2, pixels - pixels / 2};
    shadethread->Activate(&shadejob);
    M_ShadeFramePixels(0, pixels / 2);
    shadethread->Wait();
  } else {
    M_ShadeFramePixels(0, pixels);
  }
}

void M_DrawHLine(int32_t x1, int32_t x2, int32_t y, int32_t colour) {
  // A negative length would turn into a huge size_t in memset.
  if (x2 < x1) return;
  std::memset(MenuScreen() + y * VIRTUALWIDTH + x1, colour, static_cast<size_t>(x2 - x1 + 1));
}

void M_DrawVLine(int32_t x, int32_t y1, int32_t y2, int32_t colour) {
  for (int32_t y = y1; y <= y2; y++) MenuScreen()[y * VIRTUALWIDTH + x] = static_cast<uint8_t>(colour);
}

// The top and right edges are drawn last, so topright owns the top left and bottom right corners.
void M_DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fill, int32_t bottomleft, int32_t topright) {
  for (int32_t y = y1 + 1; y < y2; y++) M_DrawHLine(x1 + 1, x2 - 1, y, fill);
  M_DrawHLine(x1, x2, y2, bottomleft);
  M_DrawVLine(x1, y1, y2, bottomleft);
  M_DrawHLine(x1, x2, y1, topright);
  M_DrawVLine(x2, y1, y2, topright);
}

void M_DrawCenteredTitleBar(int32_t y, std::string_view text) {
  DrawBar(y, 14);
  MN_DrawTitleBigText(y, text, MENUSCREEN);
}

void M_DrawTitleBar(int32_t y, std::string_view text) {
  DrawBar(y, 14);
  MN_DrawSubtitleBigText(25, y, text, MENUSCREEN);
}

void M_DrawThinTitleBar(int32_t y, std::string_view text) {
  DrawBar(y, 8);
  MN_DrawCenteredMenuText(y + 2, text, MENUSCREEN);
}

// With width 10, count 5 and value 2 the mark is 41, so columns 2 to 40 of the 80 get colour 136;
// value 0 gives it to none and value 4 to all. count is raised to at least 2 so that count - 1 is
// not zero.
void M_DrawSlider(int32_t x, int32_t y, int32_t width, int32_t count, int32_t value) {
  M_DrawBox(x, y, x + width * 8 + 2, y + 10, 72, 80, 64);
  if (count <= 1) count = width;
  if (count < 2) count = 2;
  // Halves round to even, as the FPU does.
  const double mark = std::nearbyint(static_cast<double>(value) / (count - 1) * width * 8 + 1);
  for (int32_t i = 2; i <= width * 8; i += 2) M_DrawVLine(x + i, y + 2, y + 8, i < mark ? 136 : 251);
}

void M_DrawBackgroundFlat(std::string_view name) {
  int32_t flat = R_CheckFlatNumForName(name);
  if (flat == -1) flat = R_CheckFlatNumForName("TZXF0000");
  if (flat == -1) return;
  const int32_t lump = R_FlatLumpForNum(flat);
  // ZONE_STATIC holds the lump in memory during the copy; the tag change at the end lets the zone
  // reclaim it.
  const uint8_t* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, ZONE_STATIC));
  if (W_LumpLength(lump) < FLATBYTES) {
    static bool warned = false;
    if (!warned) I_Warning("M_DrawBackgroundFlat(): Flat %s is too short\r\n", std::string(name));
    warned = true;
  } else {
    // Five tiles fill a 320-pixel row exactly, so no copy runs past it; the last row of tiles is
    // cut to 8 lines.
    for (int32_t r = 0; r < VIRTUALHEIGHT; r++)
      for (int32_t x = 0; x < VIRTUALWIDTH; x += FLATSIZE)
        std::memcpy(MenuScreen() + r * VIRTUALWIDTH + x, data + (r % FLATSIZE) * FLATSIZE, FLATSIZE);
  }
  Z_ChangeTag(const_cast<uint8_t*>(data), ZONE_CACHE);
}
