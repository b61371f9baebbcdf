/*
 * Converts mover and light thinkers to fixed-size byte records and back. Each writer clears its
 * record through Header and then puts the fields at fixed offsets; the matching reader takes them
 * from the same offsets, so the two must change together. Readers resolve the sector number first
 * and touch the thinker only if it fits the level. They leave the ring links and the function
 * alone, which the caller has to set up.
 */
#include "world/p_moversave.h"

#include <cstring>
#include <initializer_list>

#include "resources/m_lebytes.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"

namespace {

// The last four bytes of the 12-byte header; the two links before it stay zero.
constexpr int32_t FUNCTION_SLOT = 8;

// Must run before any field is put, since it clears the whole record. That also gives unused
// bytes, such as 13 to 15 of a ceiling record, a fixed value of 0.
void Header(uint8_t* out, int32_t size, const thinker_t& thinker) {
  std::memset(out, 0, static_cast<size_t>(size));
  PutLE32(out + FUNCTION_SLOT, thinker.function ? 1 : 0);
}

// The index comes from the pointer's distance to the start of Sectors, so the sector must belong
// to that array; null becomes -1.
int32_t SectorNumber(const sector_t* sector) { return sector ? static_cast<int32_t>(sector - Sectors) : -1; }

// The movers' sector is at 16, the lights' at 12.
constexpr int32_t MOVERSECTOR = 16, LIGHTSECTOR = 12;

// The given refs decide which numbers exist, so a record can be tested against a set other than
// the loaded level's.
bool SectorFits(const uint8_t* in, const saverefs_t& refs) { return refs.Sector(GetLE32(in)); }

// The level's sector of a record that fits it, else nil.
sector_t* SectorAt(const uint8_t* in) { return SectorFits(in, P_LevelSaveRefs()) ? &Sectors[GetLE32(in)] : nullptr; }

// Light records: the sector at 12, then int32 fields from 16.
void WriteLight(uint8_t* out, int32_t size, const thinker_t& thinker, const sector_t* sector,
                std::initializer_list<int32_t> fields) {
  Header(out, size, thinker);
  PutLE32(out + LIGHTSECTOR, SectorNumber(sector));
  // Fields follow without gaps, so the record size must be 16 plus 4 for each: five end at 36,
  // three at 28.
  int32_t offset = 16;
  for (int32_t field : fields) {
    PutLE32(out + offset, field);
    offset += 4;
  }
}

// The pointers must come in the order the writer listed the values, as nothing in the record names
// them. On a bad sector neither the sector nor a field is written.
bool ReadLight(const uint8_t* in, sector_t*& sector, std::initializer_list<int32_t*> fields) {
  sector_t* s = SectorAt(in + LIGHTSECTOR);
  if (!s) return false;
  sector = s;
  int32_t offset = 16;
  for (int32_t* field : fields) {
    *field = GetLE32(in + offset);
    offset += 4;
  }
  return true;
}

}  // namespace

bool P_MoverRecordFits(const uint8_t* in, const saverefs_t& refs) { return SectorFits(in + MOVERSECTOR, refs); }

bool P_LightRecordFits(const uint8_t* in, const saverefs_t& refs) { return SectorFits(in + LIGHTSECTOR, refs); }

// The type and crush take one byte each, newreserved and texture share the four bytes from 48, and
// the last field ends at 60, the record size.
void P_WriteCeilingRecord(const ceiling_t& m, uint8_t* out) {
  Header(out, CEILING_RECORD_SIZE, m.thinker);
  // A stopped mover is saved as having no function.
  if (m.thinker.function == P_CeilingMoverStopped) PutLE32(out + FUNCTION_SLOT, 0);
  out[12] = m.type;
  PutLE32(out + 16, SectorNumber(m.sector));
  PutLE32(out + 20, m.bottomheight);
  PutLE32(out + 24, m.topheight);
  PutLE32(out + 28, m.speed);
  PutLE32(out + 32, m.oldspeed);
  out[36] = m.crush ? 1 : 0;
  PutLE32(out + 40, m.direction);
  PutLE32(out + 44, m.newspecial);
  PutLE16(out + 48, m.newreserved);
  PutLE16(out + 50, m.texture);
  PutLE32(out + 52, m.tag);
  PutLE32(out + 56, m.olddirection);
}

// The function itself is not restored; `running` lets the caller tell a moving ceiling from a
// stopped one. It is left unset when the result is false.
bool P_ReadCeilingRecord(const uint8_t* in, ceiling_t& m, bool& running) {
  sector_t* sector = SectorAt(in + MOVERSECTOR);
  if (!sector) return false;
  running = GetLE32(in + FUNCTION_SLOT) != 0;
  m.type = in[12];
  m.sector = sector;
  m.bottomheight = GetLE32(in + 20);
  m.topheight = GetLE32(in + 24);
  m.speed = GetLE32(in + 28);
  m.oldspeed = GetLE32(in + 32);
  m.crush = in[36] != 0;
  m.direction = GetLE32(in + 40);
  m.newspecial = GetLE32(in + 44);
  // The cast brings the sign back: a stored 0xFFFF reads as -1.
  m.newreserved = static_cast<int16_t>(GetLE16(in + 48));
  m.texture = static_cast<int16_t>(GetLE16(in + 50));
  m.tag = GetLE32(in + 52);
  m.olddirection = GetLE32(in + 56);
  return true;
}

