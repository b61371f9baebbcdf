// Long resource names of the converted game data: "TARNOINF" lumps hold
// EXISTING=ALIAS lines, and the lump directory asks this table for every
// name it does not hold and every name longer than 8 characters.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t TARNOALIAS_BUCKETS = 16;

// Creates the table, parses every "TARNOINF" lump in lump order and installs
// the look-up in the lump directory.
void TZ_InitTarnoAlias();
// One lump's lines (the table is created when missing), read from the last
// to the first: within a lump the last line for an alias wins, between lumps
// the first lump does.
void TZ_ParseTarnoAliasText(std::string_view text);
// The lump of an alias (any case), -1 when unknown or before TZ_InitTarnoAlias.
int32_t TZ_FindTarnoAlias(std::string_view name);
// Frees the table and removes the look-up.
void TZ_ShutDownTarnoAlias();
