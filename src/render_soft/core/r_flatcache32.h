// The 32-bit flat cache: each flat the plane code selects becomes a square
// block of 32-bit texels, from the flat lump or from an external picture of
// the same name, kept in one of 2048 slots (flat number mod 2048) with one
// buffer per size.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t FLATCACHESLOTS = 2048;
constexpr int32_t FLATSIZECODES = 6;

struct flatcacheslot_t {
  std::array<uint32_t*, FLATSIZECODES> buffers{};  // 64 << code texels square
  int32_t lump = 0;                                // -1 after a reset
  uint8_t sizecode = 0;
};

// The selected flat's texels and size code (FlatSizeCode).
extern const uint32_t* FlatSource32;

// The size code of a flat lump: 0..5 for lengths 4096, 16384, 65536, 262144,
// 1048576 and 4194304; 0 for any other length.
uint8_t R_FlatSizeCode(int32_t length);
void R_SelectFlat32(int32_t flat);
// The slot's buffer for its size code, allocated when missing.
uint32_t* R_FlatSlotBuffer32(flatcacheslot_t& slot);
// The slot of a flat number, nil before its first selection.
const flatcacheslot_t* R_FlatSlot32(int32_t flat);

void R_InitFlatSlots32();
void R_ResetFlatSlots32();
void R_ClearFlatSlots32();
void R_FreeFlatSlots32();
