/*
 * Builds the lookup tables that replace colour arithmetic in 8-bit drawing, and switches one of
 * them as the palette changes. R_InitTransparency8Tables reads PALETTE, then fills the blend
 * tables and the colour-to-index tables in slices through MT_Iterate. The public pointers point
 * into this file's vectors and hold until R_FreeTransparency8Tables. R_SelectTransparency8Table
 * moves only RGBToPalette8Table, to a stored table or, through SelectByTexturePalette, to one
 * matched or built from the texture palette. The blend tables come from palette 0 at gamma 0 and
 * do not follow effects.
 */
#include "render_soft/r_transparency8.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_paletteeffect.h"
#include "resources/v_nearestgrid.h"
#include "resources/w_wad.h"
#include "world/p_lumpbytes.h"

const uint8_t* Transparency8Tables[BLENDLEVELS];
const uint8_t* Additive8Tables[BLENDLEVELS];
const uint8_t* Subtractive8Tables[BLENDLEVELS];
const uint8_t* HalfTransparency8Table = nullptr;
const uint8_t* RGBToPalette8Tables = nullptr;
int32_t RGBToPalette8Count = 0;
const uint8_t* RGBToPalette8Table = nullptr;

namespace {

constexpr int32_t TABLESIZE = 65536;
constexpr int32_t PALETTEBYTES = 768;
// One palette's block: the signature, then one table per gamma row. With five rows that is 4 + 5 x
// 32768 = 163844 bytes.
constexpr int32_t BLOCKSIZE = 4 + NUMGAMMAROWS * RGBTABLESIZE;

std::vector<uint8_t> blendtables;  // translucency, additive, subtractive; 9 levels each
std::vector<uint8_t> rgbtables;
// Room for a single table; each build for a palette without a stored match overwrites the one
// before.
std::vector<uint8_t> privatetable;
bool built = false;

// What the last selection saw.
int32_t lastpalette = 0;
int32_t lastgamma = 0;
// The palette SelectByTexturePalette last worked from; meaningless while texturepalettekept is
// false.
uint32_t texturepalette[256];
bool texturepalettekept = false;

enum TBlend { kTranslucent, kAdditive, kSubtractive };

// Shared read-only by all slices. It points at locals of R_InitTransparency8Tables, so it must not
// be kept beyond that call.
struct TBlendJob {
  const uint32_t* colours;
  const TNearestColorGrid* grid;
};

// Row s of table (blend, level): entry d is the nearest to the blend of
// source s over screen d.
void FillBlendRow(const TBlendJob& job, int32_t blend, int32_t level, int32_t s) {
  const uint32_t* p = job.colours;
  // Additive level 4 is table 9 + 4 = 13, so its row for source 2 starts at 13 x 65536 + 512 =
  // 852480.
  uint8_t* row = blendtables.data() + (static_cast<size_t>(blend * BLENDLEVELS + level) * TABLESIZE) + s * 256;
  // level x 8192 is a 16.16 factor: level 4 gives one half and level 8 exactly 1.
  const uint32_t scaled = R_ColorScale(p[s], level * 8192);
  // Additive and subtractive steps between none and full always change the pixel.
  const bool change = level > 0 && level < 8;
  for (int32_t d = 0; d < 256; d++) {
    switch (blend) {
      case kTranslucent: row[d] = static_cast<uint8_t>(job.grid->Nearest(R_ColorMix(p[d], p[s], level * 8192))); break;
      case kAdditive:
        // Excluding d forces a visible step even where d itself is the nearest colour; -1 excludes
        // nothing, so levels 0 and 8 may keep the pixel.
        row[d] = static_cast<uint8_t>(job.grid->NearestExcept(R_ColorAdd(p[d], scaled), change ? d : -1));
        break;
      default:
        row[d] = static_cast<uint8_t>(job.grid->NearestExcept(R_ColorSubtract(p[d], scaled), change ? d : -1));
        break;
    }
  }
}

// Every slice takes every n-th row of the 27 tables.
int FillBlendSlice(void* parameter) {
  const auto* slice = static_cast<const TMTSlice*>(parameter);
  const auto& job = *static_cast<const TBlendJob*>(slice->data);
  // k numbers the 6912 rows: k = 3000 is blend 1, level 2, source 184. Slices never share a row,
  // so they write without locks.
  for (int32_t k = slice->index; k < 3 * BLENDLEVELS * 256; k += slice->count)
    FillBlendRow(job, k / (BLENDLEVELS * 256), k / 256 % BLENDLEVELS, k % 256);
  return 0;
}

// Cell (r, g, b) of five bits each stands for (8r + 4, 8g + 4, 8b + 4).
void FillRGBTable(const uint32_t* colours, uint8_t* table) {
  // 32768 queries: boxes of 32 a side cost less to build than they lose.
  const TNearestColorGrid grid(colours, 5);
  for (int32_t cell = 0; cell < RGBTABLESIZE; cell++) {
    // The added 4 is the middle of a step of 8: cell 1057 has r, g and b of 1 and stands for (12,
    // 12, 12).
    const uint32_t r = (cell >> 10) & 31, g = (cell >> 5) & 31, b = cell & 31;
    table[cell] = static_cast<uint8_t>(grid.Nearest(((8 * r + 4) << 16) | ((8 * g + 4) << 8) | (8 * b + 4)));
  }
}

struct TRGBJob {
  const uint8_t* palettes;
};

int FillRGBSlice(void* parameter) {
  const auto* slice = static_cast<const TMTSlice*>(parameter);
  const auto& job = *static_cast<const TRGBJob*>(slice->data);
  // One k is one whole table: with five gamma rows, k = 7 is palette 1 at gamma 2.
  // RGBToPalette8Count and the size of rgbtables must be set before the slices start.
  for (int32_t k = slice->index; k < RGBToPalette8Count * NUMGAMMAROWS; k += slice->count) {
    const int32_t palette = k / NUMGAMMAROWS, gamma = k % NUMGAMMAROWS;
    uint32_t colours[256];
    R_MakePalette32(job.palettes + palette * PALETTEBYTES, gamma, colours);
    uint8_t* block = rgbtables.data() + static_cast<size_t>(palette) * BLOCKSIZE;
    FillRGBTable(colours, block + 4 + gamma * RGBTABLESIZE);
    // Only the gamma 0 table's slice writes the signature, so each block head has one writer.
    if (gamma == 0) {
      const uint32_t signature = R_PaletteSignature(colours);
      std::memcpy(block, &signature, 4);
    }
  }
  return 0;
}

// Checks no range; callers must pass a stored palette and gamma.
const uint8_t* StoredTable(int32_t palette, int32_t gamma) {
  return RGBToPalette8Tables + static_cast<size_t>(palette) * BLOCKSIZE + 4 + gamma * RGBTABLESIZE;
}

// Half alpha, 32768, gives level 4; 65535 still gives 7, and only 65536 or more reaches 8. The
// 64-bit product keeps large alphas from overflowing before the clamp.
const uint8_t* Level(const uint8_t* const* tables, int32_t alpha) {
  const int32_t level = static_cast<int32_t>((int64_t{alpha} * 8) >> 16);
  return tables[std::clamp(level, 0, BLENDLEVELS - 1)];
}

// Step 4 of the choice: the texture palette decides.
void SelectByTexturePalette() {
  int32_t first = 0;
  while (texturepalettekept && first < 256 && texturepalette[first] == Palette32[first]) first++;
  if (first == 256) return;
  // Entries before first already match, so only the rest is copied. Without a kept palette first
  // stays 0 and all 256 are taken.
  std::copy(Palette32 + first, Palette32 + 256, texturepalette + first);
  texturepalettekept = true;
  const uint32_t signature = R_PaletteSignature(texturepalette);
  for (int32_t palette = 0; palette < RGBToPalette8Count; palette++) {
    uint32_t stored;
    std::memcpy(&stored, RGBToPalette8Tables + static_cast<size_t>(palette) * BLOCKSIZE, 4);
    if (stored == signature) {
      // Signatures are stored for gamma 0 only, so a match takes that row's table.
      RGBToPalette8Table = StoredTable(palette, 0);
      return;
    }
  }
  privatetable.resize(RGBTABLESIZE);
  uint32_t colours[256];
  // The top byte is cleared so that the grid gets plain 0xRRGGBB colours, as R_MakePalette32
  // supplies elsewhere.
  for (int32_t i = 0; i < 256; i++) colours[i] = texturepalette[i] & 0xFFFFFF;
  FillRGBTable(colours, privatetable.data());
  RGBToPalette8Table = privatetable.data();
}

}  // namespace

