/*
 * Paints an 80 x 25 text screen into a 640 x 200 buffer of palette indices and quits on a timeout
 * or a key release. G_StartEndScreen quits at once or calls E_Init, which loads the cells and
 * matches the text colours to the palette. E_Ticker then drives the timeout and the blinking, and
 * E_DrawEndScreen rebuilds the buffer only when redraw is set. A ticcounter of 0 means the screen
 * is off.
 */
#include "game/e_exitscreen.h"

#include <array>
#include <cstring>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "game/d_event.h"
#include "game/g_texts.h"
#include "resources/tz_builtins.h"
#include "resources/tz_release.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_palette.h"
#include "resources/v_screenfx.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/g_flowstate.h"

namespace {

void StretchOverFrame(const uint8_t* image) { V_StretchBlock(image, E_BUFFERWIDTH, E_BUFFERHEIGHT, 0); }
void KeepNothing() {}

}  // namespace

// Both pointers are called without a null check, so a replacement must set both.
TEndScreenOutput E_EndScreenOutput = {StretchOverFrame, KeepNothing};

namespace {

constexpr int32_t COLUMNS = 80, CELLS = E_SCREENBYTES / 2, GLYPH = 8;
constexpr int32_t KEYTICS = 17, QUITTICS = 350, BLINKTICS = 35, BLINKSHOWN = 17;
constexpr std::array<uint32_t, 16> TEXTCOLOURS = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int32_t ticcounter = 0;
int32_t blinkcounter = 0;
bool blinkphase = true;
bool redraw = false;
std::vector<uint8_t> buffer;
std::array<uint8_t, E_SCREENBYTES> cells{};
std::array<uint8_t, 16> colours{};

void SetScreenPalette() {
  // ZONE_STATIC holds the palette in memory while it is set; once the tag is ZONE_CACHE the zone
  // may reclaim it, so the pointer must not be used after that.
  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  I_SetScreenPalette(palette);
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
}

// "ENDTARNO" (or the patch's END_TEXT_LUMP) when it holds a whole screen,
// else the release's own.
void LoadCells() {
  const std::string& name = G_Text(GT_END_TEXT_LUMP);
  const int32_t lump = W_CheckNumForName(name);
  if (lump >= 0) {
    const int32_t length = W_LumpLength(lump);
    if (length >= E_SCREENBYTES) {
      // W_ReadLump is given no size, so the lump is read into a buffer of its own length; a longer
      // one read straight into cells could run past the array.
      std::vector<uint8_t> bytes(static_cast<size_t>(length));
      W_ReadLump(lump, bytes.data());
      std::memcpy(cells.data(), bytes.data(), E_SCREENBYTES);
      return;
    }
    I_Warning("E_Init(): %s has %d bytes, 4000 needed\r\n", name, length);
  }
  std::memcpy(cells.data(), TZ_GetEndScreen(), E_SCREENBYTES);
}

// Code 0 has no glyph: a blank cell.
bool GlyphPixel(uint8_t code, int32_t row, int32_t column) {
  if (code == 0) return false;
  const int32_t glyph = code - 1;
  // The atlas has 16 glyphs to a row and starts at code 1: code 66 is glyph 65, whose picture
  // begins at x = 8, y = 32.
  const int32_t x = (glyph % 16) * GLYPH + column, y = (glyph / 16) * GLYPH + row;
  return TZ_DOSSmallFontAtlas[y * TZ_DOSSMALLFONTSIDE + x] != 0;
}

void RenderCells() {
  for (int32_t i = 0; i < CELLS; i++) {
    // Attribute 0x9F means text colour 15 on background 1, with the top bit making it blink. A
    // hidden cell is filled with its background.
    const uint8_t code = cells[2 * i], attribute = cells[2 * i + 1];
    const uint8_t foreground = colours[attribute & 15], background = colours[(attribute >> 4) & 7];
    const bool hidden = !blinkphase && (attribute & 0x80);
    uint8_t* cell = buffer.data() + (i / COLUMNS) * GLYPH * E_BUFFERWIDTH + (i % COLUMNS) * GLYPH;
    for (int32_t j = 0; j < GLYPH; j++)
      for (int32_t k = 0; k < GLYPH; k++)
        cell[j * E_BUFFERWIDTH + k] = !hidden && GlyphPixel(code, j, k) ? foreground : background;
  }
}

}  // namespace

void E_Init() {
  ticcounter = 1;
  blinkcounter = 0;
  blinkphase = true;
  buffer.assign(size_t(E_BUFFERWIDTH) * E_BUFFERHEIGHT, 0);
  LoadCells();
  SetScreenPalette();
  V_InitPalette32Plain();
  for (size_t c = 0; c < TEXTCOLOURS.size(); c++)
    colours[c] = uint8_t(V_NearestColorIndex(PlainPalette32, TEXTCOLOURS[c], 0, 255));
  redraw = true;
}

void E_ShutDown() {
  // The swap gives the memory back, which clear() need not do, and the empty buffer turns
  // E_DrawEndScreen into a no-op.
  std::vector<uint8_t>().swap(buffer);
  E_EndScreenOutput.release();
  ticcounter = 0;
}

bool E_HandleEvent(const event_t& ev) {
  if (gamescreen != GS_EXITSCREEN || ev.type != ev_keyup || ticcounter <= KEYTICS) return false;
  I_PostQuit();
  return true;
}

void E_Ticker() {
  if (ticcounter == 0) return;
  if (++ticcounter > QUITTICS) I_PostQuit();
  if (++blinkcounter == BLINKTICS) blinkcounter = 0;
  // Blinking text is hidden at counts 0 to 17 and shown at 18 to 34. E_Init starts with it shown,
  // so the first tic hides it.
  const bool phase = blinkcounter > BLINKSHOWN;
  if (phase != blinkphase) {
    blinkphase = phase;
    redraw = true;
  }
}

void E_DrawEndScreen() {
  if (buffer.empty()) return;
  SetScreenPalette();
  if (redraw) {
    RenderCells();
    redraw = false;
  }
  E_EndScreenOutput.show(buffer.data());
}

void G_StartEndScreen() {
  // Playing a demo with several players sets config_netgame too, so demoplayback still lets the
  // screen appear.
  if (!displayendscreen || (config_netgame && !demoplayback)) {
    I_PostQuit();
    return;
  }
  gamescreen = GS_EXITSCREEN;
  S_PauseMusic();
  ConsolePrint("E_Init: Initializing ENKURN screen.\r\n");
  E_Init();
}

const uint8_t* E_RenderBuffer() { return buffer.empty() ? nullptr : buffer.data(); }
