// Script libraries that come out of the archives: each is copied once into
// a temporary file and loaded from there; every executor binding it holds
// one count. Off unless the player starts with -scriptlibraries, because a
// library runs native code with the player's rights.
#pragma once

#include <cstdint>
#include <string>

#include "Base/m_object.h"

struct TPLLibraryHost;

class THandleClass : public TObject {
 public:
  void* Module = nullptr;
  int32_t LoadCount = 0;
  std::string TempFile;
};

// Whether executors may bind library functions; PS_Init sets it from the switch.
extern bool ps_scriptlibraries;

void PS_InitDllList();
// Frees the registry's records; unloads nothing.
void PS_ShutDownDllList();
// The module of the library file of that name from the archives, or nullptr.
void* PS_PAKLoadDll(const std::string& name);
// The same registry for native code that must be an ELF shared object: the
// copy is a new file only the player may read, removed once it is loaded.
void* PS_PAKLoadSharedObject(const std::string& name);
// True when the registry held the name.
bool PS_PAKUnLoadDll(const std::string& name);
// The registry's record of a library file name, or nullptr.
const THandleClass* PS_FindDll(const std::string& name);
// What executors bind libraries through: nullptr while libraries are off.
const TPLLibraryHost* PS_LibraryHost();
