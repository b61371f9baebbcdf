// Reads arbitrary bytes as a savegame: the header checks, then blocks whose
// readers take sizes from the data, as the world's blocks do; every read stays
// inside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/g_save.h"
#include "world/p_saveblocks.h"

namespace {

// A block of a count and that many 32-bit values.
void CountedBlock(TSaveReader& in, int32_t) {
  const int32_t count = in.Get16() & 0x3FFF;
  for (int32_t i = 0; i < count && !in.Overrun(); i++) in.Get32();
}

// A block of a length and that many raw bytes.
void BytesBlock(TSaveReader& in, int32_t) {
  std::vector<uint8_t> bytes(in.Get8() * 3u);
  in.GetBytes(bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  savegameheader_t header;
  std::string version;
  if (G_ParseSaveGameHeader(data, size, header, version) != SAVE_OK) return 0;
  if (header.description.size() > SAVESTRINGSIZE || header.leveltime >= (1 << 24)) __builtin_trap();
  if (header.version != 204 && header.version != 205) __builtin_trap();
  TSaveReader in(data, size, SAVEHEADERSIZE);
  for (int32_t b = 0; b < NUMSAVEBLOCKS; b++) {
    if (b % 2 == 0) CountedBlock(in, header.version);
    else BytesBlock(in, header.version);
  }
  in.Get8();
  if (in.Pos() > size) __builtin_trap();
  return 0;
}
