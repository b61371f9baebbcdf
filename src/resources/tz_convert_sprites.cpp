// The converter's sprite step: object bitmaps as sprite lumps between
// "S_START" and "S_END", each with an alias line naming its picture.
#include <algorithm>
#include <iterator>
#include <map>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "resources/tz_bitmap.h"
#include "resources/tz_builtins.h"
#include "resources/tz_converter.h"
#include "resources/tz_patchwriter.h"
#include "resources/tz_spritetable.h"
#include "resources/v_nearestcolor.h"

namespace {

constexpr uint8_t kObjectTransparent = 255;
// The game's pictures are far smaller; a larger size is a broken record.
constexpr int64_t kMaxObjectPixels = 4096 * 4096;

// Pixels of one colour in one row become transparent.
void ClearRow(TTarnoBitmap& bitmap, int32_t y, uint8_t colour) {
  for (int32_t x = 0; x < bitmap.Width(); x++)
    if (y >= 0 && y < bitmap.Height() && bitmap.GetPixel(x, y) == colour) bitmap.SetPixel(x, y, TZ_TRANSPARENT);
}

// Fixes of single pictures of the data, by lump name.
void RepairSprite(std::string_view lump, TTarnoBitmap& bitmap) {
  if (lump == "ZT30K0") bitmap.Resize(63, 62);
  if (lump == "ZT38B1" || lump == "ZT38B2" || lump == "ZT38B8") ClearRow(bitmap, 0, 0);
  if (lump == "ZT38A5" || lump == "ZT38A6" || lump == "ZT38C4" || lump == "ZT38C5")
    ClearRow(bitmap, bitmap.Height() - 1, 0);
  if (lump == "ZT64A4" || lump == "ZT64A6") bitmap.Resize(bitmap.Width(), 96);
}

}  // namespace

void TTarnoToWADConverter::ReadObjectBitmap(const tzbitmaprecord_t& record, TTarnoBitmap& bitmap) {
  const std::string what = "object bitmap " + record.name;
  if (record.width < 0 || record.height < 0 ||
      static_cast<int64_t>(record.width) * record.height > kMaxObjectPixels)
    I_Error("TTarnoToWADConverter.GenerateSprites(): %s has a size of %d x %d\r\n", what, record.width,
            record.height);
  // Four bytes a column: uint16 pixel offset, first row, pixel count; the
  // pixels end with the last column's.
  const int32_t headsize = 4 * record.width;
  std::vector<uint8_t> data;
  ReadFileBytes("GenerateSprites", what, record.offset, headsize, data);
  int32_t size = headsize;
  if (record.width > 0) {
    const uint8_t* last = data.data() + headsize - 4;
    size = std::max(size, GetLE16(last) + last[3]);
  }
  ReadFileBytes("GenerateSprites", what, record.offset, size, data);
  bitmap.Resize(record.width, record.height);
  bitmap.Fill(TZ_TRANSPARENT);
  for (int32_t x = 0; x < record.width; x++) {
    const uint8_t* column = data.data() + 4 * x;
    const int32_t start = GetLE16(column), row = column[2], count = column[3];
    if (start + count > size)
      I_Error("TTarnoToWADConverter.GenerateSprites(): column %d of %s lies outside its data\r\n", x, what);
    for (int32_t i = 0; i < count; i++)
      if (data[start + i] != kObjectTransparent) bitmap.SetPixel(x, row + i, data[start + i]);
  }
}

bool TTarnoToWADConverter::GenerateSprites() {
  std::vector<tzbitmaprecord_t> records;
  if (!ReadBitmapTable("ObjectBitmaps", records)) return false;
  std::vector<std::string> names;
  names.reserve(records.size());
  for (const tzbitmaprecord_t& record : records) names.push_back(record.name);
  TZ_RepairObjectNames(names);
  std::map<std::string, int32_t, std::less<>> byname;
  for (size_t i = 0; i < names.size(); i++) byname.emplace(names[i], static_cast<int32_t>(i));

  writer_->AddSeparator("S_START");
  // The gear: grey intensities, each level matched once against the palette;
  // its shape does not depend on the colours.
  int32_t greys[256];
  std::fill(std::begin(greys), std::end(greys), -1);
  uint8_t gear[TZ_GEARSIDE * TZ_GEARSIDE];
  for (int32_t i = 0; i < TZ_GEARSIDE * TZ_GEARSIDE; i++) {
    const uint32_t level = TZ_GearSprite[i];
    if (level != 0 && greys[level] < 0) greys[level] = V_NearestColorIndex(colors32_, level * 0x010101u, 0, 253);
    gear[i] = level == 0 ? TZ_TRANSPARENT : static_cast<uint8_t>(greys[level]);
  }
  const std::vector<uint8_t> gearpatch = TZ_WritePatch(gear, TZ_GEARSIDE, TZ_GEARSIDE, 32, 32, false);
  writer_->AddData("GEAR1A0", gearpatch.data(), static_cast<int32_t>(gearpatch.size()));

  TTarnoBitmap bitmap;
  for (TZ_SpriteEntry& entry : TZ_BuildSpriteTable()) {
    auto found = byname.find(entry.source);
    if (found == byname.end()) {
      entry.source = TZ_StripUnderscores(entry.source);
      found = byname.find(entry.source);
    }
    if (found == byname.end()) {
      writer_->AddData(entry.lump, TZ_EmptySprite, TZ_EMPTYSPRITESIZE);
      continue;
    }
    ReadObjectBitmap(records[found->second], bitmap);
    RepairSprite(entry.lump, bitmap);
    const int32_t left = entry.standardoffsets ? TZ_CENTREOFFSET : entry.leftoffset;
    const int32_t top = entry.standardoffsets ? TZ_CENTREOFFSET : entry.topoffset;
    const std::vector<uint8_t> patch = TZ_WritePatch(bitmap.Pixels(), bitmap.Width(), bitmap.Height(), top, left, false);
    writer_->AddData(entry.lump, patch.data(), static_cast<int32_t>(patch.size()));
    AddAlias(entry.lump, entry.source);
  }
  writer_->AddSeparator("S_END");
  return true;
}
