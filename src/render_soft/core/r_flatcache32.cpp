/*
 * Turns a flat number into a square block of 32-bit texels and publishes it through FlatSource32
 * and FlatSizeCode. Selection looks in the flat's slot first and refills it only when the slot is
 * new or holds another lump. A refill takes the external picture if there is one, else the flat
 * lump, and picks the size code before it asks for the buffer. The slots own their buffers, while
 * the pictures belong to the flat records and outlive a slot refill.
 */
#include "render_soft/core/r_flatcache32.h"

#include <memory>
#include <string>

#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_storedspans32.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "resources/w_wad.h"

const uint32_t* FlatSource32 = nullptr;

namespace {

constexpr int32_t kFlatTexels = 4096;

flatcacheslot_t* slots[FLATCACHESLOTS];

int32_t SideOf(uint8_t code) { return 64 << code; }

// The flat whose record keeps the external picture: the one shown.
flat_t& ShownFlat(int32_t flat) { return *FlatTable[FlatTable[flat]->translation]; }

// Rounds a width up to a power of two from 64 to 2048: 100 gives 128, and 5000 gives 2048.
int32_t SquareFor(int32_t width) {
  int32_t side = 64;
  while (side < 2048 && width > side) side *= 2;
  return side;
}

// Searches once per flat: either result is remembered in the record, so a missing picture costs no
// second search until R_ClearFlatSlots32 forgets it.
TTexture* HiresFlat(flat_t& shown, int32_t lump) {
  if (shown.hirestexture || shown.hiresabsent) return shown.hirestexture;
  const std::string name = char8tostring(lumpinfo[lump].name);
  std::unique_ptr<TTexture> picture = T_LoadExternalTexture(name);
  if (!picture || picture->GetWidth() <= 0) picture = T_LoadExternalTexture("flat-" + name);
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) {
    shown.hiresabsent = true;
    return nullptr;
  }
  const int32_t side = SquareFor(picture->GetWidth());
  picture->ScaleTo(side, side);
  shown.hirestexture = picture.release();
  return shown.hirestexture;
}

// Starts at code 1 because 0 is both the code of side 64 and the fallback. Side 256 gives 2.
uint8_t CodeForSide(int32_t side) {
  for (uint8_t code = 1; code < FLATSIZECODES; code++)
    if (side == SideOf(code)) return code;
  return 0;
}

void FillFromPicture(flatcacheslot_t& slot, TTexture& picture) {
  // The size code must be set first, since R_FlatSlotBuffer32 picks and sizes the buffer by it.
  slot.sizecode = CodeForSide(picture.GetWidth());
  uint32_t* out = R_FlatSlotBuffer32(slot);
  const int32_t side = SideOf(slot.sizecode);
  if (picture.GetBitsPerPixel() == 8) {
    const uint32_t tint = R_GammaTint32();
    for (int32_t y = 0; y < side; y++) picture.GetRow32Tinted(y, side, tint, out + y * side);
    R_CustomColormapTexels32(out, side * side);
    return;
  }
  for (int32_t y = 0; y < side; y++) picture.GetRow32(y, side, out + y * side);
  R_CustomColormapTexels32(out, side * side);
  R_TintTexels32(out, side * side, false);
}

void FillFromLump(flatcacheslot_t& slot, int32_t lump) {
  const int32_t length = W_LumpLength(lump);
  auto* data = static_cast<uint8_t*>(W_CacheLumpNum(lump, ZONE_STATIC));
  FlatSource8 = data;
  slot.sizecode = R_FlatSizeCode(length);
  uint32_t* out = R_FlatSlotBuffer32(slot);
  // A length of 16384 gives code 1 and 128 x 128 texels. An odd length such as 5000 gives code 0,
  // so only its first 4096 bytes are used.
  const int32_t texels = length >= kFlatTexels ? SideOf(slot.sizecode) * SideOf(slot.sizecode) : kFlatTexels;
  // A short lump reads as its zero-padded 64 x 64 copy, as the 8-bit flats do.
  for (int32_t i = 0; i < texels; i++) out[i] = TranslatedPalette32[i < length ? data[i] : 0];
  Z_ChangeTag(data, ZONE_CACHE);
}

}  // namespace

uint8_t R_FlatSizeCode(int32_t length) {
  uint8_t code = 0;
  for (int32_t size = 4096; size <= 4194304; size *= 4, code++)
    if (length == size) return code;
  return 0;
}

// A buffer stays with the slot when another size is selected, so a later flat of the first size
// reuses it.
uint32_t* R_FlatSlotBuffer32(flatcacheslot_t& slot) {
  uint32_t*& buffer = slot.buffers[slot.sizecode];
  if (!buffer) buffer = new uint32_t[static_cast<size_t>(SideOf(slot.sizecode)) * SideOf(slot.sizecode)]();
  return buffer;
}

const flatcacheslot_t* R_FlatSlot32(int32_t flat) { return slots[flat & (FLATCACHESLOTS - 1)]; }

void R_SelectFlat32(int32_t flat) {
  FlatSource8 = nullptr;
  const int32_t lump = R_FlatLumpForNum(flat);
  flatcacheslot_t*& slot = slots[flat & (FLATCACHESLOTS - 1)];
  // A new slot has lump 0, which may be the wanted lump, so the lump comparison alone would not
  // show that it is still unfilled.
  const bool existed = slot != nullptr;
  if (!slot) slot = new flatcacheslot_t{};
  if (!existed || slot->lump != lump) {
    // Stored spans may still refer to this slot's old texels, so they are drawn before the refill
    // overwrites them. Flats 5 and 2053, for example, share slot 5.
    if (usemultithread && slot->lump != lump) R_DrawStoredSpans32();
    CacheStats32.flatmisses++;
    slot->lump = lump;
    TTexture* picture = useexternaltextures ? HiresFlat(ShownFlat(flat), lump) : nullptr;
    if (picture) FillFromPicture(*slot, *picture);
    else FillFromLump(*slot, lump);
  }
  FlatSource32 = R_FlatSlotBuffer32(*slot);
  FlatSizeCode = slot->sizecode;
  CacheStats32.flattotal++;
}

void R_InitFlatSlots32() { R_FreeFlatSlots32(); }

// Keeps the buffers but makes the lump comparison fail, so the next selection of each slot fills
// it again.
void R_ResetFlatSlots32() {
  for (flatcacheslot_t* slot : slots)
    if (slot) slot->lump = -1;
}

void R_ClearFlatSlots32() {
  for (flat_t* flat : FlatTable) {
    if (!flat) continue;
    delete flat->hirestexture;
    flat->hirestexture = nullptr;
    flat->hiresabsent = false;
  }
  R_FreeFlatSlots32();
}

void R_FreeFlatSlots32() {
  for (flatcacheslot_t*& slot : slots) {
    if (!slot) continue;
    for (uint32_t* buffer : slot->buffers) delete[] buffer;
    delete slot;
    slot = nullptr;
  }
}
