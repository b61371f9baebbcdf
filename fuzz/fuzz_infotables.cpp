// Feeds arbitrary bytes to the table services the patch and definition
// parsers call: sprite and type names, aliases and editor numbers from the
// input's lines, then patched next states, parents and state fields from its
// bytes, followed by the owner walk, the loop check and the root walks.
// Fatal errors (sprite names of the wrong length) are expected outcomes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_lists.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_owners.h"
#include "fuzz_quiet.h"

namespace {


struct TFuzzFatal {};
void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size() && lines.size() < 64) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

int32_t Word(const uint8_t* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24); }

void Run(const uint8_t* data, size_t size) {
  // First half: text lines; second half: 4-byte patches.
  const size_t half = size / 2;
  const std::vector<std::string_view> lines =
      Lines(std::string_view(reinterpret_cast<const char*>(data), half));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const int32_t type = Info_GetNewMobjInfo();
    Info_SetMobjName(type, line);
    if (line.size() >= 4) mobjinfo[type].KurnEdNum = Word(reinterpret_cast<const uint8_t*>(line.data()));
    Info_GetMobjNumForName(line);
    Info_GetMobjNumForEditorNumber(mobjinfo[type].KurnEdNum);
    if (i + 1 < lines.size()) Info_AddMobjNameAlias(line, lines[i + 1]);
    try {
      Info_CheckSpriteNumForName(line);
      Info_GetSpriteNumForName(line);
    } catch (const TFuzzFatal&) {
      I_ResetErrorState();
    }
  }
  for (size_t at = half; at + 8 <= size && at < half + 8 * 32; at += 8) {
    const int32_t target = Word(data + at);
    const int32_t value = Word(data + at + 4);
    if ((target & 1) == 0) {
      const int32_t st = Info_GetNewState();
      states[st].nextstate = static_cast<uint16_t>(value);
      states[st].tics = (target >> 1) & 1;
    } else {
      mobjinfo_t& info = mobjinfo[static_cast<uint32_t>(target >> 1) % static_cast<uint32_t>(nummobjtypes)];
      if (target & 2) info.InheritsFrom = value;
      else info.SeeState = value;
    }
  }
  Info_InitStateOwners();
  Info_CheckStates();
  for (int32_t type = 0; type < nummobjtypes; ++type) {
    Info_GetMobjRoot(type);
    const std::unique_ptr<TDNumberList> list(Info_GetMobjStates(type));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 12)) return 0;
  I_InitInfo(true);
  Run(data, size);
  Info_ShutDown();
  return 0;
}
