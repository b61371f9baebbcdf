/*
 * Carries damage from the blow to the death. P_DamageMobj scales the damage, pushes the target,
 * lets a player's armour absorb a part and takes the rest from the health; a survivor may flinch
 * and turn on its attacker. At 0 health or less it hands over to P_KillMapObject, which rewrites
 * the flags, counts the kill, picks the death state, raises the events and drops an item. A
 * player's health is held twice, in the player record and in its object, and both are lowered
 * together.
 */
#include "world/p_interaction.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_3dfloors.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_pspr.h"
#include "world/r_geometry.h"

void (*P_TouchSpecialThingWatch)(mobj_t* special, mobj_t* toucher) = nullptr;
void (*P_DamageMobjWatch)(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage) = nullptr;
void (*PS_EventPlayerDied)(int32_t playernum, mobj_t* killer) = nullptr;
void (*PS_EventActorDied)(mobj_t* actor, mobj_t* killer) = nullptr;

namespace {

// One unit of thrust per 8 points of damage on a mass of 100.
constexpr int64_t THRUSTFACTOR = 819200;
constexpr int32_t BASETHRESHOLD = 100;
constexpr int32_t SPECIAL_NODEATH = 11;
constexpr int32_t GODDAMAGE = 1000;
constexpr int32_t MAXDAMAGECOUNT = 100;

fixed_t Saturate(int64_t v) { return static_cast<fixed_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// At gameskill 2, 20 damage becomes 20 * 3 / 5 = 12, and a draw of 128 makes that 12 * 256 / 384 =
// 8. Nightmare skips the first step. Each step yields at least 1, so even 0 damage hurts a player.
int32_t ScaleBySkill(int32_t damage) {
  if (gameskill != sk_nightmare) damage = std::max<int32_t>(static_cast<int32_t>(int64_t{damage} * (gameskill + 1) / 5), 1);
  const int32_t r = P_Random();
  return std::max<int32_t>(static_cast<int32_t>(int64_t{damage} * (r + 128) / 384), 1);
}

void Thrust(mobj_t* target, const mobj_t* inflictor, int32_t damage) {
  const int32_t mass = mobjinfo[target->type].Mass;
  // Mass is the divisor below, so a type without mass is not pushed.
  if (mass == 0) {
    I_DevParmWarning("P_DamageMobj(): Target (%s) mass is zero\r\n", Info_GetMobjName(target->type));
    return;
  }
  angle_t angle = R_PointToAngle2(inflictor->x, inflictor->y, target->x, target->y);
  int64_t thrust = int64_t{damage} * THRUSTFACTOR / mass;
  // A small hit on something it kills far below it throws the body back over.
  if (damage < 40 && damage > target->health && int64_t{target->z} - inflictor->z > 64 * FRACUNIT && (P_Random() & 1)) {
    angle += ANG180;
    thrust *= 4;
  }
  const fixed_t push = Saturate(thrust);
  const int32_t fine = static_cast<int32_t>(angle >> ANGLETOFINESHIFT);
  target->momx = M_AddWrap(target->momx, FixedMulFloor(push, FineCosineTable[fine]));
  target->momy = M_AddWrap(target->momy, FixedMulFloor(push, FineSineTable[fine]));
}

// False when the player takes nothing.
bool HurtPlayer(player_t* player, mobj_t* target, mobj_t* source, int32_t& damage) {
  // Leaves at least 1 health: at 30 health a hit of 50 is cut to 29. The cut comes before the god
  // mode test, which therefore sees the lowered damage.
  if (target->subsector && target->subsector->Sector->Special == SPECIAL_NODEATH)
    damage = std::min(damage, target->health - 1);
  // Damage of 1000 or more goes through god mode and invulnerability.
  if (damage < GODDAMAGE && ((player->cheats & CF_GODMODE) || player->powers[pw_invulnerability])) return false;
  if (player->armortype) {
    // Type 1 armour absorbs a third, other types half. A hit of 30 on type 1 saves 10; with only 6
    // points left it saves 6, lets 24 through and the armour is gone. Points that exactly match
    // the saving also use it up.
    int32_t saved = player->armortype == 1 ? damage / 3 : damage / 2;
    if (player->armorpoints <= saved) {
      saved = player->armorpoints;
      player->armortype = 0;
    }
    player->armorpoints -= saved;
    damage -= saved;
  }
  // Stops at 0, while the object's own health may go below it and so tell how hard the killing
  // blow was.
  player->health = Saturate(std::max<int64_t>(int64_t{player->health} - damage, 0));
  player->attacker = source;
  player->damagecount = Saturate(std::min<int64_t>(int64_t{player->damagecount} + damage, MAXDAMAGECOUNT));
  player->hurtcount = player->damagecount * 10;
  return true;
}

void Retaliate(mobj_t* target, mobj_t* source) {
  // While the threshold lasts the target keeps its present enemy; MT_VILE may switch at any time.
  if (!(target->threshold == 0 || target->type == MT_VILE)) return;
  if (!source || source == target || source->type == MT_VILE) return;
  if (target->flags2_ex & MF2_EX_DONTINFIGHTMONSTERS) return;
  target->target = source;
  target->threshold = BASETHRESHOLD;
  const mobjinfo_t& info = mobjinfo[target->type];
  // Only a target still in its spawn state is woken, so one already acting is not thrown back to
  // its first chase state.
  if (target->state == info.SpawnState && info.SeeState > 0) P_SetMobjState(target, info.SeeState);
}

void CountDeath(mobj_t* source, mobj_t* target) {
  if (source && source->player) {
    if (target->flags & MF_COUNTKILL) source->player->killcount++;
    if (target->player) source->player->frags[P_PlayerNumber(target->player)]++;
  } else if (!config_netgame && (target->flags & MF_COUNTKILL)) {
    // Without a net game, a counted monster that dies by anything but a player is still credited
    // to the first player.
    players[0].killcount++;
  }
  // A death without a source goes into the player's own frag slot, where killing oneself also
  // lands.
  if (target->player && !source) target->player->frags[P_PlayerNumber(target->player)]++;
}

void PlayerDies(player_t* player, mobj_t* target) {
  target->flags &= ~MF_SOLID;
  player->playerstate = PST_DEAD;
  // The view position is copied now, so it stays put if the attacker moves on.
  const mobj_t* viewfrom = player->attacker ? player->attacker : target;
  player->deathviewx = viewfrom->x;
  player->deathviewy = viewfrom->y;
  P_LowerWeapon(player);
  if (P_PlayerNumber(player) == consoleplayer) P_CloseAutomap();
}

}  // namespace

void P_SetPlayerMessage(player_t* player, std::string_view text) {
  // One byte is kept back for the terminator, which text itself need not have.
  const size_t n = std::min(text.size(), sizeof(player->message) - 1);
  std::memcpy(player->message, text.data(), n);
  player->message[n] = '\0';
}

void P_DamageMobj(mobj_t* target, mobj_t* inflictor, mobj_t* source, int32_t damage) {
  if (P_DamageMobjWatch) P_DamageMobjWatch(target, inflictor, source, damage);
  if (!(target->flags & MF_SHOOTABLE)) {
    I_DevParmWarning("P_DamageMobj(): Trying to damage unshootable mobj \"%s\"\r\n", Info_GetMobjName(target->type));
    return;
  }
  if ((target->flags_ex & MF_EX_INVULNERABLE) || (target->flags2_ex & MF2_EX_NODAMAGE) || target->health <= 0) return;
  if (target->flags & MF_SKULLFLY) target->momx = target->momy = target->momz = 0;
  player_t* player = target->player;
  if (player) damage = ScaleBySkill(damage);
  if (inflictor && (target->flags_ex & MF_EX_FIRERESIST) && damage > 1) damage /= 2;
  // The push comes before HurtPlayer, so a player in god mode is still shoved.
  if (inflictor && !(target->flags & MF_NOCLIP)) Thrust(target, inflictor, damage);
  if (player && !HurtPlayer(player, target, source, damage)) return;

  target->health = Saturate(int64_t{target->health} - damage);
  if (target->health <= 0) {
    P_KillMapObject(source, target);
    return;
  }
  const mobjinfo_t& info = mobjinfo[target->type];
  // The draw is made first, so a charging target uses up a random number too.
  if (P_Random() < info.PainChance && !(target->flags & MF_SKULLFLY)) {
    target->flags |= MF_JUSTHIT;
    // A false result means the object is gone and must not be touched again.
    if (!P_SetMobjState(target, info.PainState)) return;
  }
  target->reactiontime = 0;
  Retaliate(target, source);
}

void P_KillMapObject(mobj_t* source, mobj_t* target) {
  // Clearing MF_SHOOTABLE makes P_DamageMobj turn away later hits on the body.
  target->flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY);
  target->flags3_ex &= ~(MF3_EX_FLOORBOUNCE | MF3_EX_CEILINGBOUNCE | MF3_EX_WALLBOUNCE);
  if (target->type != MT_SKULL) target->flags &= ~MF_NOGRAVITY;
  target->flags |= MF_CORPSE | MF_DROPOFF;
  target->flags2_ex &= ~MF2_EX_PASSMOBJ;
  target->height /= 4;
  CountDeath(source, target);
  player_t* player = target->player;
  if (player) PlayerDies(player, target);

