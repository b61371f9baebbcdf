// Level actions on wall and flat pictures: wall scrolling (kind 0), set and
// swapped textures and flats (2 to 5) and the three-picture cycle (6).
#include <algorithm>
#include <string>

#include "Base/m_fixed.h"
#include "world/p_level.h"
#include "world/r_texturenames.h"
#include "world/tz_actionparts.h"
#include "world/tz_mapactions.h"
#include "world/tz_records.h"

namespace {

// Game wall flag of a scrolled wall.
constexpr uint32_t WF_SCROLLED = 0x10000000;

// Kinds 4 and 5 mark their first run with this word at 46.
constexpr int32_t SWAP_MARKER = static_cast<int32_t>(0xFFFFDDDDu);
// The marker fills bytes 46 to 49; what the swap keeps between runs starts right behind it at 50.
constexpr int32_t SWAP_MARKERAT = 46;

// The parts a texture action changes: 0 top and middle, 256 bottom and middle.
constexpr int16_t PART_UPPER = 0;
constexpr int16_t PART_LOWER = 256;

// The order counts: the values serve as loop bounds and as the offset of a name within a side's
// three slots.
enum tier_t { TIER_TOP, TIER_MIDDLE, TIER_BOTTOM };

// Returns a reference, so callers both read and replace the texture through it.
int16_t& Tier(side_t& side, int32_t tier) {
  if (tier == TIER_TOP) return side.TopTexture;
  return tier == TIER_MIDDLE ? side.MiddleTexture : side.BottomTexture;
}

// The middle belongs to both parts; any other part value covers no tier at all.
bool PartHasTier(int16_t part, int32_t tier) {
  if (tier == TIER_MIDDLE) return part == PART_UPPER || part == PART_LOWER;
  return part == (tier == TIER_TOP ? PART_UPPER : PART_LOWER);
}

// The line's two sides (nil for none).
void LineSides(int32_t number, const line_t& line, side_t* sides[2]) {
  for (int32_t k = 0; k < 2; k++) sides[k] = TZ_ActionSide(number, line.sidenum[k]);
}

// Kind 4's six stored names, 8 bytes each, zero padded, from 50: front top,
// middle, bottom, then the back's.
constexpr int32_t SWAP_NAMES = 50;
// Slot 4, the back's middle, lies at 50 + 32 = 82. A name of full 8 characters has no closing
// zero, so the search stops at the slot's end.
std::string SlotName(const tarnoaction_t& action, int32_t slot) {
  const auto* p = reinterpret_cast<const char*>(action.bytes + SWAP_NAMES + 8 * slot);
  return std::string(p, std::find(p, p + 8, '\0'));
}
void SetSlotName(tarnoaction_t& action, int32_t slot, const std::string& name) {
  uint8_t* p = action.bytes + SWAP_NAMES + 8 * slot;
  // Clearing first removes the tail of a longer old name; a name over 8 characters is cut.
  std::fill(p, p + 8, uint8_t{0});
  std::copy_n(name.begin(), std::min<size_t>(name.size(), 8), p);
}

// Only 257 means the floor; every other value picks the ceiling.
int16_t& Plane(sector_t& sector, int16_t plane) { return plane == 257 ? sector.FloorPicture : sector.CeilingPicture; }

}  // namespace

// Moves the offsets of both sides by the byte at 43, in whole units per run, in the direction the
// mode at 42 gives. The action is not marked finished here, since scrolling goes on with each run.
void TZ_ActScrollWall(int32_t number, tarnoaction_t& action) {
  const uint8_t mode = action.bytes[42];
  const fixed_t speed = action.bytes[43] * FRACUNIT;
  // With no speed the wall is not even flagged as scrolled.
  if (speed == 0) return;
  line_t* line = TZ_ActionLine(number, TZ_ActionInt16(action, 40));
  if (!line) return;
  line->wallflags |= WF_SCROLLED;
  side_t* sides[2];
  LineSides(number, *line, sides);
  for (side_t* side : sides) {
    if (!side) continue;
    // A wall scrolls for ever: the offsets wrap.
    switch (mode) {
      case 0: side->TextureOffset = M_AddWrap(side->TextureOffset, -speed); break;
      case 1:
      case 255: side->TextureOffset = M_AddWrap(side->TextureOffset, speed); break;
      case 2: side->RowOffset = M_AddWrap(side->RowOffset, speed); break;
      case 3: side->RowOffset = M_AddWrap(side->RowOffset, -speed); break;
      // An unknown mode moves nothing, though the line has been flagged by now.
      default: break;
    }
  }
}

void TZ_ActSetWallTexture(int32_t number, tarnoaction_t& action) {
  // Marked before the checks, so a missing line or an unknown part also ends the action.
  TZ_SetActionFinished(action, 1);
  line_t* line = TZ_ActionLine(number, TZ_ActionInt16(action, 40));
  const int16_t part = TZ_ActionInt16(action, 44);
  if (!line || (part != PART_UPPER && part != PART_LOWER)) return;
  const auto texture = static_cast<int16_t>(R_TextureNumForName(TZ_GameTextureName(TZ_ActionInt16(action, 42))));
  side_t* sides[2];
  LineSides(number, *line, sides);
  // Only tiers that already have a texture change; 0 means none and stays so. A missing side is
  // skipped by the inner loop's condition.
  for (side_t* side : sides)
    for (int32_t tier = TIER_TOP; side && tier <= TIER_BOTTOM; tier++)
      if (PartHasTier(part, tier) && Tier(*side, tier) != 0) Tier(*side, tier) = texture;
}

