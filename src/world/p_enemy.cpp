/*
 * Gives monsters hearing, target choice, attack decisions and movement. A noise floods through the
 * sectors and leaves its target's key in them, while the searches walk the player slots or the
 * thinker ring and set actor->target. The chase functions then write a direction to movedir and
 * let P_Move try the step, and P_TryWalk draws a new movecount when it succeeds. Many tests draw
 * from P_Random only when the earlier ones pass, so reordering them changes the sequence of random
 * numbers.
 */
#include "world/p_enemy.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/r_angles.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_enums.h"
#include "world/info_lookup.h"
#include "world/p_commonsounds.h"
#include "world/p_level.h"
#include "world/p_linegap.h"
#include "world/p_maputl.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sight.h"
#include "world/p_spawneffects.h"
#include "world/p_thinker.h"
#include "world/p_uselines.h"

// The directions go round from east in steps of 45 degrees. 47000 is about 0.72 of FRACUNIT, which
// makes a diagonal step about as long as a straight one. There is no entry for DI_NODIR, so it
// must be ruled out before indexing.
const fixed_t DirStepX[8] = {FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000, 0, 47000};
const fixed_t DirStepY[8] = {0, 47000, FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000};
// The ninth entry maps DI_NODIR to itself, so an actor without a direction has no turnaround to
// avoid.
const int32_t OppositeDir[9] = {DI_WEST,  DI_SOUTHWEST, DI_SOUTH,     DI_SOUTHEAST, DI_EAST,
                                DI_NORTHEAST, DI_NORTH, DI_NORTHWEST, DI_NODIR};

