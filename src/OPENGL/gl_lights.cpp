#include "OPENGL/gl_lights.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "Base/sc_engine.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

float glx_LightTable[GL_LIGHTROWS][256];
bool glx_LightTableLoaded = false;

namespace {

// The first entries of each row in 1/255 steps; after them a row follows the
// software build's wall light at the distance where a wall's scale is 1 on
// its 640-wide screen (light levels up to 80 black, full from 208, linear
// between), through that build's gamma row, and squared (the square root is
// taken on loading). So a level lit for one program looks so in the other.
struct TRowShape {
  std::array<double, 6> opening;
  int32_t openingcount;
};
constexpr std::array<TRowShape, GL_LIGHTROWS> ROWSHAPES = {{
    {{0.5, 1.0, 1.5, 2.0, 2.5, 3.0}, 6},
    {{1.0, 2.0, 2.5, 3.5}, 4},
    {{2.0, 3.5, 4.5, 5.5}, 4},
    {{4.0, 6.0, 8.0, 9.5}, 4},
    {{8.0, 11.5, 14.0, 16.0}, 4},
}};
constexpr int32_t DARKLIGHT = 80, FULLLIGHT = 208;
constexpr double SOFTSHARE = 0.98;

void LoadBuiltIn() {
  for (int32_t r = 0; r < GL_LIGHTROWS; r++) {
    const TRowShape& shape = ROWSHAPES[r];
    const int32_t last = shape.openingcount - 1;
    const double low = shape.opening[last] / 255.0;
    for (int32_t i = 0; i < 256; i++) {
      if (i < last) {
        glx_LightTable[r][i] = float(shape.opening[i] / 255.0);
        continue;
      }
      const double b = std::clamp(double(i - DARKLIGHT) / (FULLLIGHT - DARKLIGHT), 0.0, 1.0);
      const double g = GammaTable[r][size_t(std::lround(b * 255))] / 255.0;
      // A faint slope keeps the row rising where the software light is flat.
      const double t = double(i - last) / double(255 - last);
      glx_LightTable[r][i] = float(low + (1.0 - low) * (SOFTSHARE * g * g + (1.0 - SOFTSHARE) * t));
    }
  }
}

// Each missing number is reported by the tokenizer; its entry takes the
// tokenizer's value all the same.
void LoadLump(int32_t lump) {
  TScriptEngine script(W_TextLumpNum(lump));
  for (auto& row : glx_LightTable)
    for (float& entry : row) {
      script.MustGetFloat();
      entry = script.Float();
    }
}

float SquareRoot(float value) { return std::isfinite(value) && value > 0 ? std::sqrt(value) : 0.0f; }

}  // namespace

void glx_InitGamma() {
  if (glx_LightTableLoaded) return;
  LoadBuiltIn();
  const int32_t lump = W_CheckNumForName("GLGAMMA");
  if (lump > 0) LoadLump(lump);
  for (auto& row : glx_LightTable)
    for (float& entry : row) entry = SquareRoot(entry);
  glx_LightTableLoaded = true;
}

float glx_LightBrightness(int32_t light) {
  const int32_t row = std::clamp<int32_t>(usegamma, 0, GL_LIGHTROWS - 1);
  return glx_LightTable[row][std::clamp(light, 0, 255)];
}

TGLColor glx_LightColor(float brightness, float alpha) {
  const bool fixed = displayplayer >= 0 && displayplayer < MAXPLAYERS && players[displayplayer].fixedcolormap != 0;
  const float b = fixed ? 1.0f : brightness;
  return {b, b, b, alpha};
}

void glx_SetLightColor(float brightness) { glx_SetLightColorAlpha(brightness, 1.0f); }

void glx_SetLightColorAlpha(float brightness, float alpha) {
  const TGLColor c = glx_LightColor(brightness, alpha);
  glColor4f(c.r, c.g, c.b, c.a);
}

void glx_ResetLightTable() {
  LoadBuiltIn();
  glx_LightTableLoaded = false;
}
