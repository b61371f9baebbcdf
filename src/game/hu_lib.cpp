/*
 * Keeps text in fixed buffers, draws it glyph by glyph and restores the border where it stood. The
 * ring and the input line are built from hutextline_t and share its edit, draw and erase
 * functions. An edit sets needsupdate and HU_EraseTextLine counts it down by one per call, so
 * erasing has to keep running for old text to go. Both widgets read their visibility through a
 * pointer to a flag, which the owner must keep alive.
 */
#include "game/hu_lib.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_strings.h"
#include "Base/v_palettes.h"
#include "game/am_map.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"

bool HU_CanvasText = false;

int32_t HU_GlyphWidth(TPatchRef glyph) {
  int32_t width = 0, height = 0;
  return V_PatchSize(glyph, width, height) ? width : 0;
}

int32_t HU_GlyphHeight(TPatchRef glyph) {
  int32_t width = 0, height = 0;
  return V_PatchSize(glyph, width, height) ? height : 0;
}

int32_t HU_FontHeight(const hufont_t& font) { return font.count > 0 ? HU_GlyphHeight(font.glyphs[0]) : 0; }

void HU_TextLineInit(hutextline_t& line, int32_t x, int32_t y, const hufont_t* font, int32_t sc) {
  line.x = x;
  line.y = y;
  line.font = font;
  line.sc = sc;
  HU_TextLineClear(line);
}

// Asks for a single erase; a caller that needs the full HU_UPDATES raises the count itself, as
// HU_TextRingNewLine does.
void HU_TextLineClear(hutextline_t& line) {
  line.len = 0;
  line.l[0] = 0;
  line.needsupdate = 1;
}

bool HU_TextLineAddChar(hutextline_t& line, char c) {
  // The buffer has one byte more than HU_MAXLINELENGTH, so the terminator written below still fits
  // at 320 characters.
  if (line.len >= HU_MAXLINELENGTH) return false;
  line.l[line.len++] = c;
  line.l[line.len] = 0;
  line.needsupdate = HU_UPDATES;
  return true;
}

bool HU_TextLineDelChar(hutextline_t& line) {
  if (line.len == 0) return false;
  line.l[--line.len] = 0;
  line.needsupdate = HU_UPDATES;
  return true;
}

void HU_TextLineAddText(hutextline_t& line, const char* text) {
  while (*text && HU_TextLineAddChar(line, *text)) text++;
}

namespace {

// The glyph of an upper-cased character the line draws, or null.
const TPatchRef* LineGlyph(const hutextline_t& line, char c) {
  const int32_t code = static_cast<uint8_t>(c);
  if (!line.font || code < line.sc || code > '_') return nullptr;
  const int32_t index = code - line.font->first;
  if (index < 0 || index >= line.font->count) return nullptr;
  return &line.font->glyphs[index];
}

}  // namespace

// In virtual coordinates in both builds, so that the text is as large on the
// screen in moxgl as in mox.
void HU_DrawTextLine(const hutextline_t& line, bool drawcursor) {
  const int32_t right = VIRTUALWIDTH;
  int32_t x = line.x, y = line.y;
  for (int32_t i = 0; i < line.len; i++) {
    const char c = UpperChar(line.l[i]);
    // The line feed returns to the left margin and the carriage return steps down 8 rows, so a CR
    // LF pair starts a new text line.
    if (c == '\n') {
      x = line.x;
    } else if (c == '\r') {
      y += 8;
    } else if (c == ' ') {
      x += 4;
      if (x >= right) break;
    } else if (const TPatchRef* glyph = LineGlyph(line, c)) {
      const int32_t width = HU_GlyphWidth(*glyph);
      // A glyph that would cross the right edge ends the drawing, so none is cut in half.
      if (x + width > right) break;
      V_DrawPatch(x, y, 0, *glyph, true);
      x += width;
    }
  }
  if (!drawcursor) return;
  if (const TPatchRef* cursor = LineGlyph(line, '_'); cursor && x + HU_GlyphWidth(*cursor) <= right)
    V_DrawPatch(x, line.y, 0, *cursor, true);
}

