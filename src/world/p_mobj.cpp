/*
 * Runs the life of map objects: creation, state changes, per-tic thinking, missile explosion and
 * removal. Both spawn functions build the record with NewMobj, fit it between floor and ceiling,
 * set z, then hand it to StartMobj, which puts it among the thinkers. From then on P_MobjThinker
 * moves the object and counts down its tics, entering the next state through P_SetMobjState. State
 * actions may remove the object, so code that runs after a move or an action asks P_MobjRemoved
 * before going on.
 */
#include "world/p_mobj.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_mem.h"
#include "Base/m_random.h"
#include "Base/z_zone.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/p_commonsounds.h"
#include "world/p_3dfloors.h"
#include "world/info_params.h"
#include "world/p_customparams.h"
#include "world/p_maplink.h"
#include "world/p_maputl.h"
#include "world/p_mobjcmds.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_mobjvalues.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/p_sectornodes.h"
#include "world/p_slopes.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_ship.h"
#include "world/tz_walls.h"

// One full wave in 64 steps, reaching about 8 units (524288 in 16.16) either way. The phase is
// masked with 63, so the length must stay 64.
const fixed_t FloatBobOffsets[64] = {
    0,        51389,    102283,   152192,   200636,   247147,   291278,   332604,   370727,   405280,   435929,
    462380,   484378,   501712,   514213,   521763,   524287,   521763,   514213,   501712,   484378,   462380,
    435929,   405280,   370727,   332604,   291278,   247147,   200636,   152192,   102283,   51389,    -1,
    -51390,   -102284,  -152193,  -200637,  -247148,  -291279,  -332605,  -370728,  -405281,  -435930,  -462381,
    -484380,  -501713,  -514215,  -521764,  -524288,  -521764,  -514214,  -501713,  -484379,  -462381,  -435930,
    -405280,  -370728,  -332605,  -291279,  -247148,  -200637,  -152193,  -102284,  -51389,
};


