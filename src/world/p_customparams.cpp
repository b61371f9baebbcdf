/*
 * Keeps named integers on a map object as a linked list hanging from customparams. The setter and
 * the getters first bring the name to one form through P_CustomParamName, so spellings that differ
 * only in case or outer quotes reach the same node.
 */
#include "world/p_customparams.h"

#include <cstring>

#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "world/p_mobjrecord.h"

std::string P_CustomParamName(std::string_view name) {
  if (!name.empty() && name.front() == '"') name.remove_prefix(1);
  // Tests for empty again, because a name that was a single quote mark has just lost it.
  if (!name.empty() && name.back() == '"') name.remove_suffix(1);
  // Cut before any comparison, so that a longer name finds the node it made.
  if (name.size() > MOBJ_PARAM_NAME_SIZE) name = name.substr(0, MOBJ_PARAM_NAME_SIZE);
  return UpperCaseAscii(name);
}

namespace {

mobjcustomparam_t* FindNode(const mobj_t* mo, const std::string& key) {
  for (mobjcustomparam_t* node = mo->customparams; node; node = node->next)
    if (std::string_view(node->name, node->namelength) == key) return node;
  return nullptr;
}

}  // namespace

mobjcustomparam_t* P_SetMobjCustomParam(mobj_t* mo, std::string_view name, int32_t value) {
  if (!mo) return nullptr;
  const std::string key = P_CustomParamName(name);
  mobjcustomparam_t* node = FindNode(mo, key);
  if (!node) {
    node = static_cast<mobjcustomparam_t*>(Z_Malloc(sizeof(mobjcustomparam_t), ZONE_LEVEL, nullptr));
    std::memset(node, 0, sizeof(*node));
    // Fits in a byte because the key was cut to 64 characters. Lookups compare by this length and
    // need no terminator.
    node->namelength = static_cast<uint8_t>(key.size());
    std::memcpy(node->name, key.data(), key.size());
    node->next = mo->customparams;
    mo->customparams = node;
  }
  node->value = value;
  return node;
}

mobjcustomparam_t* P_GetMobjCustomParam(const mobj_t* mo, std::string_view name) {
  return mo ? FindNode(mo, P_CustomParamName(name)) : nullptr;
}

int32_t P_GetMobjCustomParamValue(const mobj_t* mo, std::string_view name, int32_t def) {
  const mobjcustomparam_t* node = P_GetMobjCustomParam(mo, name);
  // The default is for a missing node only; a stored 0 comes back as 0.
  return node ? node->value : def;
}

// The object's own customparams pointer is not reset here, so it must not be followed afterwards.
void P_FreeMobjCustomParams(mobjcustomparam_t* first) {
  // A loop, not recursion: a list may be as long as a script makes it.
  while (first) {
    // Read before Z_Free, since the node may not be touched after it.
    mobjcustomparam_t* next = first->next;
    Z_Free(first);
    first = next;
  }
}
