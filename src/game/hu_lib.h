// The HUD's text widgets: a line of text, a ring of message lines and an
// input line, drawn in a glyph font on the frame in 320 x 200 coordinates.
#pragma once

#include <cstdint>

#include "resources/v_patch.h"

// A font: the glyph pictures of consecutive character codes.
struct hufont_t {
  const TPatchRef* glyphs = nullptr;
  int32_t count = 0;
  int32_t first = 33;  // the code of glyph 0
};

// A glyph's picture width and height; 0 for a picture without a header.
int32_t HU_GlyphWidth(TPatchRef glyph);
int32_t HU_GlyphHeight(TPatchRef glyph);
// The height of the font's first glyph.
int32_t HU_FontHeight(const hufont_t& font);

constexpr int32_t HU_MAXLINELENGTH = 320;
constexpr int32_t HU_MAXLINES = 4;
// A message line holds at most this many text lines.
constexpr int32_t HU_MAXTEXTLINES = 4;
// Every change asks for this many erases.
constexpr int32_t HU_UPDATES = 4;

// The OpenGL build: the frame-rate text is centred on the whole canvas, the
// demo bar placed from the view window's window pixels, and the automap's
// overlay draws the title lines itself. Text lines are in 320 x 200 virtual
// coordinates in both builds.
extern bool HU_CanvasText;

struct hutextline_t {
  int32_t x = 0, y = 0;
  const hufont_t* font = nullptr;
  int32_t sc = 33;  // the first character drawn from the font
  char l[HU_MAXLINELENGTH + 1] = {};
  int32_t len = 0;
  int32_t needsupdate = 0;
};

struct hutextring_t {
  hutextline_t l[HU_MAXLINES];
  int32_t nl = 0;  // lines in use
  int32_t cl = 0;  // current line
  const bool* on = nullptr;
  bool laston = true;
};

struct hutextinput_t {
  hutextline_t l;
  int32_t lm = 0;  // left margin that backspace keeps
  const bool* on = nullptr;
  bool laston = true;
};

void HU_TextLineInit(hutextline_t& line, int32_t x, int32_t y, const hufont_t* font, int32_t sc);
void HU_TextLineClear(hutextline_t& line);
bool HU_TextLineAddChar(hutextline_t& line, char c);
bool HU_TextLineDelChar(hutextline_t& line);
void HU_TextLineAddText(hutextline_t& line, const char* text);
void HU_DrawTextLine(const hutextline_t& line, bool drawcursor);
void HU_EraseTextLine(hutextline_t& line);

void HU_TextRingInit(hutextring_t& ring, int32_t x, int32_t y, const bool* on, const hufont_t* font, int32_t sc,
                     int32_t lines);
void HU_TextRingNewLine(hutextring_t& ring);
void HU_TextRingAddMessage(hutextring_t& ring, const char* prefix, const char* text);
void HU_TextRingAppendMessage(hutextring_t& ring, const char* prefix, const char* text);
// Drops the first CR LF separated text line of the current line.
void HU_TextLineDropFirstLine(hutextring_t& ring);
void HU_DrawTextRing(const hutextring_t& ring);
void HU_EraseTextRing(hutextring_t& ring);

void HU_InputLineInit(hutextinput_t& input, int32_t x, int32_t y, const bool* on, const hufont_t* font, int32_t sc);
// 32..95 appended, 127 deletes down to the margin, 13 accepted; false for
// any other code.
bool HU_InputLineKey(hutextinput_t& input, char c);
void HU_InputLineReset(hutextinput_t& input);
void HU_DrawInputLine(const hutextinput_t& input);
void HU_EraseInputLine(hutextinput_t& input);

