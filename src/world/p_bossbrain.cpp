// The inherited specials: the arch-vile's resurrection, the pain elemental's
// skulls, the boss brain and its cubes, the boss deaths that open the way or
// end the level, and the console's massacre.
#include <cstdlib>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_enums.h"
#include "world/p_blockiter.h"
#include "world/p_commonsounds.h"
#include "world/p_bossbrain.h"
#include "world/p_doors.h"
#include "world/p_enemy.h"
#include "world/p_floor.h"
#include "world/p_interaction.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_spawnmissile.h"
#include "world/p_thinker.h"
#include "world/p_worldhash.h"

namespace {

constexpr fixed_t U = FRACUNIT;
constexpr int32_t MAXBRAINTARGETS = 32;
constexpr int32_t MAXSKULLS = 20;
constexpr int32_t KILLDAMAGE = 10000;
constexpr fixed_t RAISESEARCH = 128 * U;
constexpr int16_t BOSSTAG = 666;
constexpr int16_t BOSSTAG2 = 667;
// Pins both state names to their numbers, so that inserting a state ahead of them fails the build.
static_assert(S_VILE_HEAL1 == 266 && S_BRAINEXPLODE1 == 799);

// Targets are held as keys and looked up at each shot, so no pointer to a map object is kept
// between tics.
struct brainstate_t {
  uint32_t targets[MAXBRAINTARGETS];  // object keys
  int32_t count;
  int32_t next;
  bool easy;  // the toggle of the easy skills
};
brainstate_t brain;

// The next link is read after the visit, so visit must leave the current thinker's memory and link
// usable.
template <typename Visit>
void ForEachMobj(Visit visit) {
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker) visit(P_ThinkerMobj(t));
}

void SetFriend(mobj_t* mo, bool on) {
  if (on) mo->flags2_ex |= MF2_EX_FRIEND;
  else mo->flags2_ex &= ~MF2_EX_FRIEND;
}

bool IsFriend(const mobj_t* mo) { return (mo->flags2_ex & MF2_EX_FRIEND) != 0; }

// The actor's flag decides whether there is a sound at all, while origin is only passed on as its
// source. The actor must not be null; the origin may be, as the brain's calls show.
void Noise(mobj_t* actor, mobj_t* origin, int32_t sound) {
  if (!(actor->flags3_ex & MF3_EX_NOSOUND)) P_SoundNum(origin, sound);
}

// --- the arch-vile ---

struct raisesearch_t {
  mobj_t* vile;
  fixed_t x, y;
  mobj_t* corpse;
};
// Carries the search's input and result, because the block iterator takes a plain function pointer
// with no context. FindCorpse resets it for each search.
raisesearch_t raise;

// A corpse that rises again near the point and would fit at four times its
// height.
bool CheckCorpse(mobj_t* thing) {
  // Answering true means keep looking; false ends the scan with raise.corpse set. A tics value of
  // -1 marks a state that never runs out, so a body still going through its death frames is passed
  // over.
  if (!(thing->flags & MF_CORPSE) || thing->tics != -1 || mobjinfo[thing->type].RaiseState == 0) return true;
  const int64_t reach = int64_t{mobjinfo[thing->type].Radius} + mobjinfo[raise.vile->type].Radius;
  if (std::llabs(int64_t{thing->x} - raise.x) > reach || std::llabs(int64_t{thing->y} - raise.y) > reach) return true;
  thing->momx = thing->momy = 0;
  const fixed_t height = thing->height;
  // The height is changed for the position check alone and restored before the result is used. A
  // corpse that does not fit therefore loses only its momentum.
  thing->height = M_Low32(int64_t{height} * 4);
  const bool fits = P_CheckMobjPosition(thing, thing->x, thing->y);
  thing->height = height;
  if (!fits) return true;
  raise.corpse = thing;
  return false;
}