  const mobjinfo_t& info = mobjinfo[target->type];
  // The extreme death needs health below minus the spawn health: with a spawn health of 60, -60 is
  // an ordinary death and -61 an extreme one.
  const int32_t state = target->health < -info.SpawnHealth && info.XdeathState > 0 ? info.XdeathState : info.DeathState;
  if (P_SetMobjState(target, state)) {
    // Shortens the first death frame by 0 to 3 tics, but not below 1, so that bodies killed
    // together do not fall in step.
    target->tics -= P_Random() & 3;
    if (target->tics < 1) target->tics = 1;
  }
  if (player && PS_EventPlayerDied) PS_EventPlayerDied(P_PlayerNumber(player), source);
  if (PS_EventActorDied) PS_EventActorDied(target, source);

  const int32_t drop = (target->flags2_ex & MF2_EX_CUSTOMDROPITEM) ? target->customdropitem : info.DropItem;
  if (drop < 1 || drop >= nummobjtypes) return;
  // In a sector with a slab the body may lie on top of it, so the item starts at the body's own
  // height instead of the sector floor.
  const bool onslab = target->subsector && P_3dFloorControl(target->subsector->Sector);
  P_DropItemAt(target->x, target->y, onslab ? target->z : ONFLOORZ, drop);
}

mobj_t* P_DropItemAt(fixed_t x, fixed_t y, fixed_t z, int32_t type) {
  mobj_t* mo = P_SpawnMobj(x, y, z, nullptr, type);
  if (!mo) return nullptr;
  mo->flags |= MF_DROPPED;
  if (compatibilitymode) return mo;
  // Starts 32 units up and rises at 4 units a tic, with a small random drift.
  mo->z = M_AddWrap(mo->z, 32 * FRACUNIT);
  mo->momz = 4 * FRACUNIT;
  mo->momx = P_ExtRandom() * 64;
  mo->momy = P_ExtRandom() * 64;
  return mo;
}
