// The OpenGL build's display-setting commands: detail level, fullscreen and
// the two texture settings. Each applies a parameter that changes the
// setting and then prints the setting; alone it only prints. Named apart
// from the software renderer's handlers of the same commands: each program
// holds only its own renderer's symbols.
#pragma once

#include <string>

void R_CmdGLMediumRes(const std::string& value, const std::string& unused);
void R_CmdGLNormalRes(const std::string& value, const std::string& unused);
void R_CmdGLDetailLevel(const std::string& value, const std::string& unused);
void R_CmdGLFullScreen(const std::string& value, const std::string& unused);
void R_CmdGL32BitPaletteEffects(const std::string& value, const std::string& unused);
void R_CmdGLUseExternalTextures(const std::string& value, const std::string& unused);

// Registers the six under their names (the renderer start-up).
void R_AddGLDisplayCommands();

// What the commands and the OpenGL menu pages call of the video layer and
// the texture store, so that tests can see the calls. Each entry starts as the function named beside it.
struct TGLDisplaySettingCalls {
  void (*ChangeFullScreen)(bool fullscreen);  // GL_ChangeFullScreen
  void (*ClearTextureCache)();                // R_ClearTextureCache
};
extern TGLDisplaySettingCalls R_GLDisplaySettingCalls;
void R_ResetGLDisplaySettingCalls();
