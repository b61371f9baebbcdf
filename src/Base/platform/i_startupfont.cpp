/*
 * Finds a glyph by its offset in one flat table: 'A' (65) starts at byte 528.
 */
#include "Base/platform/i_startupfont.h"

const uint8_t* I_StartUpFontGlyph(char c) {
  const int code = static_cast<unsigned char>(c);
  const int index = code >= STARTUPFONT_FIRST && code <= STARTUPFONT_LAST ? code : '?';
  return &StartUpFont8x16[(index - STARTUPFONT_FIRST) * STARTUPFONT_HEIGHT];
}
