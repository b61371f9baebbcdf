/*
 * Composes the finale in an off-screen 320 x 200 buffer, stars first and text over them, then
 * copies it to the visible screen. F_StartFinale picks the music and text and resets the counter,
 * F_FinaleTicker advances the counter and the stars, and F_DrawFinale turns both into a picture.
 * The star field is built by the first F_Stars call, not by F_StartFinale, and carries over from
 * one finale to the next.
 */
#include "game/f_finale.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "Base/m_format.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/g_game.h"
#include "game/g_texts.h"
#include "game/hu_fonts.h"
#include "resources/v_copyrect.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_pages.h"
#include "resources/v_palette.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/g_flowstate.h"

namespace {

constexpr int32_t SCREEN = 4;
constexpr int32_t FINALEMUSIC = 38;
constexpr int32_t TYPESTART = 10, TYPETICS = 3;
constexpr int32_t FARTHEST = 2048;
constexpr int32_t HALFWIDTH = VIRTUALWIDTH / 2, HALFHEIGHT = VIRTUALHEIGHT / 2;
constexpr int32_t SPACEWIDTH = 3, LINEHEIGHT = 8, APOSTROPHERISE = 4;

int32_t finalestage = 0;
int32_t finalecount = 0;
std::string finaletext;

// Display only: the stars never touch the game's random cursors.
std::mt19937 generator;
std::optional<uint32_t> fixedseed;
bool starscreated = false;
std::array<finalestar_t, F_NUMSTARS> stars{};
std::array<uint8_t, F_RAMPSIZE> ramp{};

// Scales a 32-bit draw to 0 .. n - 1 by keeping the high half of the product: a draw of 0x80000000
// with n = 32 gives 16.
int32_t Random(int32_t n) { return int32_t((uint64_t(generator()) * uint64_t(n)) >> 32); }

void PlaceStar(int32_t index, finalestar_t& star) {
  // The two unused draws still advance the generator; removing them would change the field that a
  // given seed produces.
  Random(VIRTUALWIDTH);
  Random(VIRTUALHEIGHT);
  // Each index keeps to its own half of one border side, so the stars stay evenly spread around
  // the rectangle however often they are replaced.
  switch (index % 8) {
    case 0: star.x = -Random(HALFWIDTH), star.y = -HALFHEIGHT; break;
    case 1: star.x = Random(HALFWIDTH), star.y = -HALFHEIGHT; break;
    case 2: star.x = HALFWIDTH, star.y = -Random(HALFHEIGHT); break;
    case 3: star.x = HALFWIDTH, star.y = Random(HALFHEIGHT); break;
    case 4: star.x = Random(HALFWIDTH), star.y = HALFHEIGHT; break;
    case 5: star.x = -Random(HALFWIDTH), star.y = HALFHEIGHT; break;
    case 6: star.x = -HALFWIDTH, star.y = Random(HALFHEIGHT); break;
    default: star.x = -HALFWIDTH, star.y = -Random(HALFHEIGHT); break;
  }
}

void CreateStars() {
  // Seeding comes before any draw, so the same fixed seed repeats the whole field.
  generator.seed(fixedseed ? *fixedseed
                           : uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
  V_InitPalette32Plain();
  for (int32_t i = 0; i < F_RAMPSIZE; i++)
    ramp[i] = uint8_t(V_NearestColorIndex(PlainPalette32, uint32_t(6 * i) * 0x010101, 1, 252));
  for (int32_t i = 0; i < F_NUMSTARS; i++) {
    PlaceStar(i, stars[i]);
    // Starting distances are spread over the full depth; otherwise all the stars would leave the
    // centre together.
    stars[i].distance = Random(FARTHEST) + 1;
    stars[i].speed = Random(32) + 32;
    stars[i].shade = Random(4);
  }
  starscreated = true;
}

void StepStars() {
  for (int32_t i = 0; i < F_NUMSTARS; i++) {
    finalestar_t& star = stars[i];
    star.distance -= star.speed;
    // A star that has arrived restarts at the centre. From 2048 the flight takes 64 tics at speed
    // 32 and 33 at speed 63. Tics before the field exists leave no trace, since CreateStars
    // reseeds and overwrites everything.
    if (star.distance > 0) continue;
    PlaceStar(i, star);
    star.distance = FARTHEST;
    star.speed = Random(32) + 32;
    star.shade = Random(4);
  }
}

void DrawStars(uint8_t* screen) {
  for (const finalestar_t& star : stars) {
    const long double d = std::max(star.distance, 1);
    // f grows from 0 at the centre towards 1 at the border: at distance 1024 an end point x of 160
    // is drawn at 80 + 160 = 240. Close to the end it rounds to 320, which the bounds test below
    // drops.
    const long double f = 1.0L - d / FARTHEST;
    const long double x = std::nearbyint(f * star.x) + HALFWIDTH, y = std::nearbyint(f * star.y) + HALFHEIGHT;
    if (x < 0 || x >= VIRTUALWIDTH || y < 0 || y >= VIRTUALHEIGHT) continue;
    // Nearer stars take later, lighter ramp entries: distance 512 gives (1 - 0.5) * 32 = 16, plus
    // the star's own shade. Near distance 1 the sum can pass 31, hence the clamp.
    const long double shade = std::nearbyint((1.0L - std::sqrt(d / FARTHEST)) * F_RAMPSIZE + star.shade);
    screen[int32_t(y) * VIRTUALWIDTH + int32_t(x)] = ramp[int32_t(std::clamp<long double>(shade, 0, F_RAMPSIZE - 1))];
  }
}

// FNTA ends at 'z': codes past it draw the missing-glyph picture.
TPatchRef Glyph(int32_t code) {
  const int32_t index = code - hu_font.first;
  if (hu_font.glyphs && index >= 0 && index < hu_font.count) return hu_font.glyphs[index];
  const int32_t lump = W_CheckNumForName("TNT1A0");
  if (lump < 0) return TPatchRef(nullptr, 0);
  return TPatchRef(W_CacheLumpNum(lump, ZONE_STATIC), W_LumpLength(lump));
}

void DrawText() {
  // One more character every 3 tics after the first 10: none at count 12, one at 13, five at 25.
  // Line breaks count as characters too.
  const int32_t shown = std::clamp((finalecount - TYPESTART) / TYPETICS, 0, int32_t(finaletext.size()));
  int32_t x = 4, y = 4;
  for (int32_t i = 0; i < shown; i++) {
    int32_t c = static_cast<unsigned char>(finaletext[size_t(i)]);
    if (c == '\r') continue;
    if (c == '\n') {
      x = 3;
      y += LINEHEIGHT;
      continue;
    }
    int32_t rise = 0;
    // An apostrophe is drawn as the comma glyph, raised 4 pixels.
    if (c == '\'') c = ',', rise = APOSTROPHERISE;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c < '!' || c > '{') {
      x += SPACEWIDTH;
      continue;
    }
    const TPatchRef glyph = Glyph(c);
    if (!glyph.bytes) continue;
    const int32_t width = HU_GlyphWidth(glyph);
    // A glyph that would cross the right edge is left out and x stays put; text wraps only at its
    // own line breaks.
    if (x + width > VIRTUALWIDTH) continue;
    V_DrawPatch(x, y - rise, SCREEN, glyph, false);
    x += width;
  }
}

}  // namespace

