/*
 * Resolves listed type names to table numbers and remembers each answer, failures included, with
 * the name generation it belongs to, so the start-up check also fills the cache for later lookups.
 */
#include "world/info_namedtypes.h"

#include <array>

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "world/info_lookup.h"

#define INFO_NAMED_TYPE_NAME(member, name) name,
// Both this table and the enum expand from one list, so an enumerator indexes its own name.
const char* const Info_NamedTypeNames[NUMNAMEDTYPES] = {INFO_NAMED_TYPES(INFO_NAMED_TYPE_NAME)};
#undef INFO_NAMED_TYPE_NAME

namespace {

struct namedcache_t {
  int32_t type = -1;
  uint32_t generation = 0;  // 0: never looked up
};
std::array<namedcache_t, NUMNAMEDTYPES> cache;

}  // namespace

int32_t Info_NamedType(namedtype_t which) {
  namedcache_t& entry = cache[static_cast<size_t>(which)];
  const uint32_t now = Info_NameGeneration();
  if (entry.generation != now) {
    // A type once found is kept while its row still carries the name.
    const char* name = Info_NamedTypeNames[which];
    // Only the row's name is upper-cased, so listed names must be in capitals; the sign test keeps
    // -1 out of Info_GetMobjName.
    if (entry.type < 0 || UpperCaseAscii(Info_GetMobjName(entry.type)) != name)
      entry.type = Info_GetMobjNumForName(name);
    entry.generation = now;
  }
  return entry.type;
}

std::vector<std::string> Info_MissingNamedTypes() {
  std::vector<std::string> missing;
  for (int32_t i = 0; i < NUMNAMEDTYPES; i++)
    if (Info_NamedType(static_cast<namedtype_t>(i)) < 0) missing.emplace_back(Info_NamedTypeNames[i]);
  return missing;
}

void Info_CheckNamedTypes() {
  for (const std::string& name : Info_MissingNamedTypes())
    I_Warning("Info_CheckNamedTypes(): Type \"%s\" not found\r\n", name.c_str());
}
