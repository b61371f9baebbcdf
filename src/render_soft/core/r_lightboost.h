// The software lights' two images: the light-boost table the light halos of
// glowing things multiply the scene by, and the light texture the dynamic
// lights add onto walls and planes. Both are built on demand and kept until
// their shutdown steps.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t MINLIGHTBOOST = 16;
constexpr int32_t MAXLIGHTBOOST = 1024;
constexpr int32_t LIGHTBOOSTSIZE = 256;
constexpr int32_t LIGHTTEXTURESIZE = 128;

// The rows of one image column that lie inside its circle.
struct lightextent_t {
  int32_t first;
  int32_t count;
};

// 256 columns of 256 16.16 factors, column by column: 0x10000 outside the
// circle of radius 128, rising linearly by lightboostfactor toward the centre.
extern uint32_t* lightboosttable;
extern lightextent_t lightboostextent[LIGHTBOOSTSIZE];

// 128 columns of 128 values, column by column: the fall-off curve's 0..255
// times the colour intensity inside the circle of radius 64, 0 outside.
extern uint32_t* lighttexture;
extern lightextent_t lighttextureextent[LIGHTTEXTURESIZE];

// Builds the light-boost table for lightboostfactor, clamped to 16..1024.
void R_InitLightBoost();
void R_ShutDownLightBoost();
// The "lightboostfactor" command.
void R_CmdLightBoostFactor(const std::string& value, const std::string&);

// Builds the light texture for lightmapcolorintensity and
// r_lightmapfadeoutfunc.
void R_InitLightTexture();
// Builds it again only when the intensity or the curve differs from the
// last build.
void R_UpdateLightTexture(int32_t intensity, int32_t curve);
void R_ShutDownLightTexture();
// The fifth fall-off curve, 0..255 for a = 0..255.
int32_t R_LightFadeCurve(int32_t a);