namespace {

// Bounds a chain of zero-tic states within one call; the nesting limit below catches recursion
// through actions instead.
constexpr int32_t MAXSTATESTEPS = 1000000;
// Actions that change state from inside an action nest; a state whose action
// goes to itself for ever would overflow the stack.
constexpr int32_t MAXSTATENESTING = 256;
int32_t statenesting = 0;

// Counts one level of P_SetMobjState for as long as it lives, so every return path lowers the
// count again.
struct TStateNesting {
  TStateNesting() { statenesting++; }
  ~TStateNesting() { statenesting--; }
  TStateNesting(const TStateNesting&) = delete;
  TStateNesting& operator=(const TStateNesting&) = delete;
};
constexpr fixed_t MAXSTEPONMOBJ = 24 * FRACUNIT;

// The heights a new object meets: the sloped floor and ceiling of its sector,
// then the slab of a 3D floor (the map thing's 0x80 option, the z code or the
// absolute z choose its side).
void SetSpawnHeights(mobj_t* mo, fixed_t z, const mapthing_t* thing, bool randomside) {
  const sector_t* sector = mo->subsector->Sector;
  mo->floorz = P_FloorHeight(sector, mo->x, mo->y);
  mo->ceilingz = P_CeilingHeight(sector, mo->x, mo->y);
  // Without a 3D floor the sector's own heights stand; otherwise one of the two limits is normally
  // moved to the slab, leaving the space above or below it.
  const sector_t* slab = P_3dFloorControl(sector);
  if (!slab) return;
  const fixed_t bottom = slab->FloorHeight, top = slab->CeilingHeight;
  if (thing && (thing->options & 0x80)) {
    mo->floorz = top;
  } else if (z == ONCEILINGZ) {
    mo->ceilingz = bottom;
  } else if (z == ONFLOATZ) {
    // An object too tall for one space goes to the other. If it fits both and randomside is false,
    // the limits remain those of the whole sector.
    const fixed_t below = bottom - mo->floorz;
    const fixed_t above = mo->ceilingz - top;
    if (mo->height > below) {
      mo->floorz = top;
    } else if (mo->height > above) {
      mo->ceilingz = bottom;
    } else if (randomside) {
      // Both spaces 0 give NaN, which rounds to the indefinite integer: 0.
      const long double share = static_cast<long double>(below) / (static_cast<long double>(below) + above);
      // The chance of landing below follows that space's share: with 100 units below and 300
      // above, the share is 0.25 and the limit 64, so a draw under 64 puts the object beneath the
      // slab.
      const int32_t limit = M_Low32(M_RoundExtended(share * 255));
      if (P_ExtRandom() < limit) mo->ceilingz = bottom;
      else mo->floorz = top;
    }
  } else if (bottom < z) {
    mo->floorz = top;
  } else {
    mo->ceilingz = bottom;
  }
}

// Turns the special z codes into a height and passes a real z through. It reads floorz, ceilingz
// and height, so SetSpawnHeights must have run before.
fixed_t SpawnZ(const mobj_t* mo, fixed_t z) {
  if (z == ONFLOORZ) return mo->floorz;
  if (z == ONCEILINGZ) return mo->ceilingz - mo->height;
  if (z == ONFLOATZ) {
    const fixed_t space = mo->ceilingz - mo->height - mo->floorz;
    if (space <= 48 * FRACUNIT) return mo->floorz;
    // The draw times 256 is a 16.16 fraction. With 104 units of space and a draw of 128, the
    // object starts 40 + 64 * 0.5 = 72 units above the floor.
    return mo->floorz + 40 * FRACUNIT + FixedMul(space - 40 * FRACUNIT, P_ExtRandom() * 256);
  }
  return z;
}

// Steps 1 to 4 of every spawn: the zeroed record, its values from the type,
// the spawn state, and the link into the map.
mobj_t* NewMobj(fixed_t x, fixed_t y, int32_t type, bool seeded) {
  auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
  // Fields not set below, such as momentum, player and customparams, rely on starting at zero.
  std::memset(mo, 0, sizeof(*mo));
  mo->key = P_NewMobjKey();
  if (seeded) mo->randomvalue = P_SeededRandom();

  const mobjinfo_t& info = mobjinfo[type];
  mo->type = type;
  mo->x = x;
  mo->y = y;
  mo->radius = info.Radius;
  mo->height = info.Height;
  mo->flags = info.Flags | MF_UNUSED2;
  mo->flags_ex = info.Flags_ex;
  mo->flags2_ex = info.Flags2_ex;
  mo->flags3_ex = info.Flags3_ex;
  mo->flags4_ex = info.Flags4_ex;
  mo->renderstyle = info.RenderStyle;
  mo->alpha = info.Alpha;
  mo->scale = info.Scale;
  mo->pushfactor = info.PushFactor;
  mo->gravity = info.Gravity;
  // A random phase keeps bobbing objects from rising and falling in step.
  if ((mo->flags_ex & MF_EX_FLOATBOB) || (mo->flags3_ex & MF3_EX_BOBING)) mo->bobphase = P_ExtRandom() & 63;
  mo->health = info.SpawnHealth;
  mo->patrolrange = info.PatrolRange;
  mo->ArmorInc = info.ArmorInc;
  mo->EnergyInc = info.EnergyInc;
  mo->ShieldInc = info.ShieldInc;
  mo->ArmorSet = info.ArmorSet;
  mo->EnergySet = info.EnergySet;
  mo->ShieldSet = info.ShieldSet;
  std::copy(std::begin(info.AmmoAdd), std::end(info.AmmoAdd), mo->AmmoAdd);
  std::copy(std::begin(info.WeaponAdd), std::end(info.WeaponAdd), mo->WeaponAdd);
  if (gameskill != sk_nightmare) mo->reactiontime = info.ReactionTime;
  mo->lastlook = P_Random() % 4;

  // The spawn state is only copied into the record; its action does not run.
  const int32_t spawnstate = info.SpawnState;
  const state_t& st = states[spawnstate];
  mo->state = mo->prevstate = spawnstate;
  mo->statestamp = checkstamp;
  mo->tics = P_StateTics(st);
  mo->sprite = st.sprite;
  mo->frame = st.frame;

  // Sets mo->subsector, which SetSpawnHeights reads next.
  P_LinkMobjToMap(mo);
  return mo;
}

// Steps 9 and 10: the type's vertical speed, the ring, the first drawn frame.
void StartMobj(mobj_t* mo) {
  // Must come after z is final, since the position is copied here. Both interpolation records
  // start equal, so the first frame does not slide in from zero.
  mo->momz = mobjinfo[mo->type].VSpeed;
  mo->thinker.function = P_MobjThinker;
  P_AddThinker(&mo->thinker);
  mo->interpolationthis = {mo->x, mo->y, mo->z, mo->angle};
  mo->interpolationprev = mo->interpolationthis;
  mo->interpolationreset = 0;
}

bool SectorIsUneven(const sector_t* sector) {
  return (sector->flags & (SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING)) || P_3dFloorControl(sector);
}

// The eye of a player stays 4 units inside the space a 3D floor leaves.
void ClampViewUnder3dFloor(mobj_t* mo) {
  player_t* player = mo->player;
  player->viewz = std::min(player->viewz, P_3dCeilingHeight(mo) - 4 * FRACUNIT);
  // The floor limit is applied last and so wins where the space is under 8 units.
  player->viewz = std::max(player->viewz, P_3dFloorHeight(mo) + 4 * FRACUNIT);
}

// Lowers the eye and sets a return speed of an eighth of the gap to VIEWHEIGHT: 16 units below it
// gives 2 units per step.
void LowerView(player_t* player, fixed_t by) {
  player->viewheight -= by;
  player->deltaviewheight = (VIEWHEIGHT - player->viewheight) / 8;
}

// The vertical step of an object that may pass above and below others.
void MoveZPassingMobjs(mobj_t* mo) {
  mobj_t* below = P_FindStandingMobj(mo);
  if (!below) {
    P_MoveMobjZ(mo);
    mo->flags2_ex &= ~MF2_EX_ONMOBJ;
    return;
  }
  // Without a player an object standing on another stays where it is.
  if (!mo->player) return;
  if (mo->momz < 0) {
    mo->flags2_ex |= MF2_EX_ONMOBJ;
    mo->momz = 0;
  }
  if (below->player) {
    mo->momx = below->momx;
    mo->momy = below->momy;
    // The lower player has sunk under its floor: it is set back on it and the rider is raised by
    // the same amount, while the lower player's view drops by the lift so that its eye does not
    // jump.
    if (below->z < below->floorz) {
      const fixed_t lift = below->floorz - below->z;
      mo->z += lift;
      LowerView(below->player, lift);
      below->z = below->floorz;
    }
    return;
  }
  // How far the other object's top is above this one's feet. Up to 24 units the player steps on,
  // with the view lowered by the same step to hide the jump; beyond that only the vertical speed
  // is stopped.
  const fixed_t step = below->z + below->height - mo->z;
  if (step <= MAXSTEPONMOBJ) {
    LowerView(mo->player, step);
    mo->z = below->z + below->height;
    mo->flags2_ex |= MF2_EX_ONMOBJ;
  }
  mo->momz = 0;
}

// The checks of a flying missile at the start of its tic; true when it
// exploded out of idleness and the tic ends.
bool IdleOrOutsideMissile(mobj_t* mo) {
  // mo->moved is the distance covered since the last tic, worked out by P_MobjThinker just before.
  // The flag is cleared before exploding, so this check cannot fire twice.
  if (mo->flags3_ex & MF3_EX_IDLEEXPLODE) {
    if (mo->moved <= mo->idledistance) {
      mo->flags3_ex &= ~MF3_EX_IDLEEXPLODE;
      P_ExplodeMissile(mo);
      return true;
    }
    // Below a quarter of its type's speed the missile gains 25 percent on each axis; the product
    // with 5 is taken in 64 bits because it may not fit in 32.
    if (mo->moved < mobjinfo[mo->type].Speed / 4) {
      mo->momx = static_cast<fixed_t>(int64_t{mo->momx} * 5 / 4);
      mo->momy = static_cast<fixed_t>(int64_t{mo->momy} * 5 / 4);
      mo->momz = static_cast<fixed_t>(int64_t{mo->momz} * 5 / 4);
    }
  }
  if ((mo->flags & MF_MISSILE) && (mo->z <= mo->floorz - FRACUNIT || mo->z >= mo->ceilingz + FRACUNIT))
    P_ExplodeMissile(mo);
  return false;
}

}  // namespace

