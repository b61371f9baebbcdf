// Converts data files whose wall table, skies, tile, screens, menu and HUD
// pictures, digit strips and cockpit overlay come from the input. A broken
// resource must end in a fatal error, never in a crash or a read outside it.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "resources/pak_manager.h"
#include "resources/tz_converter.h"
#include "resources/tz_datwriter.h"
#include "fuzz_quiet.h"

namespace {

using TBytes = std::vector<uint8_t>;


struct TFuzzFatal {};
void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_datwalls." + std::to_string(getpid()) + ".dat";
  return name;
}

class TInput {
 public:
  TInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Word() { return Byte() | Byte() << 8; }
  TBytes Bytes(size_t count) {
    count = std::min(count, size_ - at_);
    TBytes out(data_ + at_, data_ + at_ + count);
    at_ += count;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Resources taken whole from the input, each a length word and its bytes.
constexpr const char* kRawResources[] = {
    "Palette[1]",  "MainEpisodeImage[1]", "FillEpisodeImage[1]", "MainEpisodeImage[3]", "FillEpisodeImage[3]",
    "TileBitmap",  "CockPitOverlay",      "OrderInfo[1]",        "MainTitle",           "DemoDecal",
    "SkillButton2", "CrossHair",          "ArmourBar",           "WeaponNumOn",         "MissionPrimary[1][1]"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 18)) return 0;
  TInput input(data, size);
  TarnoDatWriter writer;
  const uint8_t flags = input.Byte();
  if (flags & 1) {
    // A well-formed table of small walls whose pixel blocks may be short.
    std::vector<TarnoDatWriter::TTableBitmap> walls(input.Byte() % 6);
    for (TarnoDatWriter::TTableBitmap& wall : walls) {
      wall.width = static_cast<int16_t>(input.Word()) % 160;
      wall.height = static_cast<int16_t>(input.Word()) % 160;
      const int64_t want = static_cast<int64_t>(wall.width) * wall.height;
      wall.data = input.Bytes(static_cast<size_t>(std::max<int64_t>(want, 0)));
      if (!(flags & 2) && want > 0) wall.data.resize(static_cast<size_t>(want), 7);
    }
    writer.AddBitmapTable("WallBitmaps", walls);
  } else {
    // A raw table header: its offsets point anywhere in the file.
    writer.Add("WallBitmaps", input.Bytes(6));
  }
  for (const char* name : kRawResources) writer.Add(name, input.Bytes(static_cast<size_t>(input.Word())));
  // The rest as bytes the raw offsets may point into.
  writer.AddBlock(input.Bytes(size));

  if (!writer.SaveToFile(ScratchFile())) return 0;
  try {
    TDMemoryStream wad;
    TZ_DATToWADStream(ScratchFile(), wad);
  } catch (const TFuzzFatal&) {
  }
  I_ResetErrorState();
  PAK_ShutDown();  // forgets the queued title entry
  unlink(ScratchFile().c_str());
  return 0;
}