uint32_t R_PaletteSignature(const uint32_t* colours) {
  uint32_t signature = colours[0];
  for (int32_t k = 1; k < 256; k++) signature ^= colours[k] & 0xFFFFFF;
  return signature;
}

void R_MakePalette32(const uint8_t* palette, int32_t gamma, uint32_t* colours) {
  // An out-of-range gamma takes the nearest existing row.
  const uint8_t* row = GammaTable[static_cast<size_t>(std::clamp(gamma, 0, NUMGAMMAROWS - 1))].data();
  for (int32_t k = 0; k < 256; k++) colours[k] = V_PaletteColour(palette, k, row);
}

void R_InitTransparency8Tables() {
  if (built) return;
  const int32_t lump = W_GetNumForName("PALETTE");
  const std::vector<uint8_t> palettes = P_ReadLumpBytes(lump);
  // A trailing partial palette is dropped: 1000 bytes count as one palette, 700 as none, which is
  // fatal.
  RGBToPalette8Count = static_cast<int32_t>(palettes.size()) / PALETTEBYTES;
  if (RGBToPalette8Count == 0)
    I_Error("R_InitTransparency8Tables(): PALETTE lump too short (%d bytes)", static_cast<int32_t>(palettes.size()));
  uint32_t colours[256];
  R_MakePalette32(palettes.data(), 0, colours);
  const TNearestColorGrid grid(colours);
  TBlendJob blendjob{colours, &grid};
  // Sized in full before the slices run, because they write through its data pointer and a later
  // resize could move it.
  blendtables.assign(static_cast<size_t>(3 * BLENDLEVELS) * TABLESIZE, 0);
  MT_Iterate(FillBlendSlice, &blendjob);
  for (int32_t level = 0; level < BLENDLEVELS; level++) {
    Transparency8Tables[level] = blendtables.data() + static_cast<size_t>(level) * TABLESIZE;
    Additive8Tables[level] = blendtables.data() + static_cast<size_t>(BLENDLEVELS + level) * TABLESIZE;
    Subtractive8Tables[level] = blendtables.data() + static_cast<size_t>(2 * BLENDLEVELS + level) * TABLESIZE;
  }
  HalfTransparency8Table = Transparency8Tables[4];
  rgbtables.assign(static_cast<size_t>(RGBToPalette8Count) * BLOCKSIZE, 0);
  TRGBJob rgbjob{palettes.data()};
  MT_Iterate(FillRGBSlice, &rgbjob);
  RGBToPalette8Tables = rgbtables.data();
  // Records palette 0 at the clamped gamma as selected, so a first selection with the same values
  // returns early. A usegamma outside the rows differs from the clamped value and is handled then.
  lastpalette = 0;
  lastgamma = std::clamp(usegamma, 0, NUMGAMMAROWS - 1);
  RGBToPalette8Table = StoredTable(0, lastgamma);
  texturepalettekept = false;
  built = true;
}

