/*
 * Pushes players about by wind, current and point sources. P_SpawnPushers turns each marked line
 * into one thinker per tagged sector, taking the force from the line's direction and length;
 * T_Pusher then adds to the players' momentum every tic. Point sources look for players through
 * the block map, while wind and current walk the list of objects touching the sector. Spawning has
 * to follow the placing of the map's things, because point pushers look up their source among
 * them.
 */
#include "Base/m_fixed.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/info_enums.h"
#include "world/p_blockiter.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_movers.h"
#include "world/p_player.h"
#include "world/p_scroll.h"
#include "world/p_sectornodes.h"
#include "world/p_sectors.h"
#include "world/p_sight.h"
#include "world/p_worldhash.h"

namespace {

constexpr int32_t WIND_LINE = 224, CURRENT_LINE = 225, POINT_LINE = 226;
constexpr int32_t PUSH_FACTOR_SHIFT = 9;  // momentum per unit of magnitude
constexpr fixed_t POINT_MARGIN = 64 * FRACUNIT;

// The pusher whose source the block walk is visiting around.
const pusher_t* pointpusher = nullptr;

// Since only players pass, PushSector can read mo->player without a check of its own.
bool Pushable(const mobj_t* mo) { return mo->player && !(mo->flags & (MF_NOCLIP | MF_NOGRAVITY)); }

bool PushFromPoint(mobj_t* mo) {
  const pusher_t* p = pointpusher;
  if (!Pushable(mo)) return true;
  const fixed_t distance = P_AproxDistance(mo->x - p->x, mo->y - p->y);
  // The push fades by 1 for every 2 map units: magnitude 100 at distance 120 leaves 40, or 10240
  // raw. It ends at twice the magnitude, which matches the radius set in AddPusher.
  const int32_t speed = (p->magnitude - (distance >> 17)) << 8;
  if (speed <= 0 || !P_CheckSight(mo, p->source)) return true;
  angle_t angle = R_PointToAngle2(mo->x, mo->y, p->x, p->y);
  // The angle points at the source, so a pull uses it as it is and a push turns it round.
  if (p->source->type == MT_PUSH) angle += ANG180;
  mo->momx += FixedMulFloor(speed, FineCosineTable[angle >> ANGLETOFINESHIFT]);
  mo->momy += FixedMulFloor(speed, FineSineTable[angle >> ANGLETOFINESHIFT]);
  // True keeps the block walk going, so every player in reach gets a turn.
  return true;
}

void PushPoint(const pusher_t* p) {
  const fixed_t reach = p->radius + POINT_MARGIN;
  const fixed_t box[4] = {p->y + reach, p->y - reach, p->x - reach, p->x + reach};
  const blockrange_t cells = P_BlockRangeOfBox(box);
  // The callback receives nothing but the object, so the pusher travels in this variable. It
  // allows one walk at a time.
  pointpusher = p;
  for (int32_t column = cells.left; column <= cells.right; column++)
    for (int32_t row = cells.bottom; row <= cells.top; row++) P_IterateBlockThings(column, row, PushFromPoint);
  pointpusher = nullptr;
}

// Wind and current push what touches the sector, by how high it is.
void PushSector(const pusher_t* p, sector_t* sector) {
  const sector_t* height = sector->heightsec >= 0 ? &Sectors[sector->heightsec] : nullptr;
  const fixed_t full = p->x_mag << PUSH_FACTOR_SHIFT, fully = p->y_mag << PUSH_FACTOR_SHIFT;
  for (sectornode_t* node = sector->touchingnodes; node; node = node->sectornext) {
    mobj_t* mo = node->mobj;
    if (!Pushable(mo)) continue;
    int32_t shift = 0;  // 0 full, 1 half, -1 none
    if (p->type == p_current) {
      // A current takes hold only at or below the surface: the height sector's floor if there is
      // one, else the sector's own.
      shift = mo->z <= (height ? height->FloorHeight : sector->FloorHeight) ? 0 : -1;
    } else if (!height) {
      // Wind is full in the air and halved for a player standing on the floor.
      shift = mo->z > mo->floorz ? 0 : 1;
    } else if (mo->z > height->FloorHeight) {
      shift = 0;
    } else {
      // Below the height sector's floor, wind still pushes by half while the eyes are above it,
      // and not at all once they are under.
      shift = mo->player->viewz >= height->FloorHeight ? 1 : -1;
    }
    if (shift < 0) continue;
    mo->momx += full >> shift;
    mo->momy += fully >> shift;
  }
}

pusher_t* AddPusher(pushtype_e type, const line_t* line, mobj_t* source, int32_t affectee) {
  auto* p = P_NewSpecialThinker<pusher_t>(T_Pusher);
  p->type = type;
  p->source = source;
  p->x_mag = line->dx >> FRACBITS;
  p->y_mag = line->dy >> FRACBITS;
  p->magnitude = P_AproxDistance(p->x_mag, p->y_mag);
  if (source) {
    // Twice the magnitude in map units, as fixed point; a magnitude of 16384 or more would not
    // fit.
    p->radius = p->magnitude << 17;
    p->x = source->x;
    p->y = source->y;
  }
  p->affectee = affectee;
  return p;
}

}  // namespace

mobj_t* P_GetPushThing(int32_t sector) {
  if (sector < 0 || sector >= NumSectors) return nullptr;
  for (auto* mo = static_cast<mobj_t*>(Sectors[sector].thinglist); mo; mo = mo->sectornext)
    if (mo->type == MT_PUSH || mo->type == MT_PULL) return mo;
  return nullptr;
}

void T_Pusher(thinker_t* thinker) {
  const auto* p = reinterpret_cast<const pusher_t*>(thinker);
  sector_t* sector = &Sectors[p->affectee];
  // Tested every tic, so clearing the sector's bit stops the push while the thinker stays, and
  // setting it again resumes it.
  if (!(sector->Special & SECTOR_PUSH)) return;
  if (p->type == p_push) {
    if (p->source) PushPoint(p);
  } else {
    PushSector(p, sector);
  }
}

void P_SpawnPushers() {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t* line = &Lines[i];
    if (line->Special < WIND_LINE || line->Special > POINT_LINE) continue;
    for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
      // Several lines with the same tag each add a pusher, and their forces sum up. A point line
      // whose sector holds no push or pull thing adds none.
      if (line->Special == WIND_LINE) AddPusher(p_wind, line, nullptr, s);
      else if (line->Special == CURRENT_LINE) AddPusher(p_current, line, nullptr, s);
      else if (mobj_t* source = P_GetPushThing(s)) AddPusher(p_push, line, source, s);
    }
  }
}

namespace {

void DumpPusher(const thinker_t* thinker, TWorldDump& dump) {
  const auto* p = reinterpret_cast<const pusher_t*>(thinker);
  dump.Put8("type", p->type);
  // The source's key stands in for its pointer, whose value would differ from run to run.
  dump.Put32("source", p->source ? static_cast<int32_t>(p->source->key) : 0);
  for (int32_t field : {p->x_mag, p->y_mag, p->magnitude, p->radius, p->x, p->y, p->affectee}) dump.Put32("field", field);
}

// The variable exists so that the dumper is registered during static initialisation; the comma
// expression discards the call's result.
const bool pusherdumper = (P_AddThinkerDumper(T_Pusher, DumpPusher), true);

}  // namespace
