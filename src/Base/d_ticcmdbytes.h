// The 15-byte wire form of a tic command, as packets, demos and the player
// record carry it: little-endian, field by field.
#pragma once

#include <cstdint>

#include "Base/d_ticcmd.h"

constexpr int32_t TICCMDBYTES = 15;

// Writes the command's 15 bytes at `out`.
void D_WriteTiccmd(const ticcmd_t& cmd, uint8_t* out);
// Reads a command from the 15 bytes at `in`.
ticcmd_t D_ReadTiccmd(const uint8_t* in);
