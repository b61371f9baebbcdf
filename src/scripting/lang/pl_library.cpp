#include "scripting/lang/pl_library.h"

#include <bit>
#include <cerrno>

namespace {

using TIntProc = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, double, double, double,
                              double, double, double, double, double);
using TRealProc = double (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, double, double, double,
                             double, double, double, double, double);

}  // namespace

// On x86-64 the first six integer-class and the first eight real arguments
// travel in registers of their own, whatever the function declares: one
// prototype with all of them filled reaches every function whose arguments
// fit, and the unused registers are never read.
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
uint64_t PL_CallLibrary(void* proc, const TPLLibraryArgs& a, bool realResult, uint32_t& lastError) {
  const uint64_t* i = a.ints;
  double r[8];
  for (int k = 0; k < 8; ++k) r[k] = std::bit_cast<double>(a.reals[k]);
  uint64_t result;
  errno = 0;
  if (realResult) {
    double v = reinterpret_cast<TRealProc>(proc)(i[0], i[1], i[2], i[3], i[4], i[5], r[0], r[1], r[2], r[3], r[4],
                                                 r[5], r[6], r[7]);
    result = std::bit_cast<uint64_t>(v);
  } else {
    result = reinterpret_cast<TIntProc>(proc)(i[0], i[1], i[2], i[3], i[4], i[5], r[0], r[1], r[2], r[3], r[4], r[5],
                                              r[6], r[7]);
  }
  lastError = static_cast<uint32_t>(errno);
  return result;
}
