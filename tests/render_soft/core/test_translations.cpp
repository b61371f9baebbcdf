// The player-colour translations: the green ramp moved per table, and the
// extension tables taken from the data or left identity with a warning.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render_soft/core/r_translations.h"
#include "render_soft/core/render_data_fixture.h"

namespace {

class TranslationTables : public TRenderDataTest {
 protected:
  std::string Init() {
    Add("PLAYPAL", std::string(16, '\0'));
    Install();
    TCapturePrint print;
    R_InitTranslationsTables();
    return print.Text();
  }
  static std::string Table(uint8_t base) {
    std::string t(256, '\0');
    for (int32_t c = 0; c < 256; c++) t[c] = static_cast<char>(base + c);
    return t;
  }
};

TEST_F(TranslationTables, TheGreenRampMovesToThreeOtherRamps) {
  Init();
  ASSERT_NE(translationtables, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(translationtables) % 256, 0u);
  const struct {
    int32_t table, colour, expected;
  } cases[] = {{0, 112, 0x60}, {1, 112, 0x40}, {2, 112, 0x20}, {0, 127, 0x6f}, {2, 120, 0x28},
               {0, 111, 111},  {1, 128, 128},  {2, 0, 0},      {1, 255, 255}};
  for (const auto& c : cases) EXPECT_EQ(translationtables[c.table * 256 + c.colour], c.expected);
}

TEST_F(TranslationTables, WithoutTheMarkerEveryExtensionIsIdentityAndAWarningIsPrinted) {
  EXPECT_EQ(Init(), "\r\nI_Warning: Colormap extensions not found, using default translations\r\n");
  for (int32_t i = 0; i < NUMTRANSLATIONEXTENSIONS; i++)
    for (int32_t c = 0; c < 256; c += 51) EXPECT_EQ(translationextensions[i * 256 + c], c);
}

TEST_F(TranslationTables, ExtensionsAreTheFirst256BytesOfTheLumpsAfterTheMarker) {
  Marker("CR_START");
  for (int32_t i = 0; i < NUMTRANSLATIONEXTENSIONS - 1; i++) {
    // The first one is longer than a table; only its start counts.
    Add("CR" + std::to_string(i), Table(static_cast<uint8_t>(i + 1)) + (i == 0 ? std::string(10, 'x') : ""));
  }
  // The last one is short: it stays identity, with a warning.
  Add("CRSHORT", std::string(100, '\x07'));
  const std::string text = Init();
  EXPECT_EQ(text, "I_Warning: R_InitTranslationsTables(): Colormap extension 10 is missing or short\r\n");
  EXPECT_EQ(translationextensions[0], 1);
  EXPECT_EQ(translationextensions[255], 0);  // 1 + 255 wraps
  EXPECT_EQ(translationextensions[9 * 256 + 3], 13);
  EXPECT_EQ(translationextensions[10 * 256 + 3], 3);
}

}  // namespace
