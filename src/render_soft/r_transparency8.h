// The 8-bit blend tables: for nine strengths each, the translucent,
// additive and subtractive result of a source colour s over a screen colour
// d at [s x 256 + d]; and per palette and gamma level the table from a
// 15-bit colour (red x 1024 + green x 32 + blue, five bits each) to the
// nearest palette index, the one in use following palette effects and gamma.
#pragma once

#include <cstdint>

constexpr int32_t BLENDLEVELS = 9;
constexpr int32_t RGBTABLESIZE = 32768;

// Null until built.
extern const uint8_t* Transparency8Tables[BLENDLEVELS];
extern const uint8_t* Additive8Tables[BLENDLEVELS];
extern const uint8_t* Subtractive8Tables[BLENDLEVELS];
// Translucency level 4.
extern const uint8_t* HalfTransparency8Table;
// Per palette of PALETTE: a 4-byte signature, then the tables of gamma
// levels 0..4.
extern const uint8_t* RGBToPalette8Tables;
extern int32_t RGBToPalette8Count;
// The table in use.
extern const uint8_t* RGBToPalette8Table;

// Once; a second call does nothing. A missing PALETTE, or one shorter than a
// palette, is fatal.
void R_InitTransparency8Tables();
void R_FreeTransparency8Tables();
// Level (alpha x 8) >> 16 of a 16.16 alpha, clamped to 0..8.
const uint8_t* R_GetTransparency8Table(int32_t alpha);
const uint8_t* R_GetAdditive8Table(int32_t alpha);
const uint8_t* R_GetSubtractive8Table(int32_t alpha);
// Each 8-bit frame: the table for the palette effect's number and usegamma,
// or, for a number or level PALETTE has no table for, the one matching the
// texture palette (a stored one by signature, or one built from it).
void R_SelectTransparency8Table();

// Entry 0 XOR the colours of entries 1..255 (their top byte masked).
uint32_t R_PaletteSignature(const uint32_t* colours);
// 256 colours 0xRRGGBB of a 768-byte palette through gamma row `gamma`.
void R_MakePalette32(const uint8_t* palette, int32_t gamma, uint32_t* colours);
