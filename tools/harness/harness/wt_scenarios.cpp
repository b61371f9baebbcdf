#include "harness/wt_scenarios.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>

#include "Base/d_types.h"
#include "Base/c_print.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_actorevaluator.h"
#include "scripting/sc_params.h"
#include "scripting/sc_statenames.h"
#include "strip_map.h"
#include "tarno_records.h"
#include "timed_type.h"
#include "two_rooms.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/info_params.h"
#include "world/p_actmotion.h"
#include "world/p_ceilings.h"
#include "world/p_customparams.h"
#include "world/p_doors.h"
#include "world/p_enemy.h"
#include "world/p_floor.h"
#include "world/p_genmovers.h"
#include "world/p_level.h"
#include "world/p_lights.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_patchvalues.h"
#include "world/p_plats.h"
#include "world/p_player.h"
#include "world/p_radius.h"
#include "world/p_pspr.h"
#include "world/p_switch.h"
#include "world/p_ticker.h"
#include "world/tz_ship.h"
#include "world/tz_records.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// Two rooms: the left one tall, the right one a step of 24 up under a lower
// ceiling; the four player starts in the left room facing east.
TMapBuilder TwoRoomsMap() {
  TMapSector left;
  left.ceiling = 256;
  TMapSector right;
  right.floor = 24;
  right.ceiling = 200;
  TMapBuilder map = TwoRoomsWithNode(left, right);
  map.things = {{64, 64, 0, 1, 7}, {64, 192, 0, 2, 7}, {192, 64, 0, 3, 7}, {192, 192, 0, 4, 7}};
  return map;
}

// Objects that animate, draw random tics and remove themselves.
void TwoRoomsObjects() {
  const struct {
    const char* type;
    fixed_t x, y;
  } objects[] = {
      {"Barrel", 128 * U, 128 * U}, {"Barrel", 384 * U, 64 * U},  {"Teleport Flash", 320 * U, 192 * U},
      {"Blood Splat", 96 * U, 160 * U}, {"Item Respawn Fog", 448 * U, 200 * U},
  };
  for (const auto& o : objects) P_SpawnMobj(o.x, o.y, ONFLOORZ, nullptr, Info_GetMobjNumForName(o.type));
}

// 200 tics: thrust, turns, look, roll and the fly keys for player 0; player 1
// strafes, turns the other way and fires.
constexpr const char* TWO_ROOMS_SCRIPT = R"(# The first trace: the ships' controls one after another.
20 0 forwardmove=50                     # thrust from rest
15 0 forwardmove=50 angleturn=640       # a left turn while thrusting
15 0 angleturn=-1280 look=256           # turn back, look up
10 0 look=3840                          # look down
10 0 look=2048                          # centre the view
20 0 forwardmove=25 lookleftright=7     # roll
10 0 lookleftright=0                    # roll back
15 0 flyup=1                            # climb
15 0 flydown=1                          # sink
20 0 forwardmove=-30 sidemove=40        # backwards and aside
30 0 forwardmove=100 angleturn=300 buttons=1
20 0
40 1 sidemove=-24 angleturn=-512
60 1 forwardmove=40 buttons=1 look=8
100 1 buttons2=2 forwardmove=50
)";

// The type made a missile: flying for ever, dying into the given state.
int32_t AuthorMissile(int32_t type, const char* name, int32_t deathstate) {
  const int32_t flight = Info_GetNewState();
  states[flight].tics = -1;
  mobjinfo_t& info = mobjinfo[type];
  Info_SetMobjName(info, name);
  info.SpawnState = flight;
  info.DeathState = deathstate;
  info.SpawnHealth = 1;
  info.Radius = 8 * U;
  info.Height = 8 * U;
  info.Speed = 20 * U;
  info.Flags = MF_MISSILE | MF_NOGRAVITY | MF_DROPOFF | MF_NOBLOCKMAP;
  info.Flags3_ex = MF3_EX_CANDAMAGEWALLS;
  info.Alpha = U;
  info.Scale = U;
  return type;
}

// A missile type appended to the tables.
int32_t MissileType(const char* name, int32_t deathstate) {
  return AuthorMissile(Info_GetNewMobjInfo(), name, deathstate);
}

// Missiles into the walls, one whose death state removes it at once and one
// that burns out; barrels shoved west and south into pushable barrels, one
// taking a quarter of the push and one its push factor. Player 0 only flies
// a slow right turn.
void WallsAndPushesObjects() {
  const int32_t burn = Info_GetNewState();
  states[burn].tics = 6;
  const int32_t gone = Info_GetNewState();  // 0 tics into the null state
  const int32_t vanishing = MissileType("Vanishing Shot", gone);
  const int32_t burning = MissileType("Burning Shot", burn);
  const struct {
    int32_t type;
    fixed_t x, y, momx, momy;
  } shots[] = {
      {vanishing, 300 * U, 128 * U, 20 * U, 3 * U},
      {burning, 300 * U, 160 * U, 17 * U + 5, -9 * U},
      {vanishing, 200 * U, 100 * U, -13 * U - 7, -11 * U},
      {burning, 120 * U, 200 * U, -3, 19 * U},
  };
  for (const auto& s : shots) {
    mobj_t* mo = P_SpawnMobj(s.x, s.y, 40 * U, nullptr, s.type);
    mo->momx = s.momx;
    mo->momy = s.momy;
  }
  const int32_t barrel = Info_GetMobjNumForName("Barrel");
  const struct {
    fixed_t x, y, momx, momy;
    bool pushable;
    fixed_t pushfactor;
  } barrels[] = {
      {150 * U, 128 * U, 0, 0, true, 0},
      {210 * U, 131 * U, -7 * U - 3, 0, false, 0},
      {400 * U, 100 * U, 0, 0, true, U / 4},
      {398 * U, 170 * U, 1, -6 * U - 1, false, 0},
  };
  for (const auto& b : barrels) {
    mobj_t* mo = P_SpawnMobj(b.x, b.y, ONFLOORZ, nullptr, barrel);
    mo->momx = b.momx;
    mo->momy = b.momy;
    if (b.pushable) mo->flags2_ex |= MF2_EX_PUSHABLE;
    mo->pushfactor = b.pushfactor;
  }
}

// The two rooms with a damaging secret in the right one (10 damage a second)
// and three scrolling walls.
TMapBuilder SpecialsMap() {
  TMapBuilder map = TwoRoomsMap();
  map.sectors[1].special = 0xC0;
  map.lines[0].special = 48;
  map.lines[2].special = 277;
  map.lines[4].special = 85;
  return map;
}