namespace {

constexpr fixed_t MELEEREACH = 44 * FRACUNIT;
constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;
constexpr fixed_t CHASEDEADZONE = 10 * FRACUNIT;
constexpr fixed_t SEARCHRANGE = 1280 * FRACUNIT;
constexpr int32_t SEARCHMAX = 64;
constexpr int16_t ML_SOUNDBLOCK = 0x0040;
// Diagonals by (dy < 0) * 2 + (dx > 0).
constexpr int32_t DIAGONALS[4] = {DI_NORTHWEST, DI_NORTHEAST, DI_SOUTHWEST, DI_SOUTHEAST};

bool OnPlayersSide(const mobj_t* mo) { return mo->player != nullptr || (mo->flags2_ex & MF2_EX_FRIEND); }

// One sector of the sound flood still to be spread from, and the next of its
// lines to look through.
struct floodstep_t {
  sector_t* sector;
  // Sound-blocking lines crossed on the way here, 0 or 1.
  int32_t blocks;
  int32_t line;
};

// Marks the sector as heard; false when it already heard as well or better.
bool HearSector(sector_t* sector, int32_t blocks, int32_t key) {
  // The stored value is 1 for a clear path and 2 for one through a blocking line. A sector first
  // reached at 2 is therefore entered again when a clear path turns up, and spreads the sound
  // further.
  if (sector->validcount == checkstamp && sector->soundtraversed <= blocks + 1) return false;
  sector->validcount = checkstamp;
  sector->soundtraversed = blocks + 1;
  sector->soundtarget = key;
  return true;
}

// The flood as a walk with its own stack, so that a long chain of sectors
// never runs the machine stack out; it visits in the order a recursion would.
void FloodSound(sector_t* start, int32_t key) {
  std::vector<floodstep_t> stack;
  if (HearSector(start, 0, key)) stack.push_back({start, 0, 0});
  while (!stack.empty()) {
    // The push at the end of the loop may move the vector's storage, so this reference must not be
    // used after it.
    floodstep_t& step = stack.back();
    if (step.line >= step.sector->linecount) {
      stack.pop_back();
      continue;
    }
    // The index advances before any test, so the walk resumes at the next line once the
    // neighbour's step is popped.
    const line_t* line = step.sector->lines[step.line++];
    if (!(line->flags & ML_TWOSIDED) || !line->FrontSector || !line->BackSector) continue;
    P_LineGap(line, false);
    // A shut gap, such as a closed door, stops the sound.
    if (GapRange <= 0) continue;
    sector_t* other = line->FrontSector == step.sector ? line->BackSector : line->FrontSector;
    int32_t blocks = step.blocks;
    if (line->flags & ML_SOUNDBLOCK) {
      // One sound-blocking line lets the noise through; a second on the same path stops it.
      if (blocks != 0) continue;
      blocks = 1;
    }
    if (HearSector(other, blocks, key)) stack.push_back({other, blocks, 0});
  }
}

fixed_t DistanceTo(const mobj_t* a, const mobj_t* b) { return P_AproxDistance(b->x - a->x, b->y - a->y); }

// The whole units of the approximate distance the missile rule weighs.
int32_t MissileDistance(const mobj_t* actor) {
  // At 264 units an actor with a melee state gets 200 and one without gets 72, so the latter fires
  // more readily. Close up the result is negative.
  fixed_t d = DistanceTo(actor, actor->target) - 64 * FRACUNIT;
  if (!mobjinfo[actor->type].MeleeState) d -= 128 * FRACUNIT;
  return d >> FRACBITS;
}

// Uses the special lines a blocked step met; whether one took the use.
bool UseBlockingLines(mobj_t* actor) {
  // Works on a copy, so the walk holds even if using a line leads to another move that refills the
  // shared list.
  const std::vector<line_t*> crossed(CheckSpecialLines, CheckSpecialLines + CheckSpecialLineCount);
  // With no direction left the next P_Move fails, which makes the actor choose a new one even when
  // a line was used.
  actor->movedir = DI_NODIR;
  bool used = false;
  // The line met last is used first.
  for (auto it = crossed.rbegin(); it != crossed.rend(); ++it) {
    line_t* line = *it;
    // The script hook is optional, and running it does not count as using the line.
    if ((line->flags & ML_SCRIPTTRIGGER) && !(actor->flags2_ex & MF2_EX_DONTRUNSCRIPTS) && PS_EventUseLine)
      PS_EventUseLine(actor, static_cast<int32_t>(line - Lines), P_PointOnLineSide(actor->x, actor->y, *line));
    if (P_UseSpecialLine(actor, line, 0)) used = true;
  }
  return used;
}

// A failed try leaves movedir at the direction tried, so callers must go on to set another or
// DI_NODIR.
bool TryDir(mobj_t* actor, int32_t dir) {
  actor->movedir = dir;
  return P_TryWalk(actor);
}

// Of one species, only the hitscan troops fight their own kind.
bool SpeciesFightsItself(const mobj_t* actor) {
  return actor->type == MT_POSSESSED || actor->type == MT_SHOTGUY || actor->type == MT_CHAINGUY;
}

// The ring walk of the monster searches: the first candidate in range that
// survives the draw and is seen becomes the target, at most SEARCHMAX tried.
template <typename Candidate>
bool SearchRing(mobj_t* actor, Candidate candidate) {
  int32_t count = 0;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    mobj_t* mo = P_ThinkerMobj(t);
    if (mo == actor || mo->health <= 0 || !candidate(mo)) continue;
    if (DistanceTo(actor, mo) > SEARCHRANGE) continue;
    // Skips 16 draws in 256, and draws only for candidates in range.
    if (P_Random() < 16) continue;
    // Only candidates that passed the draw count; the 65th ends the search before its sight test.
    if (++count > SEARCHMAX) return false;
    if (!P_CheckSight(actor, mo)) continue;
    actor->target = mo;
    return true;
  }
  return false;
}

bool AnyPlayerInGame() {
  for (const bool present : playeringame)
    if (present) return true;
  return false;
}

}  // namespace

// Deathmatch parts only two players; a friendly monster and a player remain allies there.
bool P_AreAllies(const mobj_t* a, const mobj_t* b) {
  if (!OnPlayersSide(a) || !OnPlayersSide(b)) return false;
  return !(a->player && b->player && deathmatch);
}

bool P_CheckMeleeRange(mobj_t* actor) {
  mobj_t* target = actor->target;
  if (target == nullptr || P_AreAllies(actor, target)) return false;
  const fixed_t dist = P_AproxDistance(target->x - actor->x, target->y - actor->y);
  // Measured between centres: a target of radius 16 is in reach below 60 units.
  if (dist >= mobjinfo[target->type].Radius + MELEEREACH) return false;
  return P_CheckSight(actor, target);
}