mobj_t* FindCorpse(mobj_t* vile, fixed_t x, fixed_t y) {
  raise = {vile, x, y, nullptr};
  // The order must match BOXTOP, BOXBOTTOM, BOXLEFT, BOXRIGHT. With the origin at 0, an x of 1000
  // units spans 872 to 1128, which is columns 6 to 8. The first fitting corpse in column order
  // wins, not the nearest.
  const fixed_t box[4] = {M_AddWrap(y, RAISESEARCH), M_AddWrap(y, -RAISESEARCH), M_AddWrap(x, -RAISESEARCH),
                          M_AddWrap(x, RAISESEARCH)};
  const blockrange_t cells = P_BlockRangeOfBox(box);
  for (int32_t column = cells.left; column <= cells.right; column++)
    for (int32_t row = cells.bottom; row <= cells.top; row++)
      if (!P_IterateBlockThings(column, row, CheckCorpse)) return raise.corpse;
  return nullptr;
}

void Resurrect(mobj_t* vile, mobj_t* corpse) {
  mobj_t* target = vile->target;
  // P_FaceTarget turns towards the target field, so the corpse is put there for the one call and
  // the real target is restored.
  vile->target = corpse;
  P_FaceTarget(vile);
  vile->target = target;
  const int32_t heal = mobjinfo[vile->type].HealState;
  P_SetMobjState(vile, heal ? heal : S_VILE_HEAL1);
  Noise(vile, corpse, 31);
  const mobjinfo_t& info = mobjinfo[corpse->type];
  P_SetMobjState(corpse, info.RaiseState);
  corpse->height = info.Height;
  corpse->radius = info.Radius;
  corpse->flags = info.Flags;
  corpse->flags_ex = info.Flags_ex;
  corpse->flags2_ex = info.Flags2_ex;
  corpse->flags3_ex = info.Flags3_ex;
  corpse->flags4_ex = info.Flags4_ex;
  corpse->health = info.SpawnHealth;
  // Has to follow the copy of flags2_ex, which overwrites the friend bit; the raised monster takes
  // the side of the one that raised it.
  SetFriend(corpse, IsFriend(vile));
  corpse->target = nullptr;
}

// --- the pain elemental ---

void ShootSkull(mobj_t* actor, angle_t angle) {
  int32_t skulls = 0;
  ForEachMobj([&skulls](const mobj_t* mo) { skulls += mo->type == MT_SKULL; });
  // The count takes in every skull in the thinker ring, whatever its health. With 20 present one
  // more still comes out; with 21 none does.
  if (skulls > MAXSKULLS) return;
  const uint32_t fine = angle >> ANGLETOFINESHIFT;
  // Four units plus one and a half times both radii: radii of 31 and 16 units put the skull 74.5
  // units out.
  const int64_t prestep =
      4 * int64_t{U} + 3 * (int64_t{mobjinfo[actor->type].Radius} + mobjinfo[MT_SKULL].Radius) / 2;
  const fixed_t x = M_Low32(actor->x + FixedMul64(prestep, FineCosineTable[fine]));
  const fixed_t y = M_Low32(actor->y + FixedMul64(prestep, FineSineTable[fine]));
  mobj_t* skull = P_SpawnMobj(x, y, M_AddWrap(actor->z, 8 * U), nullptr, MT_SKULL);
  if (!skull) return;
  // Moving the skull to where it already stands tests whether the spot is free. If it is not, the
  // skull is destroyed with the elemental as the source of the damage.
  if (!P_TryMoveMobj(skull, skull->x, skull->y)) {
    P_DamageMobj(skull, actor, actor, KILLDAMAGE);
    return;
  }
  SetFriend(skull, IsFriend(actor));
  skull->target = actor->target;
  P_SkullFly(skull);
}

// --- the boss brain ---

mobj_t* BrainTarget(int32_t index) {
  const uint32_t key = brain.targets[index];
  return MobjList ? MobjList->FindMobjFromKey(key) : P_FindMobjFromKey(key);
}

// One rocket of the brain's death, its height, climb and tics drawn after
// its spawn.
void BrainRocket(fixed_t x, fixed_t y) {
  mobj_t* rocket = P_SpawnMobj(x, y, ONFLOORZ, nullptr, MT_ROCKET);
  if (!rocket) return;
  // The draws must keep this order, height, climb, then tics after the state change, or the shared
  // random sequence gives different results.
  rocket->z = P_Random() * 2 * U + 128;
  rocket->momz = P_Random() * 512;
  if (!P_SetMobjState(rocket, S_BRAINEXPLODE1)) return;
  rocket->tics -= P_Random() & 7;
  // A draw of 7 from a 5-tic state would leave -2, and -1 would hold the state for good, so the
  // count is kept at 1 or more.
  if (rocket->tics < 1) rocket->tics = 1;
}

