/*
 * Implements the script functions over single actors: their position, momentum, health, flags,
 * sounds and links, and spawning and removal. Scripts hold keys instead of pointers; a function
 * that takes a key resolves it through PS_MobjFromKey, and when no actor is found a reader returns
 * a default and a writer does nothing. Getter, Setter and TextGetter wrap this rule around a small
 * function, and the Add functions enter the results in a TProcedureList under Pascal declarations.
 * PS_ActorNative finds the same functions by name, so class members can run the same code as the
 * plain procedures.
 */
#include "scripting/psg_actors.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "scripting/ps_main.h"
#include "scripting/ps_units.h"
#include "scripting/psg_players.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/p_actparams.h"
#include "world/p_customparams.h"
#include "world/p_interaction.h"
#include "world/p_maplink.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sight.h"

namespace {

// Tells a drop item set by a script, even 0, from none set; the two functions that write
// customdropitem keep the bit in step.
constexpr uint32_t MF2_EX_CUSTOMDROPITEM_BIT = 1u << 17;

const mobjinfo_t& Info(const mobj_t& mo) { return mobjinfo[mo.type]; }

// A getter of the resolved actor; `def` for an invalid key.
template <class F>
TPLNative Getter(F get, int64_t def) {
  // get and def are copied into the closure, which outlives this call. Signed results are
  // sign-extended to 64 bits, keys zero-extended.
  return [get, def](TPLNativeCall& call) {
    const mobj_t* mo = PS_MobjFromKey(PS_KeyArg(call, 0));
    call.ReturnInt(mo ? static_cast<int64_t>(get(*mo)) : def);
    return true;
  };
}

// The call succeeds even when the key finds no actor, so a script runs on after its actor is gone.
// Argument 0 is the key; set reads its own values from argument 1 on.
template <class F>
TPLNative Setter(F set) {
  return [set](TPLNativeCall& call) {
    if (mobj_t* mo = PS_MobjFromKey(PS_KeyArg(call, 0))) set(*mo, call);
    return true;
  };
}

template <class F>
TPLNative TextGetter(F get) {
  return [get](TPLNativeCall& call) {
    const mobj_t* mo = PS_MobjFromKey(PS_KeyArg(call, 0));
    call.ReturnStr(mo ? get(*mo) : std::string());
    return true;
  };
}

// A field the functions read and write as it stands; setter only when given.
template <auto Field>
void AddField(TProcedureList& list, const char* get, const char* set) {
  list.Add(get, Getter([](const mobj_t& mo) { return mo.*Field; }, 0));
  if (set) list.Add(set, Setter([](mobj_t& mo, const TPLNativeCall& call) {
    mo.*Field = static_cast<std::remove_reference_t<decltype(mo.*Field)>>(call.Int(1));
  }));
}

// A reference to another actor: its key, and the writer that resolves one.
template <auto Field>
void AddLink(TProcedureList& list, const char* get, const char* set) {
  list.Add(get, Getter([](const mobj_t& mo) { return PS_GetActorKey(mo.*Field); }, ACTOR_INVALID));
  // Writing a key that finds no actor, such as ACTOR_INVALID, clears the link, while 0 links to
  // the current actor. A cleared link reads back as ACTOR_INVALID.
  list.Add(set, Setter([](mobj_t& mo, const TPLNativeCall& call) { mo.*Field = PS_MobjFromKey(PS_KeyArg(call, 1)); }));
}

template <auto Sound>
void AddSound(TProcedureList& list, const char* decl) {
  list.Add(decl, TextGetter([](const mobj_t& mo) { return S_GetSoundNameForNum(Info(mo).*Sound); }));
}

// Out of the map, the new coordinates written, back in: no collision test
// and no floorz or ceilingz update.
void MoveActor(mobj_t& mo, fixed_t x, fixed_t y, const fixed_t* z) {
  // Unlinking comes first, while x and y still say where the actor is linked; linking last files
  // it under the new place. A null z leaves the height alone.
  P_UnlinkMobjFromMap(&mo);
  mo.x = x;
  mo.y = y;
  if (z) mo.z = *z;
  P_LinkMobjToMap(&mo);
}

fixed_t Speed(const mobj_t& mo) {
  const int64_t sum = int64_t{FixedMulFloor(mo.momx, mo.momx)} + FixedMulFloor(mo.momy, mo.momy) +
                      FixedMulFloor(mo.momz, mo.momz);
  return FixedSqrt(M_Low32(sum));
}

// An infinite, NaN or huge product gives 0, because casting it to int64_t would be undefined;
// anything else keeps its low 32 bits.
fixed_t Scaled(fixed_t v, double factor) {
  const double r = std::nearbyint(static_cast<double>(v) * factor);
  return std::isfinite(r) && std::fabs(r) < 9e18 ? M_Low32(static_cast<int64_t>(r)) : 0;
}

// Scales all three components by one factor, which keeps the direction: momentum 3, 4, 0 has speed
// 5, so asking for 10 doubles it to 6, 8, 0. A negative speed turns the actor's motion around.
void SetSpeed(mobj_t& mo, fixed_t speed) {
  const fixed_t current = Speed(mo);
  // An actor at rest has no direction to scale and would divide by zero, so it stays at rest.
  if (current == 0) return;
  const double factor = static_cast<double>(static_cast<long double>(speed) / current);
  mo.momx = Scaled(mo.momx, factor);
  mo.momy = Scaled(mo.momy, factor);
  mo.momz = Scaled(mo.momz, factor);
}

// The root of a 128-bit sum rounded to nearest, saturated to fixed_t.
fixed_t RoundedRoot(unsigned __int128 sum) {
  // The floating-point root is only an estimate; the two loops correct it until r squared is at
  // most sum and (r + 1) squared is above it.
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(sum)));
  while (static_cast<unsigned __int128>(r) * r > sum) --r;
  while (static_cast<unsigned __int128>(r + 1) * (r + 1) <= sum) ++r;
  // A remainder above r means the root lies past r + 0.5. For 7, r is 2 and the remainder 3, so
  // the result is 3; for 6 the remainder is 2 and r stays 2.
  if (sum - static_cast<unsigned __int128>(r) * r > r) ++r;
  return r > INT32_MAX ? INT32_MAX : static_cast<fixed_t>(r);
}