// The actor must have a target, since the distance is read from it without a test.
bool P_CheckMissileRange(mobj_t* actor) {
  mobj_t* target = actor->target;
  if (!P_CheckSight(actor, target)) return false;
  // An actor that was just hit answers at once if it sees the target, ahead of the reaction time
  // and ally tests. Clearing the flag makes this happen once per hit.
  if (actor->flags & MF_JUSTHIT) {
    actor->flags &= ~MF_JUSTHIT;
    return true;
  }
  if (actor->reactiontime > 0 || P_AreAllies(actor, target)) return false;
  int32_t d = MissileDistance(actor);
  switch (actor->type) {
    case MT_VILE:
      if (d >= 897) return false;
      break;
    case MT_UNDEAD:
      // Too near, it holds its missile; farther off, the halved distance raises the chance of a
      // shot.
      if (d < 196) return false;
      d >>= 1;
      break;
    case MT_SKULL:
    case MT_SPIDER:
    case MT_CYBORG:
      d >>= 1;
      break;
    default:
      break;
  }
  // The cap keeps far shots possible: at 200, 56 of 256 draws fire, and at the cap of 160 below,
  // 96 do. A negative distance passes on any draw.
  if (d > 200) d = 200;
  if (actor->type == MT_CYBORG && d > 160) d = 160;
  return P_Random() >= d;
}

void P_FaceTarget(mobj_t* actor) {
  mobj_t* target = actor->target;
  if (target == nullptr) return;
  actor->flags &= ~MF_AMBUSH;
  actor->angle = R_PointToAngle2(actor->x, actor->y, target->x, target->y);
  if ((target->flags & MF_SHADOW) && !(actor->flags2_ex & MF2_EX_SEEINVISIBLE)) {
    // Two separate statements fix which draw comes first; within one expression the order would be
    // open.
    const int32_t a = P_Random();
    const int32_t b = P_Random();
    // The difference runs from -255 to 255, which turns the aim by up to nearly 45 degrees either
    // way.
    actor->angle += static_cast<angle_t>((a - b) * (1 << 21));
  }
}

void P_NoiseAlert(mobj_t* target, mobj_t* emitter) {
  if (!emitter || !emitter->subsector || !emitter->subsector->Sector) return;
  // A new stamp makes the marks of earlier floods stale without clearing the sectors.
  checkstamp++;
  // Without a target the flood writes key 0, which P_SectorSoundTarget reads as nobody heard.
  FloodSound(emitter->subsector->Sector, target ? static_cast<int32_t>(target->key) : 0);
}

mobj_t* P_SectorSoundTarget(const sector_t* sector) {
  if (!sector || sector->soundtarget == 0) return nullptr;
  const uint32_t key = static_cast<uint32_t>(sector->soundtarget);
  return MobjList ? MobjList->FindMobjFromKey(key) : P_FindMobjFromKey(key);
}

bool P_Move(mobj_t* actor) {
  if (actor->movedir == DI_NODIR) return false;
  if (actor->movedir < 0 || actor->movedir > DI_NODIR)
    I_Error("P_Move(): Weird actor->movedir = %d", actor->movedir);
  const int64_t speed = mobjinfo[actor->type].Speed;
  // Speed is in whole units: 8 going east adds 8 units. The sum is made in 64 bits so that it
  // cannot overflow before it is cut to 32.
  const fixed_t tryx = M_Low32(actor->x + speed * DirStepX[actor->movedir]);
  const fixed_t tryy = M_Low32(actor->y + speed * DirStepY[actor->movedir]);
  if (P_TryMoveMobj(actor, tryx, tryy)) {
    actor->flags &= ~MF_INFLOAT;
    if (!(actor->flags & MF_FLOAT)) {
      // A walker is put on the floor after each step; one that was above it has stepped down and
      // lands.
      if (actor->z > actor->floorz) P_HitFloor(actor);
      actor->z = actor->floorz;
    }
    return true;
  }
  // The spot would do at another height, so a floating actor shifts 4 units up or down instead.
  // This counts as a successful move, and callers keep the direction.
  if ((actor->flags & MF_FLOAT) && CheckFloatOk) {
    actor->z = M_AddWrap(actor->z, actor->z < CheckFloorZ ? FLOATSPEED : -FLOATSPEED);
    actor->flags |= MF_INFLOAT;
    return true;
  }
  if (CheckSpecialLineCount == 0) return false;
  return UseBlockingLines(actor);
}

bool P_TryWalk(mobj_t* actor) {
  if (!P_Move(actor)) return false;
  actor->movecount = P_Random() & 15;
  return true;
}

