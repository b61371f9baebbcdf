// The console image: composed on screen 2 only when something changed, and
// its visible rows blended onto the top of the frame every frame.
#include <algorithm>
#include <cstring>

#include "Base/m_defaults.h"
#include "game/c_console.h"
#include "game/c_state.h"
#include "game/hu_fonts.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lightfactor.h"
#include "resources/v_copyrect.h"
#include "resources/v_pages.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t CONSOLESCREEN = 2;
constexpr int32_t WORKSCREEN = 4;
constexpr int32_t LEFTMARGIN = 8;
constexpr int32_t SEPARATORRISE = 2;

int32_t ScreenHeight2() { return V_GetScreenHeight(CONSOLESCREEN); }

// Without a colormap table yet the picture stays as it is.
void DrawBackground() {
  if (W_CheckNumForName("TITLEPIC") >= 0)
    V_DrawFullScreenPatchName("TITLEPIC");
  else
    std::memset(ScreenBuffers[WORKSCREEN], V_BlackIndex(), V_ScreensByteSize(WORKSCREEN));
  const int32_t colormap = std::clamp(console_colormap, 0, CON_MAXCOLORMAP);
  // A colormap takes 256 bytes, so the division gives the number of tables present: 8192 bytes
  // hold 32, and 31 is the last index let through.
  if (ActiveColormaps && colormap < ActiveColormapsSize / 256)
    R_ApplyColormapToScreen(0, V_ScreensByteSize(WORKSCREEN), WORKSCREEN, colormap);
  V_CopyRect(0, 0, WORKSCREEN, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, CONSOLESCREEN, true);
}

const TPatchRef* Glyph(uint8_t c) {
  const int32_t index = c - hu_dosfont.first;
  if (c < 33 || c > 128 || !hu_dosfont.glyphs || index < 0 || index >= hu_dosfont.count) return nullptr;
  return &hu_dosfont.glyphs[index];
}

// Digits and the signs of numbers line up in columns.
bool RightAligned(uint8_t c) { return c == '-' || c == '.' || c == '=' || (c >= '0' && c <= '9'); }

// Draws the character with its left edge at x; gives its advance.
int32_t DrawChar(uint8_t c, int32_t x, int32_t y) {
  const TPatchRef* glyph = Glyph(c);
  if (!glyph) return CON_CELLWIDTH;
  const int32_t width = HU_GlyphWidth(*glyph);
  if (RightAligned(c)) {
    // A digit 5 pixels wide at x 8 is drawn at 8 + 8 - 5 = 11 and the next character starts at 16,
    // so digits of any width take equal cells.
    V_DrawPatch(x + CON_CELLWIDTH - width, y, CONSOLESCREEN, *glyph, false);
    return CON_CELLWIDTH;
  }
  V_DrawPatch(x, y, CONSOLESCREEN, *glyph, false);
  return width + 1;
}

bool IsSeparator(const std::string& line) {
  return line.size() > 3 && line.find_first_not_of("-=") == std::string::npos;
}

void DrawSeparator(const std::string& line, int32_t y) {
  const int32_t border = W_CheckNumForName("brdr_t");
  if (border < 0) return;
  const int32_t count = std::min(static_cast<int32_t>(line.size()), con.charsperline);
  for (int32_t i = 0; i < count; i++)
    V_DrawPatchNum(LEFTMARGIN + i * CON_CELLWIDTH, y - SEPARATORRISE, CONSOLESCREEN, border, false);
}

void DrawTextLine(const std::string& line, size_t skip, int32_t y, bool wrap) {
  int32_t x = LEFTMARGIN;
  for (size_t i = skip; i < line.size(); i++) {
    x += DrawChar(static_cast<uint8_t>(line[i]), x, y);
    // Tested after drawing, so the character that reaches the edge is still shown; what follows
    // wraps or, without wrapping, is dropped.
    if (x < con.rightedge) continue;
    if (!wrap) return;
    x = LEFTMARGIN;
    y += CON_ROWHEIGHT;
  }
}

// Works upwards from the newest ring entry; rows counts the rows still free. While following the
// end, a long line takes several rows: at 80 characters a row, 81 characters need 80 / 80 + 1 = 2.
// On a scrolled-back page each entry takes one row and is cut at the right edge, so visiblelines
// entries fill the page.
void DrawLines() {
  const bool following = con.firstshown < 0;
  const int32_t perline = std::max(con.charsperline, 1);
  int32_t rows = con.visiblelines;
  int32_t index = con.head;
  for (int32_t walked = 0; walked < CON_RINGSIZE && rows > 0 && !con.ring[index].text.empty(); walked++) {
    const std::string& line = con.ring[index].text;
    const int32_t length = static_cast<int32_t>(line.size());
    rows -= following ? (length - 1) / perline + 1 : 1;
    size_t skip = 0;
    if (rows < 0) {
      // The topmost line may not fit whole: with 1 row free and 3 needed, rows is -2, so at 80
      // characters a row the first 160 are skipped and the line's last row is the one shown.
      skip = static_cast<size_t>(-rows) * perline;
      rows = 0;
    }
    // The extra row leaves room for the input line: with 10 visible lines, a one-row newest line
    // leaves rows at 9 and starts (10 - 9 + 1) * 9 = 18 pixels above the bottom.
    const int32_t y = ScreenHeight2() - (con.visiblelines - rows + 1) * CON_ROWHEIGHT;
    if (IsSeparator(line))
      DrawSeparator(line, y);
    else
      DrawTextLine(line, skip, y, following);
    index = (index + 1) % CON_RINGSIZE;
  }
}

void DrawCursor() {
  const TPatchRef* glyph = Glyph('_');
  // Nothing here removes the glyph: hiding a cursor already drawn takes a full redraw.
  if (con.cursorvisible && glyph && con.cursorx < con.rightedge)
    V_DrawPatch(con.cursorx, con.cursory, CONSOLESCREEN, *glyph, false);
}

void DrawInputLine() {
  int32_t x = LEFTMARGIN;
  const int32_t y = ScreenHeight2() - CON_ROWHEIGHT;
  for (size_t i = 0; i < con.input.size() && x < con.rightedge; i++)
    x += DrawChar(static_cast<uint8_t>(con.input[i]), x, y);
  con.cursorx = x;
  con.cursory = y;
  DrawCursor();
}

}  // namespace

int32_t C_BlendAlpha() {
  if (con.fullheight <= 0) return 0;
  // At a full height of 200 with 50 showing, 150 * 65536 / 200 = 49152, three quarters of the
  // frame beneath. The product can pass 32 bits, hence the wider type.
  return static_cast<int32_t>((static_cast<int64_t>(con.fullheight - con.height) * 65536) / con.fullheight);
}

void C_DrawConsole() {
  if (!con.initialised || con.visiblelines <= 0 || !ScreenBuffers[CONSOLESCREEN]) return;
  if (con.redraw) {
    DrawBackground();
    DrawLines();
    DrawInputLine();
    con.redraw = false;
    con.cursorredraw = false;
  } else if (con.cursorredraw) {
    DrawCursor();
    con.cursorredraw = false;
  }
  if (con.height <= 0 || con.fullheight <= 0) return;
  // The lowest con.height rows of the image go to the top of the frame, so the input line leads as
  // the console slides down.
  V_CopyRectAlpha(0, ScreenHeight2() - con.height, CONSOLESCREEN, V_GetScreenWidth(CONSOLESCREEN), con.height, 0,
                  0, 0, false, C_BlendAlpha());
}
