// The replaceable texts by mnemonic. Each row points at a text owned by the
// part that shows it; a row whose owner has not bound yet points at a spare
// text kept here, which the owner takes over through DEH_BindStrings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int32_t DEH_MNEMONIC_SIZE = 24;
constexpr int32_t DEH_STRINGS_STEP = 64;

struct deh_string_t {
  std::string* variable;
  std::string mnemonic;  // at most 24 characters
};

struct deh_strings_t {
  int32_t numstrings = 0;
  int32_t realnumstrings = 0;  // capacity
  std::vector<deh_string_t> list;
};

extern deh_strings_t deh_strings;

// Appends a row, raising the capacity by 64 when it is full.
void DEH_AddString(deh_strings_t& table, std::string* variable, std::string_view mnemonic);
// Empties the table and adds the engine's rows in their order.
void DEH_InitStrings();
// Also forgets the owners' bindings.
void DEH_ShutDownStrings();
// The first row of the mnemonic; nil for none.
deh_string_t* DEH_FindString(std::string_view mnemonic);
// True while the row points at a spare text: no owner has bound it.
bool DEH_StringIsSpare(const deh_string_t& row);

// Points every row of each mnemonic's variable at the owner's text, which
// takes the spare's value when a patch already set it. Texts bound
// before DEH_Init are bound when it builds the table.
void DEH_BindStrings(const std::vector<std::pair<std::string, std::string*>>& texts);
