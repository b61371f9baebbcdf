// Finding rows of the tables: sprite numbers by name, type numbers by name,
// number text, alias or editor number, and the root of a type's parents.
// Name searches run from the last row down, so later rows shadow older ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/info_records.h"

// The sprite number of a number text or a four-character name (any case); a
// new name is appended. Any other text is fatal.
int32_t Info_GetSpriteNumForName(std::string_view name);
// The same, but -1 for a name not in the table, which stays as it is.
int32_t Info_CheckSpriteNumForName(std::string_view name);

// The type of a number text, a name (blanks around it and case do not count,
// then spaces do not count) or an alias; -1 for none, "" and "-1".
int32_t Info_GetMobjNumForName(std::string_view name);
// At most 30 characters, the rest of the field zeros.
void Info_SetMobjName(mobjinfo_t& info, std::string_view text);
void Info_SetMobjName(int32_t type, std::string_view text);
std::string Info_GetMobjName(int32_t type);
// The characters of a 30-byte name field up to its first zero.
std::string Info_NameToString(const char (&chars)[MOBJ_NAME_SIZE]);

// Records each name as an alias of the type the other one names. False when
// neither names a type, or without an alias list.
bool Info_AddMobjNameAlias(std::string_view name1, std::string_view name2);
// -1 when the alias is unknown.
int32_t Info_FindMobjNameAlias(std::string_view name);
// The alias lines, "NAME=number"; nil before the cache exists.
class TDStringList;
const TDStringList* Info_MobjNameAliases();

// -1 when no type has the editor number; -1 itself finds the last type
// without one.
int32_t Info_GetMobjNumForEditorNumber(int32_t ednum);
// The top of the InheritsFrom chain; a type in a cycle is its own root.
int32_t Info_GetMobjRoot(int32_t type);

// Changes whenever a type's name, the alias list or the type table changes, so
// that name lookups can be kept until then.
uint32_t Info_NameGeneration();
void Info_NamesChanged();

// Creates the editor-number cache and the alias list when absent.
void Info_InitEditorNumberCache();
void Info_ShutDownEditorNumberCache();