// Tries the diagonal towards the target, then the two straight directions, the old direction and
// the rest in a row. Turning back comes last, and if that fails too the actor is left without a
// direction.
void P_NewChaseDir(mobj_t* actor) {
  const mobj_t* target = actor->target;
  if (!target) I_Error("P_NewChaseDir(): called with no target");
  const int32_t olddir = actor->movedir;
  const int32_t turnaround = OppositeDir[olddir >= 0 && olddir <= DI_NODIR ? olddir : DI_NODIR];
  int64_t dx = int64_t{target->x} - actor->x;
  int64_t dy = int64_t{target->y} - actor->y;
  // A frightened actor sees the offsets negated and so heads away by the same rules.
  if (actor->flags2_ex & MF2_EX_FRIGHTENED) {
    dx = -dx;
    dy = -dy;
  }
  int32_t d1 = dx > CHASEDEADZONE ? DI_EAST : dx < -CHASEDEADZONE ? DI_WEST : DI_NODIR;
  int32_t d2 = dy < -CHASEDEADZONE ? DI_SOUTH : dy > CHASEDEADZONE ? DI_NORTH : DI_NODIR;
  if (d1 != DI_NODIR && d2 != DI_NODIR) {
    // A target to the south-east has dy below 0 and dx above 0, giving index 3, DI_SOUTHEAST.
    actor->movedir = DIAGONALS[(dy < 0) * 2 + (dx > 0)];
    if (actor->movedir != turnaround && P_TryWalk(actor)) return;
  }
  // The longer axis goes first, except that 55 draws in 256 swap the two regardless.
  if (P_Random() > 200 || std::llabs(dy) > std::llabs(dx)) std::swap(d1, d2);
  if (d1 == turnaround) d1 = DI_NODIR;
  if (d2 == turnaround) d2 = DI_NODIR;
  if (d1 != DI_NODIR && TryDir(actor, d1)) return;
  if (d2 != DI_NODIR && TryDir(actor, d2)) return;
  if (olddir != DI_NODIR && TryDir(actor, olddir)) return;
  // The draw picks which end the scan starts from, so blocked actors do not all turn the same way.
  if (P_Random() & 1) {
    for (int32_t dir = DI_EAST; dir <= DI_SOUTHEAST; dir++)
      if (dir != turnaround && TryDir(actor, dir)) return;
  } else {
    for (int32_t dir = DI_SOUTHEAST; dir >= DI_EAST; dir--)
      if (dir != turnaround && TryDir(actor, dir)) return;
  }
  if (turnaround != DI_NODIR && TryDir(actor, turnaround)) return;
  actor->movedir = DI_NODIR;
}

void P_RandomChaseDir(mobj_t* actor) {
  const int32_t olddir = actor->movedir >= 0 && actor->movedir <= DI_NODIR ? actor->movedir : DI_NODIR;
  const int32_t turnaround = OppositeDir[olddir];
  if (P_ExtRandom() < 150 && olddir != DI_NODIR && TryDir(actor, olddir)) return;
  // Adding 7 and masking steps back by one: from 2 it gives 9, which masks to 1.
  const int32_t sense = (P_ExtRandom() & 1) ? 1 : 7;
  int32_t dir = olddir != DI_NODIR ? olddir : P_ExtRandom() & 7;
  // Seven steps reach each direction but the starting one.
  for (int32_t n = 0; n < 7; n++) {
    dir = (dir + sense) & 7;
    if (dir != turnaround && TryDir(actor, dir)) return;
  }
  if (turnaround != DI_NODIR) {
    actor->movedir = turnaround;
    if (P_Move(actor)) {
      actor->movecount = P_ExtRandom() & 15;
      return;
    }
  }
  actor->movedir = DI_NODIR;
}

void P_TurnTowardMoveDir(mobj_t* actor) {
  if (actor->movedir < 0 || actor->movedir >= DI_NODIR) return;
  // Keeps the top three bits, which rounds the angle down to a multiple of 45 degrees.
  actor->angle &= 7u << 29;
  // Read as signed, the difference tells the shorter way round; each call turns by at most 45
  // degrees.
  const int32_t delta = static_cast<int32_t>(actor->angle - (static_cast<angle_t>(actor->movedir) << 29));
  if (delta > 0) actor->angle -= ANG45;
  else if (delta < 0) actor->angle += ANG45;
}

