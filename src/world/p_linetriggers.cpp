/*
 * Turns a line's special number into a mover start, exit or teleport when an object crosses, uses
 * or shoots the line. The three entry points first split off generalised specials, whose bits
 * carry the trigger and the permissions and which go through GenActivate. Lower numbers are looked
 * up in a table built from CLASSIC_ROWS, while manual doors and shot specials are handled apart.
 * Object and tag checks come before the start, and its result usually decides whether the line is
 * spent or its switch turns, so a line whose mover could not start can be tried again.
 */
#include "world/p_linetriggers.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "world/g_flowstate.h"
#include "world/info_enums.h"
#include "world/p_ceilings.h"
#include "world/p_doors.h"
#include "world/p_floor.h"
#include "world/p_genmovers.h"
#include "world/p_level.h"
#include "world/p_lights.h"
#include "world/p_maprecords.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_plats.h"
#include "world/p_sectors.h"
#include "world/p_switch.h"
#include "world/p_teleport.h"

namespace {

// Monsters neither use nor open doors through lines with this flag.
constexpr int16_t ML_SECRET = 0x0020;
// The low three bits hold the trigger: 0 and 1 are crossed, 2, 3, 6 and 7 used, 4 and 5 shot. The
// odd number of each pair can be repeated.
constexpr uint16_t GEN_TRIGGERMASK = 7;
constexpr uint16_t GEN_MONSTERS = 0x20;
// Doors keep their monster permission in this bit; the other unlocked families use GEN_MONSTERS.
constexpr uint16_t GEN_DOORMONSTERS = 0x80;
// Tested for floors and ceilings only: a monster may not start one with either of these bits set.
constexpr uint16_t GEN_PLANEMODEL = 0x0C00;
constexpr int32_t CLASSIC_LIMIT = 300;

// Crossed once, crossed repeatedly, used once, used repeatedly. The values index the columns of
// CLASSIC_ROWS, so their order must not change alone.
enum trigger_e : uint8_t { W1, WR, S1, SR, NUMTRIGGERS };
enum entry_e : uint8_t { CROSS, USE, SHOOT };

// One mover operation of the classic table with its fixed arguments.
struct lineaction_t {
  bool (*run)(line_t* line, int32_t side, mobj_t* thing, int32_t a, int32_t b);
  int32_t a = 0, b = 0;
  bool exit = false;  // a switch turns before the level ends
};

// These adapters give the movers the one signature that lineaction_t can store. Arguments a mover
// has no use for stay unnamed: side matters to the teleports only, thing to them and the locked
// doors.
bool Doors(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_StartDoors(l, a); }
bool LockedDoor(line_t* l, int32_t, mobj_t* t, int32_t a, int32_t) { return P_StartLockedDoor(l, a, t); }
bool Floors(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_StartFloorMovers(l, a); }
bool FloorTexture(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_ChangeFloorTexture(l, a); }
bool Stairs(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_StartStairs(l, a); }
bool Donut(line_t* l, int32_t, mobj_t*, int32_t, int32_t) { return P_StartDonut(l); }
bool Elevators(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_StartElevators(l, a); }
bool Ceilings(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_StartCeilingMovers(l, a); }
bool CeilingThenFloor(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) {
  // The ceiling result is stored first so that both movers are started; joining the two calls with
  // || would skip the floors whenever a ceiling had moved.
  const bool ceiling = P_StartCeilingMovers(l, a);
  return P_StartFloorMovers(l, a) || ceiling;
}
bool StopCeilings(line_t* l, int32_t, mobj_t*, int32_t, int32_t) { return P_StopCeilingMovers(l); }
bool Platforms(line_t* l, int32_t, mobj_t*, int32_t a, int32_t b) { return P_StartPlatforms(l, a, b); }
bool StopPlatforms(line_t* l, int32_t, mobj_t*, int32_t, int32_t) { return P_StopPlatforms(l); }
bool LightsOn(line_t* l, int32_t, mobj_t*, int32_t a, int32_t) { return P_TurnTagLightsOn(l, a); }
bool Strobing(line_t* l, int32_t, mobj_t*, int32_t, int32_t) { return P_StartLightStrobing(l); }
bool LightsOff(line_t* l, int32_t, mobj_t*, int32_t, int32_t) { return P_TurnTagLightsOff(l); }
bool Teleport(line_t* l, int32_t s, mobj_t* t, int32_t, int32_t) { return P_TeleportToMarker(l, s, t); }
bool Silent(line_t* l, int32_t s, mobj_t* t, int32_t, int32_t) { return P_SilentTeleportToMarker(l, s, t); }
bool LineToLine(line_t* l, int32_t s, mobj_t* t, int32_t a, int32_t) { return P_LineToLineTeleport(l, s, t, a != 0); }
bool Exit(line_t*, int32_t, mobj_t*, int32_t, int32_t) {
  P_CompleteLevel();
  return true;
}
bool SecretExit(line_t*, int32_t, mobj_t*, int32_t, int32_t) {
  P_CompleteLevelSecret();
  return true;
}

// The classic table: an operation and its specials under W1, WR, S1, SR.
struct classicrow_t {
  lineaction_t action;
  // Up to three specials for each trigger; unused places are zero and are skipped when the table
  // is built.
  int16_t specials[NUMTRIGGERS][3];
};

// The row {Doors, 1} reads: P_StartDoors with kind 1 runs for special 16 crossed once, 76 crossed
// repeatedly, 175 used once and 196 used repeatedly. A number may stand in one place only, as a
// later row would overwrite it, and must stay below CLASSIC_LIMIT because the table is filled
// without a range check.
const classicrow_t CLASSIC_ROWS[] = {
    {{Doors, 0}, {{4}, {90}, {29}, {63}}},
    {{Doors, 1}, {{16}, {76}, {175}, {196}}},
    {{Doors, 2}, {{3}, {75}, {50}, {42}}},
    {{Doors, 3}, {{2}, {86}, {103}, {61}}},
    {{Doors, 5}, {{108}, {105}, {111}, {114}}},
    {{Doors, 6}, {{109}, {106}, {112}, {115}}},
    {{Doors, 7}, {{110}, {107}, {113}, {116}}},
    {{LockedDoor, 6}, {{}, {}, {133, 135, 137}, {99, 134, 136}}},
    {{Floors, 0}, {{19}, {83}, {102}, {45}}},
    {{Floors, 1}, {{38}, {82}, {23}, {60}}},
    {{Floors, 2}, {{36}, {98}, {71}, {70}}},
    {{Floors, 3}, {{5}, {91}, {101}, {64}}},
    {{Floors, 4}, {{119}, {128}, {18}, {69}}},
    {{Floors, 5}, {{219}, {220}, {221}, {222}}},
    {{Floors, 8}, {{30}, {96}, {158, 176}, {}}},
    {{Floors, 9}, {{37}, {84}, {159}, {177}}},
    {{Floors, 10}, {{58}, {92}, {161}, {180}}},
    {{Floors, 12}, {{59}, {93}, {160}, {179}}},
    {{Floors, 13}, {{56}, {94}, {55}, {65}}},
    {{Floors, 14}, {{130}, {129}, {131}, {132}}},
    {{Floors, 16}, {{142}, {147}, {140}, {178}}},
    {{FloorTexture, 0}, {{153}, {154}, {189}, {190}}},
    {{FloorTexture, 1}, {{239}, {240}, {241}, {78}}},
    {{Stairs, 0}, {{8}, {256}, {7}, {258}}},
    {{Stairs, 1}, {{100}, {257}, {127}, {259}}},
    {{Donut}, {{146}, {155}, {9}, {191}}},
    {{Elevators, 0}, {{227}, {228}, {229}, {230}}},
    {{Elevators, 1}, {{231}, {232}, {233}, {234}}},
    {{Elevators, 2}, {{235}, {236}, {237}, {238}}},
    {{Ceilings, 0}, {{145}, {152}, {41}, {43}}},
    {{Ceilings, 1}, {{40}, {}, {}, {}}},
    {{Ceilings, 2}, {{199}, {201}, {203}, {205}}},
    {{Ceilings, 3}, {{200}, {202}, {204}, {206}}},
    {{Ceilings, 4}, {{44}, {72}, {167}, {187}}},
    {{Ceilings, 5}, {{25}, {73}, {49}, {184}}},
    {{Ceilings, 6}, {{6}, {77}, {164}, {183}}},
    {{Ceilings, 7}, {{141}, {150}, {165}, {185}}},
    {{CeilingThenFloor, 1}, {{}, {151}, {166}, {186}}},
    {{StopCeilings}, {{57}, {74}, {168}, {188}}},
    {{Platforms, 0, 0}, {{53}, {87}, {162}, {181}}},
    {{Platforms, 1, 0}, {{10}, {88}, {21}, {}}},
    {{Platforms, 1, 1}, {{}, {}, {}, {62}}},
    {{Platforms, 2, 24}, {{143}, {148}, {15}, {66}}},
    {{Platforms, 2, 32}, {{144}, {149}, {14}, {67}}},
    {{Platforms, 3, 0}, {{22}, {95}, {20}, {68}}},
    {{Platforms, 4, 0}, {{121}, {120}, {122}, {123}}},
    {{Platforms, 7, 0}, {{}, {212}, {}, {211}}},
    {{StopPlatforms}, {{54}, {89}, {163}, {182}}},
    {{LightsOn, 0}, {{12}, {80}, {169}, {192}}},
    {{LightsOn, 35}, {{35}, {79}, {170}, {139}}},
    {{LightsOn, 255}, {{13}, {81}, {171}, {138}}},
    {{Strobing}, {{17}, {156}, {172}, {193}}},
    {{LightsOff}, {{104}, {157}, {173}, {194}}},
    {{Teleport}, {{39, 125}, {97, 126}, {174}, {195}}},
    {{Silent}, {{207, 268}, {208, 269}, {209}, {210}}},
    {{LineToLine, 0}, {{243, 266}, {244, 267}, {}, {}}},
    {{LineToLine, 1}, {{262, 264}, {263, 265}, {}, {}}},
    {{Exit, 0, 0, true}, {{52}, {}, {11}, {}}},
    {{SecretExit, 0, 0, true}, {{}, {124}, {51}, {}}},
};

struct classicentry_t {
  // Nil marks a number that no row names.
  const lineaction_t* action = nullptr;
  trigger_e trigger = W1;
};

// Turns the rows into an array indexed by special, built on the first call and kept. Special 109,
// for example, leads to the action {Doors, 6} with trigger W1. The entries point into
// CLASSIC_ROWS, so they stay valid as long as the program runs.
const std::array<classicentry_t, CLASSIC_LIMIT>& ClassicTable() {
  static const std::array<classicentry_t, CLASSIC_LIMIT> table = [] {
    std::array<classicentry_t, CLASSIC_LIMIT> t{};
    for (const classicrow_t& row : CLASSIC_ROWS)
      for (uint8_t trigger = 0; trigger < NUMTRIGGERS; trigger++)
        for (int16_t special : row.specials[trigger])
          if (special) t[static_cast<size_t>(special)] = {&row.action, static_cast<trigger_e>(trigger)};
    return t;
  }();
  return table;
}

// Gives an entry only if its trigger suits the caller's entry point: special 29 is S1, so crossing
// such a line finds nothing. The range test has to come before the table is indexed.
const classicentry_t* ClassicEntry(int32_t special, trigger_e once, trigger_e again) {
  if (special <= 0 || special >= CLASSIC_LIMIT) return nullptr;
  const classicentry_t& entry = ClassicTable()[static_cast<size_t>(special)];
  return entry.action && (entry.trigger == once || entry.trigger == again) ? &entry : nullptr;
}

bool Run(const classicentry_t& entry, line_t* line, int32_t side, mobj_t* thing) {
  return entry.action->run(line, side, thing, entry.action->a, entry.action->b);
}

template <size_t N>
bool IsAnyOf(int32_t special, const int16_t (&list)[N]) {
  return std::find(std::begin(list), std::end(list), special) != std::end(list);
}

// Specials that an object without a player may cross. Each number of MONSTERS_ONLY must be here as
// well, or nothing could trigger it.
constexpr int16_t MONSTER_CROSSABLE[] = {4, 10, 39, 88, 97, 125, 126, 207, 208, 243, 244, 262, 263, 264, 265, 266, 267, 268, 269};
constexpr int16_t MONSTERS_ONLY[] = {125, 126, 264, 265, 266, 267, 268, 269};
constexpr int16_t MONSTER_USABLE[] = {1, 32, 33, 34, 174, 195, 209, 210};
// These have no row in CLASSIC_ROWS; P_UseSpecialLine hands them to P_OpenManualDoor before it
// looks in the table.
constexpr int16_t MANUAL_DOORS[] = {1, 26, 27, 28, 31, 32, 33, 34, 117, 118};
// Read only by P_IsKnownLineSpecial, so it has to be kept in step with the cases of
// P_ShootSpecialLine.
constexpr int16_t SHOT_SPECIALS[] = {24, 46, 47, 197, 198};
constexpr int16_t PROJECTILES[] = {MT_BRUISERSHOT, MT_TROOPSHOT, MT_HEADSHOT, MT_ROCKET, MT_PLASMA, MT_BFG};

// The generalised families, highest first.
struct genfamily_t {
  int32_t base;
  bool (*start)(line_t* line);
};
constexpr genfamily_t GEN_FAMILIES[] = {
    {GENFLOORBASE, P_StartGenFloor}, {GENCEILINGBASE, P_StartGenCeiling},   {GENDOORBASE, P_StartGenDoor},
    {GENLOCKEDBASE, P_StartGenLockedDoor}, {GENLIFTBASE, P_StartGenLift}, {GENSTAIRSBASE, P_StartGenStairs},
    {GENCRUSHERBASE, P_StartGenCrusher},
};

// The first base not above the special wins, which is why the families must stay in descending
// order. Nil is impossible for a special that passed IsGeneralised, since GENCRUSHERBASE is itself
// in the list; GenActivate relies on that.
const genfamily_t* GenFamily(uint16_t special) {
  for (const genfamily_t& family : GEN_FAMILIES)
    if (special >= family.base) return &family;
  return nullptr;
}

// Which triggers each entry point takes, and which of them need no tag.
bool EntryTakes(entry_e entry, uint16_t trigger) {
  switch (entry) {
    case CROSS:
      return trigger <= 1;
    case USE:
      return trigger == 2 || trigger == 3 || trigger == 6 || trigger == 7;
    case SHOOT:
      return trigger == 4 || trigger == 5;
  }
  return false;
}

// Refuses a trigger of another entry point, then checks the object, then the tag. A missing thing
// is treated like a monster: it can never start a locked door and needs the family's permission
// bit for the rest.
bool GenPermits(entry_e entry, const genfamily_t& family, uint16_t special, line_t* line, mobj_t* thing) {
  const uint16_t trigger = special & GEN_TRIGGERMASK;
  if (!EntryTakes(entry, trigger)) return false;
  player_t* player = thing ? thing->player : nullptr;
  if (family.base == GENLOCKEDBASE) {
    if (!player || !P_CanUnlockGenDoor(line, player)) return false;
  } else if (!player) {
    if (family.base == GENDOORBASE) {
      if (!(special & GEN_DOORMONSTERS) || (line->flags & ML_SECRET)) return false;
    } else if (!(special & GEN_MONSTERS)) {
      // The comparison covers floors and ceilings together, as only these two families start at
      // GENCEILINGBASE or above.
      return false;
    } else if (family.base >= GENCEILINGBASE && (special & GEN_PLANEMODEL)) {
      return false;
    }
  }
  // With tag 0 only the used triggers 6 and 7 and lifts that are shot get through.
  const bool untagged = (entry == USE && trigger >= 6) || (entry == SHOOT && family.base == GENLIFTBASE);
  return line->Tag != 0 || untagged;
}

// A generalised special at the entry point; true when the entry took it.
bool GenActivate(entry_e entry, line_t* line, mobj_t* thing) {
  const auto special = static_cast<uint16_t>(line->Special);
  const genfamily_t* family = GenFamily(special);
  if (!GenPermits(entry, *family, special, line, thing)) return false;
  // A permitted line whose mover did not start still counts as taken, but keeps its special and
  // its texture for another try.
  if (!family->start(line)) return true;
  switch (special & GEN_TRIGGERMASK) {
    case 0:
    case 6:
      // Triggers 0 and 6 have no switch to turn, so the line is spent here directly. Triggers 1
      // and 7 reach the default and stay as they are.
      line->Special = 0;
      break;
    case 2:
    case 4:
      P_ChangeSwitchTexture(line, false);
      break;
    case 3:
    case 5:
      P_ChangeSwitchTexture(line, true);
      break;
    default:
      break;
  }
  return true;
}

// Special is a signed 16-bit field, so the higher generalised numbers are stored as negatives:
// -24576 reads as 40960. A signed comparison would miss them.
bool IsGeneralised(int16_t special) { return static_cast<uint16_t>(special) >= GENCRUSHERBASE; }

// The switch turns (spent, or back again later), then the exit runs.
void RunSwitched(const classicentry_t& entry, line_t* line, int32_t side, mobj_t* thing, bool useAgain) {
  // An exit turns its switch without waiting for a result; other actions run first and turn it
  // only if they report a start.
  if (entry.action->exit) {
    P_ChangeSwitchTexture(line, useAgain);
    Run(entry, line, side, thing);
  } else if (Run(entry, line, side, thing)) {
    P_ChangeSwitchTexture(line, useAgain);
  }
}

// Level-start properties and the specials of the spawners.
constexpr int16_t LEVEL_START_SPECIALS[] = {48,  85,  213, 214, 215, 216, 217, 218, 223, 224, 225, 226,
                                            242, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
                                            260, 261, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280,
                                            281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292,
                                            386, 387, 388, 389, 390, 391};

}  // namespace

