/*
 * Turns doors and platforms into fixed-size byte records and back. The writers clear the record
 * through Header and put each field at its own offset; the readers check the sector and line
 * numbers first and then read the same offsets, so writer, reader and check must change together.
 * Pointers are stored as indexes into Sectors and Lines, which must be in place before a record is
 * read.
 */
#include "world/p_doorplatsave.h"

#include <cstring>

#include "resources/m_lebytes.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"

namespace {

constexpr int32_t FUNCTION_SLOT = 8;

void Header(uint8_t* out, int32_t size, bool running) {
  // Clearing everything first gives the gaps, such as bytes 13 to 15 of a door, the same value in
  // every save.
  std::memset(out, 0, static_cast<size_t>(size));
  PutLE32(out + FUNCTION_SLOT, running ? 1 : 0);
}

template <class T>
int32_t Number(const T* record, const T* first) {
  // Subtracting pointers counts records, not bytes: &Sectors[5] gives 5.
  return record ? static_cast<int32_t>(record - first) : -1;
}

}  // namespace

void P_WriteDoorRecord(const vldoor_t& d, uint8_t* out) {
  Header(out, DOOR_RECORD_SIZE, d.thinker.function != nullptr);
  out[12] = d.type;
  PutLE32(out + 16, Number(d.sector, Sectors));
  PutLE32(out + 20, Number(d.line, Lines));
  PutLE32(out + 24, d.topheight);
  PutLE32(out + 28, d.speed);
  PutLE32(out + 32, d.direction);
  PutLE32(out + 36, d.topwait);
  PutLE32(out + 40, d.topcountdown);
}

bool P_DoorRecordFits(const uint8_t* in, const saverefs_t& refs) {
  const int32_t line = GetLE32(in + 20);
  return refs.Sector(GetLE32(in + 16)) && (line == -1 || refs.Line(line));
}

bool P_ReadDoorRecord(const uint8_t* in, vldoor_t& d) {
  // Checked before any field is written, so a refused record leaves the door as it was.
  if (!P_DoorRecordFits(in, P_LevelSaveRefs())) return false;
  const int32_t line = GetLE32(in + 20);
  d.type = in[12];
  d.sector = &Sectors[GetLE32(in + 16)];
  d.line = line < 0 ? nullptr : &Lines[line];
  d.topheight = GetLE32(in + 24);
  d.speed = GetLE32(in + 28);
  d.direction = GetLE32(in + 32);
  d.topwait = GetLE32(in + 36);
  d.topcountdown = GetLE32(in + 40);
  return true;
}

void P_WritePlatRecord(const plat_t& p, uint8_t* out) {
  // A stopped platform still has a function, so testing for null alone would save it as running.
  Header(out, PLAT_RECORD_SIZE, p.thinker.function && p.thinker.function != P_PlatformStopped);
  PutLE32(out + 12, Number(p.sector, Sectors));
  PutLE32(out + 16, p.speed);
  PutLE32(out + 20, p.low);
  PutLE32(out + 24, p.high);
  PutLE32(out + 28, p.wait);
  PutLE32(out + 32, p.count);
  out[36] = p.status;
  out[37] = p.oldstatus;
  out[38] = p.crush ? 1 : 0;
  PutLE32(out + 40, p.tag);
  out[44] = p.type;
}

bool P_PlatRecordFits(const uint8_t* in, const saverefs_t& refs) { return refs.Sector(GetLE32(in + 12)); }

bool P_ReadPlatRecord(const uint8_t* in, plat_t& p, bool& running) {
  if (!P_PlatRecordFits(in, P_LevelSaveRefs())) return false;
  // Handed back and not stored, since the slot tells only whether a function was set; the
  // thinker's function is left for the caller.
  running = GetLE32(in + FUNCTION_SLOT) != 0;
  p.sector = &Sectors[GetLE32(in + 12)];
  p.speed = GetLE32(in + 16);
  p.low = GetLE32(in + 20);
  p.high = GetLE32(in + 24);
  p.wait = GetLE32(in + 28);
  p.count = GetLE32(in + 32);
  p.status = in[36];
  p.oldstatus = in[37];
  p.crush = in[38] != 0;
  p.tag = GetLE32(in + 40);
  p.type = in[44];
  return true;
}