namespace {

// Pixels [from, to) of a row of screen 0 back from the border background.
void RestoreRow(int32_t row, int32_t from, int32_t to) {
  // Also keeps a negative length from becoming a huge size_t in the memcpy.
  if (from >= to) return;
  const size_t width = static_cast<size_t>(V_GetScreenWidth(0));
  const uint8_t* source = ScreenBuffers[1] + static_cast<size_t>(row) * width;
  // Video mode 1 has a 32-bit frame, while the background holds palette indices that must be
  // looked up first.
  if (VideoMode == 1) {
    uint32_t* dest = ScreenBuffer32 + static_cast<size_t>(row) * width;
    for (int32_t x = from; x < to; x++) dest[x] = Palette32[source[x]];
  } else {
    std::memcpy(ScreenBuffers[0] + static_cast<size_t>(row) * width + from, source + from,
                static_cast<size_t>(to - from));
  }
}

}  // namespace

// Border is restored only around a view narrower than the canvas and with the automap off. Rows
// above or below the view are restored from edge to edge, rows that cross it only to its left and
// right, so the view's own pixels are left alone.
void HU_EraseTextLine(hutextline_t& line) {
  const bool frame = VideoMode == 1 ? ScreenBuffer32 != nullptr : ScreenBuffers[0] != nullptr;
  // The view window is in window pixels: on the canvas of the OpenGL build
  // its edges are mapped, and every row stays inside the canvas.
  const int32_t width = V_GetScreenWidth(0), height = V_GetScreenHeight(0);
  const int32_t left = std::clamp(V_WindowToCanvasX(viewwindowx), 0, width);
  const int32_t right = std::clamp(V_WindowToCanvasX(viewwindowx + viewwidth), 0, width);
  const int32_t viewtop = V_WindowToCanvasY(viewwindowy);
  const int32_t viewbottom = V_WindowToCanvasY(viewwindowy + viewheight);
  const bool narrow = viewwidth > 0 && V_WindowToCanvasX(viewwidth) < width;
  if (automapmode == 0 && narrow && line.needsupdate > 0 && frame && ScreenBuffers[1]) {
    const int32_t glyphheight = line.font ? HU_FontHeight(*line.font) : 0;
    const int32_t top = V_ScaleY(line.y);
    // Room for four text lines: with glyphs 7 high this is (7 + 1) * 4 = 32 virtual rows, matching
    // the 8 rows per carriage return.
    const int32_t bottom = std::min(top + V_ScaleY((glyphheight + 1) * 4), height - 1);
    for (int32_t row = std::max(top, 0); row <= bottom; row++) {
      if (row < viewtop || row >= viewbottom) {
        RestoreRow(row, 0, width);
      } else {
        RestoreRow(row, 0, left);
        RestoreRow(row, right, width);
      }
    }
  }
  // Counted down even when nothing was restored, so a request does not linger until the view
  // shrinks.
  if (line.needsupdate > 0) line.needsupdate--;
}

void HU_TextRingInit(hutextring_t& ring, int32_t x, int32_t y, const bool* on, const hufont_t* font, int32_t sc,
                     int32_t lines) {
  // At least one line, because cl is taken modulo nl.
  ring.nl = std::clamp(lines, 1, HU_MAXLINES);
  ring.cl = 0;
  ring.on = on;
  ring.laston = true;
  const int32_t step = (font ? HU_FontHeight(*font) : 0) + 1;
  for (int32_t d = 0; d < ring.nl; d++) HU_TextLineInit(ring.l[d], x, y - d * step, font, sc);
}

void HU_TextRingNewLine(hutextring_t& ring) {
  ring.cl = (ring.cl + 1) % ring.nl;
  HU_TextLineClear(ring.l[ring.cl]);
  for (int32_t d = 0; d < ring.nl; d++) ring.l[d].needsupdate = HU_UPDATES;
}

