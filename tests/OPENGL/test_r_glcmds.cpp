// The display-setting commands of the OpenGL build: what each parameter
// changes, the line each prints, and the calls a change makes.
#include <gtest/gtest.h>

#include <string>

#include "Base/m_defaults.h"
#include "OPENGL/r_glcmds.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"

namespace {

// Runs each command from a known starting value and compares the setting, the printed line and the
// side effects with a table row. Changing the window and clearing the texture cache go through
// R_GLDisplaySettingCalls, which the fixture replaces with functions that count in these two
// variables, so no window or texture is needed. A detail change is seen through viewsizepending
// instead. The counters, the flag and the print capture are renewed for each row, so rows do not
// affect one another.
int32_t fullscreencalls = 0, cacheclears = 0;

class GLDisplayCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    fullscreencalls = cacheclears = 0;
    // The fullscreen replacement also stores the value it is given, so gl_fullscreen already holds
    // the new mode when the call returns; the cache replacement only counts.
    R_GLDisplaySettingCalls = {[](bool on) {
                             fullscreencalls++;
                             gl_fullscreen = on;
                           },
                           [] { cacheclears++; }};
  }
  // Puts the real calls back; the settings themselves are held by keep_, which is destroyed after
  // this has run.
  void TearDown() override { R_ResetGLDisplaySettingCalls(); }
  TKeep<int32_t, bool, bool, bool, bool> keep_{detaillevel, gl_fullscreen, useexternaltextures,
                                              r_32bittexturepaletteeffects, viewsizepending};
};

using TCommand = void (*)(const std::string&, const std::string&);

