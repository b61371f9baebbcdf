/*
 * Returns the cached number only while its row still carries the name, so a cached -1 is searched
 * again.
 */
#include "world/info_namecache.h"

#include <string>

#include "Base/m_strings.h"
#include "world/info.h"
#include "world/info_lookup.h"

int32_t Info_CachedMobjNumForName(int32_t& cache, std::string_view name) {
  if (cache >= 0 && cache < nummobjtypes &&
      UpperCaseAscii(Info_GetMobjName(cache)) == UpperCaseAscii(name))
    return cache;
  cache = Info_GetMobjNumForName(name);
  return cache;
}
