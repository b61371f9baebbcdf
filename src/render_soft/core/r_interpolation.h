// Frame interpolation: the frames drawn while the tic loop waits show the
// moving parts of the world between their last two tic values. Once per tic
// the values are recorded; an interpolated frame writes in-between values into
// the world itself, and the restore writes the true ones back before the next
// tic runs.
#pragma once

#include <cstdint>

enum interpolationtype_t : uint8_t {
  IT_LINEAR = 0,   // 32-bit
  IT_LIMITED = 1,  // 32-bit, jumps past 8 units
  IT_SHORT = 2,    // 16-bit
  IT_LOOKBYTE = 3,  // byte turning through 0 by the short way
  IT_ANGLE = 4,    // unsigned 32-bit turning through 0 by the short way
  IT_FLOAT = 5,    // single precision
};

// One recorded variable. A slot is interpolated only while it holds the same
// variable at two consecutive tics (address == prevaddress).
struct interpolationitem_t {
  void* prevaddress;
  void* address;
  uint8_t type;
  uint32_t oldvalue;  // the raw bits; 16 or 8 low bits for the short types
  uint32_t newvalue;
};

// Empties both lists, registers the commands and the world's skip hook.
void R_InitInterpolations();
// Records the values of the current tic, once per game tic.
void R_StoreInterpolationData();
// Writes interpolated values into the world; false (nothing written) while
// paused or when the time since the tic exceeds one tic.
bool R_InterpolateFrame();
// Writes the true values back.
void R_RestoreInterpolationData();
// Forgets how long the last interpolation took.
void R_ResetInterpolation();
// Frees the items and empties both lists (a new game).
void R_ShutDownInterpolation();
// One tic of the pause that R_SetInterpolationSkip started.
void R_CountDownInterpolationSkip();

// The raw value an item of the type takes at the 16.16 fraction.
uint32_t R_InterpolatedValue(uint8_t type, uint32_t oldvalue, uint32_t newvalue, int32_t fraction);
// The fraction of the last R_InterpolateFrame (16.16).
int32_t R_InterpolationFraction();

// Tests only: the items and things recorded at the last store.
int32_t R_InterpolationItemCount();
const interpolationitem_t* R_InterpolationItems();
int32_t R_InterpolationThingCount();
// Tests only: the pause counter (-1: not paused).
int32_t R_InterpolationSkip();