// A button that turns a wall of the left room back after 100 tics.
void SpecialsObjects() { P_StartButton(&Lines[5], middle, 3, 100); }

// A type appended to the tables, opaque at its natural size.
int32_t FixtureType(const char* name, int32_t spawnstate, int32_t health, fixed_t radius, fixed_t height,
                    uint32_t flags) {
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo_t& info = mobjinfo[type];
  Info_SetMobjName(info, name);
  info.SpawnState = spawnstate;
  info.SpawnHealth = health;
  info.Radius = radius;
  info.Height = height;
  info.Flags = flags;
  info.Alpha = info.Scale = U;
  return type;
}

// A pickup type standing for ever in a state showing the sprite.
int32_t PickupType(const char* name, const char* sprite) {
  const int32_t stand = Info_GetNewState();
  states[stand].tics = -1;
  states[stand].sprite = Info_GetSpriteNumForName(sprite);
  return FixtureType(name, stand, 1000, 20 * U, 16 * U, MF_SPECIAL);
}

// Every 10 tics the players near the hurter that see it are hurt.
void HurtPlayers(mobj_t* actor, player_t*, pspdef_t*) { P_DamageInRadiusPlayers(actor, actor, 60, 60); }

// Sprite pickups and the game's own along player 0's way east, then the
// right room's hurter. The ship flies east through them and on into the
// right room.
void PickupsObjects() {
  // The harness's players start with empty records: player 0 gets a ship's
  // shield and room for ammunition.
  player_t& player = players[0];
  player.health = player.mo->health = 100;
  std::copy(std::begin(maxammo), std::end(maxammo), player.maxammo);
  const int32_t clip = PickupType("Clip", "CLIP");
  const int32_t shells = PickupType("Shells", "SHEL");
  const int32_t key = PickupType("Key", "BKEY");
  const int32_t supplies = PickupType("Supplies", "TNT1");
  mobjinfo[supplies].Flags3_ex = MF3_EX_CUSTOMPICKUP;
  mobjinfo[supplies].AmmoAdd[1] = 7;
  mobjinfo[supplies].PlasmaBomb = 2;
  mobjinfo[supplies].EnergyInc = 5;
  const int32_t pickups[][2] = {{clip, 100}, {shells, 140}, {supplies, 150}, {key, 180}, {supplies, 220}};
  for (const auto& p : pickups) P_SpawnMobj(p[1] * U, 64 * U, ONFLOORZ, nullptr, p[0]);

  const int32_t hurt = Info_GetNewState();
  states[hurt].tics = 10;
  states[hurt].nextstate = static_cast<uint16_t>(hurt);
  states[hurt].action = HurtPlayers;
  const int32_t hurter = PickupType("Hurter", "TNT1");
  mobjinfo[hurter].SpawnState = hurt;
  mobjinfo[hurter].Flags = MF_NOGRAVITY;
  P_SpawnMobj(448 * U, 128 * U, 100 * U, nullptr, hurter);
}

// The left room glows and starts a slow stair that climbs into the right
// room; there a crusher works over a monster under a strobing light.
void MoversObjects() {
  line_t stairline{};
  stairline.Tag = 1;
  Sectors[0].Tag = 1;
  P_StartStairs(&stairline, 0);
  line_t crusherline{};
  crusherline.Tag = 2;
  Sectors[1].Tag = 2;
  P_StartCeilingMovers(&crusherline, CEILING_CRUSHANDRAISE);
  P_SpawnGlowLight(&Sectors[0]);
  P_SpawnStrobeLight(&Sectors[1], SLOWDARK, false);
  P_SpawnMobj(384 * U, 128 * U, ONFLOORZ, nullptr, Info_GetMobjNumForName("Trooper"));
}

// The right room's ceiling opens as a door to 252, waits and closes onto its
// floor; the left room's floor runs as a perpetual lift between 0 and 24
// under the players.
void DoorsAndLiftsObjects() {
  line_t doorline{};
  doorline.Tag = 3;
  Sectors[1].Tag = 3;
  P_StartDoors(&doorline, DOOR_NORMAL);
  line_t liftline{};
  liftline.Tag = 4;
  Sectors[0].Tag = 4;
  P_StartPlatforms(&liftline, PLAT_PERPETUALRAISE, 0);
}

// A state of the tics and action with its parameter text.
int32_t ActionState(int32_t tics, actionf_t action, const char* params, int32_t next) {
  const int32_t n = Info_GetNewState();
  states[n].tics = tics;
  states[n].action = action;
  states[n].params = params ? new TCustomParamList(params) : nullptr;
  states[n].nextstate = static_cast<uint16_t>(next);
  return n;
}

// A solid, shootable type of monster size that starts in the state.
int32_t StandingType(const char* name, int32_t spawnstate, int32_t health) {
  const int32_t type = Info_GetNewMobjInfo();
  Info_SetMobjName(type, name);
  mobjinfo_t& info = mobjinfo[type];
  info.SpawnState = spawnstate;
  info.SpawnHealth = health;
  info.Radius = 20 * U;
  info.Height = 56 * U;
  info.Flags = MF_SOLID | MF_SHOOTABLE;
  info.Alpha = info.Scale = U;
  return type;
}