// The difference of two fixed_t can need 33 bits and its square 64, so a sum of squares may pass
// 64 bits; hence the wide types.
unsigned __int128 Square(fixed_t a, fixed_t b) {
  const int64_t d = int64_t{a} - b;
  return static_cast<unsigned __int128>(static_cast<__int128>(d) * d);
}

// Squaring raw fixed_t values doubles the fraction bits and the root halves them again, so the
// result is fixed_t without a shift: 3.0 and 4.0 apart gives 5.0. Two actors on one spot and a
// missing actor both give 0.
TPLNative Distance(bool withz) {
  return [withz](TPLNativeCall& call) {
    const mobj_t* a = PS_MobjFromKey(PS_KeyArg(call, 0));
    const mobj_t* b = PS_MobjFromKey(PS_KeyArg(call, 1));
    if (!a || !b) {
      call.ReturnInt(0);
      return true;
    }
    const unsigned __int128 sum = Square(a->x, b->x) + Square(a->y, b->y) + (withz ? Square(a->z, b->z) : 0);
    call.ReturnInt(RoundedRoot(sum));
    return true;
  };
}

// A player's record holds its own health, so both are written together. Zero or less is not
// stored: the actor takes 10000 damage with no inflictor or source, so its death goes through
// P_DamageMobj.
void SetHealth(mobj_t& mo, int32_t h) {
  if (h > 0) {
    mo.health = h;
    if (mo.player) mo.player->health = h;
  } else {
    P_DamageMobj(&mo, nullptr, nullptr, 10000);
  }
}

