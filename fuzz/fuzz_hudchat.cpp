// Feeds arbitrary chat bytes of the other players through the HUD's ticker
// and arbitrary keys through its responder, as peers and the keyboard would:
// each record is a selector byte and a value. Selector bit 7 sends the value
// as a key (bit 6: a key-up), else bits 0..1 name the player whose tic
// command carries it. No line may ever grow past its 320 characters or the
// outgoing ring past its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "game/d_event.h"
#include "game/hu_stuff.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"
#include "fuzz_quiet.h"

namespace {

struct TFuzzFatal {};

[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 14)) return 0;
  M_SetAllDefaults();
  HU_Reset();
  config_netgame = true;
  consoleplayer = 0;
  for (bool& in : playeringame) in = true;
  for (player_t& p : players) p.cmd = {}, p.message[0] = 0;
  try {
    HU_StartWidgets();
    for (size_t i = 0; i + 1 < size; i += 2) {
      const uint8_t selector = data[i], value = data[i + 1];
      if (selector & 0x80) {
        HU_Responder(event_t{selector & 0x40 ? ev_keyup : ev_keydown, value, 0, 0});
      } else {
        players[selector & 3].cmd.chatchar = value;
        HU_Ticker();
        HU_Drawer();
      }
      while (HU_DequeueChatChar() != 0) {
      }
    }
  } catch (const TFuzzFatal&) {
  }
  config_netgame = false;
  for (bool& in : playeringame) in = false;
  HU_Reset();
  return 0;
}
