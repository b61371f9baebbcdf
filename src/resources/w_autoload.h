// Start-up services on top of the lump directory and the archive file
// system: "AUTOLOAD" lists of archives, and placeholder lumps that make
// sounds found only in archives known to the lump-based sound tables.
#pragma once

#include <cstdint>
#include <string_view>

// The placeholder: int16 format 3, uint16 rate 11025, int32 count 142, then
// 142 bytes of silence (128).
constexpr int32_t PK3SOUND_SAMPLES = 142;
constexpr int32_t PK3SOUND_LUMPSIZE = 8 + PK3SOUND_SAMPLES;

// W_ParseAutoLoadText of every "AUTOLOAD" lump, in lump order.
void W_AutoLoadPakFiles();
// Each token of the text, in order, goes to PAK_AddFile; absolute names and
// names with ".." are refused with a warning.
void W_ParseAutoLoadText(std::string_view text);
// Writes a WAD of placeholders for the archive sounds without a lump, saves
// it under DATA\TMP\ as a temporary file and runtime-loads it. Nothing is
// written when no sound qualifies.
void W_InitPK3Sounds();