// Needs an object, as mo is read without a test. Listed projectiles are dropped before the
// generalised test, so they set off neither kind of special.
void P_CrossSpecialLine(int32_t linenum, int32_t oldside, mobj_t* mo) {
  line_t* line = &Lines[linenum];
  const bool player = mo->player != nullptr;
  if (!player && IsAnyOf(mo->type, PROJECTILES)) return;
  if (IsGeneralised(line->Special)) {
    GenActivate(CROSS, line, mo);
    return;
  }
  const int32_t special = line->Special;
  if (!player && !IsAnyOf(special, MONSTER_CROSSABLE)) return;
  if (player && IsAnyOf(special, MONSTERS_ONLY)) return;
  if (!P_CheckTag(line)) return;
  const classicentry_t* entry = ClassicEntry(special, W1, WR);
  // Only a W1 line whose action reports success loses its special; after a failed start, such as a
  // refused teleport, it can be crossed again.
  if (entry && Run(*entry, line, oldside, mo) && entry->trigger == W1) line->Special = 0;
}

// True means that the line took the use, not that something moved: a switch whose mover failed to
// start still returns true.
bool P_UseSpecialLine(mobj_t* mo, line_t* line, int32_t side) {
  // Use from the back is refused for generalised lines too, because this test comes first.
  if (side == 1 && line->Special != 124) return false;
  if (IsGeneralised(line->Special)) return GenActivate(USE, line, mo);
  const int32_t special = line->Special;
  // Monsters need both a listed special and a line without the secret flag; players skip this
  // test.
  if (!mo->player && ((line->flags & ML_SECRET) || !IsAnyOf(special, MONSTER_USABLE))) return false;
  if (!P_CheckTag(line)) return false;
  if (IsAnyOf(special, MANUAL_DOORS)) {
    P_OpenManualDoor(line, mo);
    return true;
  }
  const classicentry_t* entry = ClassicEntry(special, S1, SR);
  if (!entry) return false;
  RunSwitched(*entry, line, side, mo, entry->trigger == SR);
  return true;
}

