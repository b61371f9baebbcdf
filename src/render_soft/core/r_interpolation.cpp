/*
 * Records world variables once per tic, writes blends of the last two recordings into the world
 * for a frame, and puts the newest recording back afterwards. The item list, the thing list and
 * the fraction are shared by all three steps. A slot's previous content is its history, so the
 * store must visit the variables in a steady order. The restore has to run before game code
 * changes a recorded variable, or it would overwrite the change with the older value.
 */
#include "render_soft/core/r_interpolation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_clock.h"
#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/mt_pool.h"
#include "render_soft/core/r_boolsetting.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_planesetters.h"
#include "world/p_player.h"
#include "world/r_geometry.h"
#include "world/r_interpolation.h"

namespace {

// Sector flags: fast movers are drawn at their tic values; rotated planes.
constexpr uint32_t SECF_NOINTERPOLATION = 0x04;
constexpr uint32_t SECF_ROTATEDPLANES = 0x200;
// Game wall flag of a line whose sides' offsets move.
constexpr uint32_t WF_MOVINGSIDES = 0x10;

constexpr int32_t ITEMGROWTH = 256;
constexpr int32_t MAXTHINGS = 65535;
// 8 map units in 16.16, or 524288.
constexpr int64_t JUMPLIMIT = 8 * int64_t{FRACUNIT};
// The parallel split pays off from this many items and things on.
constexpr int32_t PARALLELMINIMUM = 4096;
constexpr int32_t PARALLELCPUS = 4;

// Entries keep their content when itemsused goes back to 0, because Record reads the previous
// tic's address and value from them.
std::vector<interpolationitem_t> items;  // grown in steps, never shrunk until shut-down
int32_t itemsused = 0;
std::vector<mobj_t*> things;
int32_t lastrecordedtic = -1;
int32_t fraction = 0;
int32_t skiptics = -1;
int32_t lastduration = 0;
// A side shared by several lines is recorded once per store.
std::vector<uint32_t> sidestamps;
uint32_t sidestamp = 0;

// The pause lasts while skiptics is 0 or more, so a value of 1 needs two countdowns (1 to 0, 0 to
// -1) before frames are interpolated again.
void SetInterpolationSkip(int32_t tics) {
  skiptics = tics;
  lastduration = 0;
}

// v / 65536 rounded to nearest, ties to even; exact for every product of a
// 33-bit difference and a 17-bit fraction.
int64_t RoundedUnits(int64_t v) {
  // The shift rounds down, also for negative v, so rest is always 0 to 65535. 0x18000 (1.5) and
  // 0x28000 (2.5) both give 2.
  const int64_t whole = v >> 16, rest = v & 0xFFFF;
  return rest > 0x8000 || (rest == 0x8000 && (whole & 1)) ? whole + 1 : whole;
}

// old + round((new - old) * fraction / 65536); the difference in 64 bits.
int32_t Linear(int32_t oldvalue, int32_t newvalue, int32_t frac) {
  if (oldvalue == newvalue) return oldvalue;
  return M_Low32(oldvalue + RoundedUnits((int64_t{newvalue} - oldvalue) * frac));
}

// The in-between value is 0 for the whole tic when the byte passes through 0, as from 250 to 3. If
// either end is 0 the new value applies at once. Otherwise the step is cut toward zero: 20 to 15
// at half a tic gives 18.
uint8_t LookByte(uint8_t oldvalue, uint8_t newvalue, int32_t frac) {
  if (oldvalue == newvalue || oldvalue == 0 || newvalue == 0) return newvalue;
  if ((oldvalue > 247 && newvalue < 8) || (newvalue > 247 && oldvalue < 8)) return 0;
  const int64_t delta = int64_t{newvalue} - oldvalue;
  return static_cast<uint8_t>(oldvalue + delta * frac / 65536);
}

// Only a change between the first and the last quarter turn is taken across 0. Other changes
// follow the plain difference, subtracted larger minus smaller so that the unsigned result can't
// wrap.
uint32_t Angle(uint32_t oldvalue, uint32_t newvalue, int32_t frac) {
  constexpr uint32_t QUARTER = 0x40000000u, THREEQUARTERS = 0xC0000000u;
  const bool across = (oldvalue < QUARTER && newvalue > THREEQUARTERS) || (newvalue < QUARTER && oldvalue > THREEQUARTERS);
  if (!across) {
    const uint32_t distance = newvalue > oldvalue ? newvalue - oldvalue : oldvalue - newvalue;
    const auto step = static_cast<uint32_t>(RoundedUnits(int64_t{frac} * distance));
    return newvalue > oldvalue ? oldvalue + step : oldvalue - step;
  }
  constexpr long double TURN = 4294967295.0L;
  long double a = oldvalue / TURN, b = newvalue / TURN;
  // The smaller angle gets a full turn added, so the blend runs the short way. From 0xF0000000 to
  // 0x20000000 this is 0.9375 to 1.125 turns; the middle, 1.03125, loses the extra turn and ends
  // near 0x08000000.
  if (a < b) a += 1;
  else b += 1;
  long double r = a + (b - a) * frac / 65536.0L;
  if (r >= 1) r -= 1;
  return static_cast<uint32_t>(M_RoundExtended(r * TURN));
}

float Float(float oldvalue, float newvalue, int32_t frac) {
  if (oldvalue == newvalue) return oldvalue;
  return static_cast<float>(oldvalue + (double{newvalue} - oldvalue) / 65536.0 * frac);
}

// Short and byte values come back zero-extended; R_InterpolatedValue restores the sign of a short.
// The copies move raw bits, so a float passes through unchanged.
uint32_t ReadValue(const void* address, uint8_t type) {
  switch (type) {
    case IT_SHORT: {
      uint16_t v;
      std::memcpy(&v, address, sizeof v);
      return v;
    }
    case IT_LOOKBYTE: return *static_cast<const uint8_t*>(address);
    default: {
      uint32_t v;
      std::memcpy(&v, address, sizeof v);
      return v;
    }
  }
}

void WriteValue(void* address, uint8_t type, uint32_t value) {
  switch (type) {
    case IT_SHORT: {
      const auto v = static_cast<uint16_t>(value);
      std::memcpy(address, &v, sizeof v);
      break;
    }
    case IT_LOOKBYTE: *static_cast<uint8_t*>(address) = static_cast<uint8_t>(value); break;
    default: std::memcpy(address, &value, sizeof value); break;
  }
}

// The slot's old content moves to prevaddress and oldvalue before the new content is stored, so
// the order of these assignments matters. If another variable used the slot last tic, the
// addresses differ and InterpolateItems leaves the variable alone.
void Record(void* address, uint8_t type) {
  if (itemsused == static_cast<int32_t>(items.size())) items.resize(items.size() + ITEMGROWTH, interpolationitem_t{});
  interpolationitem_t& item = items[itemsused++];
  item.prevaddress = item.address;
  item.address = address;
  item.type = type;
  item.oldvalue = item.newvalue;
  item.newvalue = ReadValue(address, type);
}

void RecordPlane(secplane_t& plane) {
  for (float* coefficient : {&plane.a, &plane.b, &plane.d, &plane.ic}) Record(coefficient, IT_FLOAT);
}

// The number of items depends on the flags. When a flag changes, the slots of everything recorded
// later shift, and those variables stay at their tic values until the next store lines them up
// again.
void RecordSector(sector_t& s) {
  if (s.flags & SECF_NOINTERPOLATION) return;
  Record(&s.FloorHeight, IT_LIMITED);
  Record(&s.CeilingHeight, IT_LIMITED);
  Record(&s.LightLevel, IT_SHORT);
  for (fixed_t* offset : {&s.FloorXOffset, &s.FloorYOffset, &s.CeilingXOffset, &s.CeilingYOffset})
    Record(offset, IT_LIMITED);
  if (s.flags & SECF_ROTATEDPLANES) {
    Record(&s.FloorAngle, IT_ANGLE);
    Record(&s.FloorAngleX, IT_LINEAR);
    Record(&s.FloorAngleY, IT_LINEAR);
    Record(&s.CeilingAngle, IT_ANGLE);
    Record(&s.CeilingAngleX, IT_LINEAR);
    Record(&s.CeilingAngleY, IT_LINEAR);
  }
  if (s.flags & SECF_SCRIPTFLOOR) RecordPlane(s.floorplane);
  if (s.flags & SECF_SCRIPTCEILING) RecordPlane(s.ceilingplane);
}

void RecordSides(const line_t& line) {
  for (const int32_t sidenum : line.sidenum) {
    // A one-sided line has a negative second side number, which must not index the arrays.
    if (sidenum < 0 || sidenum >= NumSides) continue;
    if (sidestamps[sidenum] == sidestamp) continue;
    sidestamps[sidenum] = sidestamp;
    Record(&Sides[sidenum].TextureOffset, IT_LIMITED);
    Record(&Sides[sidenum].RowOffset, IT_LIMITED);
  }
}

void RecordThings() {
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    mobj_t* mo = P_ThinkerMobj(t);
    // Things not marked with the current renderframe are left out to save work, but players are
    // always recorded.
    if (mo->spriteframe != renderframe && !mo->player) continue;
    if (static_cast<int32_t>(things.size()) == MAXTHINGS) return;
    things.push_back(mo);
    mo->interpolationprev = mo->interpolationthis;
    mo->interpolationthis = {mo->x, mo->y, mo->z, mo->angle};
    // InterpolateThings needs a count above 1, because after a single record interpolationprev
    // holds no position from an earlier store.
    mo->interpolationreset++;
  }
}