// The tics the cube needs to reach its spot, by the axis it moves faster on.
int32_t FlightTics(const mobj_t* cube, const mobj_t* from, const mobj_t* spot) {
  // The slower axis could have no momentum to divide by. Since the larger one is taken, a zero
  // here means the cube moves on neither axis, and the 0 returned makes A_SpawnFly act on its
  // first call.
  const bool alongx = std::abs(int64_t{cube->momx}) > std::abs(int64_t{cube->momy});
  const int64_t momentum = alongx ? cube->momx : cube->momy;
  if (momentum == 0) return 0;
  const int64_t gap = alongx ? int64_t{spot->x} - from->x : int64_t{spot->y} - from->y;
  const int32_t duration = states[cube->state].tics;
  // Dividing by the state's length turns tics into action calls, which is what A_SpawnFly counts
  // down. A gap of 1000 units at 10 units a tic is 100 tics; with 3-tic states that gives 33.
  return M_Low32(gap / momentum / (duration < 1 ? 1 : duration));
}

int32_t SpawnFlyType(int32_t r) {
  // The bounds are cumulative and must stay ascending, since the first one above r wins. Of 256
  // draws, 50 give MT_TROOP, only 160 and 161 give MT_VILE, and 246 to 255 fall through to
  // MT_BRUISER.
  static constexpr struct {
    int32_t below;
    int32_t type;
  } picks[] = {{50, MT_TROOP},   {90, MT_SERGEANT}, {120, MT_SHADOWS}, {130, MT_PAIN},  {160, MT_HEAD},
               {162, MT_VILE},   {172, MT_UNDEAD},  {192, MT_BABY},    {222, MT_FATSO}, {246, MT_KNIGHT}};
  for (const auto& pick : picks)
    if (r < pick.below) return pick.type;
  return MT_BRUISER;
}

// --- boss deaths ---

bool BossDeathApplies(int32_t type) {
  switch (gameepisode) {
    case 0:
      return gamemap == 7 && (type == MT_FATSO || type == MT_BABY);
    case 1:
      return gamemap == 8 && type == MT_BRUISER;
    case 2:
      return gamemap == 8 && type == MT_CYBORG;
    case 3:
      return gamemap == 8 && type == MT_SPIDER;
    case 4:
      if (gamemap == 6) return type == MT_CYBORG;
      if (gamemap == 8) return type == MT_SPIDER;
      // On the remaining maps of this episode the setting alone decides, whatever the type that
      // died.
      return majorbossdeathendskurn1level;
    default:
      return gamemap == 8;
  }
}

bool AnyPlayerAlive() {
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i] && players[i].health > 0) return true;
  return false;
}

bool OtherOfTypeAlive(const mobj_t* mo) {
  bool alive = false;
  ForEachMobj([mo, &alive](const mobj_t* other) { alive |= other != mo && other->type == mo->type && other->health > 0; });
  return alive;
}

// The movers of a boss death, as from a line of the tag.
void TaggedFloors(int16_t tag, int32_t kind) {
  // Everything but the tag is zero, and the line exists only until this function returns, so the
  // movers must not hold on to it.
  line_t line{};
  line.Tag = tag;
  P_StartFloorMovers(&line, kind);
}

void TaggedDoors(int16_t tag, int32_t kind) {
  line_t line{};
  line.Tag = tag;
  P_StartDoors(&line, kind);
}

}  // namespace

// With the count at 0, the next A_BrainSpit that gets past the skill toggle gathers the targets
// instead of shooting.
void P_ClearBrainTargets() { brain = {}; }

void P_DumpBrain(TWorldDump& dump) {
  if (dump.LoadForm()) return;
  dump.Enter("brain.");
  dump.Put32("count", brain.count);
  // Slots past count can hold keys from an earlier gathering, as A_BrainAwake resets only the
  // count, so they are kept out of the dump.
  for (int32_t i = 0; i < brain.count; i++) dump.Put32("target", static_cast<int32_t>(brain.targets[i]));
  dump.Put32("next", brain.next);
  dump.Put8("easy", brain.easy ? 1 : 0);
  dump.Leave();
}

