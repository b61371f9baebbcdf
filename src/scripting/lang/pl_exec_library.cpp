// Library functions: bound by name at load or at their first call, called
// through the platform's registers, released per library.
#include <bit>
#include <cstring>

#include "Base/platform/i_oslibrary.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/lang/pl_text.h"

namespace {

// These two bases travel in args.reals when passed by value; CallLibrary sends the others through
// the integer slots.
bool IsReal(uint8_t base) { return base == PLB_Single || base == PLB_Double; }

// A Single travels as its 32 bits, a Double as its 64.
uint64_t RealBits(uint8_t base, double v) {
  return base == PLB_Single ? std::bit_cast<uint32_t>(static_cast<float>(v)) : std::bit_cast<uint64_t>(v);
}
double RealOf(uint8_t base, uint64_t bits) {
  return base == PLB_Single ? std::bit_cast<float>(static_cast<uint32_t>(bits)) : std::bit_cast<double>(bits);
}
// Cuts an integer result or var value to its type's width. A WideChar is cut as a Word.
uint64_t IntOf(uint8_t base, uint64_t bits) { return PL_Truncate(bits, base == PLB_WideChar ? uint8_t{PLB_Word} : base); }

}  // namespace

bool TPLExec::BindLibrary(uint32_t index) {
  const TPLImport& n = program_.natives[index];
  std::string name = PL_UpperCase(n.library);
  void* module = nullptr;
  for (const TLibrary& l : libs_)
    if (l.name == name) module = l.module;
  if (!module) {
    // The host's loader is asked first and the platform second. The entry is recorded even if the
    // procedure is then not found, so the next lookup reuses the module.
    module = libraries->load ? libraries->load(n.library) : nullptr;
    bool fromHost = module != nullptr;
    if (!module) module = I_OSOpenLibrary(n.library);
    if (!module) return false;
    libs_.push_back({name, module, fromHost});
  }
  procs_[index] = I_OSLibraryProc(module, n.proc);
  return procs_[index] != nullptr;
}

bool TPLExec::CallLibrary(uint32_t index, TPLNativeCall& call) {
  // An empty entry is bound on demand, which covers a first call, an earlier failed bind and a
  // library unloaded since. BindLibrary dereferences libraries, so that test comes first.
  if (!procs_[index] && (!libraries || !BindLibrary(index))) {
    SetError(PLE_Native, "Could not call proc");
    return false;
  }
  const TPLImport& n = program_.natives[index];
  // The last entry of bases is the result's type; those before it are the parameters'.
  size_t count = n.bases.size() - 1;
  TPLLibraryArgs args;
  // The callee gets pointers into these arrays, so they must outlive the call. Both are indexed by
  // integer slot, not by parameter number.
  std::string texts[PL_LibraryIntArgs];
  uint64_t vars[PL_LibraryIntArgs] = {};
  size_t ints = 0, reals = 0;
  for (size_t i = 0; i < count; ++i) {
    uint8_t base = n.bases[i];
    // A capital letter in the signature marks a var parameter, which takes an integer slot for its
    // address even when its type is real.
    bool byRef = n.signature[i] >= 'A' && n.signature[i] <= 'Z';
    if (byRef) {
      vars[ints] = IsReal(base) ? RealBits(base, call.Real(i)) : static_cast<uint64_t>(call.Int(i));
      args.ints[ints] = reinterpret_cast<uintptr_t>(&vars[ints]);
      ++ints;
    } else if (base == PLB_String) {
      texts[ints] = call.Str(i);
      args.ints[ints] = reinterpret_cast<uintptr_t>(texts[ints].c_str());
      ++ints;
    } else if (IsReal(base)) {
      // Integers and reals are counted apart: (Integer, Double, Integer) fills ints[0], reals[0]
      // and ints[1].
      args.reals[reals++] = RealBits(base, call.Real(i));
    } else {
      args.ints[ints++] = static_cast<uint64_t>(call.Int(i));
    }
  }
  uint8_t rb = n.bases[count];
  uint64_t result = PL_CallLibrary(procs_[index], args, IsReal(rb), libraryError_);
  if (rb != 0 && IsReal(rb)) call.ReturnReal(RealOf(rb, result));
  else if (rb != 0) call.ReturnInt(static_cast<int64_t>(IntOf(rb, result)));
  // The second pass recounts integer slots by the same rules as the first, so that each var
  // parameter finds its own entry in vars.
  ints = 0;
  for (size_t i = 0; i < count; ++i) {
    uint8_t base = n.bases[i];
    bool byRef = n.signature[i] >= 'A' && n.signature[i] <= 'Z';
    // A var real goes back as a double's bits, the form cells hold, even when the callee wrote a
    // Single.
    if (byRef && IsReal(base)) call.SetInt(i, static_cast<int64_t>(std::bit_cast<uint64_t>(RealOf(base, vars[ints]))));
    else if (byRef) call.SetInt(i, static_cast<int64_t>(IntOf(base, vars[ints])));
    if (byRef || base == PLB_String || !IsReal(base)) ++ints;
  }
  return true;
}

void TPLExec::UnloadLibrary(std::string library) {
  std::string name = PL_UpperCase(library);
  // Entries are cleared before the module is closed, so a later call binds again instead of
  // jumping into unloaded code.
  for (size_t i = 0; i < program_.natives.size() && i < procs_.size(); ++i)
    if (PL_UpperCase(program_.natives[i].library) == name) procs_[i] = nullptr;
  for (size_t i = 0; i < libs_.size();) {
    if (libs_[i].name != name) {
      ++i;
      continue;
    }
    if (libs_[i].fromHost && libraries && libraries->unload) libraries->unload(library);
    else if (!libs_[i].fromHost) I_OSCloseLibrary(libs_[i].module);
    // The next entry moves into position i, so i is not advanced.
    libs_.erase(libs_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