void R_FreeTransparency8Tables() {
  blendtables = {};
  rgbtables = {};
  privatetable = {};
  // The pointers are cleared along with the vectors so that none refers to dropped tables; built
  // then lets a later init start over.
  std::fill(std::begin(Transparency8Tables), std::end(Transparency8Tables), nullptr);
  std::fill(std::begin(Additive8Tables), std::end(Additive8Tables), nullptr);
  std::fill(std::begin(Subtractive8Tables), std::end(Subtractive8Tables), nullptr);
  HalfTransparency8Table = nullptr;
  RGBToPalette8Tables = nullptr;
  RGBToPalette8Table = nullptr;
  RGBToPalette8Count = 0;
  built = false;
}

const uint8_t* R_GetTransparency8Table(int32_t alpha) { return Level(Transparency8Tables, alpha); }
const uint8_t* R_GetAdditive8Table(int32_t alpha) { return Level(Additive8Tables, alpha); }
const uint8_t* R_GetSubtractive8Table(int32_t alpha) { return Level(Subtractive8Tables, alpha); }

void R_SelectTransparency8Table() {
  if (DrawersAre32Bit || !built) return;
  if (PaletteEffectNumber == lastpalette && usegamma == lastgamma) return;
  lastpalette = PaletteEffectNumber;
  // Kept unclamped, so that a level without a stored table fails the range test below and goes to
  // the texture palette.
  lastgamma = usegamma;
  if (lastpalette >= 0 && lastpalette < RGBToPalette8Count && lastgamma >= 0 && lastgamma < NUMGAMMAROWS)
    RGBToPalette8Table = StoredTable(lastpalette, lastgamma);
  else
    SelectByTexturePalette();
}
