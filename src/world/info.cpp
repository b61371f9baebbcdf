/*
 * Builds the live state, sprite-name and type tables from the constant built-in rows, lets them
 * grow by appending, and frees them. I_InitInfo comes first, so that built-in rows get the numbers
 * of their enumerations and appended records follow them. States and types keep a capacity apart
 * from their count, while the sprite table is resized at each append and is one word longer than
 * its count. The built-in state rows carry no actions: these are bound by ranges of states
 * afterwards, and a saved copy of the pointers lets them be switched off and on again.
 */
#include "world/info.h"

#include <cstring>

#include "Base/m_lists.h"
#include "Base/m_mem.h"
#include "world/info_builtin.h"
#include "world/info_params.h"
#include "world/info_lookup.h"
#include "world/tz_weapons.h"

// Null means that the table does not exist yet; I_InitInfo goes by that, not by the count, when it
// decides what to build.
state_t* states = nullptr;
int32_t numstates = 0;
uint32_t* sprnames = nullptr;
int32_t numsprites = 0;
mobjinfo_t* mobjinfo = nullptr;
int32_t nummobjtypes = 0;

namespace {

// The name lists apply the macro they are given to each name, and the comma inside it makes each
// expansion one array element. A name TROO would pack to 0x4F4F5254, with the T in the lowest
// byte.
#define INFO_SPRITE_WORD(name) Info_PackSpriteName(#name),
#define INFO_NAME_TEXT(name) #name,

}  // namespace

const uint32_t spritenames[NUMSPRITES + 1] = {INFO_SPRITE_NAMES(INFO_SPRITE_WORD) 0};
const char* const statenames[NUMSTATES] = {INFO_STATE_NAMES(INFO_NAME_TEXT)};
const char* const mobjtypenames[NUMMOBJTYPES] = {INFO_TYPE_NAMES(INFO_NAME_TEXT)};

#undef INFO_SPRITE_WORD
#undef INFO_NAME_TEXT