void P_ShootSpecialLine(mobj_t* mo, line_t* line) {
  if (IsGeneralised(line->Special)) {
    GenActivate(SHOOT, line, mo);
    return;
  }
  const int32_t special = line->Special;
  // The shooter may be nil here and then counts as a non-player, for whom only special 46 works.
  if (!(mo && mo->player) && special != 46) return;
  if (!P_CheckTag(line)) return;
  switch (special) {
    case 24:
      // Specials 24 and 47 turn their switch for good only when a mover started, so a shot without
      // effect does not use them up.
      if (P_StartFloorMovers(line, 3)) P_ChangeSwitchTexture(line, false);
      break;
    case 46:
      // The result is ignored: this repeatable switch turns on each accepted hit, even if no door
      // starts.
      P_StartDoors(line, 3);
      P_ChangeSwitchTexture(line, true);
      break;
    case 47:
      if (P_StartPlatforms(line, 3, 0)) P_ChangeSwitchTexture(line, false);
      break;
    case 197:
      // The switch turns before the level ends, the same order as in RunSwitched.
      P_ChangeSwitchTexture(line, false);
      P_CompleteLevel();
      break;
    case 198:
      P_ChangeSwitchTexture(line, false);
      P_CompleteLevelSecret();
      break;
    default:
      break;
  }
}

// Zero, a line without a special, counts as known. The cast makes 40960 and -24576 the same
// generalised number, so both forms are accepted.
bool P_IsKnownLineSpecial(int32_t special) {
  if (special == 0 || IsGeneralised(static_cast<int16_t>(special))) return true;
  if (special > 0 && special < CLASSIC_LIMIT && ClassicTable()[static_cast<size_t>(special)].action) return true;
  // Manual doors, level-start properties and shot specials have no table entry and would be
  // reported as unknown without these lists.
  return IsAnyOf(special, MANUAL_DOORS) || IsAnyOf(special, LEVEL_START_SPECIALS) ||
         IsAnyOf(special, SHOT_SPECIALS);
}