void TZ_ActSetFlat(int32_t number, tarnoaction_t& action) {
  TZ_SetActionFinished(action, 1);
  if (sector_t* sector = TZ_ActionSector(number, TZ_ActionInt16(action, 40)))
    Plane(*sector, TZ_ActionInt16(action, 44)) =
        static_cast<int16_t>(R_FlatNumForName(TZ_GameFlatName(TZ_ActionInt16(action, 42))));
}

// Exchanges the wall's textures with the six names kept in the record. If the wall shows A and the
// action names B, the first run shows B and keeps A, and the next run brings A back. The record
// must therefore survive between runs, although each run marks the action finished.
void TZ_ActSwapWallTextures(int32_t number, tarnoaction_t& action) {
  TZ_SetActionFinished(action, 1);
  line_t* line = TZ_ActionLine(number, TZ_ActionInt16(action, 40));
  if (!line) return;
  // Only the first run fills the slots from the action's picture; later runs must find the names
  // saved by the run before.
  if (TZ_ActionInt32(action, SWAP_MARKERAT) != SWAP_MARKER) {
    const std::string name = TZ_GameTextureName(TZ_ActionInt16(action, 42));
    for (int32_t slot = 0; slot < 6; slot++) SetSlotName(action, slot, name);
    TZ_SetActionInt32(action, SWAP_MARKERAT, SWAP_MARKER);
  }
  // The stored names are resolved here because the next loop overwrites their slots with the
  // wall's present textures.
  int32_t stored[6];
  for (int32_t slot = 0; slot < 6; slot++) stored[slot] = R_SafeTextureNumForName(SlotName(action, slot));
  side_t* sides[2];
  LineSides(number, *line, sides);
  // All six slots are saved, whatever the part; a missing side gets "-", the usual name for no
  // texture.
  for (int32_t k = 0; k < 2; k++)
    for (int32_t tier = TIER_TOP; tier <= TIER_BOTTOM; tier++)
      SetSlotName(action, 3 * k + tier, sides[k] ? R_TextureNameForNum(Tier(*sides[k], tier)) : std::string("-"));
  const int16_t part = TZ_ActionInt16(action, 44);
  // Writes only the tiers of the chosen part that hold a texture, each from its own slot, so front
  // and back may get different ones.
  for (int32_t k = 0; k < 2; k++)
    for (int32_t tier = TIER_TOP; sides[k] && tier <= TIER_BOTTOM; tier++)
      if (PartHasTier(part, tier) && Tier(*sides[k], tier) != 0)
        Tier(*sides[k], tier) = static_cast<int16_t>(stored[3 * k + tier]);
}

void TZ_ActSwapFlat(int32_t number, tarnoaction_t& action) {
  TZ_SetActionFinished(action, 1);
  sector_t* sector = TZ_ActionSector(number, TZ_ActionInt16(action, 40));
  if (!sector) return;
  // The first run turns the picture into a flat number at 50; from then on that word holds
  // whichever flat is not showing.
  if (TZ_ActionInt32(action, SWAP_MARKERAT) != SWAP_MARKER) {
    TZ_SetActionInt16(action, 50, R_FlatNumForName(TZ_GameFlatName(TZ_ActionInt16(action, 42))));
    TZ_SetActionInt32(action, SWAP_MARKERAT, SWAP_MARKER);
  }
  int16_t& plane = Plane(*sector, TZ_ActionInt16(action, 44));
  // Taken out before the word is overwritten, as otherwise the old flat would be lost or put
  // straight back.
  const int16_t stored = TZ_ActionInt16(action, 50);
  TZ_SetActionInt16(action, 50, plane);
  plane = stored;
}

// Cycles three pictures by redirecting the first one's flat and texture, so no sector or side is
// changed and every surface that uses the first picture follows.
void TZ_ActCyclePictures(int32_t, tarnoaction_t& action) {
  constexpr int32_t FLATS = 51, TEXTURES = 63, COUNTDOWN = 75;
  // Three int32 flats from 51, three textures from 63 and the countdown at 75 lie without gaps;
  // the byte at 50 tells that they are filled, so names are looked up only once.
  if (!action.bytes[50]) {
    for (int32_t i = 0; i < 3; i++) {
      const int16_t picture = TZ_ActionInt16(action, 44 + 2 * i);
      TZ_SetActionInt32(action, FLATS + 4 * i, R_FlatNumForName(TZ_GameFlatName(picture)));
      TZ_SetActionInt32(action, TEXTURES + 4 * i, R_TextureNumForName(TZ_GameTextureName(picture)));
    }
    TZ_SetActionInt32(action, COUNTDOWN, 0);
    action.bytes[50] = 1;
  }
  // A period below 1 would divide by zero; a countdown outside the cycle (a
  // changed period) starts it again.
  const int64_t period = std::clamp(TZ_ActionInt32(action, 40), 1, INT32_MAX / 3);
  int64_t countdown = TZ_ActionInt32(action, COUNTDOWN);
  if (countdown <= 0 || countdown > 3 * period) countdown = 3 * period;
  countdown--;
  // The cast loses nothing: the period is capped at a third of the int32 range.
  TZ_SetActionInt32(action, COUNTDOWN, static_cast<int32_t>(countdown));
  // With period 10 the countdown runs from 29 to 0: 29 to 20 give phase 2, 19 to 10 phase 1, 9 to
  // 0 phase 0. The third picture thus shows first, and phase 0 maps the first picture to itself.
  const auto phase = static_cast<int32_t>(countdown / period);
  R_SetFlatTranslation(TZ_ActionInt32(action, FLATS), TZ_ActionInt32(action, FLATS + 4 * phase));
  R_SetTextureTranslation(TZ_ActionInt32(action, TEXTURES), TZ_ActionInt32(action, TEXTURES + 4 * phase));
}
