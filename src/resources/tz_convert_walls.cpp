// The converter's wall steps: wall patches with their texture and patch-name
// lumps, skies, and the flats made from the same bitmaps.
#include <string>
#include <vector>

#include "Base/m_numtext.h"
#include "resources/m_lebytes.h"
#include "resources/tz_converter.h"
#include "resources/tz_patchwriter.h"
#include "resources/v_nearestcolor.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr char kWallTable[] = "WallBitmaps";
// Side of the plain picture that takes number 0, ahead of the real walls.
constexpr int32_t kFillerSide = 32;
constexpr int32_t kNumSkies = 3;
// The sky texture is twice the first patch's width, but the second patch is placed at this fixed
// column.
constexpr int32_t kSkySecondPatchX = 256;  // whatever the first patch's width
constexpr int32_t kTileSize = 4100;        // 4-byte header, 64 x 64 pixels
constexpr int32_t kTileHeader = 4;
constexpr uint8_t kTileZeroColour = 63;
constexpr uint32_t kSkyFlatColour = 77u << 16 | 179u << 8 | 255u;
constexpr int32_t kSkyFlatSide = 64;

// Numbered("TZXW", 12) gives TZXW0012, which fills the eight characters of a lump name.
std::string Numbered(std::string_view prefix, int32_t n) { return std::string(prefix) + IntToTextZeroPad(4, n); }

