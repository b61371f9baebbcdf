/*
 * Holds the lump directory's shared variables, the bounds-checked reads of single records and the
 * teardown that empties it all.
 */
#include "resources/w_wad.h"

#include "Base/i_error.h"
#include "resources/w_addfile.h"

std::vector<lumpinfo_t> lumpinfo;
int32_t numlumps = 0;
std::string reloadname;
int32_t reloadlump = 0;
int32_t reloadcount = 0;

TLumpAliasLookup W_LumpAliasHook = nullptr;

int32_t W_CheckAlias(std::string_view name) { return W_LumpAliasHook ? W_LumpAliasHook(name) : -1; }

int32_t W_NumLumps() { return numlumps; }

name8_t W_GetNameForNum(int32_t lump) {
  if (lump < 0 || lump >= numlumps) return name8_t{};
  return lumpinfo[lump].name;
}

int32_t W_LumpLength(int32_t lump) {
  if (lump >= numlumps) I_Error("W_LumpLength(): %d >= numlumps\r\n", lump);
  if (lump < 0) I_Error("W_LumpLength(): %d < 0\r\n", lump);
  return lumpinfo[lump].size;
}

void W_ShutDown() {
  W_ShutDownFiles();
  W_ReleaseLumpCache();
  // Clearing the records drops their shared references to the streams; clear alone would keep the
  // vector's memory.
  lumpinfo.clear();
  lumpinfo.shrink_to_fit();
  numlumps = 0;
  W_ClearLumpHash();
}
