/*
 * Composes the closing screens as 80 x 25 text-mode cells, each a character byte followed by an
 * attribute byte, 4000 bytes in all. The first request builds all six screens from the text table
 * into static storage, and later requests only return a pointer into it. BuildScreen paints in
 * layers, so a later step overwrites the cells of an earlier one.
 */
#include "resources/tz_endscreens.h"

#include <array>
#include <cstring>
#include <string_view>

#include "resources/tz_release.h"

namespace {

constexpr int32_t kColumns = 80;
constexpr int32_t kRows = 25;

// Text-mode attributes: background in the high nibble, foreground in the low.
constexpr uint8_t kBackground = 0x17;  // light grey on blue
constexpr uint8_t kTitle = 0x1E;       // yellow on blue
constexpr uint8_t kFrame = 0x1B;       // light cyan on blue
// 0x80 is the blink bit, added to 0x1F, white on blue.
constexpr uint8_t kPrompt = 0x9F;      // blinking white on blue

// Box-drawing characters of the PC text-mode set.
constexpr uint8_t kHorizontal = 0xCD, kVertical = 0xBA;
constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC;

struct TEndScreenText {
  std::string_view title;
  std::string_view lines[4];
};

// The strings are copied byte for byte into character cells, so they must stay within 80
// characters and plain ASCII.
constexpr std::array<TEndScreenText, 6> kTexts = {{
    {"MOX - THE FIRST RELEASE OF THE DATA",
     {"The engine has closed its files.", "Thank you for flying with Mox.", "",
      "Every level, every sound and every picture came from your own data file."}},
    {"MOX - THE SECOND RELEASE OF THE DATA",
     {"The ship is back in its hangar.", "Thank you for flying with Mox.", "",
      "Settings are saved; the score table waits for your next run."}},
    {"MOX - THE THIRD RELEASE OF THE DATA",
     {"All engines stopped.", "Thank you for flying with Mox.", "",
      "Your keys and settings stay in the configuration file."}},
    {"MOX - THE FOURTH RELEASE OF THE DATA",
     {"The reactor is cold and the lights are out.", "Thank you for flying with Mox.", "",
      "Until the next flight, pilot."}},
    {"MOX - THE FIFTH RELEASE OF THE DATA",
     {"Radar off, shields down, all quiet.", "Thank you for flying with Mox.", "",
      "Network games need the same data file on every machine."}},
    {"MOX - THE SIXTH RELEASE OF THE DATA",
     {"Mission log closed.", "Thank you for flying with Mox.", "",
      "Logs of this run are kept in the DATA folder beside the program."}},
}};

// Cells run row by row: x 1, y 2 lies at byte 2 * (2 * 80 + 1) = 322. The position is not checked.
void PutCell(uint8_t* screen, int32_t x, int32_t y, uint8_t character, uint8_t attribute) {
  uint8_t* cell = screen + 2 * (y * kColumns + x);
  cell[0] = character;
  cell[1] = attribute;
}

// An odd remainder goes to the right: a title of 35 characters starts at column 22 and leaves 23
// free behind it. An empty text writes nothing.
void PutCentred(uint8_t* screen, int32_t y, std::string_view text, uint8_t attribute) {
  const int32_t x0 = (kColumns - static_cast<int32_t>(text.size())) / 2;
  for (size_t i = 0; i < text.size(); i++)
    PutCell(screen, x0 + static_cast<int32_t>(i), y, static_cast<uint8_t>(text[i]), attribute);
}

void BuildScreen(uint8_t* screen, const TEndScreenText& text) {
  for (int32_t y = 0; y < kRows; y++)
    for (int32_t x = 0; x < kColumns; x++) PutCell(screen, x, y, ' ', kBackground);
  // The frame spans rows 0 to 23, which leaves row 24 below it for the prompt. The edges skip the
  // corners, which get their own characters afterwards.
  for (int32_t x = 1; x < kColumns - 1; x++) {
    PutCell(screen, x, 0, kHorizontal, kFrame);
    PutCell(screen, x, kRows - 2, kHorizontal, kFrame);
  }
  for (int32_t y = 1; y < kRows - 2; y++) {
    PutCell(screen, 0, y, kVertical, kFrame);
    PutCell(screen, kColumns - 1, y, kVertical, kFrame);
  }
  PutCell(screen, 0, 0, kTopLeft, kFrame);
  PutCell(screen, kColumns - 1, 0, kTopRight, kFrame);
  PutCell(screen, 0, kRows - 2, kBottomLeft, kFrame);
  PutCell(screen, kColumns - 1, kRows - 2, kBottomRight, kFrame);
  PutCentred(screen, 3, text.title, kTitle);
  // The lines land on rows 8, 10, 12 and 14; the empty third one keeps row 12 blank.
  for (int32_t i = 0; i < 4; i++) PutCentred(screen, 8 + 2 * i, text.lines[i], kBackground);
  PutCentred(screen, kRows - 1, "Press any key to return to the shell", kPrompt);
}

}  // namespace

const uint8_t* TZ_EndScreenData(int32_t edition) {
  static uint8_t screens[kTexts.size()][TZ_ENDSCREENSIZE];
  // The screens are shared by all callers and stay valid until the program ends.
  static bool built = false;
  if (!built) {
    for (size_t i = 0; i < kTexts.size(); i++) BuildScreen(screens[i], kTexts[i]);
    built = true;
  }
  return screens[edition];
}
