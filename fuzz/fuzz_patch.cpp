// Arbitrary bytes as a column-post picture: the validation test, then the
// reader (over a lump directory holding a palette).
#include <memory>

#include "Base/z_zone.h"
#include "fuzz_picture.h"
#include "resources/t_patch.h"
#include "resources/w_wad.h"

namespace {

void AddPalette() {
  auto stream = std::make_shared<TDMemoryStream>();
  // The cast keeps the low eight bits, so entry 37 (259) becomes 3.
  for (int i = 0; i < 768; i++) {
    const uint8_t b = static_cast<uint8_t>(i * 7);
    stream->Write(&b, 1);
  }
  lumpinfo_t lump;
  lump.stream = stream;
  lump.size = 768;
  lump.name = UpperName8("PALETTE");
  lumpinfo.push_back(lump);
  // The count is set by hand to match the one pushed entry. W_InitLumpHash has to come after this,
  // or the lookup by name would not know the palette.
  numlumps = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TPatchTextureManager* reader = [] {
    PrintHook = fuzzpic::Discard;
    Z_Init();
    AddPalette();
    W_InitLumpHash();
    return new TPatchTextureManager();
  }();
  if (size > (1 << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  T_IsPatchInFile(stream, 0, static_cast<int32_t>(size));
  // The shifted window ends one byte before the data does. Inputs of 0 or 1 byte make its length
  // -2 or -1, so the test meets negative lengths too.
  T_IsPatchInFile(stream, 1, static_cast<int32_t>(size) - 2);
  fuzzpic::Run(*reader, data, size);
  return 0;
}