bool P_LookForPlayers(mobj_t* actor, bool allaround) {
  if (P_LocalRuleOn(continueafterplayerdeath) && players[0].health < 1) return P_LookForMonsters(actor);
  // With no player at all the slot walk would never end.
  if (!AnyPlayerInGame()) return false;
  int32_t checked = 0;
  // The slot before the starting one: from 0 the walk stops at 3.
  const int32_t stop = (actor->lastlook - 1) & 3;
  for (;; actor->lastlook = (actor->lastlook + 1) & 3) {
    if (!playeringame[actor->lastlook & 3]) continue;
    // At most two present players are examined per call. The count also ends the walk when the
    // stop slot is empty, as that slot is skipped before this test. Since lastlook stays where the
    // walk ended, the next call goes on from there.
    if (checked++ == 2 || actor->lastlook == stop) return false;
    player_t& player = players[actor->lastlook & 3];
    mobj_t* mo = player.mo;
    if (player.health < 1 || !mo || !P_CheckSight(actor, mo)) continue;
    if ((actor->flags3_ex & MF3_EX_LIMITPATROLRANGE) && DistanceTo(actor, mo) > actor->patrolrange) continue;
    if (!allaround) {
      const angle_t an = R_PointToAngle2(actor->x, actor->y, mo->x, mo->y) - actor->angle;
      // Between 90 and 270 degrees off its facing the player is behind the actor, and is noticed
      // only within 64 units.
      if (an > ANG90 && an < ANG270 && DistanceTo(actor, mo) > MELEERANGE) continue;
    }
    actor->target = mo;
    return true;
  }
}

bool P_LookForMonsters(mobj_t* actor) {
  // An actor that is no friend searches only when there is sight between it and the first player.
  if (!(actor->flags2_ex & MF2_EX_FRIEND) && !P_CheckSight(players[0].mo, actor)) return false;
  const int32_t root = Info_GetMobjRoot(actor->type);
  return SearchRing(actor, [actor, root](const mobj_t* mo) {
    if ((mo->flags & (MF_COUNTKILL | MF_SHOOTABLE)) != (MF_COUNTKILL | MF_SHOOTABLE)) return false;
    if (P_AreAllies(actor, mo)) return false;
    return Info_GetMobjRoot(mo->type) != root || SpeciesFightsItself(actor);
  });
}

bool P_LookForFriends(mobj_t* actor) {
  return SearchRing(actor, [](const mobj_t* mo) {
    return (mo->flags2_ex & MF2_EX_FRIEND) && (mo->flags & MF_COUNTKILL);
  });
}

// A friend looks for monsters first and turns to players on 200 of 256 draws if none is found.
// Others try friends on 20 of 256 draws before they look for players.
bool P_LookForTargets(mobj_t* actor, bool allaround) {
  if (actor->flags2_ex & MF2_EX_FRIEND) {
    if (P_LookForMonsters(actor)) return true;
    return P_Random() < 200 && P_LookForPlayers(actor, true);
  }
  if (P_Random() < 20 && P_LookForFriends(actor)) return true;
  return P_LookForPlayers(actor, allaround);
}

void P_VariantSound(mobj_t* actor, int32_t sound, int32_t first, bool everywhere, uint32_t randomflag) {
  if ((actor->flags3_ex & MF3_EX_NOSOUND) || sound == 0) return;
  // With first at 10, sounds 10 to 12 are drawn among those three and 13 and 14 between those two;
  // any other number is played as it is.
  if (sound >= first && sound <= first + 2) sound = first + P_Random() % 3;
  else if (sound == first + 3 || sound == first + 4) sound = first + 3 + P_Random() % 2;
  mobj_t* origin = everywhere ? nullptr : actor;
  if (actor->flags_ex & randomflag) P_RandomSound(origin, sound);
  else P_SoundNum(origin, sound);
}

void A_FaceTarget(mobj_t* actor, player_t*, pspdef_t*) { P_FaceTarget(actor); }

void A_Wander(mobj_t* actor, player_t*, pspdef_t*) {
  if (actor->flags3_ex & MF3_EX_INACTIVE) return;
  if (actor->threshold > 0) actor->threshold--;
  P_TurnTowardMoveDir(actor);
  // When the count runs out no step is tried and a new direction is chosen. The 5 added afterwards
  // turns a fresh count of 0 to 15 into 5 to 20.
  if (--actor->movecount < 0 || !P_Move(actor)) {
    P_RandomChaseDir(actor);
    actor->movecount += 5;
  }
}