// Returns null for a negative type. The heights come before z because SpawnZ builds on them, and
// only spawns without a map thing choose a random side of a 3D floor.
mobj_t* P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, const mapthing_t* thing, int32_t type) {
  if (type < 0) return nullptr;
  mobj_t* mo = NewMobj(x, y, type, true);
  SetSpawnHeights(mo, z, thing, thing == nullptr);
  mo->z = SpawnZ(mo, z);
  const sector_t* sector = mo->subsector->Sector;
  if (SectorIsUneven(sector)) {
    // The floor is applied second, so an object taller than its space stands on the floor and
    // reaches through the ceiling.
    mo->z = std::min(mo->z, mo->ceilingz - mo->height);
    mo->z = std::max(mo->z, mo->floorz);
  }
  const fixed_t floor = SectorIsUneven(sector) ? mo->floorz : sector->FloorHeight;
  if ((mo->flags2_ex & MF2_EX_FLOORCLIP) && P_MobjFloorTerrain(mo) > 1 && mo->z == floor)
    mo->floorclip = FLOORCLIPDEPTH;
  StartMobj(mo);
  return mo;
}

// Differs from P_SpawnMobj in taking no seeded random value, keeping the given z unclamped and
// setting no floor clip. The old position is filled in, so the first tic measures no movement.
mobj_t* P_SpawnMobjXYZ(fixed_t x, fixed_t y, fixed_t z, int32_t type) {
  if (type < 0) return nullptr;
  mobj_t* mo = NewMobj(x, y, type, false);
  SetSpawnHeights(mo, z, nullptr, true);
  mo->z = SpawnZ(mo, z);
  mo->oldx = mo->x;
  mo->oldy = mo->y;
  mo->oldz = mo->z;
  StartMobj(mo);
  return mo;
}