// A monster in the right room that counts its rounds in a custom parameter,
// then by chance either fires at player 0's ship or sheds debris; after 20
// rounds it only sheds.
void ActionsObjects() {
  // The ship keeps the player type's full width for the shots aimed at it.
  for (int32_t i = 0; i < NumSectors; i++) Sectors[i].gamesectorflags = GSF_TIGHTPASSAGE;
  const int32_t chipgone = ActionState(20, nullptr, nullptr, 0);
  const int32_t chip = Info_GetNewMobjInfo();
  Info_SetMobjName(chip, "Debris Chip");
  mobjinfo[chip].SpawnState = chipgone;
  mobjinfo[chip].Radius = 2 * U;
  mobjinfo[chip].Height = 2 * U;
  mobjinfo[chip].Flags = MF_NOBLOCKMAP | MF_DROPOFF;
  mobjinfo[chip].Alpha = mobjinfo[chip].Scale = U;
  const int32_t burn = ActionState(6, nullptr, nullptr, 0);
  const int32_t shot = MissileType("Action Shot", burn);
  mobjinfo[shot].Speed = 12;  // whole units: the missile action promotes it
  // The first move cuts a lasting state to a tic: the flight goes on in a ring.
  states[mobjinfo[shot].SpawnState].nextstate = static_cast<uint16_t>(mobjinfo[shot].SpawnState);

  const int32_t count = numstates;
  const int32_t choose = count + 1, fire = count + 2, shed = count + 3, chance = count + 4;
  ActionState(4, A_AddCustomParam, "(ROUNDS, 1)", choose);
  const std::string toshed = "(ROUNDS, 20, S_NULL+" + std::to_string(shed) + ")";
  ActionState(0, A_GoToIfCustomParamGreater, toshed.c_str(), chance);
  ActionState(6, A_CustomMissile, "(\"Action Shot\", 24, 8, 5, 0)", count);
  ActionState(5, A_SpawnDebris, "(\"Debris Chip\", 2, 0.5)", count);
  ActionState(3, A_Jump, "(96, -1)", fire);  // back to shed, else on to fire

  const int32_t monster = StandingType("Counter", count, 1000);
  mobj_t* mo = P_SpawnMobj(384 * U, 128 * U, ONFLOORZ, nullptr, monster);
  mo->angle = ANG180;
  mo->target = players[0].mo;
}

// Two monsters whose custom parameter grows by an expression of a random
// range and their own place, and who jump back by a random chance.
void ExpressionsObjects() {
  if (!ActorEvaluator) SC_InitActorEvaluator();
  const int32_t count = numstates;
  const int32_t jump = count + 1;
  const int32_t add = ActionState(3, A_AddCustomParam, nullptr, jump);
  states[add].params = new TActionParamList("(ROUNDS, RANDOM(1,6)*2+X/64+IF(HEALTH<50,1,0))");
  const int32_t chance = ActionState(2, A_Jump, nullptr, count);
  states[chance].params = new TActionParamList("(RANDOM(64,128), -1)");
  const int32_t monster = StandingType("Reckoner", count, 100);
  P_SpawnMobj(384 * U, 128 * U, ONFLOORZ, nullptr, monster);
  P_SpawnMobj(448 * U, 192 * U, ONFLOORZ, nullptr, monster);
}

// A floating type that runs the steering action every few tics, for ever.
int32_t SteeringType(const char* name, actionf_t action, const char* params, int32_t tics, int32_t speed) {
  const int32_t state = Info_GetNewState();
  ActionState(tics, action, params, state);
  const int32_t type = FixtureType(name, state, 100, 12 * U, 24 * U, MF_NOGRAVITY | MF_FLOAT | MF_DROPOFF);
  mobjinfo[type].Speed = speed;
  return type;
}

// Three objects steered by player 0's ship in the left room: one follows it
// as its master, one homes on the nearest ship, one matches its height.
void SteerObjects() {
  mobj_t* ship = players[0].mo;
  const int32_t follower = SteeringType("Follower", A_FollowMaster, "(48, 8, 16, 4, 8, 6, 2)", 1, 8 * U);
  const int32_t homer = SteeringType("Homer", A_TraceNearestPlayer, "(200, 10)", 2, 4 * U);
  const int32_t matcher = SteeringType("Matcher", A_MatchTargetZ, "(0.5, 2, 3)", 1, 2);
  P_SpawnMobj(160 * U, 64 * U, 40 * U, nullptr, follower)->master = ship;
  P_SpawnMobj(200 * U, 200 * U, ONFLOORZ, nullptr, homer);
  mobj_t* mo = P_SpawnMobj(96 * U, 192 * U, 80 * U, nullptr, matcher);
  mo->target = ship;
}

// A drone derived from a hover type that jumps by labels: a random pick of
// its own see state, its parent's spawn state and its custom label Hop, a
// label with an offset, a jump back by number and the parent's go-to to SELF.
void LabelsObjects() {
  SC_ShutDown();
  SC_Init();
  const int32_t spawn = numstates;
  const int32_t rest = spawn + 1, see = spawn + 2, hop = spawn + 3, hover = spawn + 4;
  ActionState(4, A_Jump, "(160, \"RANDOMPICK(SEE, SUPER::SPAWN, DRONE::HOP)\")", rest);
  ActionState(3, nullptr, nullptr, spawn);
  ActionState(5, A_Jump, "(256, \"Spawn + 1\")", spawn);
  ActionState(2, A_Jump, "(128, -3)", rest);
  ActionState(6, A_GoTo, "(100, \"SELF::SPAWN\")", hover);
  SC_PadStateNames(hop);
  StateNames->Add("S_DRONE4, S_DRONE_HOP");
  const int32_t parent = FixtureType("Hover", hover, 100, 16 * U, 32 * U, MF_SOLID | MF_SHOOTABLE);
  const int32_t drone = FixtureType("Drone", spawn, 100, 16 * U, 32 * U, MF_SOLID | MF_SHOOTABLE);
  mobjinfo[drone].InheritsFrom = parent;
  mobjinfo[drone].SeeState = see;
  P_SpawnMobj(384 * U, 128 * U, ONFLOORZ, nullptr, drone);
  P_SpawnMobj(448 * U, 192 * U, ONFLOORZ, nullptr, drone);
}

// A warden in the right room runs a game-API script every four tics: it
// turns the probes (the next type) to player 0's ship and speeds them up,
// spawns one more west of it until there are four, then wears the oldest
// down to 10.
constexpr const char* GAMEAPI_SOURCE = R"(uses ps_game;
var a: TActorArray; i: Integer; k, ship: LongWord;
begin
  ship := GetPlayerActor(0);
  a := Actors.AllType(GetActorMobjType(0) + 1);
  for i := 0 to Length(a) - 1 do begin
    k := a[i];
    SetActorAngle(k, R_PointToAngle2(GetActorX(k), GetActorY(k), GetActorX(ship), GetActorY(ship)));
    if GetActorSpeed(k) = 0 then SetActorMOMY(k, FRACUNIT) else SetActorSpeed(k, GetActorSpeed(k) + FRACUNIT div 4);
  end;
  if Length(a) < 4 then SpawnActorType(GetActorX(0) - (Length(a) + 1) * 40 * FRACUNIT, GetActorY(0), ONFLOORZ, GetActorMobjType(0) + 1)
  else if Actors[a[0]].Health > 10 then TActor(a[0]).Health := TActor(a[0]).Health - 10;
end.
)";

