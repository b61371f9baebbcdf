// Moving a whole file between disk and memory.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Base/i_storepath.h"

// Creates or truncates the file and writes `size` bytes; true when at least one
// byte was written, false when the file cannot be created or nothing was.
bool M_WriteFile(std::string_view name, const void* buffer, int32_t size);
// Appends to an existing file (nothing for a size of 0 or below) and gives the
// bytes written; a missing file is written whole (size, or 0 on failure).
int32_t M_AppendFile(std::string_view name, const void* buffer, int32_t size);
// Reads the whole file into a new static zone block without owner (the caller
// frees it) and gives its size. A file that cannot be read whole is fatal.
int32_t M_ReadFile(std::string_view name, void*& buffer);
// The same, into a vector the caller owns.
std::vector<uint8_t> M_ReadFileBytes(std::string_view name);