// The spawners take whatever number a script or a lookup gives, and the range test here keeps a
// bad type from reaching P_SpawnMobj.
uint32_t SpawnType(fixed_t x, fixed_t y, fixed_t z, int32_t type) {
  if (type < 0 || type >= nummobjtypes) return ACTOR_INVALID;
  return PS_GetActorKey(P_SpawnMobj(x, y, z, nullptr, type));
}

TPLNative Spawner(int32_t (*type)(const TPLNativeCall& call)) {
  return [type](TPLNativeCall& call) {
    call.ReturnInt(SpawnType(PS_IntArg(call, 0), PS_IntArg(call, 1), PS_IntArg(call, 2), type(call)));
    return true;
  };
}

int32_t FlagOf(const mobj_t& mo, uint32_t number) {
  uint32_t mask = 0;
  const uint32_t* word = PS_MobjFlagBit(const_cast<mobj_t*>(&mo), number, mask);
  return word && (*word & mask) ? 1 : 0;
}

template <bool Set>
void ChangeFlag(mobj_t& mo, const TPLNativeCall& call) {
  uint32_t mask = 0;
  if (uint32_t* word = PS_MobjFlagBit(&mo, PS_KeyArg(call, 1), mask)) *word = Set ? *word | mask : *word & ~mask;
}