// The script handed to the manager, added once: the script system lives for
// the process; its start-up prints.
void AddScenarioScript(const char* name, const char* source) {
  const TPrintHook print = PrintHook;
  PrintHook = [](const std::string&) {};
  if (!psmanager) PS_Init();
  if (PS_GetScriptIndex(name) < 0) PS_AddSourceScript(name, source, 0);
  psmanager->Add(PS_GetScriptIndex(name));
  PrintHook = print;
}

void GameApiObjects() {
  AddScenarioScript("GAMEAPI", GAMEAPI_SOURCE);
  const int32_t run = numstates;
  ActionState(4, A_RunScript, "(\"GAMEAPI\")", run);
  const int32_t warden = StandingType("Warden", run, 100);
  // The probe: the warden's type + 1, as the script names it.
  FixtureType("Probe", ActionState(-1, nullptr, nullptr, 0), 30, 8 * U, 16 * U, MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY);
  P_SpawnMobj(448 * U, 128 * U, ONFLOORZ, nullptr, warden);
}

// A warden in the right room runs a script every four tics that works the
// level through the geometry and sector API: the right floor climbs a unit
// at a time from its step of 24 to 40 and drops back to 16 (the things
// re-checked each time), the light of the player's room cycles, the shared
// line blocks while the right room holds more than one thing, and the left
// room's gravity follows the right room's thing count.
constexpr const char* LEVELAPI_SOURCE = R"(uses ps_game;
var s: Integer;
begin
  s := GetActorSector(GetPlayerActor(0));
  if TSector(1).FloorHeight < 40 * FRACUNIT then SectorMoveZ(1, FRACUNIT)
  else SetSectorFloorHeight(1, 16 * FRACUNIT);
  SetSectorLightLevel(s, (GetSectorLightLevel(s) + 7) mod 255);
  TLine(6).IsBlocking := Length(GetSectorActors(1)) > 1;
  TSector(0).Gravity := FRACUNIT + Sectors[1].NumActors * 4096;
end.
)";

void LevelApiObjects() {
  AddScenarioScript("LEVELAPI", LEVELAPI_SOURCE);
  const int32_t run = numstates;
  ActionState(4, A_RunScript, "(\"LEVELAPI\")", run);
  P_SpawnMobj(448 * U, 128 * U, ONFLOORZ, nullptr, StandingType("Warden", run, 100));
}

// Three rooms in a row. The player starts in the east room heading west:
// crossing into the middle room it sets off a repeatable lift there, and
// crossing on into the west room a silent teleport sends it back east to the
// marker. The west floor carries westward and a point source in the east room
// pushes ships away.
TMapBuilder LineSpecialsMap() {
  TMapBuilder map = StripMap({{256, 0, 128}, {512, 24, 128}, {768, 0, 128}});
  map.sectors[0].tag = 4;
  map.sectors[1].tag = 2;
  map.sectors[2].tag = 3;
  map.sectors[2].special = 0x200;
  const int16_t lines[][3] = {{0, 252, 4}, {1, 226, 3}, {5, 88, 2}, {2, 208, 3}};
  for (const auto& l : lines) {
    map.lines[static_cast<size_t>(l[0])].special = l[1];
    map.lines[static_cast<size_t>(l[0])].tag = l[2];
  }
  map.things = {{720, 128, 180, 1, 7}, {700, 100, 180, 14, 7}, {600, 200, 0, 5001, 7}};
  return map;
}

// Every weapon, `ammo` of each kind, three gravity-wave charges, energy and a
// shield, the weapon brought up. The game flow's reborn is not run here: the
// ship needs its shield to hold a weapon.
void ArmShip(player_t& p, int32_t ammo, int32_t energy, int32_t shield) {
  for (int32_t& owned : p.weaponowned) owned = 1;
  for (int32_t& kind : p.ammo) kind = ammo;
  p.energy = energy;
  p.afterburner = 20;
  p.gravitywavecharge = 3;
  p.health = p.mo->health = shield;
  P_InitWeaponLayers(&p);
}

// The game's projectiles flying into the rooms' walls, the torpedo splitting
// on its sixth tic; player 0's ship owns every weapon with ammunition, energy
// and power-ups enough to run each for a while.
void WeaponsObjects() {
  for (const char* name : {"MT_TARNOPLASMA", "MT_TARNOPLASMASPREADLEFT", "MT_TARNOPLASMASPREADRIGHT",
                           "MT_TARNOEPCSHELL", "MT_TARNOSEEKINGMISSILE", "MT_TARNONUKE", "MT_TARNOGRAVITYWAVE"})
    MissileType(name, 0);
  const int32_t torpedo = MissileType("MT_TARNOPHASETORPEDO", 0);
  const int32_t split = ActionState(6, A_PhaseTorpedoSplit, nullptr, mobjinfo[torpedo].SpawnState);
  mobjinfo[torpedo].SpawnState = split;
  players[0].neutronpowerups = 3;
  players[0].spreaderpowerups = 6;
  ArmShip(players[0], 40, 400, 100);
}

// Each slot for 70 tics with the attack held, turning slowly and first
// drifting about: the change
// buttons carry the slot (the standard cannon's key steps on to the stronger
// ones).
constexpr const char* WEAPONS_SCRIPT = R"(70 0 buttons=5 angleturn=40 forwardmove=10
70 0 buttons=13 angleturn=-40 forwardmove=-10
70 0 buttons=21 angleturn=40
70 0 buttons=29 angleturn=-40
70 0 buttons=37 angleturn=40
70 0 buttons=45 angleturn=-40
70 0 buttons=53 angleturn=40
70 0 buttons=61 angleturn=-40
70 0 buttons=13 angleturn=40
)";