// Gives the duration of a state, with a random draw only where its flags ask for one. In the range
// form, tics 4 and tics2 10 give 4 + P_Random() % 7, so 4 to 10 inclusive; equal bounds use no
// draw.
int32_t P_StateTics(const state_t& state) {
  if (state.flags_ex & MF_EX_STATE_RANDOM_SELECT) return P_Random() >= 128 ? state.tics2 : state.tics;
  if (state.flags_ex & MF_EX_STATE_RANDOM_RANGE) {
    if (state.tics == state.tics2) return state.tics;
    return std::min(state.tics, state.tics2) + P_Random() % (std::abs(state.tics2 - state.tics) + 1);
  }
  return state.tics;
}

bool P_MobjRemoved(const mobj_t* mo) { return mo->thinker.function == P_ThinkerRemovedMark; }

// Enters a state and runs straight on through states of zero tics. Returns false if the object was
// removed or state 0 was reached, so a caller must not go on using the object as if it were alive.
// With MF_EX_DONOTREMOVE, state 0 leaves the current state in place.
bool P_SetMobjState(mobj_t* mo, int32_t state) {
  const TStateNesting nesting;
  if (statenesting > MAXSTATENESTING)
    I_Error("P_SetMobjState(): Infinite state cycle detected in object \"%s\"!", Info_GetMobjName(mo->type));
  int32_t steps = 0;
  do {
    if (state == 0) {
      if (mo->flags_ex & MF_EX_DONOTREMOVE) return false;
      mo->state = 0;
      A_RemoveSelf(mo, nullptr, nullptr);
      return false;
    }
    // prevstate is saved only at the first change under a given checkstamp, so a chain of quick
    // changes still remembers the state it began from.
    if (checkstamp != mo->statestamp) {
      mo->statestamp = checkstamp;
      mo->prevstate = mo->state;
    }
    const state_t& st = states[state];
    mo->state = state;
    mo->tics = P_StateTics(st);
    mo->sprite = st.sprite;
    mo->frame = st.frame;
    if (st.action) {
      // Parameters belong to the shared state, so they are pointed at this object right before its
      // action runs.
      if (st.params) st.params->SetActor(mo);
      st.action(mo, nullptr, nullptr);
      // An action that removed the object ends the chain: another step could
      // remove it twice or link the freed record back into the map.
      if (P_MobjRemoved(mo)) return false;
    }
    // Read after the action, which may have grown the table.
    state = states[state].nextstate;
    if (++steps > MAXSTATESTEPS)
      I_Error("P_SetMobjState(): Infinite state cycle detected in object \"%s\"!", Info_GetMobjName(mo->type));
  } while (!mo->tics);
  return true;
}