// X and Y go through MoveActor because the actor's sector and block links depend on them. Z alone
// affects no link, so it is a plain field write.
void AddPositionFunctions(TProcedureList& list) {
  list.Add("function GetActorX(const key: LongWord): fixed_t;", Getter([](const mobj_t& mo) { return mo.x; }, 0));
  list.Add("procedure SetActorX(const key: LongWord; const x: fixed_t);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) { MoveActor(mo, PS_IntArg(call, 1), mo.y, nullptr); }));
  list.Add("function GetActorY(const key: LongWord): fixed_t;", Getter([](const mobj_t& mo) { return mo.y; }, 0));
  list.Add("procedure SetActorY(const key: LongWord; const y: fixed_t);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) { MoveActor(mo, mo.x, PS_IntArg(call, 1), nullptr); }));
  AddField<&mobj_t::z>(list, "function GetActorZ(const key: LongWord): fixed_t;",
                       "procedure SetActorZ(const key: LongWord; const z: fixed_t);");
  list.Add("procedure SetActorPosition(const key: LongWord; const x, y, z: fixed_t);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) {
             const fixed_t z = PS_IntArg(call, 3);
             MoveActor(mo, PS_IntArg(call, 1), PS_IntArg(call, 2), &z);
           }));
  AddField<&mobj_t::momx>(list, "function GetActorMOMX(const key: LongWord): fixed_t;",
                          "procedure SetActorMOMX(const key: LongWord; const x: fixed_t);");
  AddField<&mobj_t::momy>(list, "function GetActorMOMY(const key: LongWord): fixed_t;",
                          "procedure SetActorMOMY(const key: LongWord; const y: fixed_t);");
  AddField<&mobj_t::momz>(list, "function GetActorMOMZ(const key: LongWord): fixed_t;",
                          "procedure SetActorMOMZ(const key: LongWord; const z: fixed_t);");
  AddField<&mobj_t::floorz>(list, "function GetActorFloorZ(const key: LongWord): fixed_t;",
                            "procedure SetActorFloorZ(const key: LongWord; const z: fixed_t);");
  AddField<&mobj_t::ceilingz>(list, "function GetActorCeilingZ(const key: LongWord): fixed_t;",
                              "procedure SetActorCeilingZ(const key: LongWord; const z: fixed_t);");
  list.Add("function GetActorSpeed(const key: LongWord): fixed_t;", Getter(Speed, 0));
  list.Add("procedure SetActorSpeed(const key: LongWord; const speed: fixed_t);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) { SetSpeed(mo, PS_IntArg(call, 1)); }));
  AddField<&mobj_t::angle>(list, "function GetActorAngle(const key: LongWord): angle_t;",
                           "procedure SetActorAngle(const key: LongWord; const angle: angle_t);");
  list.Add("function GetActorSector(const key: LongWord): integer;",
           Getter([](const mobj_t& mo) { return PS_ActorSector(&mo); }, 0));
}

// Health and height are the actor's own, while spawn health, mass, name and editor number come
// from the type's record and have no setter.
void AddRecordFunctions(TProcedureList& list) {
  list.Add("function GetActorHealth(const key: LongWord): integer;", Getter([](const mobj_t& mo) { return mo.health; }, 0));
  list.Add("procedure SetActorHealth(const key: LongWord; const h: integer);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) { SetHealth(mo, PS_IntArg(call, 1)); }));
  list.Add("function GetActorSpawnHealth(const key: LongWord): integer;",
           Getter([](const mobj_t& mo) { return Info(mo).SpawnHealth; }, 0));
  list.Add("function GetActorMass(const key: LongWord): integer;", Getter([](const mobj_t& mo) { return Info(mo).Mass; }, 0));
  AddField<&mobj_t::height>(list, "function GetActorHeight(const key: LongWord): fixed_t;",
                            "procedure SetActorHeight(const key: LongWord; const h: fixed_t);");
  list.Add("function GetActorCustomDropItem(const key: LongWord): integer;",
           Getter([](const mobj_t& mo) { return mo.customdropitem; }, 0));
  list.Add("procedure SetActorCustomDropItem(const key: LongWord; const value: integer);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) {
             mo.customdropitem = PS_IntArg(call, 1);
             mo.flags2_ex |= MF2_EX_CUSTOMDROPITEM_BIT;
           }));
  list.Add("procedure SetActorDefaultDropItem(const key: LongWord);", Setter([](mobj_t& mo, const TPLNativeCall&) {
             mo.customdropitem = 0;
             mo.flags2_ex &= ~MF2_EX_CUSTOMDROPITEM_BIT;
           }));
  AddField<&mobj_t::pushfactor>(list, "function GetActorPushFactor(const key: LongWord): integer;",
                                "procedure SetActorPushFactor(const key: LongWord; const value: integer);");
  AddField<&mobj_t::scale>(list, "function GetActorScale(const key: LongWord): integer;",
                           "procedure SetActorScale(const key: LongWord; const value: integer);");
  AddField<&mobj_t::gravity>(list, "function GetActorGravity(const key: LongWord): integer;",
                             "procedure SetActorGravity(const key: LongWord; const value: integer);");
  // Not built with Getter, whose function sees only the actor: this one also needs the parameter
  // name from the call. A missing actor gives 0.
  list.Add("function GetActorCustomParam(const key: LongWord; const parm: string): integer;", [](TPLNativeCall& call) {
    const mobj_t* mo = PS_MobjFromKey(PS_KeyArg(call, 0));
    call.ReturnInt(mo ? P_GetMobjCustomParamValue(mo, call.Str(1), 0) : 0);
    return true;
  });
  list.Add("procedure SetActorCustomParam(const key: LongWord; const parm: string; const value: integer);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) { P_SetMobjCustomParam(&mo, call.Str(1), PS_IntArg(call, 2)); }));
  list.Add("function CheckActorFlag(const key: LongWord; const flag: LongWord): boolean;", [](TPLNativeCall& call) {
    const mobj_t* mo = PS_MobjFromKey(PS_KeyArg(call, 0));
    call.ReturnInt(mo ? FlagOf(*mo, PS_KeyArg(call, 1)) : 0);
    return true;
  });
  list.Add("procedure SetActorFlag(const key: LongWord; const flag: LongWord);", Setter(ChangeFlag<true>));
  list.Add("procedure UnSetActorFlag(const key: LongWord; const flag: LongWord);", Setter(ChangeFlag<false>));
  list.Add("function GetActorName(const key: LongWord): string;",
           TextGetter([](const mobj_t& mo) { return Info_NameToString(Info(mo).Name); }));
  list.Add("function GetActorDistanceXY(const key1, key2: LongWord): fixed_t;", Distance(false));
  list.Add("function GetActorDistanceXYZ(const key1, key2: LongWord): fixed_t;", Distance(true));
  // PS_INVALID, not 0, for a missing actor, since 0 is itself a type that can be spawned.
  list.Add("function GetActorMobjType(const key: LongWord): integer;", Getter([](const mobj_t& mo) { return mo.type; }, PS_INVALID));
  list.Add("function GetActorEditorNumber(const key: LongWord): integer;",
           Getter([](const mobj_t& mo) { return Info(mo).KurnEdNum; }, PS_INVALID));
  list.Add("function GetActorState(const key: LongWord): integer;", Getter([](const mobj_t& mo) { return mo.state; }, PS_INVALID));
  list.Add("procedure SetActorState(const key: LongWord; const value: Integer);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) {
             const int32_t state = PS_IntArg(call, 1);
             if (state >= 0 && state < numstates) P_SetMobjState(&mo, state);
           }));
  // Getter does the whole test: 1 when the key resolves, otherwise the default 0. Key 0 counts as
  // valid while there is a current actor.
  list.Add("function IsValidActor(const key: LongWord): boolean;", Getter([](const mobj_t&) { return 1; }, 0));
}