// Player 0's ship on a low shield with rapid energy and the A.L.D.S.: its
// sound objects, a friend in its way, a monster that sees it (siren and
// lock-on), wall and floor impacts with their smoke, the scraping tight
// passage of the right room and a trail behind it.
void ShipObjects() {
  for (const char* name : {"ENGINESOUND", "MESSAGESOUND", "AMBIENTSOUND"}) {
    const int32_t still = Info_GetNewState();
    states[still].tics = -1;
    FixtureType(name, still, 1, 4 * U, 4 * U, MF_NOGRAVITY | MF_NOBLOCKMAP);
  }
  for (const char* name : {"MT_TARNODRONEHITWALLSMOKE1", "MT_TARNODRONEHITWALLSMOKE2"}) {
    const int32_t fade = Info_GetNewState();
    states[fade].tics = 12;
    FixtureType(name, fade, 1, 4 * U, 4 * U, MF_NOGRAVITY | MF_NOBLOCKMAP);
  }
  MissileType("MT_ALDSLASER", 0);
  const int32_t hover = Info_GetNewState();
  states[hover].tics = -1;
  const int32_t wingman = FixtureType("Wingman", hover, 80, 16 * U, 24 * U, MF_SOLID | MF_SHOOTABLE | MF_NOGRAVITY | MF_FLOAT);
  mobjinfo[wingman].Flags2_ex = MF2_EX_FRIEND;
  mobjinfo[wingman].Speed = 6 * U;
  const int32_t guard = StandingType("Guard", hover, 60);
  mobjinfo[guard].Flags |= MF_COUNTKILL;
  mobjinfo[guard].MissileState = hover;
  P_SpawnMobj(140 * U, 80 * U, 64 * U, nullptr, wingman)->health = 40;
  P_SpawnMobj(448 * U, 128 * U, ONFLOORZ, nullptr, guard);
  Sectors[1].gamesectorflags = GSF_TIGHTPASSAGE;
  player_t& p = players[0];
  p.health = p.mo->health = 20;
  p.energy = 60;
  p.afterburner = 2;
  p.upgrades[up_rapidenergy] = 500;
  p.upgrades[up_rapidshield] = 300;
  p.upgrades[up_alds] = 400;
}

// 700 tics with the afterburner held: along the left room into its walls,
// down onto the floor, through the right room and back.
constexpr const char* SHIP_SCRIPT = R"(120 0 forwardmove=50 buttons2=2 angleturn=100
80 0 forwardmove=60 buttons2=2 flydown=1
150 0 forwardmove=40 sidemove=20 buttons2=2 angleturn=-250 flyup=1
150 0 forwardmove=60 buttons2=2 angleturn=300 flydown=1
200 0 forwardmove=-30 sidemove=-15 buttons2=2 angleturn=-150
)";

// The two rooms over a trigger grid whose columns, on every row, start,
// toggle, stop and toggle again the level's actions; a shot wall there fires
// its trigger. Player 0's ship flies east over them, back and east again.
TMapBuilder TriggersMap() {
  TMapBuilder map = TwoRoomsMap();
  const int16_t columns[8] = {-1, 0, 1, -1, 2, 1, 3, -1};
  std::map<int32_t, int16_t> cells;
  for (int32_t row = 0; row < 4; row++)
    for (int32_t column = 0; column < 8; column++) cells[row * 320 + column] = columns[column];
  map.SetLump(ML_RGRID, "RGRID", TarnoGridLump(cells));
  map.SetLump(ML_RACTION, "RACTION", TarnoTable({TarnoAction(40), TarnoAction(40, 0, 1), TarnoAction(13, 1)}));
  map.SetLump(ML_RTRIGGER, "RTRIGGER",
              TarnoTable({TarnoTrigger({{0, TZ_REF_START}, {2, TZ_REF_STOP}}), TarnoTrigger({{1, TZ_REF_TOGGLE}}),
                          TarnoTrigger({{0, TZ_REF_STOP}, {1, TZ_REF_START}}),
                          TarnoTrigger({{0, TZ_REF_TOGGLE}, {2, TZ_REF_START}})}));
  return map;
}

// The right room's east wall breaks under the shots and fires trigger 2.
void TriggersObjects() {
  line_t& wall = Lines[2];
  wall.wallflags |= 0x400 | WF_DESTRUCTIBLE;
  wall.wallhitpoints = 20;
  wall.walltrigger = 2;
  const int32_t shot = MissileType("Wall Shot", 0);
  mobjinfo[shot].Damage = 8;
  for (int32_t i = 0; i < 3; i++) {
    mobj_t* mo = P_SpawnMobj(440 * U, (60 + 50 * i) * U, 40 * U, nullptr, shot);
    mo->momx = (9 + i) * U;
  }
}

// The level actions on the map and the force fields: the left room's
// ceiling makes a round trip with its sounds while its light blinks, the
// right room glows and is a force field that throws player 0's ship back
// from the shared line, and a transport pad's column rises in the left room.
TMapBuilder MapActionsMap() {
  TMapBuilder map = TwoRoomsMap();
  map.sectors[1].special = 0x0400;
  map.SetLump(ML_RGRID, "RGRID", TarnoGridLump({{0, 0}, {1, 0}}));
  map.SetLump(ML_RMAPGRID, "RMAPGRID", TarnoMapGridLump({{0, {128, 160}}, {1, {128, 160}}}));
  std::string mover(128, '\0'), blink(128, '\0'), glow(128, '\0');
  const auto put = [](std::string& bytes, int32_t at, std::initializer_list<int32_t> values, bool wide) {
    std::string word;
    if (wide) TMapBuilder::Put32(word, values);
    else TMapBuilder::Put16(word, values);
    bytes.replace(static_cast<size_t>(at - 40), word.size(), word);
  };
  put(mover, 40, {0, 320, 256}, false);  // sector, upper, lower
  put(mover, 46, {20}, true);            // delay
  mover[50 - 40] = 3;                    // 8 units a tic
  mover[52 - 40] = 1;                    // up, then back down
  mover[53 - 40] = 2;
  put(mover, 62, {2, 3}, false);  // start and stop sounds
  put(blink, 40, {5}, false);
  put(blink, 42, {9}, true);
  put(blink, 46, {300, 400, 0}, false);
  put(glow, 40, {250, 150, 0, 0, 1}, false);
  map.SetLump(ML_RACTION, "RACTION",
              TarnoTable({TarnoAction(13, 1, 0, mover), TarnoAction(7, 1, 0, blink), TarnoAction(10, 1, 0, glow),
                          TarnoAction(12, 0, 1)}));
  map.SetLump(ML_RTRIGGER, "RTRIGGER", TarnoTable({TarnoTrigger({{3, TZ_REF_START}})}));
  return map;
}

// Particles and sound sources that live 4 tics.
void MapActionsObjects() {
  for (const char* name : {"MT_FORCEFIELD", "AMBIENTSOUND"}) TimedType(name, 4);
}

