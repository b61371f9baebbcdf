// Checks arbitrary bytes as a savegame: the header, then blocks whose
// checkers take their sizes from the data, as the world's blocks do, then the
// end byte; every read stays inside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "game/g_save.h"
#include "world/p_saveblocks.h"
#include "fuzz_quiet.h"

namespace {


// A block of a count and that many 32-bit values.
bool CountedBlock(TSaveReader& in, int32_t, const std::string&) {
  const int32_t count = in.Get16() & 0x3FFF;
  for (int32_t i = 0; i < count && !in.Overrun(); i++) in.Get32();
  return true;
}

// A block of a length and that many raw bytes.
bool BytesBlock(TSaveReader& in, int32_t, const std::string&) {
  std::vector<uint8_t> bytes(in.Get8() * 3u);
  return bytes.empty() || in.GetBytes(bytes.data(), bytes.size());
}

void NoRead(TSaveReader&, int32_t) {}

bool RegisterBlocks() {
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++)
    P_SetSaveBlock(static_cast<saveblock_t>(b), nullptr, NoRead, b % 2 == 0 ? CountedBlock : BytesBlock);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  static const bool registered = RegisterBlocks();
  (void)registered;
  if (size > (1 << 16)) return 0;
  savegameheader_t header;
  std::string version;
  if (G_ParseSaveGameHeader(data, size, header, version) != SAVE_OK) return 0;
  if (header.description.size() > SAVESTRINGSIZE || header.leveltime >= (1 << 24)) __builtin_trap();
  if (header.version != 204 && header.version != 205) __builtin_trap();
  // No map is loaded here, so even a whole walk ends refused.
  if (G_CheckSaveGame("fuzz.sav", data, size, header)) __builtin_trap();
  return 0;
}