void AddWorldFunctions(TProcedureList& list) {
  list.Add("procedure ActorPlaySound(const key: LongWord; const snd: string);",
           Setter([](mobj_t& mo, const TPLNativeCall& call) { PS_PlaySoundByName(&mo, call.Str(1)); }));
  list.Add("procedure PlaySound(const snd: string);", [](TPLNativeCall& call) {
    // The cast picks the mobj_t overload; a bare nullptr would fit both and not compile.
    PS_PlaySoundByName(static_cast<const mobj_t*>(nullptr), call.Str(0));
    return true;
  });
  list.Add("function GetActorPlayer(const key: LongWord): integer;", Getter([](const mobj_t& mo) {
             const int32_t n = P_PlayerNumber(mo.player);
             return n >= 0 && playeringame[n] ? n : PS_INVALID;
           }, PS_INVALID));
  list.Add("function GetPlayerActor(const plnum: integer): LongWord;", [](TPLNativeCall& call) {
    const player_t* p = PS_UsablePlayer(PS_IntArg(call, 0));
    call.ReturnInt(p ? PS_GetActorKey(p->mo) : ACTOR_INVALID);
    return true;
  });
  list.Add("function SpawnActorType(x, y, z: fixed_t; const typ: integer): LongWord;",
           Spawner([](const TPLNativeCall& call) { return PS_IntArg(call, 3); }));
  list.Add("function SpawnActorEditorNumber(x, y, z: fixed_t; const ednum: integer): LongWord;",
           Spawner([](const TPLNativeCall& call) { return Info_GetMobjNumForEditorNumber(PS_IntArg(call, 3)); }));
  list.Add("function SpawnActorName(x, y, z: fixed_t; const name: string): LongWord;",
           Spawner([](const TPLNativeCall& call) { return Info_GetMobjNumForName(call.Str(3)); }));
  // A player's object stays: its record would keep the freed object.
  list.Add("procedure RemoveActor(const key: LongWord);", Setter([](mobj_t& mo, const TPLNativeCall&) {
             if (!mo.player) A_RemoveSelf(&mo, nullptr, nullptr);
           }));
  list.Add("function CheckActorSight(const actor1, actor2: LongWord): boolean;", [](TPLNativeCall& call) {
    const mobj_t* a = PS_MobjFromKey(PS_KeyArg(call, 0));
    const mobj_t* b = PS_MobjFromKey(PS_KeyArg(call, 1));
    call.ReturnInt(a && b && P_CheckSight(a, b) ? 1 : 0);
    return true;
  });
  list.Add("function ActorTypeFromEditorNumber(const ednum: integer): integer;", [](TPLNativeCall& call) {
    call.ReturnInt(Info_GetMobjNumForEditorNumber(PS_IntArg(call, 0)));
    return true;
  });
  list.Add("function ActorTypeFromName(const name: string): integer;", [](TPLNativeCall& call) {
    call.ReturnInt(Info_GetMobjNumForName(call.Str(0)));
    return true;
  });
  AddSound<&mobjinfo_t::SeeSound>(list, "function GetActorSeeSound(const key: LongWord): string;");
  AddSound<&mobjinfo_t::AttackSound>(list, "function GetActorAttackSound(const key: LongWord): string;");
  AddSound<&mobjinfo_t::PainSound>(list, "function GetActorPainSound(const key: LongWord): string;");
  AddSound<&mobjinfo_t::DeathSound>(list, "function GetActorDeathSound(const key: LongWord): string;");
  AddSound<&mobjinfo_t::ActiveSound>(list, "function GetActorActiveSound(const key: LongWord): string;");
  AddSound<&mobjinfo_t::CustomSound1>(list, "function GetActorCustomSound1(const key: LongWord): string;");
  AddSound<&mobjinfo_t::CustomSound2>(list, "function GetActorCustomSound2(const key: LongWord): string;");
  AddSound<&mobjinfo_t::CustomSound3>(list, "function GetActorCustomSound3(const key: LongWord): string;");
  AddSound<&mobjinfo_t::MeleeSound>(list, "function GetActorMeleeSound(const key: LongWord): string;");
  // The second array follows the first and nothing is filtered, so a key in both appears twice.
  list.Add("function MergeActorArrays(const A1, A2: TActorArray): TActorArray;", [](TPLNativeCall& call) {
    std::vector<uint64_t> keys = call.Cells(0);
    const std::vector<uint64_t> more = call.Cells(1);
    keys.insert(keys.end(), more.begin(), more.end());
    return call.ReturnCells(keys, sizeof(uint32_t));
  });
}

}  // namespace