// Where the sector's own heights are left at their tic values, viewz must be too, or the view
// would move against the floor.
bool ViewSectorInterpolated(const player_t& player) {
  if (!player.mo || !Subsectors) return false;
  const subsector_t* ss = R_PointInSubSector(player.mo->x, player.mo->y);
  return ss && ss->Sector && !(ss->Sector->flags & SECF_NOINTERPOLATION);
}

// A share of the work: items [first, last) or, for things, the whole list.
struct TJob {
  int32_t first;
  int32_t last;
  bool forthings;
};

void InterpolateItems(int32_t first, int32_t last) {
  for (int32_t i = first; i < last; i++) {
    const interpolationitem_t& item = items[i];
    if (item.address != item.prevaddress) continue;
    WriteValue(item.address, item.type, R_InterpolatedValue(item.type, item.oldvalue, item.newvalue, fraction));
  }
}

void InterpolateThings() {
  for (mobj_t* mo : things) {
    if (mo->interpolationreset <= 1) continue;
    const mobjinterpolation_t& a = mo->interpolationprev;
    const mobjinterpolation_t& b = mo->interpolationthis;
    mo->x = Linear(a.x, b.x, fraction);
    mo->y = Linear(a.y, b.y, fraction);
    mo->z = Linear(a.z, b.z, fraction);
    mo->angle = Angle(a.angle, b.angle, fraction);
  }
}