// A missile about to come within 4 units of the floor is set down on it first, with the floor hit
// unless MF2_EX_NOHITFLOOR holds it back. That test needs momz, so the momentum is cleared only
// afterwards.
void P_ExplodeMissile(mobj_t* mo) {
  if (mo->z + mo->momz < mo->floorz + 4 * FRACUNIT) {
    mo->z = mo->floorz;
    if (!(mo->flags2_ex & MF2_EX_NOHITFLOOR)) P_HitFloor(mo);
    mo->flags2_ex &= ~MF2_EX_NOHITFLOOR;
  }
  mo->momx = mo->momy = mo->momz = 0;
  P_SetMobjState(mo, mobjinfo[mo->type].DeathState);
  // A death state may remove the missile at once. Its record lasts until the
  // next walk of the thinker ring, so the draws, the wall and the sound still
  // come; only its tics and flags are left alone.
  const bool removed = P_MobjRemoved(mo);
  const int32_t cut = P_Random() & 3;
  if (!removed) {
    // Shortens the first death frame by 0 to 3 tics but leaves at least 1, so the countdown in
    // P_MobjThinker still reaches zero.
    mo->tics = std::max(mo->tics - cut, 1);
    mo->flags &= ~MF_MISSILE;
  }
  if (CheckTouchedLine) {
    // The wall takes one to three times the missile's damage. The line is then forgotten, so the
    // next explosion does not hit it again.
    if (mo->flags3_ex & MF3_EX_CANDAMAGEWALLS) TZ_DamageWall(CheckTouchedLine, MObj_GetDamage(mo) * (P_Random() % 3 + 1));
    CheckTouchedLine = nullptr;
  }
  P_DeathSound(mo);
  // The origin is gone: the sound plays on from where the missile ended.
  if (removed) S_DetachSoundOrigin(mo);
}

void A_RemoveSelf(mobj_t* mo, player_t*, pspdef_t*) {
  // Makes a second call harmless: the respawn entry, the unlink and the thinker removal happen
  // once.
  if (P_MobjRemoved(mo)) return;
  if ((mo->flags & MF_SPECIAL) && !(mo->flags & MF_DROPPED) && mo->type != MT_INV && mo->type != MT_INS) {
    ItemRespawnQueue[ItemRespawnHead] = {mo->spawnpoint, leveltime};
    // The queue is a ring whose size must be a power of two for the mask to wrap it. When the head
    // catches up with the tail, the oldest entry is dropped.
    ItemRespawnHead = (ItemRespawnHead + 1) & (ITEMQUEUESIZE - 1);
    if (ItemRespawnHead == ItemRespawnTail) ItemRespawnTail = (ItemRespawnTail + 1) & (ITEMQUEUESIZE - 1);
  }
  P_UnlinkMobjFromMap(mo);
  // No link follows to take over the nodes the unlink set aside, so they are released here.
  P_FreeSharedSectorNodes();
  // The object's own flags come before the full_sounds setting, and MF4_EX_ALWAYSFINISHSOUND wins
  // if both are set.
  if (mo->flags4_ex & MF4_EX_ALWAYSFINISHSOUND) S_DetachSoundOrigin(mo);
  else if (mo->flags4_ex & MF4_EX_NEVERFINISHSOUND) S_StopOriginSounds(mo);
  else if (full_sounds) S_DetachSoundOrigin(mo);
  else S_StopOriginSounds(mo);
  P_FreeMobjCustomParams(mo->customparams);
  mo->customparams = nullptr;
  P_RemoveThinker(&mo->thinker);
}

