/*
 * Builds the level's list of force-field columns, spawns particles from them, and does the push
 * and teleport effects. TZ_InitForceFields gathers columns from grid cells whose trigger starts a
 * transport and from the cells around flagged sectors, so the map, triggers, actions and grid must
 * be loaded first. TZ_RunForceFields then walks the list through TickColumn, which checks each
 * time whether a column is switched off. Random draws follow the list's order, so reordering
 * columns or draws changes the particles.
 */
#include "world/tz_forcefields.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/m_intmath.h"
#include "Base/m_random.h"
#include "Base/m_smallmath.h"
#include "Base/r_angles.h"
#include "Base/tables.h"
#include "world/info_namedtypes.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/r_geometry.h"
#include "world/tz_grid.h"
#include "world/tz_helpers.h"
#include "world/tz_records.h"

forcefield_t* ForceFields = nullptr;
int32_t NumForceFields = 0;

namespace {

constexpr int16_t KIND_TRANSPORT = 12;
constexpr int16_t SECTOR_FORCEFIELD = 0x0400;
constexpr fixed_t CELL = 64 * FRACUNIT;

// Whether one of the trigger's references names a transport action.
bool StartsTransport(int32_t trigger) {
  const tarnotrigger_t& t = TarnoTriggers[trigger];
  for (int32_t i = 0; i < TZ_TriggerReferenceCount(t); i++) {
    const int32_t action = TZ_ReferenceAction(t, i);
    if (action >= 0 && action < TZ_ActionCount() && P_TarnoActionKind(TarnoActions[action]) == KIND_TRANSPORT)
      return true;
  }
  return false;
}

int32_t SectorAt(fixed_t x, fixed_t y) { return static_cast<int32_t>(R_PointInSubSector(x, y)->Sector - Sectors); }

void AddTriggerColumns(std::vector<forcefield_t>& list) {
  if (TZ_GridWidth == 0 || TZ_GridHeight == 0) return;
  // Only for finding repeated points; the list keeps the grid's order.
  std::set<std::pair<int32_t, int32_t>> points;
  // A cache per trigger: -1 not looked at yet, 0 no transport, 1 transport, so a trigger that
  // fills many cells is searched once.
  std::vector<int8_t> transport(static_cast<size_t>(TZ_TriggerCount()), -1);
  for (int32_t cell = 0; cell < TZ_GridWidth * TZ_GridHeight; cell++) {
    const int32_t t = TZ_GridCells[cell];
    int32_t x, y;
    if (t < 0 || t >= TZ_TriggerCount() || !TZ_GetMapGridPoint(cell, x, y)) continue;
    int8_t& known = transport[static_cast<size_t>(t)];
    if (known < 0) known = StartsTransport(t) ? 1 : 0;
    // The transport test comes first, so a cell without one does not claim its point; among
    // repeats the first cell in grid order keeps its trigger.
    if (!known || !points.insert({x, y}).second) continue;
    list.push_back({x * FRACUNIT, y * FRACUNIT, SectorAt(x * FRACUNIT, y * FRACUNIT), t, FF_TRIGGERCELL});
  }
}

void AddSectorColumns(std::vector<forcefield_t>& list) {
  for (int32_t s = 0; s < NumSectors; s++) {
    const sector_t& sector = Sectors[s];
    if (!(sector.Special & SECTOR_FORCEFIELD) || sector.linecount <= 0) continue;
    // Starts inside out so that the first vertex replaces all four sides; the linecount test above
    // ensures there is one.
    fixed_t box[4] = {std::numeric_limits<fixed_t>::min(), std::numeric_limits<fixed_t>::max(),
                      std::numeric_limits<fixed_t>::max(), std::numeric_limits<fixed_t>::min()};
    for (int32_t i = 0; i < sector.linecount; i++)
      for (const vertex_t* v : {sector.lines[i]->Vertex1, sector.lines[i]->Vertex2}) {
        box[BOXTOP] = std::max(box[BOXTOP], v->y);
        box[BOXBOTTOM] = std::min(box[BOXBOTTOM], v->y);
        box[BOXLEFT] = std::min(box[BOXLEFT], v->x);
        box[BOXRIGHT] = std::max(box[BOXRIGHT], v->x);
      }
    // Cells whose corner does not fit in fixed point are left out.
    for (int64_t row = TZ_MapCellFloor(box[BOXBOTTOM]); row <= TZ_MapCellFloor(box[BOXTOP]); row++)
      for (int64_t column = TZ_MapCellFloor(box[BOXLEFT]); column <= TZ_MapCellFloor(box[BOXRIGHT]); column++) {
        // Computed in 64 bits so that the range test sees the true corner before the cast. The box
        // can also cover cells outside the sector, which TickColumn sorts out per particle.
        const int64_t x = column * CELL, y = row * CELL;
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) continue;
        list.push_back({static_cast<fixed_t>(x), static_cast<fixed_t>(y), s, -1, FF_SECTORCELL});
      }
  }
}

// The column is switched off: its trigger disabled, its sector no longer a
// force field.
bool Off(const forcefield_t& column, const sector_t& sector) {
  if (column.kind == FF_TRIGGERCELL)
    return column.trigger < 0 || column.trigger >= TZ_TriggerCount() || TZ_TriggerDisabled(TarnoTriggers[column.trigger]);
  return !(sector.Special & SECTOR_FORCEFIELD);
}

