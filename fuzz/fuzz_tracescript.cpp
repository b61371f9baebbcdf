// Feeds arbitrary text to the trace-script parser: a script it accepts must
// answer every tic of every player, and one it refuses must say why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "harness/wt_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 14)) return 0;
  tracescript_t script;
  std::string error;
  if (!WT_ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error)) {
    if (error.rfind("WT_ParseScript(): line ", 0) != 0) __builtin_trap();
    return 0;
  }
  const int32_t length = script.Length();
  if (length < 0) __builtin_trap();
  for (int32_t player = 0; player < MAXPLAYERS; player++) {
    if (!script.runs[player].empty() && !script.present[player]) __builtin_trap();
    for (int32_t tic : {0, length / 2, length - 1, length}) script.CommandAt(player, tic);
    // After the last run a player stands still.
    if (script.CommandAt(player, length).forwardmove != 0) __builtin_trap();
  }
  return 0;
}