// Key 0 stands for ps_currentactor, so its meaning changes with the current actor; one already
// removed gives null. ACTOR_INVALID and a null MobjList also give null, which every caller must
// expect.
mobj_t* PS_MobjFromKey(uint32_t key) {
  if (key == 0) return ps_currentactor && !P_MobjRemoved(ps_currentactor) ? ps_currentactor : nullptr;
  if (key == ACTOR_INVALID || !MobjList) return nullptr;
  return MobjList->FindMobjFromKey(key);
}

uint32_t PS_GetActorKey(const mobj_t* mo) { return mo ? mo->key : ACTOR_INVALID; }

// A missing actor or subsector gives 0, the same as sector 0, so test the key with IsValidActor
// where it matters.
int32_t PS_ActorSector(const mobj_t* mo) {
  return mo && mo->subsector && mo->subsector->Sector ? mo->subsector->Sector->index : 0;
}

// Numbers run through six groups of 32. Flag 70 is in group 2, so it gives word 1 and mask 1 << 6.
// Numbers 32 to 63 and those from 192 up have no word and give -1, though mask is still set.
int32_t PS_FlagWord(uint32_t number, uint32_t& mask) {
  static constexpr int32_t words[] = {0, -1, 1, 2, 3, 4};
  mask = 1u << (number % 32);
  return number < 192 ? words[number / 32] : -1;
}

uint32_t* PS_MobjFlagBit(mobj_t* mo, uint32_t number, uint32_t& mask) {
  // The order must match the word numbers of PS_FlagWord: 0 is flags, 4 is flags4_ex.
  uint32_t* const words[] = {&mo->flags, &mo->flags_ex, &mo->flags2_ex, &mo->flags3_ex, &mo->flags4_ex};
  const int32_t w = PS_FlagWord(number, mask);
  return w < 0 ? nullptr : words[w];
}