TEST_F(GLDisplayCommands, DetailCommandsSetTheLevelOnlyOnAChangeAndPrintTheirLine) {
  // Level 0 is medium and 1 is normal, so mediumres and normalres are opposite views of one
  // variable: "off" to mediumres from 0 gives 1, as "TRUE" to normalres does. Case does not
  // matter, and an empty or unknown word changes nothing but still prints the current state.
  // Numbers outside 0 to 1 end at the nearer level, so "-3" gives 0. In each row viewsize is true
  // exactly when before and after differ.
  const struct {
    TCommand command;
    int32_t before;
    const char* parameter;
    int32_t after;
    bool viewsize;
    const char* printed;
  } cases[] = {
      {R_CmdGLMediumRes, 1, "1", 0, true, "Current setting: mediumres = TRUE.\r\n"},
      {R_CmdGLMediumRes, 1, "", 1, false, "Current setting: mediumres = FALSE.\r\n"},
      {R_CmdGLMediumRes, 0, "yes", 0, false, "Current setting: mediumres = TRUE.\r\n"},
      {R_CmdGLMediumRes, 0, "off", 1, true, "Current setting: mediumres = FALSE.\r\n"},
      {R_CmdGLMediumRes, 1, "maybe", 1, false, "Current setting: mediumres = FALSE.\r\n"},
      {R_CmdGLNormalRes, 0, "TRUE", 1, true, "Current setting: normalres = TRUE.\r\n"},
      {R_CmdGLNormalRes, 1, "0", 0, true, "Current setting: normalres = FALSE.\r\n"},
      {R_CmdGLNormalRes, 0, "", 0, false, "Current setting: normalres = FALSE.\r\n"},
      {R_CmdGLDetailLevel, 0, "normal", 1, true, "Current setting: detailLevel = NORMAL.\r\n"},
      {R_CmdGLDetailLevel, 1, "Medium", 0, true, "Current setting: detailLevel = MEDIUM.\r\n"},
      {R_CmdGLDetailLevel, 0, "7", 1, true, "Current setting: detailLevel = NORMAL.\r\n"},
      // 7 is stored, and the view size brings it back to the level it had.
      {R_CmdGLDetailLevel, 1, "7", 1, false, "Current setting: detailLevel = NORMAL.\r\n"},
      {R_CmdGLDetailLevel, 1, "-3", 0, true, "Current setting: detailLevel = MEDIUM.\r\n"},
      {R_CmdGLDetailLevel, 0, "0x1", 1, true, "Current setting: detailLevel = NORMAL.\r\n"},
      {R_CmdGLDetailLevel, 1, "high", 1, false, "Current setting: detailLevel = NORMAL.\r\n"},
      {R_CmdGLDetailLevel, 1, "", 1, false, "Current setting: detailLevel = NORMAL.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " from " + std::to_string(c.before));
    detaillevel = c.before;
    // The view is first set up for the starting level, and the flag is cleared afterwards, so a
    // true value found below can only come from the command.
    R_SetViewSize();
    viewsizepending = false;
    // Made after the setup, so that Text() holds the command's own line and nothing printed
    // earlier.
    TCapturePrint print;
    c.command(c.parameter, "");
    EXPECT_EQ(detaillevel, c.after);
    EXPECT_EQ(viewsizepending, c.viewsize);
    EXPECT_EQ(print.Text(), c.printed);
  }
}

TEST_F(GLDisplayCommands, FullScreenChangesTheWindowOnlyWhenTheValueDiffers) {
  // A call is expected only where a recognised word asks for the other mode: "no" from true calls
  // once, while "yes" from true, an empty text and "perhaps" call nothing and only print.
  const struct {
    bool before;
    const char* parameter;
    int32_t calls;
    const char* printed;
  } cases[] = {
      {true, "yes", 0, "Current setting: fullscreen = true.\r\n"},
      {true, "no", 1, "Current setting: fullscreen = false.\r\n"},
      {false, "ON", 1, "Current setting: fullscreen = true.\r\n"},
      {false, "", 0, "Current setting: fullscreen = false.\r\n"},
      {false, "perhaps", 0, "Current setting: fullscreen = false.\r\n"},
  };
  for (const auto& c : cases) {
    gl_fullscreen = c.before;
    fullscreencalls = 0;
    TCapturePrint print;
    R_CmdGLFullScreen(c.parameter, "");
    EXPECT_EQ(fullscreencalls, c.calls) << c.parameter;
    EXPECT_EQ(print.Text(), c.printed) << c.parameter;
  }
}

TEST_F(GLDisplayCommands, TextureSettingsPrintAndOnlyExternalTexturesClearTheCacheOnAChange) {
  // The pointer to the setting lets one loop serve both commands. Turning useexternaltextures from
  // true to false expects one cache clear, while the same change to r_32bittexturepaletteeffects
  // expects none.
  const struct {
    TCommand command;
    bool* setting;
    bool before;
    const char* parameter;
    bool after;
    int32_t clears;
    const char* printed;
  } cases[] = {
      {R_CmdGLUseExternalTextures, &useexternaltextures, true, "true", true, 0,
       "Current setting: useexternaltextures = TRUE.\r\n"},
      {R_CmdGLUseExternalTextures, &useexternaltextures, true, "0", false, 1,
       "Current setting: useexternaltextures = FALSE.\r\n"},
      {R_CmdGLUseExternalTextures, &useexternaltextures, false, "", false, 0,
       "Current setting: useexternaltextures = FALSE.\r\n"},
      {R_CmdGL32BitPaletteEffects, &r_32bittexturepaletteeffects, true, "no", false, 0,
       "Current setting: 32bittexturepaletteeffects = FALSE.\r\n"},
      {R_CmdGL32BitPaletteEffects, &r_32bittexturepaletteeffects, false, "", false, 0,
       "Current setting: 32bittexturepaletteeffects = FALSE.\r\n"},
  };
  for (const auto& c : cases) {
    *c.setting = c.before;
    // Reset for each row, or the clear counted in the second row would carry over into the rows
    // after it.
    cacheclears = 0;
    TCapturePrint print;
    c.command(c.parameter, "");
    EXPECT_EQ(*c.setting, c.after) << c.parameter;
    EXPECT_EQ(cacheclears, c.clears) << c.parameter;
    EXPECT_EQ(print.Text(), c.printed) << c.parameter;
  }
}

}  // namespace
