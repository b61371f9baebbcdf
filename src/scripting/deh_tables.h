// The vocabulary of patch text: key names of every section, flag names by bit
// number, render-style names, the action rows and the 16.16 value reading.
// Built once by DEH_Init, freed by DEH_ShutDown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Base/m_lists.h"
#include "world/info_records.h"

extern bool deh_initialized;

extern TDTextList deh_thingfields;
extern TDTextList deh_mobjflags;
extern TDTextList deh_mobjflags_ex;
extern TDTextList deh_mobjflags2_ex;
extern TDTextList deh_mobjflags3_ex;
extern TDTextList deh_mobjflags4_ex;
extern TDTextList deh_stateflags_ex;
extern TDTextList deh_statefields;
extern TDTextList deh_ammofields;
extern TDTextList deh_weaponfields;
extern TDTextList deh_soundfields;
extern TDTextList deh_renderstyles;
extern TDTextList deh_miscfields;

struct deh_action_t {
  actionf_t action;  // nil for row 0
  std::string name;  // upper case, without "A_"
};

constexpr int32_t DEH_NUMACTIONS = 339;
extern deh_action_t deh_actions[DEH_NUMACTIONS];

// Builds the name lists and the action rows; later calls do nothing.
void DEH_InitTables();
void DEH_ShutDownTables();

// "NULL" for nil, "" for a routine no row holds.
void DEH_ActionName(actionf_t action, std::string& name);
// The first row whose name is `name` or "A_" + its name; -1 for none.
int32_t DEH_FindActionRow(std::string_view name);

// A text without '.' or ',' is already 16.16; a decimal within +-limit is
// scaled, a larger one only rounded.
int32_t DEH_FixedValue(std::string_view text, int32_t limit);

// A flag-name list: the bits of the names found (tried with each prefix, then
// bare). False when none was found. For `translucent` (BITS) the name at that
// index sets *translucent instead of a bit.
bool DEH_FlagNames(std::string_view value, const TDTextList& table,
                   std::initializer_list<std::string_view> prefixes, uint32_t& word,
                   bool* translucent = nullptr);