namespace {

// The sound a name plays (one of its random list when it has one); false for
// an empty name and for "DS".
bool SoundForName(std::string_view name, int32_t& sound) {
  while (!name.empty() && static_cast<unsigned char>(name.front()) < 33) name.remove_prefix(1);
  while (!name.empty() && static_cast<unsigned char>(name.back()) < 33) name.remove_suffix(1);
  // By now spaces and control characters are gone from both ends, so " ds " becomes "DS" and is
  // refused. Only ASCII letters are raised.
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (upper.empty() || upper == "DS") return false;
  sound = S_GetSoundNumForName(upper);
  if (const TDNumberList* list = S_GetRandomSoundList(sound); list && list->Count() > 0)
    sound = list->Get(P_ExtRandom() % list->Count());
  return true;
}

}  // namespace

void PS_PlaySoundByName(const mobj_t* origin, std::string_view name) {
  if (int32_t sound = 0; SoundForName(name, sound)) S_StartSound(origin, sound, false);
}

void PS_PlaySoundByName(const soundorigin_t* origin, std::string_view name) {
  if (int32_t sound = 0; SoundForName(name, sound)) S_StartSound(origin, sound, false);
}

void PS_AddActorProcedures(TProcedureList& list) {
  list.Add("function Actor: LongWord;", [](TPLNativeCall& call) {
    // Returns the current actor's real key, not 0, so a script can store it and use it later when
    // another actor is current.
    call.ReturnInt(PS_GetActorKey(PS_MobjFromKey(0)));
    return true;
  });
  list.AddClassResult("procedure TActor(const key: LongWord);", "!TActor", [](TPLNativeCall& call) {
    call.ReturnObject(PS_GetActorKey(PS_MobjFromKey(PS_KeyArg(call, 0))));
    return true;
  });
  // AddLink does not fit here: the reader asks P_GetAimTarget, so it may give another actor than
  // the target field that the setter writes.
  list.Add("function GetActorTarget(const key: LongWord): LongWord;", Getter([](const mobj_t& mo) {
             return PS_GetActorKey(P_GetAimTarget(const_cast<mobj_t*>(&mo)));
           }, ACTOR_INVALID));
  list.Add("procedure SetActorTarget(const key: LongWord; const targ: LongWord);", Setter([](mobj_t& mo, const TPLNativeCall& call) {
             mo.target = PS_MobjFromKey(PS_KeyArg(call, 1));
           }));
  AddLink<&mobj_t::tracer>(list, "function GetActorTracer(const key: LongWord): LongWord;",
                           "procedure SetActorTracer(const key: LongWord; const targ: LongWord);");
  AddLink<&mobj_t::master>(list, "function GetActorMaster(const key: LongWord): LongWord;",
                           "procedure SetActorMaster(const key: LongWord; const targ: LongWord);");
  AddPositionFunctions(list);
  AddRecordFunctions(list);
  AddWorldFunctions(list);
}

TPLNative PS_ActorNative(std::string_view name) {
  // Built on the first call and kept for the program's life, so lookups do not depend on when a
  // caller's own list is filled.
  static const std::unique_ptr<TProcedureList> list = [] {
    auto l = std::make_unique<TProcedureList>("PS_GAME");
    PS_AddActorProcedures(*l);
    return l;
  }();
  const std::string upper = UpperCaseAscii(name);
  for (const TProcedureItem& item : list->Items) {
    // The name lies between the first space and the next '(', ':' or ';': "function Actor:
    // LongWord;" gives "Actor". Case is ignored, and a name not found gives an empty TPLNative,
    // which Function in psg_actorclasses turns into I_Error.
    const size_t start = item.Decl.find(' ') + 1;
    const size_t end = item.Decl.find_first_of("(:;", start);
    if (UpperCaseAscii(item.Decl.substr(start, end - start)) == upper) return item.Proc;
  }
  return nullptr;
}