// The ship scene's ship, sound objects, wingman and guard over the triggers
// map's grid, with a swarm that steers by the ship: followers with the ship as
// master, homers on the nearest ship, each with 0, 1 or 3 custom parameters,
// a target and a tracer. Nothing shoots and nothing is removed for the first
// 140 tics, where a savegame trace saves and loads. The ship's noise has
// reached the rooms before: a savegame does not carry it.
void SavegameObjects() {
  ShipObjects();
  P_NoiseAlert(players[0].mo, players[0].mo);
  // The map's own sector flags: a savegame carries no other.
  Sectors[1].gamesectorflags = 0;
  mobj_t* ship = players[0].mo;
  const int32_t follower = SteeringType("Swarm Follower", A_FollowMaster, "(48, 8, 16, 4, 8, 6, 2)", 1, 6 * U);
  const int32_t homer = SteeringType("Swarm Homer", A_TraceNearestPlayer, "(200, 10)", 2, 3 * U);
  mobj_t* previous = ship;
  for (int32_t i = 0; i < 24; i++) {
    const fixed_t x = (100 + 16 * (i % 6)) * U, y = (40 + 40 * (i / 6)) * U;
    mobj_t* mo = P_SpawnMobj(x, y, (40 + 4 * i) * U, nullptr, i % 2 ? homer : follower);
    mo->master = ship;
    mo->target = previous;
    mo->tracer = i % 3 ? ship : nullptr;
    for (int32_t k = 0; k < (i % 3 == 2 ? 3 : i % 3); k++) P_SetMobjCustomParam(mo, "SWARM" + std::to_string(k), i * 10 + k);
    previous = mo;
  }
}

// A monster of the built-in monster actions: it stands looking, chases,
// fires or strikes by the attack given, flinches and falls dead.
int32_t MonsterType(const char* name, actionf_t attack, bool melee, bool missile, int32_t health) {
  const int32_t look = ActionState(10, A_Look, nullptr, 0);
  states[look].nextstate = static_cast<uint16_t>(look);
  const int32_t chase = ActionState(3, A_Chase, nullptr, 0);
  states[chase].nextstate = static_cast<uint16_t>(chase);
  const int32_t strike = ActionState(8, A_FaceTarget, nullptr, ActionState(8, attack, nullptr, chase));
  const int32_t pain = ActionState(3, A_Pain, nullptr, chase);
  const int32_t corpse = ActionState(-1, nullptr, nullptr, 0);
  const int32_t death = ActionState(5, A_Scream, nullptr, ActionState(5, A_Fall, nullptr, corpse));
  const int32_t type = StandingType(name, look, health);
  mobjinfo_t& info = mobjinfo[type];
  info.SeeState = chase;
  info.MeleeState = melee ? strike : 0;
  info.MissileState = missile ? strike : 0;
  info.PainState = pain;
  info.PainChance = 160;
  info.DeathState = death;
  info.Speed = 8;
  info.ReactionTime = 8;
  info.Mass = 100;
  info.Flags |= MF_COUNTKILL;
  return type;
}

// Eight monsters of three kinds in both rooms, facing away from player 0's
// ship, which carries the plasma cannon; the imp's fireball is authored here.
// Player 0's ship carrying the plasma cannon, whose shots do the damage given.
void ArmedShip(int32_t damage) {
  const int32_t plasma = MissileType("MT_TARNOPLASMA", 0);
  mobjinfo[plasma].Damage = damage;
  player_t& p = players[0];
  p.weaponowned[0] = 1;
  p.energy = 400;
  p.health = p.mo->health = 100;
  P_InitWeaponLayers(&p);
}

void MonstersObjects() {
  ArmedShip(6);
  AuthorMissile(MT_TROOPSHOT, "Imp Fireball", 0);
  mobjinfo[MT_TROOPSHOT].Damage = 3;
  mobjinfo[MT_TROOPSHOT].Speed = 10 * U;
  const int32_t gunner = MonsterType("Gunner", A_PosAttack, false, true, 30);
  const int32_t brawler = MonsterType("Brawler", A_SargAttack, true, false, 40);
  const int32_t thrower = MonsterType("Thrower", A_TroopAttack, true, true, 30);
  const struct {
    int32_t type;
    fixed_t x, y;
  } monsters[] = {{gunner, 200, 40},   {brawler, 180, 220}, {thrower, 300, 60},  {gunner, 330, 200},
                  {brawler, 400, 128}, {thrower, 440, 40},  {gunner, 460, 220}, {brawler, 240, 128}};
  for (const auto& m : monsters) P_SpawnMobj(m.x * U, m.y * U, ONFLOORZ, nullptr, m.type);
}

// The built-in rows as they stand: monsters by their editor numbers in the
// right room, the thirty-six built-in pickups in two rows before the ship.
void BuiltinObjects() {
  ArmedShip(20);
  player_t& p = players[0];
  p.energy = 4000;
  p.health = p.mo->health = 1000;
  std::copy(std::begin(maxammo), std::end(maxammo), p.maxammo);
  const struct {
    int32_t ednum;
    fixed_t x, y;
  } monsters[] = {{3004, 300, 40}, {9, 330, 200},  {65, 360, 120}, {84, 400, 60},  {3001, 420, 200},
                  {3002, 450, 100}, {58, 470, 40}, {3006, 380, 160}, {3005, 440, 150}, {69, 480, 220}};
  for (const auto& m : monsters)
    P_SpawnMobj(m.x * U, m.y * U, ONFLOORZ, nullptr, Info_GetMobjNumForEditorNumber(m.ednum));
  for (int32_t type = MT_MISC0; type <= MT_SUPERSHOTGUN; type++) {
    const int32_t i = type - MT_MISC0;
    P_SpawnMobj((96 + 8 * (i / 2)) * U, (i % 2 ? 76 : 52) * U, ONFLOORZ, nullptr, type);
  }
}

// Still while the monsters look away, then fire: the shots wake them; the
// ship fires on while it flies slowly through the pickups and turns.
constexpr const char* BUILTIN_SCRIPT = R"(20 0
200 0 buttons=1
100 0 buttons=1 angleturn=150
200 0 buttons=1 forwardmove=12 angleturn=-150
180 0 buttons=1 forwardmove=8
)";

// Still for 30 tics (the monsters look away), then the first shot wakes
// them; the ship fires in bursts while turning to and fro.
constexpr const char* MONSTERS_SCRIPT = R"(30 0
40 0 buttons=1
60 0 angleturn=200 buttons=1
80 0 angleturn=-250 buttons=1 sidemove=10
90 0 buttons=1 forwardmove=-10
100 0 angleturn=150 buttons=1
300 0 angleturn=-100 buttons=1 sidemove=-10
)";

