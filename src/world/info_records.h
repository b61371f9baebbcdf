// The animation state and the map-object type records. The tables of both are
// reallocated as rows are appended, so callers keep numbers, never pointers.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct mobj_t;
struct player_t;
struct pspdef_t;
class TCustomParamList;
class TDNumberList;
class T2DNumberList;

// One type for every action: map-object actions get a nil player and layer,
// the weapon-layer actions get the player's map object, the player and the
// layer.
using actionf_t = void (*)(mobj_t* actor, player_t* player, pspdef_t* psp);

// The frame's bright bit; the letter is in the low 15 bits.
constexpr int32_t FF_FULLBRIGHT = 0x8000;
constexpr int32_t FF_FRAMEMASK = 0x7FFF;

// State flag bits (flags_ex of a state). MF_EX_TRANSPARENT to
// MF_EX_YELLOWLIGHT share their values with the map-object word.
constexpr int32_t MF_EX_STATE_RANDOM_SELECT = 0x40;  // tics or tics2
constexpr int32_t MF_EX_STATE_RANDOM_RANGE = 0x80;   // between tics and tics2
constexpr int32_t MF_EX_STATE_PARAMS_WARNED = 0x100;  // set at run time

struct state_t {
  int32_t sprite;
  int32_t frame;
  int32_t tics;  // -1: for ever
  int32_t tics2;
  actionf_t action;
  uint16_t nextstate;  // 0: remove the object
  int32_t misc1;
  int32_t misc2;
  TCustomParamList* params;  // owned, nil when empty
  TDNumberList* owners;      // owned, nil when empty
  T2DNumberList* dlights;    // owned, nil when empty
  TDNumberList* voxels;      // owned, nil when empty
  TDNumberList* models;      // owned, nil when empty (OpenGL build)
  int32_t voxelradius;
  int32_t flags_ex;
};

constexpr int32_t MOBJ_NAME_SIZE = 30;
constexpr int32_t PICKUP_MESSAGE_SIZE = 66;

struct mobjinfo_t {
  char Name[MOBJ_NAME_SIZE];  // zero padded, not terminated when full
  int32_t InheritsFrom;       // -1: none
  int32_t KurnEdNum;          // -1: none
  int32_t SpawnState;
  int32_t SpawnHealth;
  int32_t SeeState;
  int32_t SeeSound;
  int32_t ReactionTime;
  int32_t AttackSound;
  int32_t PainState;
  int32_t PainChance;
  int32_t PainSound;
  int32_t MeleeState;
  int32_t MissileState;
  int32_t DeathState;
  int32_t XdeathState;
  int32_t DeathSound;
  int32_t Speed;
  fixed_t Radius;
  fixed_t Height;
  int32_t Mass;
  int32_t Damage;
  int32_t ActiveSound;
  uint32_t Flags;
  uint32_t Flags_ex;
  uint32_t Flags2_ex;
  int32_t RaiseState;
  int32_t CustomSound1;
  int32_t CustomSound2;
  int32_t CustomSound3;
  int32_t MeleeSound;
  int32_t DropItem;
  int32_t MissileType;
  int32_t ExplosionDamage;
  int32_t ExplosionRadius;
  int32_t MeleeDamage;
  uint8_t RenderStyle;
  int32_t Alpha;
  int32_t HealState;
  int32_t CrashState;
  int32_t InteractState;
  fixed_t MissileHeight;
  int32_t VSpeed;
  fixed_t PushFactor;
  fixed_t Scale;
  fixed_t Gravity;
  uint32_t Flags3_ex;
  uint32_t Flags4_ex;
  int32_t ArmorInc;
  int32_t EnergyInc;
  int32_t ShieldInc;
  int32_t ArmorSet;
  int32_t EnergySet;
  int32_t ShieldSet;
  int32_t RapidShield;
  int32_t RapidEnergy;
  int32_t ManeuverJets;
  int32_t NightVision;
  int32_t Alds;
  int32_t PlasmaBomb;
  int32_t AmmoAdd[4];
  uint8_t WeaponAdd[9];
  uint8_t PickupMessageLength;  // the short string: its length, then its characters
  char PickupMessage[PICKUP_MESSAGE_SIZE];
  int32_t PickupSound;
  int32_t TouchDamage;
  int32_t PatrolRange;
  int32_t MissileAltDamage;
};