// Starts a fresh line, which in a ring of one discards the text shown; HU_TextRingAppendMessage
// keeps it.
void HU_TextRingAddMessage(hutextring_t& ring, const char* prefix, const char* text) {
  HU_TextRingNewLine(ring);
  ConsolePrintf("%s%s\r\n", prefix, text);
  HU_TextLineAddText(ring.l[ring.cl], prefix);
  HU_TextLineAddText(ring.l[ring.cl], text);
}

namespace {

// The current line's text split at CR LF.
std::vector<std::string> TextLines(const hutextline_t& line) {
  std::vector<std::string> lines;
  const std::string text(line.l, static_cast<size_t>(line.len));
  size_t start = 0;
  // An empty line still yields one empty string: the result has one entry more than there are CR
  // LF pairs.
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void HU_TextLineDropFirstLine(hutextring_t& ring) {
  hutextline_t& line = ring.l[ring.cl];
  const std::vector<std::string> lines = TextLines(line);
  std::string rest;
  // Three text lines A, B and C become B and C with CR LF between them; a single one leaves the
  // line empty.
  for (size_t i = 1; i < lines.size(); i++) rest += (i > 1 ? "\r\n" : "") + lines[i];
  line.len = static_cast<int32_t>(rest.size());
  // The rest is no longer than the old text, so it fits, and the + 1 copies the terminator.
  std::memcpy(line.l, rest.c_str(), rest.size() + 1);
  line.needsupdate = HU_UPDATES;
}

void HU_TextRingAppendMessage(hutextring_t& ring, const char* prefix, const char* text) {
  hutextline_t& line = ring.l[ring.cl];
  // Makes room for the new text: of four text lines the oldest goes and three remain. The length
  // is tested because an empty line counts as one.
  while (line.len > 0 && static_cast<int32_t>(TextLines(line).size()) >= HU_MAXTEXTLINES)
    HU_TextLineDropFirstLine(ring);
  ConsolePrintf("%s%s\r\n", prefix, text);
  if (line.len > 0) HU_TextLineAddText(line, "\r\n");
  HU_TextLineAddText(line, prefix);
  HU_TextLineAddText(line, text);
  line.needsupdate = HU_UPDATES;
}

void HU_DrawTextRing(const hutextring_t& ring) {
  if (!ring.on || !*ring.on) return;
  for (int32_t i = 0, idx = ring.cl; i < ring.nl; i++, idx = (idx + ring.nl - 1) % ring.nl)
    HU_DrawTextLine(ring.l[idx], false);
}

// Compares the flag with its value at the last call: going from on to off changes no text, yet the
// message must still be wiped from the border.
void HU_EraseTextRing(hutextring_t& ring) {
  const bool on = ring.on && *ring.on;
  for (int32_t d = 0; d < ring.nl; d++) {
    if (ring.laston && !on) ring.l[d].needsupdate = HU_UPDATES;
    HU_EraseTextLine(ring.l[d]);
  }
  ring.laston = on;
}

void HU_InputLineInit(hutextinput_t& input, int32_t x, int32_t y, const bool* on, const hufont_t* font, int32_t sc) {
  input.lm = 0;
  input.on = on;
  input.laston = true;
  HU_TextLineInit(input.l, x, y, font, sc);
}

bool HU_InputLineKey(hutextinput_t& input, char c) {
  const int32_t code = static_cast<uint8_t>(c);
  // Lower-case letters lie above '_' and are refused, so callers convert them first. A key in
  // range counts as handled even when the line is full.
  if (code >= ' ' && code <= '_') {
    HU_TextLineAddChar(input.l, c);
  } else if (code == 127) {
    if (input.l.len != input.lm) HU_TextLineDelChar(input.l);
  } else if (code != 13) {
    return false;
  }
  return true;
}

void HU_InputLineReset(hutextinput_t& input) {
  input.lm = 0;
  HU_TextLineClear(input.l);
}

void HU_DrawInputLine(const hutextinput_t& input) {
  if (input.on && *input.on) HU_DrawTextLine(input.l, true);
}

void HU_EraseInputLine(hutextinput_t& input) {
  const bool on = input.on && *input.on;
  if (input.laston && !on) input.l.needsupdate = HU_UPDATES;
  HU_EraseTextLine(input.l);
  input.laston = on;
}
