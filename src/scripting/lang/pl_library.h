// Shared libraries that scripts call: where their modules come from, and
// one call of a library function with the platform's calling convention.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Set on an executor, it lets programs bind library functions; the host
// may offer a module of its own (a copy out of its archives) before the
// platform searches its ordinary library path.
struct TPLLibraryHost {
  std::function<void*(const std::string& name)> load;    // nullptr: none
  std::function<bool(const std::string& name)> unload;   // releases what load gave
};

// The register values of one call: integer-class arguments in order, real
// ones in order (a Single as its 32 bits in the low half).
struct TPLLibraryArgs {
  uint64_t ints[6] = {};
  uint64_t reals[8] = {};
};

// Calls `proc` and gives the integer result register, or the real one's 64
// bits when `realResult`; the platform's error number after the call goes
// to `lastError`.
uint64_t PL_CallLibrary(void* proc, const TPLLibraryArgs& args, bool realResult, uint32_t& lastError);
