// Shared libraries of the system: loading one, looking up a function in it
// and releasing it. The body for POSIX systems is posix/i_posixlibrary.cpp.
#pragma once

#include <string>

// The module, or nullptr when the library cannot be loaded. A path with a
// folder in it names the file; a bare name is searched for.
void* I_OSOpenLibrary(const std::string& path);
// The function's address in the module, or nullptr.
void* I_OSLibraryProc(void* module, const std::string& name);
void I_OSCloseLibrary(void* module);