// A signed random step of z momentum: the sign, then the size.
fixed_t RandomRise(uint8_t (*signdraw)()) {
  // Drawn in its own statement so that the sign comes before the size, which reaches 255 * 1024,
  // just under 4 units a tic.
  const int32_t sign = IntSign(signdraw() - 128);
  return sign * P_SeededRandom() * 1024;
}

void TickColumn(const forcefield_t& column, int32_t type) {
  if (!Sectors || column.sector < 0 || column.sector >= NumSectors) return;
  sector_t& sector = Sectors[column.sector];
  if (Off(column, sector)) return;
  fixed_t z = sector.FloorHeight + 32 * FRACUNIT;
  // Counts whole 64-unit slices: a height of 200 gives 3, and one under 64 gives none. The 64-bit
  // difference keeps extreme heights from overflowing.
  const int64_t slices = (int64_t{sector.CeilingHeight} - sector.FloorHeight) / CELL;
  for (int64_t i = 0; i < slices; i++) {
    if (P_SeededRandom() >= 128) continue;
    // Reaches up to 63.75 units to the right of the column's point, and below as far towards lower
    // y.
    const fixed_t x = column.x + P_SeededRandom() * (FRACUNIT / 4);
    const fixed_t y = column.y - P_SeededRandom() * (FRACUNIT / 4);
    // Only sector cells need the test, since their box can stick out of the sector.
    if (column.kind == FF_TRIGGERCELL || R_PointInSubSector(x, y)->Sector == &sector) {
      mobj_t* particle = P_SpawnMobj(x, y, z, nullptr, type);
      particle->momz = RandomRise(P_SeededRandom);
    }
    z += CELL;
  }
}

}  // namespace

// Division truncates towards zero, so negative coordinates take one off: -32 units give 0 - 1 =
// -1.
int32_t TZ_MapCellFloor(fixed_t c) { return c / CELL - (c < 0 ? 1 : 0); }

void TZ_InitForceFields() {
  std::vector<forcefield_t> list;
  AddTriggerColumns(list);
  AddSectorColumns(list);
  NumForceFields = static_cast<int32_t>(list.size());
  auto* columns = static_cast<forcefield_t*>(
      P_AllocLevelArray(NumForceFields, sizeof(forcefield_t), &ForceFields, "force-field columns"));
  ForceFields = columns;
  std::copy(list.begin(), list.end(), columns);
}

void TZ_RunForceFields() {
  const int32_t count = TZ_ForceFieldCount();
  if (count == 0) return;
  const int32_t type = Info_NamedType(NT_FORCEFIELD);
  if (type < 0) return;
  for (int32_t i = 0; i < count; i++) TickColumn(ForceFields[i], type);
}

void TZ_ForceFieldTick(const forcefield_t& column) {
  const int32_t type = Info_NamedType(NT_FORCEFIELD);
  if (type >= 0) TickColumn(column, type);
}

void TZ_ForceFieldPush(player_t* player, line_t* line) {
  mobj_t* ship = player ? player->mo : nullptr;
  if (!ship || !line->FrontSector || !line->BackSector) return;
  const vertex_t* v1 = line->Vertex1;
  const vertex_t* v2 = line->Vertex2;
  // A quarter turn to the right of this direction points out of the field: to the line's front
  // when the back sector is the field, otherwise to its back. A line running north with the field
  // behind it pushes the ship east.
  const angle_t along = (line->BackSector->Special & SECTOR_FORCEFIELD) ? R_PointToAngle2(v1->x, v1->y, v2->x, v2->y)
                                                                         : R_PointToAngle2(v2->x, v2->y, v1->x, v1->y);
  const uint32_t fine = (along - ANG90) >> ANGLETOFINESHIFT;
  TZ_SpawnSoundSource(ship->x, ship->y, "tarno/SndGenAlarm");
  // Replaces the momentum instead of adding to it, so the ship's old speed is lost; the tables
  // hold at most 1.0, which makes 30 units a tic.
  ship->momx = 30 * FineCosineTable[fine];
  ship->momy = 30 * FineSineTable[fine];
  ship->momz = 0;
}

void TZ_TeleportEffect(const mobj_t* mo) {
  const int32_t type = Info_NamedType(NT_TELEPORTFORCEFIELD);
  // Without the type the loop ends at once and takes no draws, but the sound still plays.
  for (int32_t i = 0; type >= 0 && i < 1000; i++) {
    // Gives one of 256 directions, 32 fine angles apart; the distance below is 32 to 95 units.
    const int32_t fine = P_SeededRandom() * 32;
    const int32_t distance = (P_Random() & 63) + 32;
    const fixed_t cos = FineCosineTable[fine], sin = FineSineTable[fine];
    const fixed_t z = mo->z + (P_Random() - 128) * FRACUNIT;
    mobj_t* particle = P_SpawnMobj(mo->x + distance * cos, mo->y + distance * sin, z, nullptr, type);
    // Outward at 1 to just under 2 units a tic; only the vertical part adds the object's own
    // momentum.
    particle->momx = (P_SeededRandom() + 256) * cos / 256;
    particle->momy = (P_SeededRandom() + 256) * sin / 256;
    particle->momz = RandomRise(P_Random) + mo->momz;
  }
  TZ_SpawnSoundSource(mo->x, mo->y, "tarno/SndTelePort");
}
