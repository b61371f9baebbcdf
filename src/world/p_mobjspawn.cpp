// The map's things at level start: starts, filters, the game's height and
// skill extension, music changers, random monsters and helper drones.
#include "world/p_mobjspawn.h"

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_namedtypes.h"
#include "world/info_random.h"
#include "world/p_3dfloors.h"
#include "world/p_customparams.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_slopes.h"
#include "world/r_geometry.h"

// Slot n holds the start of type n + 1, so type 1 lands in slot 0.
mapthing_t playerstarts[MAXPLAYERS];
mapthing_t deathmatchstarts[MAXDEATHMATCHSTARTS];
// P_SpawnMapThing only adds to this count and to the kill and item totals, so they have to be zero
// before a map's things are spawned.
int32_t deathmatchstartcount;
int32_t totalkills;
int32_t totalitems;
int32_t totalgamekills;
int32_t totalsecret;

namespace {

constexpr int16_t DEATHMATCHSTART = 11;
// A changer's music id is its number minus 14100: 14103 carries id 3. All of them spawn as the one
// type numbered 14165.
constexpr int16_t MUSICCHANGERFIRST = 14100;
constexpr int16_t MUSICCHANGERLAST = 14164;
constexpr int16_t MUSICCHANGER = 14165;

constexpr int16_t MTF_AMBUSH = 8;
constexpr int16_t MTF_NOTSINGLE = 0x10;
constexpr int16_t MTF_NOTDEATHMATCH = 0x20;
constexpr int16_t MTF_NOTCOOP = 0x40;
constexpr int16_t MTF_ONSLAB = 0x80;
constexpr int16_t MTF_FRIEND = 0x200;
constexpr int16_t MTF_INACTIVE = 0x400;
constexpr int16_t MTF_MIDDLE = 0x800;
constexpr int16_t MTF_FLOAT = 0x1000;


// Things with MTF_GAMETHING are judged by minskill alone, and the option bits for mode and skill
// are not read for them. One above the current skill still spawns in a net game when its minskill
// is 4.
bool SkippedByModeOrSkill(const mapthing_t& thing) {
  if (thing.options & MTF_GAMETHING) {
    if (thing.minskill <= gameskill) return false;
    return !(config_netgame && thing.minskill == 4);
  }
  if (!config_netgame && (thing.options & MTF_NOTSINGLE)) return true;
  if (deathmatch && (thing.options & MTF_NOTDEATHMATCH)) return true;
  if (config_netgame && !deathmatch && (thing.options & MTF_NOTCOOP)) return true;
  // Bit 1 covers easy and below, 2 medium, 4 everything above. Options of 6 keep a thing out on
  // easy and let it in from medium up.
  int32_t bit = 4;
  if (gameskill <= sk_easy) bit = 1;
  else if (gameskill == sk_medium) bit = 2;
  return !(thing.options & bit);
}

// The type of the thing's editor number; unknown numbers fall back to the
// type named "UNKNOWN" (-1 when that is missing too).
int32_t TypeForThing(const mapthing_t& thing) {
  const int32_t type = Info_GetMobjNumForEditorNumber(thing.type);
  if (type >= 0) return type;
  I_Warning("P_SpawnMapThing(): Unknown type %d at (%d, %d)\r\n", int32_t{thing.type}, int32_t{thing.x},
            int32_t{thing.y});
  return Info_NamedType(NT_UNKNOWN);
}

// The type indexes mobjinfo directly, so the caller must have ruled out -1 first.
bool SkippedByType(int32_t type) {
  const mobjinfo_t& info = mobjinfo[type];
  if (deathmatch && (info.Flags & MF_NOTDMATCH)) return true;
  // MT_SKULL is named on its own, so it goes with nomonsters whether or not it carries
  // MF_COUNTKILL.
  return nomonsters && (type == MT_SKULL || (info.Flags & MF_COUNTKILL));
}

// The sum is taken in 64 bits because two 16.16 heights of 20000 units already exceed 32.
fixed_t Middle(fixed_t low, fixed_t high) { return static_cast<fixed_t>((int64_t{low} + high) / 2); }

// A z code of a plain thing; in a sector with a slab the code becomes the
// height of the side of the slab the thing belongs to.
fixed_t PlainThingZ(const mapthing_t& thing, int32_t type, fixed_t x, fixed_t y) {
  // Either option replaces the type's own z code with the floating one.
  fixed_t z = (thing.options & (MTF_MIDDLE | MTF_FLOAT)) ? ONFLOATZ : P_SpawnZCode(type);
  const sector_t* sector = R_PointInSubSector(x, y)->Sector;
  const fixed_t floor = P_FloorHeight(sector, x, y);
  const fixed_t ceiling = P_CeilingHeight(sector, x, y);
  const sector_t* slab = P_3dFloorControl(sector);
  if (!slab) {
    // Without a slab, MTF_MIDDLE gives a real height, 64 between 0 and 128, while MTF_FLOAT alone
    // leaves the code for P_SpawnMobj.
    if (thing.options & MTF_MIDDLE) z = Middle(floor, ceiling);
    return z;
  }
  const fixed_t bottom = slab->FloorHeight, top = slab->CeilingHeight;
  // With the floor at 0, a slab from 64 to 80 and the ceiling at 200, a floating thing gets 140
  // above the slab and 32 below it. Codes that already mean the right surface stay: the ceiling
  // above the slab, the floor below it.
  if (thing.options & MTF_ONSLAB) {
    if (z == ONFLOATZ) z = Middle(top, ceiling);
    else if (z == ONFLOORZ) z = top;
  } else {
    if (z == ONFLOATZ) z = Middle(floor, bottom);
    else if (z == ONCEILINGZ) z = bottom;
  }
  return z;
}

}  // namespace

