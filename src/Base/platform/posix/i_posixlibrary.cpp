/*
 * Loads shared libraries with RTLD_NOW, so that an unresolved symbol fails the open rather than a
 * later call.
 */
#include <dlfcn.h>

#include "Base/platform/i_oslibrary.h"

void* I_OSOpenLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* I_OSLibraryProc(void* module, const std::string& name) { return module ? dlsym(module, name.c_str()) : nullptr; }

void I_OSCloseLibrary(void* module) {
  if (module) dlclose(module);
}
