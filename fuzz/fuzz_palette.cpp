// Feeds arbitrary bytes to the 2D layer as its PALETTE lump: the first byte
// picks the gamma row, the second the shown palette of a colour translation,
// the rest is the lump. Lumps shorter than one palette are fatal by design
// and are not fed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "fuzz_quiet.h"

namespace {
int32_t shown = 0;
uint8_t reversed[256];
const uint8_t* translation = reversed;
bool ShownPalette(int32_t& lump, int32_t& palette) {
  lump = W_CheckNumForName("PALETTE");
  palette = shown;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 + 768) return 0;
  PrintHook = fuzzquiet::Discard;
  static bool zone = false;
  if (!zone) Z_Init();
  zone = true;
  for (int32_t i = 0; i < 256; i++) reversed[i] = static_cast<uint8_t>(255 - i);
  usegamma = data[0] % 7 - 1;  // out-of-range rows too
  shown = static_cast<int8_t>(data[1]);

  static const std::string path = "/tmp/fuzz_palette." + std::to_string(getpid()) + ".wad";
  TWadWriter writer;
  writer.AddData("PALETTE", data + 2, static_cast<int32_t>(size - 2));
  if (!writer.SaveToFile(path)) return 0;
  TDStringList files;
  files.Add(path);
  W_InitMultipleFiles(files);
  ScreenWidth = 320;
  ScreenHeight = 200;
  V_Init();
  V_PaletteLinks.translation = &translation;
  V_PaletteLinks.shownpalette = ShownPalette;
  V_CalcTranslationPalette32();
  V_ShutDown();
  V_ResetPaletteState();
  W_ShutDown();
  return 0;
}