// Writes back each item, even those that InterpolateItems skipped; for them newvalue is what the
// variable already held at the store.
void RestoreItems(int32_t first, int32_t last) {
  for (int32_t i = first; i < last; i++) WriteValue(items[i].address, items[i].type, items[i].newvalue);
}

void RestoreThings() {
  for (mobj_t* mo : things) {
    mo->x = mo->interpolationthis.x;
    mo->y = mo->interpolationthis.y;
    mo->z = mo->interpolationthis.z;
    mo->angle = mo->interpolationthis.angle;
  }
}

int InterpolateJob(void* parameter) {
  const auto& job = *static_cast<const TJob*>(parameter);
  if (job.forthings) InterpolateThings();
  else InterpolateItems(job.first, job.last);
  return 0;
}

int RestoreJob(void* parameter) {
  const auto& job = *static_cast<const TJob*>(parameter);
  if (job.forthings) RestoreThings();
  else RestoreItems(job.first, job.last);
  return 0;
}

// Three thirds of the items and the things as four jobs when that pays off,
// else all on this thread.
void RunShares(TThreadFunction function) {
  const int32_t n = itemsused;
  // The shares meet without overlap, so no item is written by two jobs. With n = 10 they are 0 to
  // 3, 4 to 6 and 7 to 9; with n = 0 the min calls leave them all empty.
  const int32_t first = std::min(n / 3 + 1, n), second = std::min(2 * (n / 3) + 1, n);
  TJob shares[4] = {{0, first, false}, {first, second, false}, {second, n, false}, {0, 0, true}};
  const bool parallel =
      usemultithread && I_GetNumCPUs() >= PARALLELCPUS && n + static_cast<int32_t>(things.size()) >= PARALLELMINIMUM;
  if (!parallel) {
    for (TJob& share : shares) function(&share);
    return;
  }
  // The jobs point into the local array shares, so they have to be finished before this function
  // returns.
  const TMTJob jobs[4] = {{function, &shares[0]}, {function, &shares[1]}, {function, &shares[2]}, {function, &shares[3]}};
  MT_Execute(jobs);
}

void CmdInterpolate(const std::string& value, const std::string&) {
  if (R_SetBooleanSetting(interpolate, "interpolate", value)) SetInterpolationSkip(1);
}

void CmdInterpolateOnCapped(const std::string& value, const std::string&) {
  if (R_SetBooleanSetting(interpolateoncapped, "interpolateoncapped", value)) SetInterpolationSkip(1);
}

void EmptyLists() {
  itemsused = 0;
  things.clear();
  lastrecordedtic = -1;
}

}  // namespace