void P_MobjThinker(thinker_t* thinker) {
  mobj_t* mo = P_ThinkerMobj(thinker);
  // The old position was stored before the previous tic's move, so these deltas cover that whole
  // move and anything that shifted the object since.
  mo->deltax = mo->x - mo->oldx;
  mo->deltay = mo->y - mo->oldy;
  mo->deltaz = mo->z - mo->oldz;
  mo->movedxy = P_AproxDistance(mo->deltax, mo->deltay);
  mo->moved = P_AproxDistance(mo->movedxy, mo->deltaz);

  // NewMobj sets MF_UNUSED2 and the first tic clears it below, so a new missile is not judged idle
  // before it has had a chance to move.
  if (!(mo->flags & MF_UNUSED2) && IdleOrOutsideMissile(mo)) return;
  if (mo->player) TZ_PlayerHitFloor(mo->player);
  mo->oldx = mo->x;
  mo->oldy = mo->y;
  mo->oldz = mo->z;
  mo->flags &= ~MF_UNUSED2;

  if (mo->momx || mo->momy || (mo->flags & MF_SKULLFLY)) {
    P_MoveMobjXY(mo);
    if (mo->player) ClampViewUnder3dFloor(mo);
    if (P_MobjRemoved(mo)) return;
  }

  if (mo->flags_ex & MF_EX_FLOATBOB) {
    // The height is set outright from the floor, so momz and the vertical move play no part for
    // these objects.
    mo->z = mo->floorz + FloatBobOffsets[mo->bobphase];
    mo->bobphase = (mo->bobphase + 1) & 63;
  } else {
    if (mo->flags3_ex & MF3_EX_BOBING) {
      // Takes back the previous step's share before adding the new one, so the bob never builds up
      // in momz. From phase 0 to 1 the change is 51389 / 4 = 12847.
      mo->momz -= FloatBobOffsets[mo->bobphase] / 4;
      mo->bobphase = (mo->bobphase + 1) & 63;
      mo->momz += FloatBobOffsets[mo->bobphase] / 4;
    }
    if (mo->z != mo->floorz || mo->momz) {
      if (mo->flags2_ex & MF2_EX_PASSMOBJ) MoveZPassingMobjs(mo);
      else P_MoveMobjZ(mo);
      if (mo->player) ClampViewUnder3dFloor(mo);
      if (P_MobjRemoved(mo)) return;
    }
  }

  // A duration of -1 holds the state for good; only such objects, in practice corpses of counted
  // monsters, reach the respawn branch.
  if (mo->tics != -1) {
    if (--mo->tics == 0) P_SetMobjState(mo, states[mo->state].nextstate);
  } else if ((mo->flags & MF_COUNTKILL) && respawnmonsters) {
    mo->movecount++;
    // After 420 tics at rest, a respawn is tried on every 32nd tic of the level and needs a draw
    // of 0 to 4.
    if (mo->movecount >= 420 && leveltime % 32 == 0 && P_Random() <= 4) P_NightmareRespawn(mo);
  }
}

void MObj_Init() {
  // A repeated call keeps the existing list, while the commands are registered each time.
  if (!MobjList) MobjList = new TMobjList;
  P_RegisterMobjCommands();
}

void MObj_ShutDown() { FreeAndClear(MobjList); }