// Unlike in the ceiling record, crush sits right behind the type at 13, and direction comes before
// the heights.
void P_WriteFloorRecord(const floormove_t& m, uint8_t* out) {
  Header(out, FLOOR_RECORD_SIZE, m.thinker);
  out[12] = m.type;
  out[13] = m.crush ? 1 : 0;
  PutLE32(out + 16, SectorNumber(m.sector));
  PutLE32(out + 20, m.direction);
  PutLE32(out + 24, m.newspecial);
  PutLE16(out + 28, m.newreserved);
  PutLE16(out + 30, m.texture);
  PutLE32(out + 32, m.floordestheight);
  PutLE32(out + 36, m.speed);
}

// The sector is checked before the first assignment, so a refused record leaves the mover as it
// was.
bool P_ReadFloorRecord(const uint8_t* in, floormove_t& m) {
  sector_t* sector = SectorAt(in + MOVERSECTOR);
  if (!sector) return false;
  m.type = in[12];
  m.crush = in[13] != 0;
  m.sector = sector;
  m.direction = GetLE32(in + 20);
  m.newspecial = GetLE32(in + 24);
  m.newreserved = static_cast<int16_t>(GetLE16(in + 28));
  m.texture = static_cast<int16_t>(GetLE16(in + 30));
  m.floordestheight = GetLE32(in + 32);
  m.speed = GetLE32(in + 36);
  return true;
}

// Only the type is a single byte here; the five numbers from 16 on end at 36.
void P_WriteElevatorRecord(const elevator_t& e, uint8_t* out) {
  Header(out, ELEVATOR_RECORD_SIZE, e.thinker);
  out[12] = e.type;
  PutLE32(out + 16, SectorNumber(e.sector));
  PutLE32(out + 20, e.direction);
  PutLE32(out + 24, e.floordestheight);
  PutLE32(out + 28, e.ceilingdestheight);
  PutLE32(out + 32, e.speed);
}

bool P_ReadElevatorRecord(const uint8_t* in, elevator_t& e) {
  sector_t* sector = SectorAt(in + MOVERSECTOR);
  if (!sector) return false;
  e.type = in[12];
  e.sector = sector;
  e.direction = GetLE32(in + 20);
  e.floordestheight = GetLE32(in + 24);
  e.ceilingdestheight = GetLE32(in + 28);
  e.speed = GetLE32(in + 32);
  return true;
}

// The brighter level comes before the darker one here and in the flicker record; strobe and glow
// have them the other way round.
void P_WriteFlashRecord(const lightflash_t& l, uint8_t* out) {
  WriteLight(out, FLASH_RECORD_SIZE, l.thinker, l.sector, {l.count, l.maxlight, l.minlight, l.maxtime, l.mintime});
}

bool P_ReadFlashRecord(const uint8_t* in, lightflash_t& l) {
  return ReadLight(in, l.sector, {&l.count, &l.maxlight, &l.minlight, &l.maxtime, &l.mintime});
}

// As long as a flash record, but with another field order, so the two cannot be read for each
// other.
void P_WriteStrobeRecord(const strobe_t& l, uint8_t* out) {
  WriteLight(out, STROBE_RECORD_SIZE, l.thinker, l.sector,
             {l.count, l.minlight, l.maxlight, l.darktime, l.brighttime});
}

bool P_ReadStrobeRecord(const uint8_t* in, strobe_t& l) {
  return ReadLight(in, l.sector, {&l.count, &l.minlight, &l.maxlight, &l.darktime, &l.brighttime});
}

// Has no counter: the light levels start at 16 and the direction follows.
void P_WriteGlowRecord(const glow_t& l, uint8_t* out) {
  WriteLight(out, GLOW_RECORD_SIZE, l.thinker, l.sector, {l.minlight, l.maxlight, l.direction});
}

bool P_ReadGlowRecord(const uint8_t* in, glow_t& l) {
  return ReadLight(in, l.sector, {&l.minlight, &l.maxlight, &l.direction});
}

void P_WriteFlickerRecord(const fireflicker_t& l, uint8_t* out) {
  WriteLight(out, FLICKER_RECORD_SIZE, l.thinker, l.sector, {l.count, l.maxlight, l.minlight});
}

// Reads three fields, the same size as a glow record but with the counter first.
bool P_ReadFlickerRecord(const uint8_t* in, fireflicker_t& l) {
  return ReadLight(in, l.sector, {&l.count, &l.maxlight, &l.minlight});
}
