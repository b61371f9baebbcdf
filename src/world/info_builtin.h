// The constant built-in rows the live tables are copied from; the build
// generates them from world/data/info_states.txt and info_mobjtypes.txt.
#pragma once

#include <cstdint>

#include "world/info_enums.h"
#include "world/info_records.h"
#include "world/p_mobjrecord.h"

// One built-in state without its action and lists.
struct statedef_t {
  int32_t sprite;
  int32_t frame;
  int32_t tics;
  int32_t tics2;
  uint16_t nextstate;
  int32_t misc1;
  int32_t misc2;
  int32_t flags_ex;
};

// One built-in type: the fields up to Flags4_ex, in record order (rows name
// them), each defaulting to what most built-in types have. The pickup fields
// after Flags4_ex are zero for every built-in type.
struct mobjinfodef_t {
  const char* Name = "";
  int32_t InheritsFrom = -1;
  int32_t KurnEdNum = -1;
  int32_t SpawnState = S_TNT1;
  int32_t SpawnHealth = 0;
  int32_t SeeState = 0;
  int32_t SeeSound = 0;
  int32_t ReactionTime = 0;
  int32_t AttackSound = 0;
  int32_t PainState = 0;
  int32_t PainChance = 0;
  int32_t PainSound = 0;
  int32_t MeleeState = 0;
  int32_t MissileState = 0;
  int32_t DeathState = 0;
  int32_t XdeathState = 0;
  int32_t DeathSound = 0;
  int32_t Speed = 0;
  fixed_t Radius = 0;
  fixed_t Height = 0;
  int32_t Mass = 0;
  int32_t Damage = 0;
  int32_t ActiveSound = 0;
  uint32_t Flags = 0;
  uint32_t Flags_ex = 0;
  uint32_t Flags2_ex = 0;
  int32_t RaiseState = 0;
  int32_t CustomSound1 = 0;
  int32_t CustomSound2 = 0;
  int32_t CustomSound3 = 0;
  int32_t MeleeSound = 0;
  int32_t DropItem = 0;
  int32_t MissileType = 0;
  int32_t ExplosionDamage = 0;
  int32_t ExplosionRadius = 0;
  int32_t MeleeDamage = 0;
  uint8_t RenderStyle = mrs_normal;
  int32_t Alpha = FRACUNIT;
  int32_t HealState = 0;
  int32_t CrashState = 0;
  int32_t InteractState = 0;
  fixed_t MissileHeight = 0;
  int32_t VSpeed = 0;
  fixed_t PushFactor = FRACUNIT / 4;
  fixed_t Scale = FRACUNIT;
  fixed_t Gravity = FRACUNIT;
  uint32_t Flags3_ex = 0;
  uint32_t Flags4_ex = 0;
};

// The states first..last, all bound to one action.
struct statebinding_t {
  int32_t first;
  int32_t last;
  actionf_t action;
};

constexpr int32_t NUMINFOBINDINGS = 271;

extern const statedef_t InfoBuiltinStates[NUMSTATES];
extern const mobjinfodef_t InfoBuiltinMobjTypes[NUMMOBJTYPES];
extern const statebinding_t InfoBuiltinBindings[NUMINFOBINDINGS];
