/*
 * Expands one settings list twice, first into global variables and then into table rows pointing
 * at them, so that lookup and reset work from the rows.
 */
#include "Base/m_defaults.h"

#define FIXED DFS_NEVER
#define LOCAL DFS_SINGLEPLAYER
#define ALL DFS_ALWAYS

#define DEF_TITLE(title)
#define DEF_I(var, def, mode) int32_t var = def;
#define DEF_B(var, def, mode) bool var = def;
#define DEF_BN(var, name, def, mode) bool var = def;
#define DEF_S(var, def, mode) std::string var = def;
#define DEF_S255(var, def, mode) std::string var = def;
#include "Base/m_defaults_list.h"

#define DEF_TITLE(title) {title, nullptr, DFS_NEVER, "", 0, false, tGroup},
#define DEF_I(var, def, mode) {#var, &var, mode, "", def, false, tInteger},
#define DEF_B(var, def, mode) {#var, &var, mode, "", 0, def, tBoolean},
#define DEF_BN(var, name, def, mode) {name, &var, mode, "", 0, def, tBoolean},
#define DEF_S(var, def, mode) {#var, &var, mode, def, 0, false, tString},
#define DEF_S255(var, def, mode) {#var, &var, mode, def, 0, false, tString255},
const default_t defaults[] = {
#include "Base/m_defaults_list.h"
};

// Section titles count as rows too, so adding a setting or a title to the list needs a matching
// NUMDEFAULTS.
static_assert(sizeof(defaults) / sizeof(defaults[0]) == NUMDEFAULTS);

const default_t* M_FindDefault(std::string_view name) {
  for (const default_t& d : defaults)
    if (d._type != tGroup && name == d.name) return &d;
  return nullptr;
}

// The type tag picks the cast, so it must agree with the variable behind `location`; the DEF_
// macros set both together.
void M_SetToDefault(const default_t& d) {
  switch (d._type) {
    case tInteger: *static_cast<int32_t*>(d.location) = d.defaultivalue; break;
    case tBoolean: *static_cast<bool*>(d.location) = d.defaultbvalue; break;
    case tString: *static_cast<std::string*>(d.location) = d.defaultsvalue; break;
    case tString255:
      *static_cast<std::string*>(d.location) = std::string(d.defaultsvalue).substr(0, SHORTTEXTSIZE);
      break;
    // A title has a null location; doing nothing here lets M_SetAllDefaults pass over all rows.
    case tGroup: break;
  }
}

void M_SetAllDefaults() {
  for (const default_t& d : defaults) M_SetToDefault(d);
}
