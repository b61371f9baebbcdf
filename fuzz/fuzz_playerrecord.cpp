// Feeds arbitrary bytes to the player record reader: what it reads must keep
// its texts and enumerations in range and write back to bytes that read the
// same again. Inputs shorter than a record are padded with zeros.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "world/p_player.h"
#include "world/p_playerbytes.h"
#include "world/p_thinker.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  static const bool ring = (P_InitThinkers(), true);
  (void)ring;
  // Short inputs stand at the front of a zero record, so every input counts.
  std::vector<uint8_t> in(PLAYERRECORDBYTES, 0);
  std::memcpy(in.data(), data, size < in.size() ? size : in.size());
  player_t p{};
  P_ReadPlayerRecord(in.data(), p);
  if (strnlen(p.message, PLAYER_MESSAGE_SIZE) >= PLAYER_MESSAGE_SIZE ||
      strnlen(p.playername, PLAYER_NAME_SIZE) >= PLAYER_NAME_SIZE || p.playerstate > PST_REBORN ||
      p.readyweapon >= NUMWEAPONS || (p.pendingweapon >= NUMWEAPONS && p.pendingweapon != wp_nochange))
    abort();
  std::vector<uint8_t> out(PLAYERRECORDBYTES);
  P_WritePlayerRecord(p, out.data());
  player_t back{};
  P_ReadPlayerRecord(out.data(), back);
  std::vector<uint8_t> again(PLAYERRECORDBYTES);
  P_WritePlayerRecord(back, again.data());
  if (out != again) abort();
  return 0;
}