namespace {

// The actions of the built-in states as a false call or the end of start-up
// found them.
actionf_t savedactions[NUMSTATES];
// A null in savedactions is a valid saved value, since a state may have no action, so this flag
// and not the entries tells whether a copy exists.
bool actionssaved = false;

// Records held by the blocks; appends grow them by half, so that building
// large definition sets does not copy the tables once per record.
int32_t statecapacity = 0;
int32_t typecapacity = 0;

// Half as much again plus 16: 1042 states grow to 1042 + 521 + 16 = 1579 records, and 150 types to
// 241. The 16 guarantees growth even where half the count rounds down to 0.
int32_t GrownCapacity(int32_t count) { return count + count / 2 + 16; }

// The memory calls are told the size of the existing block, so for states and types these take the
// capacity it was made with, not the number of records in use. The product is formed in 64 bits,
// so that a large count does not overflow.
int64_t StateBytes(int32_t count) { return static_cast<int64_t>(count) * sizeof(state_t); }
// Counts the ending 0 as well: 146 names need 147 words, or 588 bytes.
int64_t SpriteBytes(int32_t count) { return static_cast<int64_t>(count + 1) * sizeof(uint32_t); }
int64_t TypeBytes(int32_t count) { return static_cast<int64_t>(count) * sizeof(mobjinfo_t); }

// The action and the list pointers have no counterpart in statedef_t and stay zero from the
// allocation; I_InitInfo sets the actions once all tables exist. The capacity equals the count
// here, so the first append has to grow the block.
void CreateStates() {
  states = static_cast<state_t*>(MemAllocZero(StateBytes(NUMSTATES)));
  numstates = NUMSTATES;
  statecapacity = NUMSTATES;
  for (int32_t i = 0; i < NUMSTATES; ++i) {
    const statedef_t& def = InfoBuiltinStates[i];
    state_t& st = states[i];
    st.sprite = def.sprite;
    st.frame = def.frame;
    st.tics = def.tics;
    st.tics2 = def.tics2;
    st.nextstate = def.nextstate;
    st.misc1 = def.misc1;
    st.misc2 = def.misc2;
    st.flags_ex = def.flags_ex;
  }
}

void CreateSprites() {
  sprnames = static_cast<uint32_t*>(MemAllocZero(SpriteBytes(NUMSPRITES)));
  numsprites = NUMSPRITES;
  // The size of spritenames is NUMSPRITES + 1 words, exactly what was allocated, so the ending 0
  // is copied along with the names.
  std::memcpy(sprnames, spritenames, sizeof(spritenames));
}

// Copies field by field because the two records differ in layout: the row holds its name as a
// pointer, the live record as a fixed character array. A field added to mobjinfodef_t must be
// added here too, or the value in its rows never reaches the live table. Fields without a
// counterpart in the row keep the zeros of the allocation.
void CopyBuiltinType(const mobjinfodef_t& def, mobjinfo_t& info) {
  Info_SetMobjName(info, def.Name);
  info.InheritsFrom = def.InheritsFrom;
  info.KurnEdNum = def.KurnEdNum;
  info.SpawnState = def.SpawnState;
  info.SpawnHealth = def.SpawnHealth;
  info.SeeState = def.SeeState;
  info.SeeSound = def.SeeSound;
  info.ReactionTime = def.ReactionTime;
  info.AttackSound = def.AttackSound;
  info.PainState = def.PainState;
  info.PainChance = def.PainChance;
  info.PainSound = def.PainSound;
  info.MeleeState = def.MeleeState;
  info.MissileState = def.MissileState;
  info.DeathState = def.DeathState;
  info.XdeathState = def.XdeathState;
  info.DeathSound = def.DeathSound;
  info.Speed = def.Speed;
  info.Radius = def.Radius;
  info.Height = def.Height;
  info.Mass = def.Mass;
  info.Damage = def.Damage;
  info.ActiveSound = def.ActiveSound;
  info.Flags = def.Flags;
  info.Flags_ex = def.Flags_ex;
  info.Flags2_ex = def.Flags2_ex;
  info.RaiseState = def.RaiseState;
  info.CustomSound1 = def.CustomSound1;
  info.CustomSound2 = def.CustomSound2;
  info.CustomSound3 = def.CustomSound3;
  info.MeleeSound = def.MeleeSound;
  info.DropItem = def.DropItem;
  info.MissileType = def.MissileType;
  info.ExplosionDamage = def.ExplosionDamage;
  info.ExplosionRadius = def.ExplosionRadius;
  info.MeleeDamage = def.MeleeDamage;
  info.RenderStyle = def.RenderStyle;
  info.Alpha = def.Alpha;
  info.HealState = def.HealState;
  info.CrashState = def.CrashState;
  info.InteractState = def.InteractState;
  info.MissileHeight = def.MissileHeight;
  info.VSpeed = def.VSpeed;
  info.PushFactor = def.PushFactor;
  info.Scale = def.Scale;
  info.Gravity = def.Gravity;
  info.Flags3_ex = def.Flags3_ex;
  info.Flags4_ex = def.Flags4_ex;
}

void CreateTypes() {
  mobjinfo = static_cast<mobjinfo_t*>(MemAllocZero(TypeBytes(NUMMOBJTYPES)));
  nummobjtypes = NUMMOBJTYPES;
  typecapacity = NUMMOBJTYPES;
  for (int32_t i = 0; i < NUMMOBJTYPES; ++i) CopyBuiltinType(InfoBuiltinMobjTypes[i], mobjinfo[i]);
}

// Both ends of a range belong to it, so a single state is bound by a row whose first and last are
// equal. States in no range are left as they are, which is null in a new table.
void BindBuiltinActions() {
  for (const statebinding_t& bind : InfoBuiltinBindings)
    for (int32_t i = bind.first; i <= bind.last; ++i) states[i].action = bind.action;
}

}  // namespace

