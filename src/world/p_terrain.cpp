/*
 * Looks up the terrain type of a flat by name in a fixed table. The name is upper-cased once and
 * compared whole, so the table's names must be in capitals; "fwater1" finds TT_WATER while
 * "FWATER" finds nothing.
 */
#include "world/p_terrain.h"

#include <string>

#include "Base/m_strings.h"

namespace {

struct terraindef_t {
  const char* name;
  int32_t type;
};

// Ends with "END" and -1.
constexpr terraindef_t terraindefs[] = {
    {"F_SKY1", TT_SKY},
    {"FWATER1", TT_WATER},  {"FWATER2", TT_WATER},  {"FWATER3", TT_WATER},  {"FWATER4", TT_WATER},
    {"LAVA1", TT_LAVA},     {"LAVA2", TT_LAVA},     {"LAVA3", TT_LAVA},     {"LAVA4", TT_LAVA},
    {"SLIME01", TT_SLIME},  {"SLIME02", TT_SLIME},  {"SLIME03", TT_SLIME},  {"SLIME04", TT_SLIME},
    {"SLIME05", TT_SLIME},  {"SLIME06", TT_SLIME},  {"SLIME07", TT_SLIME},  {"SLIME08", TT_SLIME},
    {"SLIME09", TT_SLIME},  {"SLIME10", TT_SLIME},  {"SLIME11", TT_SLIME},  {"SLIME12", TT_SLIME},
    {"NUKAGE1", TT_NUKAGE}, {"NUKAGE2", TT_NUKAGE}, {"NUKAGE3", TT_NUKAGE},
    {"TZXF0088", TT_GAMEPOOL1}, {"TZXF0089", TT_GAMEPOOL1}, {"TZXF0090", TT_GAMEPOOL1},
    {"TZXF0120", TT_GAMEPOOL2}, {"TZXF0121", TT_GAMEPOOL2}, {"TZXF0122", TT_GAMEPOOL2},
    {"TZXF0123", TT_GAMEPOOL3}, {"TZXF0124", TT_GAMEPOOL3}, {"TZXF0125", TT_GAMEPOOL3},
    {"END", -1},
};

}  // namespace

int32_t P_TerrainTypeForFlatName(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  for (const terraindef_t& def : terraindefs) {
    // Stops before the name is compared, so a flat called "END" gives TT_NONE and not the end
    // row's -1.
    if (def.type == -1) break;
    if (upper == def.name) return def.type;
  }
  return TT_NONE;
}
