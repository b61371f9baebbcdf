/*
 * Packs scroller, friction and pusher thinkers into fixed-size savegame records and unpacks them.
 * Each writer clears the record through Header and then puts its fields at fixed offsets; each
 * reader runs its Fits check against the level first and leaves the thinker alone when that fails.
 * A field's offset has to match in writer, check and reader.
 */
#include "world/p_scrollsave.h"

#include <cstring>
#include <initializer_list>

#include "resources/m_lebytes.h"
#include "world/p_level.h"

namespace {

constexpr int32_t FUNCTION_SLOT = 8;

void Header(uint8_t* out, int32_t size) {
  // Clearing first gives the links, and the bytes no field covers, a fixed value of 0.
  std::memset(out, 0, static_cast<size_t>(size));
  PutLE32(out + FUNCTION_SLOT, 1);
}

// Consecutive 32-bit fields from the offset on.
void PutFields(uint8_t* out, int32_t offset, std::initializer_list<int32_t> fields) {
  for (int32_t field : fields) {
    PutLE32(out + offset, field);
    offset += 4;
  }
}
void GetFields(const uint8_t* in, int32_t offset, std::initializer_list<int32_t*> fields) {
  for (int32_t* field : fields) {
    *field = GetLE32(in + offset);
    offset += 4;
  }
}

}  // namespace

void P_WriteScrollRecord(const scroll_t& s, uint8_t* out) {
  Header(out, SCROLL_RECORD_SIZE);
  PutFields(out, 12, {s.dx, s.dy, s.affectee, s.control, s.last_height, s.vdx, s.vdy});
  // Seven fields of 4 bytes from 12 end at 40, where the two single bytes follow.
  out[40] = s.accel;
  out[41] = s.type;
}

bool P_ScrollRecordFits(const uint8_t* in, const saverefs_t& refs) {
  // The third and fourth of the fields from 12 on: 12 + 2 * 4 = 20 and 12 + 3 * 4 = 24.
  const int32_t affectee = GetLE32(in + 20), control = GetLE32(in + 24);
  const uint8_t type = in[41];
  if (type > sc_carry || (control != -1 && !refs.Sector(control))) return false;
  return type == sc_side ? refs.Side(affectee) : refs.Sector(affectee);
}

bool P_ReadScrollRecord(const uint8_t* in, scroll_t& s) {
  if (!P_ScrollRecordFits(in, P_LevelSaveRefs())) return false;
  const uint8_t type = in[41];
  GetFields(in, 12, {&s.dx, &s.dy, &s.affectee, &s.control, &s.last_height, &s.vdx, &s.vdy});
  s.accel = in[40];
  s.type = type;
  return true;
}

void P_WriteFrictionRecord(const friction_t& f, uint8_t* out) {
  Header(out, FRICTION_RECORD_SIZE);
  PutFields(out, 12, {f.friction, f.movefactor, f.affectee});
}

bool P_FrictionRecordFits(const uint8_t* in, const saverefs_t& refs) { return refs.Sector(GetLE32(in + 20)); }

bool P_ReadFrictionRecord(const uint8_t* in, friction_t& f) {
  if (!P_FrictionRecordFits(in, P_LevelSaveRefs())) return false;
  GetFields(in, 12, {&f.friction, &f.movefactor, &f.affectee});
  return true;
}

void P_WritePusherRecord(const pusher_t& p, uint8_t* out) {
  Header(out, PUSHER_RECORD_SIZE);
  out[12] = p.type;
  PutFields(out, 20, {p.x_mag, p.y_mag, p.magnitude, p.radius, p.x, p.y, p.affectee});
}

bool P_PusherRecordFits(const uint8_t* in, const saverefs_t& refs) { return refs.Sector(GetLE32(in + 44)); }

bool P_ReadPusherRecord(const uint8_t* in, pusher_t& p) {
  if (!P_PusherRecordFits(in, P_LevelSaveRefs())) return false;
  const int32_t affectee = GetLE32(in + 44);
  p.type = in[12];
  GetFields(in, 20, {&p.x_mag, &p.y_mag, &p.magnitude, &p.radius, &p.x, &p.y, &p.affectee});
  // P_GetPushThing looks through the sector's thing list, so the level's objects must be linked
  // before pushers are read.
  p.source = p.type == p_push ? P_GetPushThing(affectee) : nullptr;
  return true;
}