void A_VileChase(mobj_t* actor, player_t* player, pspdef_t* psp) {
  if (actor->flags3_ex & MF3_EX_INACTIVE) return;
  // The range check guards the step tables, which have no entry for DI_NODIR. The search is
  // centred one step ahead of the vile, and a successful raise replaces this call's chase.
  if (actor->movedir >= DI_EAST && actor->movedir < DI_NODIR) {
    const int64_t speed = mobjinfo[actor->type].Speed;
    const fixed_t x = M_Low32(actor->x + speed * DirStepX[actor->movedir]);
    const fixed_t y = M_Low32(actor->y + speed * DirStepY[actor->movedir]);
    if (mobj_t* corpse = FindCorpse(actor, x, y)) {
      Resurrect(actor, corpse);
      return;
    }
  }
  A_Chase(actor, player, psp);
}

void A_PainAttack(mobj_t* actor, player_t*, pspdef_t*) {
  if (!actor->target) return;
  P_FaceTarget(actor);
  ShootSkull(actor, actor->angle);
}

void A_PainDie(mobj_t* actor, player_t* player, pspdef_t* psp) {
  A_Fall(actor, player, psp);
  // Angles are unsigned and wrap, so facing 180 degrees plus 270 gives 90. ShootSkull counts
  // afresh each time: starting from 19 skulls, with room for all, two come out and the third is
  // refused.
  for (const angle_t turn : {ANG90, ANG180, ANG270}) ShootSkull(actor, actor->angle + turn);
}

void A_BrainAwake(mobj_t* actor, player_t*, pspdef_t*) {
  // Starting from zero lets the gathering be repeated without listing a spot twice. Spots are shot
  // at in thinker ring order, and a 33rd one stops the game with an error.
  brain.count = 0;
  brain.next = 0;
  ForEachMobj([](const mobj_t* mo) {
    if (mo->type != MT_BOSSTARGET) return;
    if (brain.count >= MAXBRAINTARGETS)
      I_Error("A_BrainAwake(): numbraintargets = %d >= MAXBRAINTARGETS", brain.count);
    brain.targets[brain.count++] = mo->key;
  });
  if (actor) Noise(actor, nullptr, 96);
}

void A_BrainPain(mobj_t* actor, player_t*, pspdef_t*) { Noise(actor, nullptr, 97); }

void A_BrainScream(mobj_t* actor, player_t*, pspdef_t*) {
  const int64_t last = int64_t{actor->x} + 320 * U;
  // Offsets run from -196 to 316 units in steps of 8, which makes 65 rockets. The loop counts in
  // 64 bits so that x cannot overflow near the edge of the coordinate range.
  for (int64_t x = int64_t{actor->x} - 196 * U; x < last; x += 8 * U) BrainRocket(M_Low32(x), actor->y - 320 * U);
  Noise(actor, nullptr, 98);
}

void A_BrainExplode(mobj_t* actor, player_t*, pspdef_t*) {
  // Two statements fix which draw is a and which is b; inside one subtraction C++ leaves the order
  // open. The difference of at most 255 either way shifts the rocket by just under 8 units.
  const int32_t a = P_Random();
  const int32_t b = P_Random();
  BrainRocket(M_AddWrap(actor->x, (a - b) * 2048), actor->y);
}

void A_BrainDie(mobj_t*, player_t*, pspdef_t*) { P_CompleteLevel(); }

void A_BrainSpit(mobj_t* actor, player_t*, pspdef_t*) {
  // Flipped on every skill, but only the easy ones act on it: from a cleared state the first call
  // goes on, the second returns, and so on by turns.
  brain.easy = !brain.easy;
  if (gameskill <= sk_easy && !brain.easy) return;
  if (brain.count == 0) {
    A_BrainAwake(actor, nullptr, nullptr);
    return;
  }
  mobj_t* spot = BrainTarget(brain.next);
  // The turn advances before the lookup result is tested, so a spot that no longer exists costs
  // one shot and does not hold up the rest. The count cannot be 0 here, as that case returned
  // above.
  brain.next = (brain.next + 1) % brain.count;
  if (!spot) return;
  mobj_t* cube = P_SpawnMissile(actor, spot, MT_SPAWNSHOT);
  if (cube) {
    SetFriend(cube, IsFriend(actor));
    // A_SpawnFly reads the landing spot from target and the remaining calls from reactiontime, so
    // both must be set on the cube here.
    cube->target = spot;
    cube->reactiontime = FlightTics(cube, actor, spot);
  }
  Noise(actor, nullptr, 94);
}

