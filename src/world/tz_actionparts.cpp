/*
 * Resolves the numbers in map actions to level records, names, speeds and sounds. The three record
 * lookups share LevelRecord, which tests the table and the bounds before it forms a pointer.
 * Callers must handle nil, as TZ_SetActionLight does by leaving the light alone.
 */
#include "world/tz_actionparts.h"

#include "Base/m_numtext.h"
#include "resources/tz_level.h"
#include "world/p_level.h"
#include "world/tz_actionparams.h"
#include "world/tz_helpers.h"
#include "world/tz_triggers.h"

namespace {

// One warning per action and kind of record (0 sector, 1 line, 2 side).
template <class T>
T* LevelRecord(T* records, int32_t count, int32_t action, int32_t number, int32_t what, const char* text) {
  if (records && number >= 0 && number < count) return &records[number];
  // The kind of record sits above the low 32 bits and the action in them, the cast keeping a
  // negative action out of the upper half. The record number is not part of the key, so two bad
  // sectors in one action share it.
  TZ_WarnOnce((int64_t{0x40 + what} << 32) + static_cast<uint32_t>(action), text, action, number);
  return nullptr;
}

}  // namespace

sector_t* TZ_ActionSector(int32_t action, int32_t number) {
  return LevelRecord(Sectors, NumSectors, action, number, 0,
                     "TZ_RunActions(): Action %d: sector %d is outside the level\r\n");
}

line_t* TZ_ActionLine(int32_t action, int32_t number) {
  return LevelRecord(Lines, NumLines, action, number, 1, "TZ_RunActions(): Action %d: line %d is outside the level\r\n");
}

side_t* TZ_ActionSide(int32_t action, int32_t number) {
  if (number < 0) return nullptr;
  return LevelRecord(Sides, NumSides, action, number, 2, "TZ_RunActions(): Action %d: side %d is outside the level\r\n");
}

void TZ_SetActionLight(int32_t action, int32_t number, int32_t value) {
  if (sector_t* sector = TZ_ActionSector(action, number))
    sector->LightLevel = static_cast<int16_t>(TZ_ConvertSectorLight(value, sector->gamesectorflags) & 255);
}

// Widened before 1 is added, so the largest picture number cannot overflow; picture 0 gives
// TZXW0001.
std::string TZ_GameTextureName(int32_t picture) { return "TZXW" + IntToTextZeroPad(4, int64_t{picture} + 1); }
std::string TZ_GameFlatName(int32_t picture) { return "TZXF" + IntToTextZeroPad(4, int64_t{picture} + 1); }

// Code 3 gives 8 units and code 10 gives 1024; a negative code also gets 1024.
fixed_t TZ_MoverSpeed(int32_t code) { return (code >= 0 && code < 11 ? 1 << code : 1024) * FRACUNIT; }

void TZ_PlayGameSound(int32_t index, fixed_t x, fixed_t y) {
  const std::string name = TZ_GameSound(index);
  if (!name.empty()) TZ_SpawnSoundSource(x, y, name.c_str());
}