mobj_t* P_SpawnMapThing(const mapthing_t& source) {
  // Worked on as a copy, since the type and options may be rewritten below.
  mapthing_t thing = source;
  if (thing.type == DEATHMATCHSTART) {
    // Starts past the tenth are dropped, which keeps the count within the array.
    if (deathmatchstartcount < MAXDEATHMATCHSTARTS) deathmatchstarts[deathmatchstartcount++] = thing;
    return nullptr;
  }
  if (thing.type >= 4001 && thing.type <= 4004) return nullptr;
  // Type 0 would be the start of player -1.
  if (thing.type == 0) return nullptr;

  bool helperdrone = false;
  if (thing.type >= 1 && thing.type <= MAXPLAYERS) {
    const int32_t player = thing.type - 1;
    // With helperdrones at 2, a solo game turns starts 2 and 3 into drones; start 1 stays the
    // player's.
    if (!config_netgame && thing.type >= 2 && thing.type <= helperdrones + 1) {
      players[player].secretcount = 1;
      const int32_t drone = Info_NamedType(NT_HELPERDRONE);
      const int32_t ednum = drone >= 0 ? mobjinfo[drone].KurnEdNum : 0;
      if (ednum <= 0) return nullptr;
      thing.type = static_cast<int16_t>(ednum);
      // The friend bit keeps the drone out of the random-monster swap and marks the spawned object
      // further down.
      thing.options = static_cast<int16_t>(thing.options | MTF_FRIEND);
      helperdrone = true;
    } else {
      // The start is stored in deathmatch too, but no ship is spawned from it here.
      playerstarts[player] = thing;
      return deathmatch ? nullptr : P_SpawnPlayer(thing);
    }
  }

  // Comes after the starts, so mode and skill do not filter those; a drone made from a start is
  // filtered.
  if (SkippedByModeOrSkill(thing)) return nullptr;

  int32_t musicid = -1;
  if (thing.type >= MUSICCHANGERFIRST && thing.type <= MUSICCHANGERLAST) {
    // The id is set aside here because the shared type number overwrites it; it is attached once
    // the object exists.
    musicid = thing.type - MUSICCHANGERFIRST;
    thing.type = MUSICCHANGER;
  }

  int32_t type = TypeForThing(thing);
  if (type < 0 || SkippedByType(type)) return nullptr;
  const bool friendly = (thing.options & MTF_FRIEND) || (mobjinfo[type].Flags2_ex & MF2_EX_FRIEND);
  // The swap follows the type filter, so the filter judged the map's own type and not the
  // replacement.
  if (spawnrandommonsters && !friendly && Info_IsRandomMonsterCandidate(type)) type = Info_SelectRandomMonster(type);

  const fixed_t x = thing.x * FRACUNIT, y = thing.y * FRACUNIT;
  const bool gamething = thing.options & MTF_GAMETHING;
  fixed_t z;
  if (gamething) {
    z = thing.height * FRACUNIT;
    // The height counts from the sector's floor: 40 over a floor at 16 gives 56. A drone's height
    // is taken as it is.
    if (!helperdrone) z += R_PointInSubSector(x, y)->Sector->FloorHeight;
  } else {
    z = PlainThingZ(thing, type, x, y);
  }

  mobj_t* mo = P_SpawnMobj(x, y, z, &thing, type);
  // Keeps the rewritten record, so a changer placed as 14103 has 14165 here.
  mo->spawnpoint = thing;
  if (thing.options & MTF_FRIEND) mo->flags2_ex |= MF2_EX_FRIEND;
  if (musicid >= 0) P_SetMobjCustomParam(mo, "MUSINFOPARAM", musicid);
  // Spreads the first state over 1 to tics, so that like objects do not animate in step. The test
  // also keeps zero out of the modulo.
  if (mo->tics > 0) mo->tics = P_Random() % mo->tics + 1;
  // Reads the spawned object's flags, so a swapped-in monster counts by its own type.
  if (mo->flags & MF_COUNTKILL) {
    totalkills++;
    if (gamething) totalgamekills++;
  }
  if (mo->flags & MF_COUNTITEM) totalitems++;
  mo->angle = P_SpawnAngle(thing.angle, mo->flags2_ex & MF2_EX_PRECISESPAWNANGLE);
  if (thing.options & MTF_AMBUSH) mo->flags |= MF_AMBUSH;
  if (thing.options & MTF_INACTIVE) mo->flags3_ex |= MF3_EX_INACTIVE;
  return mo;
}