// Action parameters from offset 40 of the record: (offset, bytes, value)
// each, little-endian.
std::string ActionParams(std::initializer_list<std::array<int32_t, 3>> fields) {
  std::string bytes(TARNOACTION_SIZE - 40, '\0');
  for (const auto& [at, size, value] : fields)
    for (int32_t i = 0; i < size; i++)
      bytes[static_cast<size_t>(at - 40 + i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

// Game coordinates of a map point: x + 32767, -y.
constexpr int32_t GameX(int32_t x) { return x + 32767; }
constexpr int32_t GameY(int32_t y) { return -y; }

// The two rooms with four started actions: a teleport of the ship into the
// right room after 120 tics, the right room's east wall firing, a silent
// chain of explosions over the left room and a damaging one along the ship's
// way.
TMapBuilder PlayerActionsMap() {
  TMapBuilder map = TwoRoomsMap();
  const std::string teleport = TarnoAction(
      11, 1, 0,
      ActionParams({{40, 2, 96}, {42, 4, GameX(400)}, {46, 4, GameY(100)}, {50, 1, 1}, {51, 2, 60}, {58, 2, 120}}));
  const std::string wall = TarnoAction(21, 1, 0, ActionParams({{40, 2, 2}}));
  const std::string silent = TarnoAction(27, 1, 0,
                                         ActionParams({{40, 4, 6}, {44, 4, GameX(96)}, {48, 4, GameY(200)}, {52, 4, 80},
                                                       {56, 4, 24}, {60, 4, -8}, {64, 4, 30}, {68, 4, 16}, {72, 2, 3}}));
  const std::string damaging = TarnoAction(35, 1, 0,
                                           ActionParams({{40, 4, 40}, {44, 4, 8}, {48, 4, GameX(80)}, {52, 4, GameY(64)},
                                                         {56, 4, 30}, {60, 4, 20}, {64, 4, 4}, {68, 4, 25}, {72, 4, 24}}));
  map.SetLump(ML_RACTION, "RACTION", TarnoTable({teleport, wall, silent, damaging}));
  return map;
}

// The game's types the actions spawn: the wall's emitter, its missiles that
// burn out in the left room's walls, explosions that fade and sound sources.
void PlayerActionsObjects() {
  const int32_t still = Info_GetNewState();
  states[still].tics = -1;
  FixtureType("MT_MISSILEWALL", still, 1, 4 * U, 4 * U, MF_NOGRAVITY | MF_NOBLOCKMAP);
  FixtureType("AMBIENTSOUND", still, 1, 4 * U, 4 * U, MF_NOGRAVITY | MF_NOBLOCKMAP);
  const int32_t burn = Info_GetNewState();
  states[burn].tics = 5;
  mobjinfo[MissileType("MT_ENEMYMISSILE", burn)].Speed = 9 * U;
  const int32_t fade = Info_GetNewState();
  states[fade].tics = 12;
  FixtureType("MT_TARNOBIGEXPLOSION", fade, 1, 16 * U, 16 * U, MF_NOGRAVITY | MF_NOBLOCKMAP);
  players[0].health = players[0].mo->health = 1000;
}

// The sample's first level with the game's own definitions: player 0's ship
// owns every weapon with ammunition, energy and gravity-wave charges, faces
// the game's enemies (a few in its line of fire, two off to its left) and has
// a shield that outlasts their fire. The A.L.D.S. starts late, once the
// weapons are through, so that the laser finds the enemies left.
constexpr int32_t SHIPWEAPONS_ALDSTIC = 560;

void RunPlayerWithLateAlds(player_t* player) {
  if (leveltime == SHIPWEAPONS_ALDSTIC && player == &players[0]) player->upgrades[up_alds] = 300;
  P_RunPlayer(player);
}

void ShipWeaponsObjects() {
  const mobj_t* ship = players[0].mo;
  const fixed_t cx = P_AngleCosine(ship->angle), cy = P_AngleSine(ship->angle);
  const struct {
    int16_t type;
    int32_t ahead, left, height;
  } enemies[] = {
      {1040, 320, 0, 48},   {1033, 448, -128, 64}, {1033, 448, 128, 64}, {1062, 560, 64, 0},
      {1033, 640, 0, 96},   {1035, 768, 0, 0},     {1033, 96, 704, 80},  {1035, 256, 768, 0},
  };
  for (const auto& e : enemies) {
    // Left of the ship's heading is its angle plus a quarter turn: (-sin, cos).
    const fixed_t x = ship->x + e.ahead * cx - e.left * cy, y = ship->y + e.ahead * cy + e.left * cx;
    mapthing_t thing = {};
    thing.x = static_cast<int16_t>(x >> FRACBITS);
    thing.y = static_cast<int16_t>(y >> FRACBITS);
    thing.height = static_cast<int16_t>(e.height);
    thing.minskill = 0;
    thing.word4 = -1;
    thing.angle = static_cast<int16_t>((static_cast<int64_t>(ship->angle >> 16) * 360 / 65536 + 180) % 360);
    thing.type = e.type;
    thing.options = 0x2000 | 7;  // a game thing at its height, every skill
    P_SpawnMapThing(thing);
  }
  ArmShip(players[0], 300, 600, 5000);
  P_TickerSteps.RunPlayer = RunPlayerWithLateAlds;
}

// Each slot in turn: one tic of the change buttons (the standard cannon's
// key steps on from the enhanced cannons to the super ones), then the attack
// held; the nuke and the gravity wave fire on each new press. Then the
// A.L.D.S.; from the enhanced cannons on the ship flies toward the enemies
// left.
constexpr const char* SHIPWEAPONS_SCRIPT = R"(# slot 0 neutron cannons
1 0 buttons=4
59 0 buttons=1
1 0 buttons=12
49 0 buttons=1
1 0 buttons=20
59 0 buttons=1
1 0 buttons=28
69 0 buttons=1
1 0 buttons=36                           # the nuke, three presses
20 0 buttons=1
5 0
20 0 buttons=1
5 0
19 0 buttons=1
1 0 buttons=44
69 0 buttons=1
1 0 buttons=52                           # the gravity wave, two presses
39 0 buttons=1
5 0
35 0 buttons=1
1 0 buttons=60
49 0 buttons=1 forwardmove=30
1 0 buttons=12 forwardmove=30            # on to the super cannons
49 0 buttons=1 forwardmove=30
140 0 forwardmove=30
)";

// A door that closes after 30 seconds (sector 1, open to 96) with a solid
// thing in it that is gone 1120 tics in: the door meets it, goes back up to
// 96, waits and closes once the way is clear.
TMapBuilder CloseIn30Map() {
  TMapBuilder map = StripMap({{256, 0, 128}, {320, 0, 96}, {576, 0, 128}});
  map.sectors[1].special = 10;
  map.things = {{128, 128, 0, 1, 7}};
  return map;
}

void CloseIn30Objects() {
  const int32_t blocker = StandingType("Door Blocker", ActionState(1120, nullptr, nullptr, 0), 100);
  P_SpawnMobj(288 * U, 128 * U, ONFLOORZ, nullptr, blocker);
}

// A generalised walk-once door line for red keys without a tag between the
// ship's room and the next; every room has tag 0 and room 2 is a shut door.
TMapBuilder UntaggedLockedDoorMap() {
  TMapBuilder map = StripMap({{256, 0, 128}, {512, 0, 128}, {576, 0, 0}, {832, 0, 128}});
  map.lines[2].special = static_cast<int16_t>(GENLOCKEDBASE | (1 << 6));
  map.things = {{128, 128, 0, 1, 7}};
  return map;
}

void UntaggedLockedDoorObjects() { players[0].cards[it_redcard] = 1; }

// A shut door (sector 1) between the ship's room and a brawler's, which is
// set on the ship and must open the door with its manual line 5 to reach it.
TMapBuilder MonsterDoorMap() {
  TMapBuilder map = StripMap({{256, 0, 128}, {320, 0, 0}, {576, 0, 128}});
  map.lines[5].special = 1;
  map.things = {{96, 128, 0, 1, 7}};
  return map;
}

void MonsterDoorObjects() {
  const int32_t brawler = MonsterType("Door Brawler", A_SargAttack, true, false, 40);
  mobj_t* mo = P_SpawnMobj(480 * U, 128 * U, ONFLOORZ, nullptr, brawler);
  mo->target = players[0].mo;
  P_SetMobjState(mo, mobjinfo[brawler].SeeState);
}

// A walk-once door line (2, tag 5) the ship crosses while the door's ceiling
// still lowers: the line stays armed, and crossing it back once the ceiling
// has stopped opens the door.
TMapBuilder BusyWalkLineMap() {
  TMapBuilder map = StripMap({{256, 0, 128}, {512, 0, 128}, {576, 0, 40}, {832, 0, 128}});
  map.sectors[2].tag = 5;
  map.lines[2].special = 2;
  map.lines[2].tag = 5;
  map.things = {{160, 128, 0, 1, 7}};
  return map;
}

void BusyWalkLineObjects() {
  line_t tagline{};
  tagline.Tag = 5;
  P_StartCeilingMovers(&tagline, CEILING_LOWERTOFLOOR);
}

const tracescenario_t SCENARIOS[] = {
    {"tworooms", TwoRoomsMap, TwoRoomsObjects, TWO_ROOMS_SCRIPT, 200},
    {"wallsandpushes", TwoRoomsMap, WallsAndPushesObjects, "60 0 forwardmove=30 angleturn=-200\n", 60},
    {"specials", SpecialsMap, SpecialsObjects, "150 0 forwardmove=50\n150 1 forwardmove=40 sidemove=10\n", 150},
    {"pickups", TwoRoomsMap, PickupsObjects, "80 0 forwardmove=50\n40 0 forwardmove=-10 angleturn=300\n", 120},
    {"movers", TwoRoomsMap, MoversObjects, "300 0 forwardmove=20 angleturn=150\n", 300},
    {"doorsandlifts", TwoRoomsMap, DoorsAndLiftsObjects, "300 0 forwardmove=10 angleturn=100\n", 300},
    {"actions", TwoRoomsMap, ActionsObjects, "200 0 forwardmove=15 angleturn=100\n150 0 sidemove=20\n", 350},
    {"steer", TwoRoomsMap, SteerObjects, "120 0 forwardmove=25 angleturn=250\n230 0 forwardmove=-15 sidemove=20\n", 350},
    {"linespecials", LineSpecialsMap, nullptr, "250 0 forwardmove=25\n", 250},
    {"weapons", TwoRoomsMap, WeaponsObjects, WEAPONS_SCRIPT, 630},
    {"expressions", TwoRoomsMap, ExpressionsObjects, "100 0 forwardmove=10\n", 100},
    {"labels", TwoRoomsMap, LabelsObjects, "120 0 forwardmove=10 angleturn=100\n", 240},
    {"ship", TwoRoomsMap, ShipObjects, SHIP_SCRIPT, 700},
    {"triggers", TriggersMap, TriggersObjects, "90 0 forwardmove=50\n60 0 forwardmove=-50\n90 0 forwardmove=50\n", 240},
    {"mapactions", MapActionsMap, MapActionsObjects, "200 0 forwardmove=40\n200 0 forwardmove=20 angleturn=200\n", 400},
    {"savegame", TriggersMap, SavegameObjects, SHIP_SCRIPT, 700},
    {"gameapi", TwoRoomsMap, GameApiObjects, "120 0 forwardmove=20 angleturn=200\n", 120},
    {"monsters", TwoRoomsMap, MonstersObjects, MONSTERS_SCRIPT, 700},
    {"levelapi", TwoRoomsMap, LevelApiObjects, "60 0 forwardmove=25\n60 0 forwardmove=25 angleturn=300\n", 120},
    {"playeractions", PlayerActionsMap, PlayerActionsObjects, "300 0 forwardmove=15 angleturn=120\n", 300},
    {"builtin", TwoRoomsMap, BuiltinObjects, BUILTIN_SCRIPT, 700},
    {"ShipWeapons", nullptr, ShipWeaponsObjects, SHIPWEAPONS_SCRIPT, 700, "E1M1"},
    {"closein30", CloseIn30Map, CloseIn30Objects, "1320 0\n", 1320},
    {"untaggedlockeddoor", UntaggedLockedDoorMap, UntaggedLockedDoorObjects, "120 0 forwardmove=25\n", 120},
    {"monsterdoor", MonsterDoorMap, MonsterDoorObjects, "400 0\n", 400},
    {"busywalkline", BusyWalkLineMap, BusyWalkLineObjects, "40 0 forwardmove=25\n100 0 forwardmove=-25\n", 140},
};

}  // namespace

std::span<const tracescenario_t> WT_Scenarios() { return SCENARIOS; }

const tracescenario_t* WT_FindScenario(std::string_view name) {
  for (const tracescenario_t& s : SCENARIOS)
    if (name == s.name) return &s;
  return nullptr;
}
