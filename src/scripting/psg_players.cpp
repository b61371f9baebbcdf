/*
 * Registers the native functions through which scripts read and change player records, end the
 * level, poll live input and use the map geometry helpers. Small factories wrap a lambda into the
 * form of a native call: they take the arguments from the call, pass the player number through
 * PS_UsablePlayer and write back the result. A player number that is not usable therefore reads as
 * zero or empty text and writes nothing. PS_AddPlayerProcedures runs the groups in a fixed order,
 * and the registered functions look at the global game state anew at each call, so no value is
 * frozen at registration.
 */
#include "scripting/psg_players.h"

#include <string>
#include <type_traits>
#include <utility>

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/r_angles.h"
#include "render_soft/core/r_pointangle.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_units.h"
#include "scripting/psg_actors.h"
#include "world/g_flowstate.h"
#include "world/p_gamelumps.h"
#include "world/p_interaction.h"
#include "world/p_level.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_playermove.h"
#include "world/r_geometry.h"

// Starts with null hooks, so a script that polls the input before they are installed gets 0
// instead of a call through a null pointer.
psinputhooks_t PS_InputHooks = {};

namespace {

// A getter of the usable player's record; 0 for any other number.
template <class F>
TPLNative Getter(F get) {
  // The callback is captured by value, since the closure outlives this function. Its result is
  // widened to 64 bits, so a boolean becomes 0 or 1 and a signed field keeps its sign.
  return [get](TPLNativeCall& call) {
    const player_t* p = PS_UsablePlayer(PS_IntArg(call, 0));
    call.ReturnInt(p ? static_cast<int64_t>(get(*p)) : 0);
    return true;
  };
}

template <class F>
TPLNative Setter(F set) {
  // Argument 0, the player number, is used up here. The callback gets the whole call and reads its
  // own arguments from index 1 on.
  return [set](TPLNativeCall& call) {
    if (player_t* p = PS_UsablePlayer(PS_IntArg(call, 0))) set(*p, call);
    return true;
  };
}

// An entry of one of the record's arrays, by an index the array holds.
template <auto Array, bool Boolean>
void AddSlot(TProcedureList& list, const char* set, const char* get) {
  using Elem = std::remove_reference_t<decltype((std::declval<player_t&>().*Array)[0])>;
  // The limit comes from the declared extent of the array member, so a resized array in player_t
  // moves the limit for scripts with it.
  constexpr int32_t slots = std::extent_v<std::remove_reference_t<decltype(std::declval<player_t&>().*Array)>>;
  list.Add(set, Setter([](player_t& p, const TPLNativeCall& call) {
    const int32_t i = PS_IntArg(call, 1);
    // With Boolean set, a nonzero argument is stored as true, so 5 becomes 1. Otherwise the value
    // is converted to the element type. An index outside the array writes nothing.
    if (i >= 0 && i < slots) (p.*Array)[i] = static_cast<Elem>(Boolean ? call.Int(2) != 0 : call.Int(2));
  }));
  // Getter would hand its callback the record alone, but the slot index is needed as well, so this
  // one does the player look-up itself.
  list.Add(get, [](TPLNativeCall& call) {
    const player_t* p = PS_UsablePlayer(PS_IntArg(call, 0));
    const int32_t i = PS_IntArg(call, 1);
    // The tests stand before the read, so a missing player, or an index of -1 or slots, gives 0
    // without touching the array.
    const int64_t v = p && i >= 0 && i < slots ? static_cast<int64_t>((p->*Array)[i]) : 0;
    call.ReturnInt(Boolean ? v != 0 : v);
    return true;
  });
}

// Constant only in that it takes no arguments: value runs again at each script call, so the answer
// follows the game. It is a plain function pointer, which admits only lambdas without captures.
TPLNative Constant(int64_t (*value)()) {
  return [value](TPLNativeCall& call) {
    call.ReturnInt(value());
    return true;
  };
}

// For procedures that belong to no single player; no result is written to the call.
TPLNative Action(void (*run)(const TPLNativeCall& call)) {
  return [run](TPLNativeCall& call) {
    run(call);
    return true;
  };
}

// The live input only in a single game neither recorded nor played back.
bool LiveInput() { return !demoplayback && !demorecording && !config_netgame; }

// The hook is named by a pointer to a member of psinputhooks_t, not by the function itself, so it
// can be chosen at registration while the hook is still null. last is inclusive: 2 for the mouse
// admits buttons 0, 1 and 2.
TPLNative InputState(bool (*psinputhooks_t::*hook)(int32_t), int32_t last) {
  return [hook, last](TPLNativeCall& call) {
    const int32_t n = PS_IntArg(call, 0);
    const auto read = PS_InputHooks.*hook;
    // The order of the tests matters: the hook is called only for live input, with a number in
    // 0..last, and once it is known not to be null.
    call.ReturnInt(LiveInput() && n >= 0 && n <= last && read && read(n) ? 1 : 0);
    return true;
  };
}

// Script function names with the addresses of the configuration variables, not their values, so a
// control that is rebound later shows at the next call. The two names can differ: joyblleft reads
// joyb_lookleft.
const std::pair<const char*, const int32_t*> kControls[] = {
    {"key_right", &key_right},         {"key_left", &key_left},
    {"key_up", &key_up},               {"key_down", &key_down},
    {"key_lookup", &key_lookup},       {"key_lookdown", &key_lookdown},
    {"key_lookcenter", &key_lookcenter}, {"key_lookright", &key_lookright},
    {"key_lookleft", &key_lookleft},   {"key_lookforward", &key_lookforward},
    {"key_strafeleft", &key_strafeleft}, {"key_straferight", &key_straferight},
    {"key_fire", &key_fire},           {"key_use", &key_use},
    {"key_strafe", &key_strafe},       {"key_speed", &key_speed},
    {"key_flyup", &key_flyup},         {"key_flydown", &key_flydown},
    {"key_weapon0", &key_weapon0},     {"key_weapon1", &key_weapon1},
    {"key_weapon2", &key_weapon2},     {"key_weapon3", &key_weapon3},
    {"key_weapon4", &key_weapon4},     {"key_weapon5", &key_weapon5},
    {"key_weapon6", &key_weapon6},     {"key_weapon7", &key_weapon7},
    {"key_plasmabomb", &key_plasmabomb}, {"key_afterburner", &key_afterburner},
    {"mousebfire", &mouseb_fire},      {"mousebstrafe", &mouseb_strafe},
    {"mousebforward", &mouseb_forward}, {"joybfire", &joyb_fire},
    {"joybstrafe", &joyb_strafe},      {"joybuse", &joyb_use},
    {"joybspeed", &joyb_speed},        {"joyblleft", &joyb_lookleft},
    {"joyblright", &joyb_lookright},
};

// Where the angle and distance helpers measure from: the console player's
// object now, never the last drawn (interpolated) view.
std::pair<fixed_t, fixed_t> ViewOrigin() {
  // consoleplayer is checked against the range before it indexes players. Unlike PS_UsablePlayer
  // this asks for an object and not for playeringame.
  const mobj_t* mo = consoleplayer >= 0 && consoleplayer < MAXPLAYERS ? players[consoleplayer].mo : nullptr;
  // Without an object the map point 0, 0 serves as origin, so the helpers still give an answer.
  return mo ? std::pair{mo->x, mo->y} : std::pair{0, 0};
}

// Each entry pairs a script declaration with its native. The argument numbers in the lambdas
// follow the parameters in the declaration text, so both must be changed together.
void AddPlayerFunctions(TProcedureList& list) {
  // The callback answers 1 for whatever record it gets; the real test is PS_UsablePlayer inside
  // Getter, which turns other numbers into 0.
  list.Add("function PlayerInGame(const plnum: integer): boolean;", Getter([](const player_t&) { return 1; }));
  list.Add("procedure PlayerFaceMobj(const plnum: integer; const actor: LongWord; const ticks: integer);",
           Setter([](player_t& p, const TPLNativeCall& call) {
             // The actor arrives as a key and is looked up at each call. If no object comes back,
             // or ticks is zero or negative, the player is left alone.
             const mobj_t* mo = PS_MobjFromKey(PS_KeyArg(call, 1));
             const int32_t ticks = PS_IntArg(call, 2);
             if (mo && ticks > 0) P_PlayerFaceMobj(&p, mo, ticks);
           }));
  AddSlot<&player_t::cards, true>(list, "procedure SetPlayerHasCard(const plnum: integer; const card: integer; const value: boolean);",
                                  "function GetPlayerHasCard(const plnum: integer; const card: integer): boolean;");
  // The same array as the Card pair above: a card set under one name is seen under the other.
  AddSlot<&player_t::cards, true>(list, "procedure SetPlayerHasKey(const plnum: integer; const key: integer; const value: boolean);",
                                  "function GetPlayerHasKey(const plnum: integer; const key: integer): boolean;");
  AddSlot<&player_t::weaponowned, true>(
      list, "procedure SetPlayerHasWeapon(const plnum: integer; const weapon: integer; const value: boolean);",
      "function GetPlayerHasWeapon(const plnum: integer; const weapon: integer): boolean;");
  // Not Boolean, so the amount goes through as a number; the checks cover the player and the slot,
  // not the amount.
  AddSlot<&player_t::ammo, false>(list, "procedure SetPlayerAmmo(const plnum: integer; const ammotype: integer; const value: integer);",
                                  "function GetPlayerAmmo(const plnum: integer; const ammotype: integer): integer;");
  list.Add("procedure SetPlayerMessage(const plnum: integer; const msg: string);",
           Setter([](player_t& p, const TPLNativeCall& call) { P_SetPlayerMessage(&p, call.Str(1)); }));
  // Getter can return integers only, so the text is fetched by hand, with an empty string for a
  // player who is not usable.
  list.Add("function GetPlayerMessage(const plnum: integer): string;", [](TPLNativeCall& call) {
    const player_t* p = PS_UsablePlayer(PS_IntArg(call, 0));
    call.ReturnStr(p ? std::string(p->message) : std::string());
    return true;
  });
  list.Add("procedure SetPlayerExtraLight(const plnum: Integer; const l: Integer);",
           Setter([](player_t& p, const TPLNativeCall& call) { p.extralight = PS_IntArg(call, 1); }));
  list.Add("function GetPlayerExtraLight(const plnum: Integer): Integer;", Getter([](const player_t& p) { return p.extralight; }));
  AddSlot<&player_t::powers, false>(
      list, "procedure SetPlayerPowerTicks(const plnum: integer; const powertype: integer; const ticks: integer);",
      "function GetPlayerPowerTicks(const plnum: integer; const powertype: integer): integer;");
  list.Add("function GetPlayerViewZ(const plnum: integer): fixed_t;", Getter([](const player_t& p) { return p.viewz; }));
  list.Add("function GetPlayerViewHeight(const plnum: integer): fixed_t;", Getter([](const player_t& p) { return p.viewheight; }));
  list.Add("function ConsolePlayer: Integer;", Constant([]() -> int64_t { return consoleplayer; }));
}

void AddGameFunctions(TProcedureList& list) {
  list.Add("procedure SetHasSecondaryObjective(const value: boolean);",
           Action([](const TPLNativeCall& call) { LevelHasAction29 = call.Int(0) != 0; }));
  list.Add("function GetHasSecondaryObjective: boolean;", Constant([]() -> int64_t { return LevelHasAction29; }));
  list.Add("procedure SetSecondaryObjective(const value: boolean);", Action([](const TPLNativeCall& call) {
             for (int32_t i = 0; i < MAXPLAYERS; i++)
               if (playeringame[i]) players[i].secondaryobjective = call.Int(0) != 0;
           }));
  // True as soon as one player in the game has it. The setter writes the same value to all who
  // play, so this gives back what was set as long as somebody is in the game.
  list.Add("function GetSecondaryObjective: boolean;", Constant([]() -> int64_t {
             for (int32_t i = 0; i < MAXPLAYERS; i++)
               if (playeringame[i] && players[i].secondaryobjective) return 1;
             return 0;
           }));
  list.Add("procedure G_ExitLevel;", Action([](const TPLNativeCall&) { P_CompleteLevel(); }));
  list.Add("procedure G_SecretExitLevel;", Action([](const TPLNativeCall&) { P_CompleteLevelSecret(); }));
  list.Add("function _GAME: string;", [](TPLNativeCall& call) {
    call.ReturnStr(PS_GameName);
    return true;
  });
  list.Add("procedure GlobalEarthQuake(const tics: integer);", Action([](const TPLNativeCall& call) {
             // The product is formed in 64 bits because it outgrows a signed 32-bit integer from
             // 32768 tics on. For 35 tics the duration is 35 * 65536 = 2293760.
             const fixed_t duration = M_Low32(int64_t{PS_IntArg(call, 0)} * FRACUNIT);
             for (int32_t i = 0; i < MAXPLAYERS; i++) {
               if (!playeringame[i]) continue;
               players[i].quaketime = duration;
               // The strength is fixed at one whole unit; a script chooses the duration alone.
               players[i].quakestrength = FRACUNIT;
             }
           }));
  list.Add("function GameSkill: integer;", Constant([]() -> int64_t { return gameskill; }));
  list.Add("function GameMap: integer;", Constant([]() -> int64_t { return gamemap; }));
  list.Add("function GameEpisode: integer;", Constant([]() -> int64_t { return gameepisode; }));
}

void AddInputFunctions(TProcedureList& list) {
  list.Add("function gamekeydown(const kkey: integer): boolean;", InputState(&psinputhooks_t::KeyDown, 255));
  list.Add("function mousebuttons(const mkey: integer): boolean;", InputState(&psinputhooks_t::MouseButton, 2));
  list.Add("function joybuttons(const jkey: integer): boolean;", InputState(&psinputhooks_t::JoyButton, 11));
  // One function without parameters for each row of the table. The closure keeps the pointer and
  // reads through it when the script calls.
  for (const auto& control : kControls)
    list.Add("function " + std::string(control.first) + ": integer;", [value = control.second](TPLNativeCall& call) {
      // Outside live input the answer is 0, so a script cannot branch on one machine's bindings in
      // a demo or a net game.
      call.ReturnInt(LiveInput() ? *value : 0);
      return true;
    });
}

void AddGeometryFunctions(TProcedureList& list) {
  list.Add("function R_PointToAngle(x: fixed_t; y: fixed_t): angle_t;", [](TPLNativeCall& call) {
    const auto [ox, oy] = ViewOrigin();
    call.ReturnInt(R_PointToAngle2(ox, oy, PS_IntArg(call, 0), PS_IntArg(call, 1)));
    return true;
  });
  list.Add("function R_PointToAngle2(const x1: fixed_t; const y1: fixed_t; const x2: fixed_t; const y2: fixed_t): angle_t;",
           [](TPLNativeCall& call) {
             call.ReturnInt(R_PointToAngle2(PS_IntArg(call, 0), PS_IntArg(call, 1), PS_IntArg(call, 2), PS_IntArg(call, 3)));
             return true;
           });
  list.Add("function R_PointToDist(const x: fixed_t; const y: fixed_t): fixed_t;", [](TPLNativeCall& call) {
    const auto [ox, oy] = ViewOrigin();
    call.ReturnInt(R_PointToDistFrom(ox, oy, PS_IntArg(call, 0), PS_IntArg(call, 1)));
    return true;
  });
  list.Add("function P_AproxDistance(dx: fixed_t; dy: fixed_t): fixed_t;", [](TPLNativeCall& call) {
    call.ReturnInt(P_AproxDistance(PS_IntArg(call, 0), PS_IntArg(call, 1)));
    return true;
  });
  list.Add("function P_PointOnLineSide(x: fixed_t; y: fixed_t; line: integer): integer;", [](TPLNativeCall& call) {
    const int32_t line = PS_IntArg(call, 2);
    // The table and the number are both checked before Lines is indexed. An invalid line answers
    // 0, which is also a regular side, so a script that must tell them apart has to check the line
    // number itself.
    const bool valid = Lines && line >= 0 && line < NumLines;
    call.ReturnInt(valid ? P_PointOnLineSide(PS_IntArg(call, 0), PS_IntArg(call, 1), Lines[line]) : 0);
    return true;
  });
  list.Add("function R_PointInSector(const x: fixed_t; const y: fixed_t): integer;", [](TPLNativeCall& call) {
    const subsector_t* sub = R_PointInSubSector(PS_IntArg(call, 0), PS_IntArg(call, 1));
    // Sector 0 is the answer when no sector is found, and it is also a real index.
    call.ReturnInt(sub && sub->Sector ? sub->Sector->index : 0);
    return true;
  });
  list.Add("function R_PointInSubSector(const x: fixed_t; const y: fixed_t): integer;", [](TPLNativeCall& call) {
    call.ReturnInt(R_PointInSubSectorNum(PS_IntArg(call, 0), PS_IntArg(call, 1)));
    return true;
  });
}

}  // namespace

// The range test comes first, so playeringame is not indexed out of bounds. The result points into
// the global players array: writing through it changes the game at once, and the caller must not
// free it.
player_t* PS_UsablePlayer(int32_t plnum) {
  return plnum >= 0 && plnum < MAXPLAYERS && playeringame[plnum] ? &players[plnum] : nullptr;
}

void PS_AddPlayerProcedures(TProcedureList& list) {
  AddPlayerFunctions(list);
  AddGameFunctions(list);
  AddInputFunctions(list);
  AddGeometryFunctions(list);
}