void A_SpawnSound(mobj_t* actor, player_t* player, pspdef_t* psp) {
  // The sound comes first because A_SpawnFly may remove the cube. That call also counts as one of
  // the cube's countdown steps.
  Noise(actor, actor, 95);
  A_SpawnFly(actor, player, psp);
}

void A_SpawnFly(mobj_t* actor, player_t*, pspdef_t*) {
  // A count of 33 returns 32 times and acts on the 33rd call. A cube whose spot is gone spawns
  // nothing and is just removed.
  if (--actor->reactiontime > 0) return;
  mobj_t* spot = actor->target;
  if (spot) {
    mobj_t* fire = P_SpawnMobj(spot->x, spot->y, spot->z, nullptr, MT_SPAWNFIRE);
    if (fire) Noise(fire, fire, 35);
    const int32_t type = SpawnFlyType(P_Random());
    mobj_t* monster = P_SpawnMobj(spot->x, spot->y, spot->z, nullptr, type);
    if (monster) {
      SetFriend(monster, IsFriend(actor));
      if (P_LookForTargets(monster, true)) P_SetMobjState(monster, mobjinfo[type].SeeState);
      // Entering the see state can remove the monster, so it is checked before being placed again
      // at its own position.
      if (!P_MobjRemoved(monster)) P_TeleportMobjTo(monster, monster->x, monster->y);
    }
  }
  A_RemoveSelf(actor, nullptr, nullptr);
}

void A_BossDeath(mobj_t* mo, player_t*, pspdef_t*) {
  // Only the last of its type sets anything off: with two alive, the first death does nothing. Nor
  // does anything happen once every player is dead.
  if (!BossDeathApplies(mo->type) || !AnyPlayerAlive() || OtherOfTypeAlive(mo)) return;
  if (gameepisode == 0 && mo->type == MT_FATSO) {
    TaggedFloors(BOSSTAG, FLOOR_LOWERTOLOWEST);
  } else if (gameepisode == 0 && mo->type == MT_BABY) {
    TaggedFloors(BOSSTAG2, FLOOR_RAISETOTEXTURE);
  } else if (gameepisode == 1 || (gameepisode == 4 && gamemap == 8)) {
    TaggedFloors(BOSSTAG, FLOOR_LOWERTOLOWEST);
  } else if (gameepisode == 4 && gamemap == 6) {
    TaggedDoors(BOSSTAG, DOOR_BLAZEOPEN);
  } else {
    // Reached by whatever BossDeathApplies let through without a floor or door of its own, such as
    // map 8 of episodes 2 and 3.
    P_CompleteLevel();
  }
}

void A_QuibDie(mobj_t* mo, player_t* player, pspdef_t* psp) {
  A_Fall(mo, player, psp);
  // Unlike A_BossDeath, this looks at neither the map nor the players, so the last death of the
  // type opens the tagged doors on any level.
  if (!OtherOfTypeAlive(mo)) TaggedDoors(BOSSTAG, DOOR_OPEN);
}

int32_t P_KillAllMonsters() {
  int32_t killed = 0;
  ForEachMobj([&killed](mobj_t* mo) {
    // Skulls are matched by type, so they are included even without the kill-count flag. Bodies
    // with no health left are skipped and not counted.
    if ((mo->type != MT_SKULL && !(mo->flags & MF_COUNTKILL)) || mo->health <= 0) return;
    // Both flags are forced so that neither invulnerability nor a missing shootable flag keeps the
    // damage off. The total counts monsters that were dealt the damage, without checking that they
    // died.
    mo->flags_ex &= ~MF_EX_INVULNERABLE;
    mo->flags |= MF_SHOOTABLE;
    P_DamageMobj(mo, nullptr, nullptr, KILLDAMAGE);
    killed++;
  });
  return killed;
}
