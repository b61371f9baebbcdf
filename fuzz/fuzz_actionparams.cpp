// Feeds arbitrary text to the parameter list of a state and reads every entry,
// and the one past the end, through every accessor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "world/info_params.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 12)) return 0;
  TCustomParamList list(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int32_t i = -1; i <= list.Count(); i++) {
    const bool inside = i >= 0 && i < list.Count();
    const bool computed = list.IsComputed(i);
    const int32_t value = list.IntVal(i);
    list.FloatVal(i);
    list.FixedVal(i);
    list.BoolVal(i);
    const std::string text = list.StrVal(i);
    if (list.EvaluatedStrVal(i) != text) __builtin_trap();
    if (!inside && (computed || value != 0 || !text.empty())) __builtin_trap();
    list.SetIntVal(i, value);
    if (inside != list.IsComputed(i)) __builtin_trap();
    list.SetFloatVal(i, 1.5f);
  }
  return 0;
}
