// Feeds arbitrary bytes to the readers of the animation and switch lumps: the
// input is the ANIMATED, the SWITCHES and the ANIMDEFS lump at once, beside a
// few flat lumps, over a small texture list; the animations then run for a
// while. Fatal errors are expected outcomes; crashes and sanitizer reports
// are not.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/p_animdefs.h"
#include "world/p_switch.h"
#include "world/r_texturenames.h"
#include "fuzz_quiet.h"

namespace {


struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Throwing unwinds from I_Error to the catch around Run, so a rejected lump ends only this input
// and not the process.
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

const char* const kFlats[] = {"NUKAGE1", "NUKAGE2", "NUKAGE3", "LAVA1"};

// Textures 1.. by list order; flats are lump numbers.
class TFuzzTextures : public TTextureNameProvider {
 public:
  std::vector<std::string> names{"SW1A", "SW2A", "SW1B", "SW2B", "A", "B", "C", "BFALL1", "BFALL2", "BFALL4"};

  // The strict lookup: an unknown name is fatal here, while the safe variant turns it into 0 and
  // the find variant reports -1.
  int32_t TextureNumForName(std::string_view name) override {
    const int32_t n = FindTextureNumForName(name);
    if (n < 0) I_Error("R_TextureNumForName(): %s not found!", std::string(name));
    return n;
  }
  int32_t SafeTextureNumForName(std::string_view name) override { return std::max(FindTextureNumForName(name), 0); }
  int32_t FindTextureNumForName(std::string_view name) override {
    // A leading '-' means no texture and gives 0, even when more characters follow. An empty name
    // skips this test, matches nothing in the list and gives -1.
    if (!name.empty() && name[0] == '-') return 0;
    const std::string upper = UpperCaseAscii(std::string(name));
    auto it = std::find(names.begin(), names.end(), upper);
    // Numbers start at 1 because 0 is taken by "-": SW1A at index 0 becomes 1, BFALL4 at index 9
    // becomes 10.
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin()) + 1;
  }
  std::string TextureNameForNum(int32_t) override { return "-"; }
  int32_t FlatNumForName(std::string_view name) override { return std::max(W_CheckNumForName(name), 0); }
  int32_t FlatNumForLump(int32_t lump) override {
    // I_Error leaves by the exception, so the return below sees only valid lump numbers.
    if (lump < 0 || lump >= W_NumLumps()) I_Error("R_FlatNumForLump(): Invalid lump = %d", lump);
    return lump;
  }
  int32_t CustomColormapNumForName(std::string_view) override { return -1; }
};

const std::string& ScratchFile() {
  // The process id keeps fuzzers running side by side from overwriting each other's file.
  static const std::string name = "/tmp/fuzz_picanims." + std::to_string(getpid()) + ".wad";
  return name;
}

void Run() {
  P_InitSwitchList();
  // Each pair holds two textures, hence the doubled count. Both must be real ones: neither 0 for
  // no texture nor -1 for an unknown name may get into the list.
  for (int32_t i = 0; i < 2 * P_NumSwitchPairs(); i++)
    if (P_SwitchTexture(i) <= 0) __builtin_trap();
  P_InitPicAnims();
  // Uneven steps, with repeats of neighbouring tics and a last jump to 2^27 - 1, exercise the
  // frame choice far from the start.
  for (int32_t time : {0, 1, 7, 8, 1000, 0x7FFFFFF}) P_AnimatePicAnims(time);
  P_CreateAnimDefLists();
  P_InitAnimDefs();
  for (int32_t t = 0; t < 64; t++) P_UpdateAnimDefs();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 14)) return 0;
  static bool zone = false;
  // Static because the provider is registered once by address and must outlive every later input.
  static TFuzzTextures textures;
  if (!zone) {
    Z_Init();
    R_SetTextureNameProvider(&textures);
    zone = true;
  }

  TWadWriter wad;
  for (const char* flat : kFlats) wad.AddData(flat, "x", 1);
  for (const char* lump : {"ANIMATED", "SWITCHES", "ANIMDEFS"}) wad.AddData(lump, data, static_cast<int32_t>(size));
  if (!wad.SaveToFile(ScratchFile())) return 0;
  TDStringList files;
  files.Add(ScratchFile());
  W_InitMultipleFiles(files);
  try {
    Run();
  } catch (const TFuzzFatal&) {
  }
  // Reached after a fatal error as well, possibly one thrown before P_CreateAnimDefLists ran, so
  // freeing must cope with lists that were not made for this input.
  P_FreeAnimDefLists();
  W_ShutDown();
  unlink(ScratchFile().c_str());
  return 0;
}
