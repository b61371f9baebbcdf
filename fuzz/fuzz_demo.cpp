// Plays arbitrary bytes as a demo: the header by its version, then every
// command up to the first marker, the data's end or a partial command, with
// the old demos' cut when the console player dies. A demo that plays has its
// console player in the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "game/g_demo.h"
#include "game/g_demofile.h"
#include "world/p_player.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 16)) return 0;
  allowvanillademos = true;
  for (player_t& p : players) p.playerstate = PST_LIVE;
  if (!G_PlayDemoBytes(data, size)) return 0;
  if (consoleplayer < 0 || consoleplayer >= MAXPLAYERS) __builtin_trap();
  demoheader_t header;
  if (G_ParseDemoHeader(data, size, header) != DEMO_OK || !header.present[consoleplayer]) __builtin_trap();
  // Each command is a whole record or the end: at most one per 4 bytes.
  size_t reads = 0;
  while (demoplayback) {
    ticcmd_t cmd;
    G_ReadDemoTicCommand(cmd);
    if (++reads > size / 4 + 2) __builtin_trap();
    if ((cmd.buttons & 0x83) == 0x82) __builtin_trap();
    if (reads == 3) players[consoleplayer].playerstate = PST_DEAD;
    if (G_DemoProgress() < 0 || G_DemoProgress() > 65536) __builtin_trap();
  }
  G_ResetDemo();
  return 0;
}
