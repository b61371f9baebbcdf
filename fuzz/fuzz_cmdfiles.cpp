// Any bytes as a console command file, run by name as MOX.con and "-con"
// files are, and as the text of an AUTOEXEC lump, whose commands come from
// the game data. The commands are exec and the overlay's eight, with a
// level on screen, so every overlay item the lines make is drawn onto 8-bit
// and 32-bit frames of 640 x 400 sized exactly. Names are relative to a
// folder holding the input as "fuzz.con" and "other.con", whose lines add
// items and run "fuzz" again (a recursion that is refused).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_error.h"
#include "fuzz_folder.h"
#include "fuzz_screens.h"
#include "game/c_state.h"
#include "game/d_main.h"
#include "game/d_ticks.h"
#include "game/hu_fonts.h"
#include "game/ps_overlay.h"
#include "game/ps_overlaydrawer.h"
#include "world/g_flowstate.h"
#include "world/p_ticker.h"

namespace {

struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const std::string glyph = fuzzscreens::Pixel(77);
const std::vector<TPatchRef> glyphs(HU_FONTSIZE, TPatchRef(glyph.data(), static_cast<int64_t>(glyph.size())));

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static fuzzscreens::TScreens640 screens;
  I_FatalHandler = ThrowFatal;
  D_InstallBuild(D_SoftwareBuild);
  fuzzfolder::Make("fuzz_cmdfiles");
  fuzzfolder::Write("other.con",
                    "overlaydrawrect 5 10 10 300 190 255 0 0\r\noverlaydrawtextleft 5 2 2 OTHER\r\nexec fuzz\r\n");
  hu_font = {glyphs.data(), HU_FONTSIZE, HU_FONTSTART};
  C_RegisterCommandFileCommands();
  PS_InitOverlay();
  gamescreen = GS_LEVEL;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzzfolder::TInFolder in;
  fuzzfolder::Write("fuzz.con", text);
  TOverlayDrawer& drawer = *PS_OverlayDrawer();
  try {
    leveltime = 100;
    C_ExecCommandFile("fuzz");
    C_CommandFromData = true;
    C_RunCommandText(text);
    C_CommandFromData = false;
    interpolateonce = true;
    drawer.DrawToScreen8();
    drawer.DrawToScreen32();
  } catch (const TFuzzFatal&) {
  }
  C_CommandFromData = false;
  drawer.Clear();
  I_ResetErrorState();
  return 0;
}