uint32_t R_InterpolatedValue(uint8_t type, uint32_t oldvalue, uint32_t newvalue, int32_t frac) {
  const auto o = static_cast<int32_t>(oldvalue), n = static_cast<int32_t>(newvalue);
  switch (type) {
    case IT_LINEAR: return static_cast<uint32_t>(Linear(o, n, frac));
    case IT_LIMITED:
      // A large jump is not blended but switches at half a tic: a height going from 0 to 64 units
      // stays 0 up to fraction 32767 and is 64 from 32768 on.
      if (std::llabs(int64_t{n} - o) > JUMPLIMIT) return frac > 32767 ? newvalue : oldvalue;
      return static_cast<uint32_t>(Linear(o, n, frac));
    case IT_SHORT:
      // The casts through int16_t restore the sign: 0xFFFF to 1 is -1 to 1, which gives 0 at half
      // a tic.
      return static_cast<uint16_t>(Linear(static_cast<int16_t>(oldvalue), static_cast<int16_t>(newvalue), frac));
    case IT_LOOKBYTE: return LookByte(static_cast<uint8_t>(oldvalue), static_cast<uint8_t>(newvalue), frac);
    case IT_ANGLE: return Angle(oldvalue, newvalue, frac);
    case IT_FLOAT:
      return std::bit_cast<uint32_t>(Float(std::bit_cast<float>(oldvalue), std::bit_cast<float>(newvalue), frac));
    default: return newvalue;
  }
}

void R_InitInterpolations() {
  EmptyLists();
  C_AddCmd("interpolate, interpolation, setinterpolation, r_interpolate", CmdInterpolate);
  C_AddCmd("interpolateoncapped, r_interpolateoncapped", CmdInterpolateOnCapped);
  R_SetInterpolationSkip = SetInterpolationSkip;
}

// Dropping the items also drops the addresses of the old game, so the first store afterwards finds
// no matching history and items blend again only from the second.
void R_ShutDownInterpolation() {
  EmptyLists();
  items = {};
  sidestamps = {};
}

void R_StoreInterpolationData() {
  const int32_t tic = R_HookGameTic();
  // A second store in the same tic would make the old values equal to the new ones and stop all
  // motion. Tic 0 is not covered by this check.
  if (lastrecordedtic > 0 && lastrecordedtic == tic) return;
  lastrecordedtic = tic;
  itemsused = 0;
  things.clear();

  player_t& console = players[consoleplayer];
  Record(&console.look, IT_LINEAR);
  Record(&console.lookhorizontal, IT_LOOKBYTE);
  Record(&console.teleportzoom, IT_LINEAR);
  Record(&console.quaketime, IT_LINEAR);
  Record(&console.viewzoffset, IT_LINEAR);
  for (int32_t i = 0; i < NumSectors; i++) RecordSector(Sectors[i]);
  for (pspdef_t& psp : console.psprites) {
    Record(&psp.sx, IT_LINEAR);
    Record(&psp.sy, IT_LINEAR);
  }
  // A different side count means the stamps no longer fit. Zero never equals the current stamp, so
  // no side counts as recorded.
  if (static_cast<int32_t>(sidestamps.size()) != NumSides) sidestamps.assign(NumSides, 0);
  // When the counter wraps to 0 it would match unused stamps, so all are cleared and counting
  // restarts at 1.
  if (++sidestamp == 0) {
    std::fill(sidestamps.begin(), sidestamps.end(), 0);
    sidestamp = 1;
  }
  for (int32_t i = 0; i < NumLines; i++)
    if (Lines[i].Special || (Lines[i].wallflags & WF_MOVINGSIDES)) RecordSides(Lines[i]);
  RecordThings();
  // Recorded last because it may be missing in some tics; earlier in the list it would shift the
  // slots of what follows.
  if (ViewSectorInterpolated(console)) Record(&console.viewz, IT_LINEAR);
}

bool R_InterpolateFrame() {
  if (skiptics >= 0) return false;
  const int32_t now = I_GetFracTics();
  // The subtraction is unsigned so that a wrapped clock still gives the right difference. FRACUNIT
  // stands for one whole tic.
  fraction = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(R_HookTicStartTime()));
  // Adds the time the last pass took, so the values fit the moment this pass ends rather than the
  // moment it starts.
  if (interpolateprecise) fraction = M_AddWrap(fraction, lastduration);
  // Before the tic began is a tic start the loop has not set yet.
  const bool usable = fraction >= 0 && fraction <= FRACUNIT;
  if (usable) RunShares(InterpolateJob);
  lastduration = static_cast<int32_t>(static_cast<uint32_t>(I_GetFracTics()) - static_cast<uint32_t>(now));
  return usable;
}

void R_RestoreInterpolationData() { RunShares(RestoreJob); }

void R_ResetInterpolation() { lastduration = 0; }

void R_CountDownInterpolationSkip() {
  if (skiptics >= 0) skiptics--;
}

int32_t R_InterpolationFraction() { return fraction; }
int32_t R_InterpolationItemCount() { return itemsused; }
const interpolationitem_t* R_InterpolationItems() { return items.data(); }
int32_t R_InterpolationThingCount() { return static_cast<int32_t>(things.size()); }
int32_t R_InterpolationSkip() { return skiptics; }