void I_InitInfo(bool enableactions) {
  Info_InitEditorNumberCache();
  if (states == nullptr) CreateStates();
  if (sprnames == nullptr) CreateSprites();
  if (mobjinfo == nullptr) CreateTypes();
  if (enableactions) {
    // The built-in bindings are used only while no copy is saved; once there is one, binding again
    // would lose changes made to the actions after the first binding.
    if (!Info_RestoreActions()) BindBuiltinActions();
    return;
  }
  // The copy has to be taken before the loop below clears the pointers. The loop stops at
  // NUMSTATES, so appended states keep their actions.
  Info_SaveActions();
  for (int32_t i = 0; i < NUMSTATES; ++i) states[i].action = nullptr;
}

// Each call replaces the earlier copy. Without a state table it returns early and leaves both the
// copy and its flag unchanged.
void Info_SaveActions() {
  if (states == nullptr) return;
  for (int32_t i = 0; i < NUMSTATES; ++i) savedactions[i] = states[i].action;
  actionssaved = true;
}

bool Info_RestoreActions() {
  if (!actionssaved || states == nullptr) return false;
  for (int32_t i = 0; i < NUMSTATES; ++i) states[i].action = savedactions[i];
  return true;
}

// Starting from the 1042 built-in states, the first append finds count and capacity equal and
// grows the block to 1579 records; the next 536 appends then need no growth.
int32_t Info_GetNewState() {
  if (numstates == statecapacity) {
    const int32_t grown = GrownCapacity(statecapacity);
    MemRealloc(states, StateBytes(statecapacity), StateBytes(grown));
    statecapacity = grown;
  }
  // Grown room is not taken to be zero. The list pointers in particular must start out null,
  // because Info_ShutDown hands those of every state to FreeAndClear.
  std::memset(&states[numstates], 0, sizeof(state_t));
  return numstates++;
}

int32_t Info_GetNewMobjInfo() {
  if (nummobjtypes == typecapacity) {
    const int32_t grown = GrownCapacity(typecapacity);
    MemRealloc(mobjinfo, TypeBytes(typecapacity), TypeBytes(grown));
    typecapacity = grown;
  }
  // The reference is taken only after a possible growth, which may move the block and leave an
  // earlier reference dangling.
  mobjinfo_t& info = mobjinfo[nummobjtypes];
  std::memset(&info, 0, sizeof(mobjinfo_t));
  // 0 would be a real value in both fields: as InheritsFrom it would make type 0, the player, the
  // parent, and as KurnEdNum it would let a search for editor number 0 find this type.
  info.InheritsFrom = -1;
  info.KurnEdNum = -1;
  Info_NamesChanged();
  return nummobjtypes++;
}

// There is no spare room here, so each append resizes the block. With 146 names it goes from 147
// to 148 words: the new word replaces the ending 0 at index 146 and a new 0 goes to index 147. The
// returned number is the count before the append, here 146.
int32_t Info_AppendSpriteWord(uint32_t word) {
  MemRealloc(sprnames, SpriteBytes(numsprites), SpriteBytes(numsprites + 1));
  sprnames[numsprites] = word;
  sprnames[numsprites + 1] = 0;
  return numsprites++;
}

// The lists of each state are freed first, while the table that points to them still exists and
// numstates still covers the appended states.
void Info_ShutDown() {
  Info_ShutDownEditorNumberCache();
  TZ_ForgetWeaponStates();
  for (int32_t i = 0; i < numstates; ++i) {
    state_t& st = states[i];
    FreeAndClear(st.params);
    FreeAndClear(st.owners);
    FreeAndClear(st.dlights);
    FreeAndClear(st.voxels);
    FreeAndClear(st.models);
  }
  // Sizes must match the blocks, hence the capacities for states and types and the count for
  // sprites. The counters may be reset only after these calls.
  MemRelease(states, StateBytes(statecapacity));
  MemRelease(mobjinfo, TypeBytes(typecapacity));
  MemRelease(sprnames, SpriteBytes(numsprites));
  numstates = 0;
  nummobjtypes = 0;
  statecapacity = 0;
  typecapacity = 0;
  numsprites = 0;
  // With the flag cleared, a later I_InitInfo(true) binds the new table from the built-in ranges
  // instead of restoring pointers saved from the old one.
  actionssaved = false;
}
