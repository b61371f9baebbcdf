// CRC-32 texts: 8 lower-case hex digits of the standard (zlib/PKZIP) CRC-32;
// absent data gives "DEADDEAD". An empty file and an empty lump give
// "00000000" while an empty buffer counts as absent: release detection and
// generated file names depend on exactly these answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text of a CRC value.
std::string M_CRC32Text(uint32_t crc);
std::string M_CRC32File(std::string_view path);
std::string M_CRC32Lump(int32_t lump);
std::string M_CRC32Buffer(const void* buffer, int32_t length);