bool F_FinaleResponder(const event_t&) { return false; }

void F_StartFinale() {
  gamerequest = ga_nothing;
  gamescreen = GS_FINALE;
  viewactive = false;
  automapmode = 0;
  AM_Close();
  S_ChangeMusic(FINALEMUSIC, true);
  // A patch's E1TEXT to E3TEXT takes the place of the episode's text lump.
  if (gameepisode >= 1 && gameepisode <= 3) {
    // The text ids of the three episodes must stay consecutive: episode 2 reads GT_E1TEXT + 1, or
    // else the lump EndEpisode2Text.
    const std::string& patched = G_Text(static_cast<gtextnum_t>(GT_E1TEXT + gameepisode - 1));
    finaletext = !patched.empty() ? patched : W_TextLumpName(FormatText("EndEpisode%dText", gameepisode));
  }
  finalestage = 0;
  finalecount = 0;
}

void F_FinaleTicker() {
  finalecount++;
  StepStars();
}

void F_DrawFinale() {
  uint8_t* screen = ScreenBuffers[SCREEN];
  if (!screen) return;
  // Called for its side effect: stars and ramp must exist before DrawStars reads them.
  F_Stars();
  std::fill_n(screen, V_ScreensByteSize(SCREEN), 0);
  DrawStars(screen);
  if (finalestage == 0) DrawText();
  V_CopyRect(0, 0, SCREEN, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
  V_PillarBoxPage();
}

finalestar_t* F_Stars() {
  if (!starscreated) CreateStars();
  return stars.data();
}

const uint8_t* F_StarRamp() {
  F_Stars();
  return ramp.data();
}

void F_SeedStars(uint32_t seed) {
  // The seed stays set, so every later field starts from it as well.
  fixedseed = seed;
  starscreated = false;
}

void F_SetFinaleText(const char* text, int32_t tics) {
  finaletext = text;
  // A count of 10 + 3 * n shows the first n characters.
  finalecount = tics;
}