// Low byte first, as WAD data is stored; bits above the lowest 16 are dropped.
void Append16(TBytes& out, int32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The cast to unsigned makes the shifts well defined for negative values too. A count of 2 becomes
// the bytes 2, 0, 0, 0.
void Append32(TBytes& out, int32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Writes exactly eight bytes: shorter names are filled up with zeros and longer ones cut. The
// record sizes and offsets in the lumps depend on this.
void AppendName8(TBytes& out, std::string_view name) {
  for (size_t i = 0; i < 8; i++) out.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

// The texture directory and the patch-name list, collected as patches are
// written, so that counts, offsets and patch numbers describe exactly what
// the WAD holds.
class TTextureLumps {
 public:
  // Returns the zero-based position in the list, which is the number textures use to refer to the
  // patch. Names are not compared, so adding one twice makes two entries.
  int32_t AddPatchName(std::string_view name) {
    names_.emplace_back(name);
    return static_cast<int32_t>(names_.size()) - 1;
  }
  // A texture starts with a single patch at its top left corner; more can be added while it is
  // still the last one.
  void AddTexture(std::string_view name, int32_t width, int32_t height, int32_t patch) {
    textures_.push_back({std::string(name), width, height, {{0, 0, patch}}});
  }
  // Needs at least one texture, as back() on an empty vector is undefined. The sky loop calls it
  // only after adding a texture of its own.
  void AddPatchToLast(int32_t x, int32_t y, int32_t patch) { textures_.back().patches.push_back({x, y, patch}); }
  void SetLastWidth(int32_t width) { textures_.back().width = width; }

  // Builds the count, then one offset per texture, then the records. The records are collected
  // separately because the offsets come before them. With two textures the first record starts at
  // 4 + 4 * 2 = 12; a record with one patch takes 22 + 10 = 32 bytes, so the second starts at 44.
  TBytes TextureLump() const {
    TBytes records;
    TBytes out;
    Append32(out, static_cast<int32_t>(textures_.size()));
    const int32_t first = 4 + 4 * static_cast<int32_t>(textures_.size());
    for (const TTexture& texture : textures_) {
      // Has to come before the record's bytes are appended, since the current length is where this
      // record will begin.
      Append32(out, first + static_cast<int32_t>(records.size()));
      AppendName8(records, texture.name);
      Append32(records, 0);  // masked
      Append16(records, texture.width);
      Append16(records, texture.height);
      // The format's column directory field, which is left at zero.
      Append32(records, 0);
      Append16(records, static_cast<int32_t>(texture.patches.size()));
      for (const TPatchRef& patch : texture.patches) {
        Append16(records, patch.x);
        Append16(records, patch.y);
        Append16(records, patch.index);
        // The last two fields of a patch entry, its step direction and colour map, are both zero.
        Append16(records, 0);
        Append16(records, 0);
      }
    }
    out.insert(out.end(), records.begin(), records.end());
    return out;
  }

  // The names stand in the order they were added, so their positions match the numbers
  // AddPatchName returned.
  TBytes PatchNameLump() const {
    TBytes out;
    Append32(out, static_cast<int32_t>(names_.size()));
    for (const std::string& name : names_) AppendName8(out, name);
    return out;
  }

 private:
  struct TPatchRef {
    int32_t x, y, index;
  };
  struct TTexture {
    std::string name;
    int32_t width, height;
    std::vector<TPatchRef> patches;
  };
  std::vector<std::string> names_;
  std::vector<TTexture> textures_;
};

// The flat size of a wall, by the walls the game tiles; 0 when the wall's
// bytes are copied as they are.
void FlatSize(int32_t width, int32_t height, int32_t& flatwidth, int32_t& flatheight) {
  struct {
    int32_t width, height, flatwidth, flatheight;
  } static const tiles[] = {{32, 32, 64, 64},   {32, 64, 64, 64},   {32, 128, 128, 128}, {64, 128, 128, 128},
                            {128, 64, 128, 128}, {64, 64, 64, 64}, {128, 128, 128, 128}};
  // Stays 0 for a size that is not in the table, such as 64 x 32.
  flatwidth = flatheight = 0;
  for (const auto& tile : tiles)
    if (tile.width == width && tile.height == height) {
      flatwidth = tile.flatwidth;
      flatheight = tile.flatheight;
    }
}

// Row-major flat of the column-major wall, the wall repeated to fill it.
TBytes WallFlat(const TBytes& pixels, int32_t width, int32_t height) {
  int32_t flatwidth, flatheight;
  FlatSize(width, height, flatwidth, flatheight);
  // A wall of any other size keeps its column order and its own byte count.
  if (flatwidth == 0) return pixels;
  // In a 128 x 128 flat made from a 32 x 128 wall, the pixel at x = 40, y = 5 comes from wall
  // column 40 % 32 = 8, which is byte 8 * 128 + 5 = 1029.
  TBytes flat(static_cast<size_t>(flatwidth) * flatheight);
  for (int32_t y = 0; y < flatheight; y++)
    for (int32_t x = 0; x < flatwidth; x++)
      flat[static_cast<size_t>(y) * flatwidth + x] = pixels[static_cast<size_t>(x % width) * height + y % height];
  return flat;
}

std::string Indexed(std::string_view family, int32_t n) { return std::string(family) + "[" + IntToText(n) + "]"; }

}  // namespace

// Without the wall table it returns false before anything is written. Otherwise it writes the
// patches first and gathers their names and textures in `lumps`, then writes the two directory
// lumps under the names given.
bool TTarnoToWADConverter::ConvertTextures(std::string_view pnamesname, std::string_view texturename) {
  std::vector<tzbitmaprecord_t> walls;
  if (!ReadBitmapTable(kWallTable, walls)) return false;
  const int32_t count = static_cast<int32_t>(walls.size());
  // Number 0 is the filler and wall k has number k + 1, hence one element more than there are
  // walls. ConvertLevels passes flatuse_ on, so this step must run before it.
  flatuse_.assign(static_cast<size_t>(count) + 1, 0);
  widths_.assign(static_cast<size_t>(count) + 1, 0);
  heights_.assign(static_cast<size_t>(count) + 1, 0);
  TTextureLumps lumps;
  writer_->AddSeparator("P_START");

  const TBytes filler(kFillerSide * kFillerSide, 0);
  const std::string fillername = Numbered("TZXW", 0);
  WritePicture("ConvertTextures", fillername, fillername,
               TZ_WritePatch(filler.data(), kFillerSide, kFillerSide, TZ_CENTREOFFSET, TZ_CENTREOFFSET, true));
  // The filler's flatuse_ entry stays 0 although it is square.
  widths_[0] = heights_[0] = kFillerSide;
  lumps.AddTexture(fillername, kFillerSide, kFillerSide, lumps.AddPatchName(fillername));

  TBytes pixels;
  for (int32_t k = 0; k < count; k++) {
    const tzbitmaprecord_t& wall = walls[k];
    // Multiplied in 64 bits, so that a large width and height from the table cannot overflow.
    ReadBitmapBytes(kWallTable, wall, static_cast<int64_t>(wall.width) * wall.height, pixels);
    const std::string name = Numbered("TZXW", k + 1);
    WritePicture("ConvertTextures", wall.name, name,
                 TZ_WritePatch(pixels.data(), wall.width, wall.height, TZ_CENTREOFFSET, TZ_CENTREOFFSET, true));
    widths_[k + 1] = wall.width;
    heights_[k + 1] = wall.height;
    flatuse_[k + 1] = wall.width == wall.height;
    // Patch names and textures are added in step, so the wall numbered k + 1 also has patch number
    // k + 1.
    lumps.AddTexture(name, wall.width, wall.height, lumps.AddPatchName(name));
    AddAlias(name, wall.name);
  }

  TBytes block;
  for (int32_t n = 1; n <= kNumSkies; n++) {
    // An episode without a main picture borrows both pictures of episode 1. Its lumps still carry
    // its own number, but they get no alias, as the alias would name another episode's resource.
    const bool own = FindResource(Indexed("MainEpisodeImage", n)) >= 0;
    const int32_t source = own ? n : 1;
    const std::string patchname = "RSKY" + IntToText(n);
    const std::string mainname = Indexed("MainEpisodeImage", source);
    bool hastexture = false;
    int32_t patchwidth = 0;
    if (ReadResource(mainname, block)) {
      const TBytes patch = TZ_WriteSkyPatch(block.data(), static_cast<int32_t>(block.size()));
      WritePicture("ConvertTextures", mainname, patchname, patch);
      // A patch begins with its width and height as 16-bit values, so the size is taken from the
      // finished patch. A patch 256 wide gives a texture of 512.
      patchwidth = static_cast<int16_t>(GetLE16(patch.data()));
      lumps.AddTexture("SKY" + IntToText(n), 2 * patchwidth, static_cast<int16_t>(GetLE16(patch.data() + 2)),
                       lumps.AddPatchName(patchname));
      hastexture = true;
      if (own) AddAlias(patchname, mainname);
    }
    const std::string fillname = Indexed("FillEpisodeImage", source);
    if (ReadResource(fillname, block)) {
      WritePicture("ConvertTextures", fillname, patchname + "B",
                   TZ_WriteSkyPatch(block.data(), static_cast<int32_t>(block.size())));
      // The name is listed even when there is no main picture and thus no texture to attach it to,
      // because the patch lump has been written.
      const int32_t index = lumps.AddPatchName(patchname + "B");
      if (hastexture) lumps.AddPatchToLast(kSkySecondPatchX, 0, index);
      if (own) AddAlias(patchname + "B", fillname);
    } else if (hastexture) {
      // Only as wide as the one patch: no columns without a patch.
      lumps.SetLastWidth(patchwidth);
    }
  }

  writer_->AddSeparator("P_END");
  // Built only now, when all walls and skies have been counted.
  const TBytes textures = lumps.TextureLump();
  writer_->AddData(texturename, textures.data(), static_cast<int32_t>(textures.size()));
  const TBytes names = lumps.PatchNameLump();
  writer_->AddData(pnamesname, names.data(), static_cast<int32_t>(names.size()));
  return true;
}

// Flats share the numbers of the walls: TZXF0005 and TZXW0005 come from the same bitmap. The table
// is read again here, so this step does not need ConvertTextures to have run.
bool TTarnoToWADConverter::ConvertFlats() {
  std::vector<tzbitmaprecord_t> walls;
  if (!ReadBitmapTable(kWallTable, walls)) return false;
  writer_->AddSeparator("F_START");

  TBytes block;
  // Number 0 comes from a resource of its own. If that is missing or has another size, TZXF0000 is
  // left out and the walls keep their numbers.
  if (ReadResource("TileBitmap", block) && block.size() == kTileSize) {
    TBytes tile(block.begin() + kTileHeader, block.end());
    for (uint8_t& p : tile)
      if (p == 0) p = kTileZeroColour;
    writer_->AddData(Numbered("TZXF", 0), tile.data(), static_cast<int32_t>(tile.size()));
  }

  for (int32_t k = 0; k < static_cast<int32_t>(walls.size()); k++) {
    const tzbitmaprecord_t& wall = walls[k];
    ReadBitmapBytes(kWallTable, wall, static_cast<int64_t>(wall.width) * wall.height, block);
    const TBytes flat = WallFlat(block, wall.width, wall.height);
    writer_->AddData(Numbered("TZXF", k + 1), flat.data(), static_cast<int32_t>(flat.size()));
  }

  // F_SKY1 is the flat name that Doom engines treat as open sky. It is filled with the one palette
  // index nearest to the sky colour, so colors32_ must be set before this step.
  const TBytes sky(kSkyFlatSide * kSkyFlatSide,
                   static_cast<uint8_t>(V_NearestColorIndex(colors32_, kSkyFlatColour, 0, 255)));
  writer_->AddData("F_SKY1", sky.data(), static_cast<int32_t>(sky.size()));
  writer_->AddSeparator("F_END");
  return true;
}
