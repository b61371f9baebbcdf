// The built-in rows as a whole: every state shows a frame of its family's
// sprite and leads where its name says; every monster, missile, effect and
// pickup has what its role needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/m_lists.h"
#include "give_fixture.h"
#include "resources/w_wadreader.h"
#include "info_fixture.h"
#include "support/test_support.h"
#include "world/info_actions.h"
#include "world/info_builtin.h"
#include "world/info_lookup.h"
#include "world/info_owners.h"
#include "world/p_interaction.h"
#include "world/p_mobjflags.h"

namespace {

using BuiltinTest = InfoTest;

// The states a chain from the state runs through, in order, each once.
std::vector<int32_t> Chain(int32_t state) {
  std::vector<int32_t> chain;
  std::set<int32_t> seen;
  while (state != S_NULL && seen.insert(state).second) {
    chain.push_back(state);
    state = states[state].nextstate;
  }
  return chain;
}

// Whether the chain comes back to a state it already ran through.
bool Loops(int32_t state) {
  const std::vector<int32_t> chain = Chain(state);
  return !chain.empty() && states[chain.back()].nextstate != S_NULL;
}

// Whether the chain stops: a state for ever or the null state.
bool Ends(int32_t state) {
  for (int32_t st : Chain(state))
    if (states[st].tics == -1) return true;
  return !Loops(state);
}

bool Holds(int32_t state, std::initializer_list<actionf_t> actions) {
  for (int32_t st : Chain(state))
    for (actionf_t a : actions)
      if (states[st].action == a) return true;
  return false;
}

TEST_F(BuiltinTest, EveryStateIsInRangeAndNoLoopIsEndless) {
  for (int32_t i = 0; i < NUMSTATES; i++) {
    const state_t& st = states[i];
    EXPECT_LT(st.nextstate, NUMSTATES) << i;
    EXPECT_GE(st.sprite, 0) << i;
    EXPECT_LT(st.sprite, NUMSPRITES) << i;
    EXPECT_EQ(st.frame & ~(FF_FULLBRIGHT | FF_FRAMEMASK), 0) << i;
    EXPECT_LE(st.frame & FF_FRAMEMASK, ']' - 'A') << i;
    EXPECT_GE(st.tics, -1) << i;
  }
  TCapturePrint capture;
  Info_CheckStates();
  EXPECT_EQ(capture.Text(), "");
}

// The frame letters the sprite lumps between a WAD's sprite markers hold, by
// sprite name: "POSSA2A8" holds A once for each of its two rotations.
std::map<uint32_t, std::set<char>> WadSpriteFrames(const std::string& path) {
  TWadReader wad;
  wad.OpenWadFile(path);
  std::map<uint32_t, std::set<char>> frames;
  bool inside = false;
  for (int32_t i = 0; i < wad.NumEntries(); i++) {
    const std::string name = wad.EntryName(i);
    if (name == "S_START" || name == "SS_START" || name == "S_END" || name == "SS_END") {
      inside = name.ends_with("START");
      continue;
    }
    if (!inside || name.size() < 6) continue;
    std::set<char>& held = frames[Info_PackSpriteName(name.c_str())];
    held.insert(name[4]);
    if (name.size() >= 8) held.insert(name[6]);
  }
  return frames;
}

// Debian's freedoom sets stand in for the standard sprites of the inherited
// things: a state naming a frame they lack draws nothing (a bonus that blinks
// out, a corpse gone at its last frame). A state of no tics is never drawn;
// sprites a WAD does not hold (the game's own, or the second game's in the
// first WAD) are not its to judge.
TEST_F(BuiltinTest, EveryShownFrameIsInTheFreedoomSpriteSets) {
  int32_t read = 0;
  for (const char* wad : {"/usr/share/games/doom/freedoom1.wad", "/usr/share/games/doom/freedoom2.wad"}) {
    if (!std::filesystem::exists(wad)) continue;
    const std::map<uint32_t, std::set<char>> frames = WadSpriteFrames(wad);
    ASSERT_FALSE(frames.empty()) << wad;
    read++;
    for (int32_t i = 0; i < NUMSTATES; i++) {
      const state_t& st = states[i];
      const auto held = frames.find(spritenames[st.sprite]);
      if (st.tics == 0 || held == frames.end()) continue;
      const char letter = static_cast<char>('A' + (st.frame & FF_FRAMEMASK));
      EXPECT_TRUE(held->second.count(letter)) << wad << ": " << statenames[i] << " shows frame " << letter;
    }
  }
  if (read == 0) GTEST_SKIP() << "Debian's freedoom package is not installed";
}

TEST_F(BuiltinTest, OnlyTheMarkerStatesAreMarkerCopies) {
  const state_t& tnt = states[S_TNT1];
  for (int32_t i = 1; i < NUMSTATES; i++) {
    if (i == S_TNT1) continue;
    const state_t& st = states[i];
    EXPECT_FALSE(st.sprite == tnt.sprite && st.frame == tnt.frame && st.tics == tnt.tics &&
                 st.nextstate == tnt.nextstate)
        << statenames[i];
  }
}

// Bound states are reached from a type's state fields, the weapon ones from
// their weapon's ready, lowering, raising, attack and flash states.
TEST_F(BuiltinTest, EveryBoundStateIsReached) {
  std::set<int32_t> reached;
  for (int32_t type = 0; type < NUMMOBJTYPES; type++) {
    TDNumberList* list = Info_GetMobjStates(type);
    for (int32_t i = 0; i < list->Count(); i++) reached.insert(list->Get(i));
    delete list;
  }
  for (const char* weapon : {"PUNCH", "PISTOL", "SGUN", "DSGUN", "CHAIN", "MISSILE", "SAW", "PLASMA", "BFG"}) {
    for (const char* part : {"", "DOWN", "UP", "1", "FLASH", "FLASH1", "FLASH2", "B"}) {
      const std::string name = std::string("S_") + weapon + part;
      for (int32_t i = 1; i < NUMSTATES; i++)
        if (name == statenames[i])
          for (int32_t st : Chain(i)) reached.insert(st);
    }
  }
  for (int32_t st : Chain(S_DSNR1)) reached.insert(st);
  int32_t bound = 0;
  for (int32_t i = 0; i < NUMSTATES; i++) {
    if (!states[i].action) continue;
    bound++;
    EXPECT_TRUE(reached.count(i)) << statenames[i];
  }
  EXPECT_EQ(bound, 466);
}

// Weapons: ready, lowering and raising states repeat themselves; attacks end
// in their ReFire state; flashes end in the state that puts the light out.
TEST_F(BuiltinTest, WeaponChainsLoopAndEnd) {
  struct Case {
    int32_t ready, down, up, attack, flash;
    spritenum_t sprite, flashsprite;
  } cases[] = {
      {S_PUNCH, S_PUNCHDOWN, S_PUNCHUP, S_PUNCH1, 0, SPR_PUNG, SPR_PUNG},
      {S_PISTOL, S_PISTOLDOWN, S_PISTOLUP, S_PISTOL1, S_PISTOLFLASH, SPR_PISG, SPR_PISF},
      {S_SGUN, S_SGUNDOWN, S_SGUNUP, S_SGUN1, S_SGUNFLASH1, SPR_SHTG, SPR_SHTF},
      {S_DSGUN, S_DSGUNDOWN, S_DSGUNUP, S_DSGUN1, S_DSGUNFLASH1, SPR_SHT2, SPR_SHT2},
      {S_CHAIN, S_CHAINDOWN, S_CHAINUP, S_CHAIN1, S_CHAINFLASH1, SPR_CHGG, SPR_CHGF},
      {S_MISSILE, S_MISSILEDOWN, S_MISSILEUP, S_MISSILE1, S_MISSILEFLASH1, SPR_MISG, SPR_MISF},
      {S_SAW, S_SAWDOWN, S_SAWUP, S_SAW1, 0, SPR_SAWG, SPR_SAWG},
      {S_PLASMA, S_PLASMADOWN, S_PLASMAUP, S_PLASMA1, S_PLASMAFLASH1, SPR_PLSG, SPR_PLSF},
      {S_BFG, S_BFGDOWN, S_BFGUP, S_BFG1, S_BFGFLASH1, SPR_BFGG, SPR_BFGF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(states[c.down].nextstate, c.down) << statenames[c.down];
    EXPECT_EQ(states[c.up].nextstate, c.up) << statenames[c.up];
    EXPECT_TRUE(Loops(c.ready)) << statenames[c.ready];
    EXPECT_EQ(states[c.ready].action, A_WeaponReady) << statenames[c.ready];
    std::vector<int32_t> attack;
    for (int32_t st = c.attack; st != c.ready && attack.size() < 20; st = states[st].nextstate) attack.push_back(st);
    ASSERT_LT(attack.size(), 20u) << statenames[c.attack];
    for (int32_t st : attack) {
      EXPECT_EQ(states[st].sprite, c.sprite) << statenames[st];
      EXPECT_EQ(states[st].action == A_ReFire, st == attack.back()) << statenames[st];
    }
    if (!c.flash) continue;
    const std::vector<int32_t> flash = Chain(c.flash);
    EXPECT_EQ(flash.back(), S_LIGHTDONE) << statenames[c.flash];
    for (int32_t st : flash) {
      if (st == S_LIGHTDONE) continue;
      EXPECT_EQ(states[st].sprite, c.flashsprite) << statenames[st];
      EXPECT_NE(states[st].frame & FF_FULLBRIGHT, 0) << statenames[st];
    }
  }
}

// The monsters whose spawn chain looks for targets.
struct monstercase_t {
  mobjtype_t type;
  spritenum_t sprite;
};
const monstercase_t Monsters[] = {
    {MT_POSSESSED, SPR_POSS}, {MT_SHOTGUY, SPR_SPOS}, {MT_VILE, SPR_VILE},   {MT_UNDEAD, SPR_SKEL},
    {MT_FATSO, SPR_FATT},     {MT_CHAINGUY, SPR_CPOS}, {MT_TROOP, SPR_TROO}, {MT_SERGEANT, SPR_SARG},
    {MT_SHADOWS, SPR_SARG},   {MT_HEAD, SPR_HEAD},    {MT_BRUISER, SPR_BOSS}, {MT_KNIGHT, SPR_BOS2},
    {MT_SKULL, SPR_SKUL},     {MT_SPIDER, SPR_SPID},  {MT_BABY, SPR_BSPI},   {MT_CYBORG, SPR_CYBR},
    {MT_PAIN, SPR_PAIN},      {MT_WOLFSS, SPR_SSWV},  {MT_DOGS, SPR_DOGS},
};

// Whether the chain from the state comes into the see chain, or holds an
// action that leaves for it (refire, the skull's flight).
bool Returns(int32_t state, const std::vector<int32_t>& see) {
  for (int32_t st : Chain(state)) {
    if (std::find(see.begin(), see.end(), states[st].nextstate) != see.end()) return true;
    const actionf_t a = states[st].action;
    if (a == A_CPosRefire || a == A_SpidRefire || a == A_SkullAttack) return true;
  }
  return false;
}

bool HoldsAttack(int32_t state) {
  for (int32_t st : Chain(state))
    if (states[st].action && states[st].action != A_FaceTarget) return true;
  return false;
}

TEST_F(BuiltinTest, MonsterChains) {
  for (const monstercase_t& m : Monsters) {
    const mobjinfo_t& info = mobjinfo[m.type];
    const std::string name = mobjtypenames[m.type];
    EXPECT_TRUE(Loops(info.SpawnState) && Holds(info.SpawnState, {A_Look})) << name;
    const std::vector<int32_t> see = Chain(info.SeeState);
    EXPECT_TRUE(Loops(info.SeeState)) << name;
    EXPECT_TRUE(Holds(info.SeeState, {A_Chase, A_VileChase, A_Hoof, A_Metal, A_BabyMetal})) << name;
    for (int32_t attack : {info.MeleeState, info.MissileState}) {
      if (!attack) continue;
      EXPECT_TRUE(HoldsAttack(attack)) << name << " " << statenames[attack];
      EXPECT_TRUE(Returns(attack, see)) << name << " " << statenames[attack];
    }
    EXPECT_TRUE(info.MeleeState || info.MissileState) << name;
    EXPECT_TRUE(Holds(info.PainState, {A_Pain}) && Returns(info.PainState, see)) << name;
    EXPECT_TRUE(Holds(info.DeathState, {A_Scream})) << name;
    EXPECT_TRUE(Holds(info.DeathState, {A_Fall, A_PainDie})) << name;
    EXPECT_TRUE(Ends(info.DeathState)) << name;
    if (info.XdeathState) EXPECT_TRUE(Ends(info.XdeathState) && Holds(info.XdeathState, {A_XScream})) << name;
    if (info.RaiseState) EXPECT_TRUE(Returns(info.RaiseState, see)) << name;
    TDNumberList* all = Info_GetMobjStates(m.type);
    for (int32_t i = 0; i < all->Count(); i++) EXPECT_EQ(states[all->Get(i)].sprite, m.sprite) << statenames[all->Get(i)];
    delete all;
  }
}

TEST_F(BuiltinTest, MonsterTypes) {
  for (const monstercase_t& m : Monsters) {
    const mobjinfo_t& info = mobjinfo[m.type];
    const std::string name = mobjtypenames[m.type];
    EXPECT_GT(info.SpawnHealth, 0) << name;
    EXPECT_GT(info.Speed, 0) << name;
    EXPECT_LT(info.Speed, FRACUNIT) << name << ": walkers step whole units";
    EXPECT_GT(info.Radius, 0) << name;
    EXPECT_GT(info.Height, 0) << name;
    EXPECT_GT(info.Mass, 0) << name;
    EXPECT_NE(info.SeeState, 0) << name;
    EXPECT_NE(info.PainState, 0) << name;
    EXPECT_NE(info.DeathState, 0) << name;
    EXPECT_GE(info.SeeSound, 36) << name;
    EXPECT_LE(info.SeeSound, 40) << name;
    EXPECT_GE(info.DeathSound, 59) << name;
    EXPECT_LE(info.DeathSound, 63) << name;
    const uint32_t monster = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL;
    EXPECT_EQ(info.Flags & monster, monster) << name;
    const bool flyer = m.type == MT_HEAD || m.type == MT_SKULL || m.type == MT_PAIN;
    EXPECT_EQ((info.Flags & (MF_FLOAT | MF_NOGRAVITY)) != 0, flyer) << name;
  }
}

TEST_F(BuiltinTest, ProjectilesFlyAndExplode) {
  const uint32_t projectile = MF_NOBLOCKMAP | MF_MISSILE | MF_DROPOFF | MF_NOGRAVITY;
  for (int32_t type : {MT_TRACER, MT_FATSHOT, MT_BRUISERSHOT, MT_SPAWNSHOT, MT_TROOPSHOT, MT_HEADSHOT, MT_ROCKET,
                       MT_PLASMA, MT_BFG, MT_ARACHPLAZ}) {
    const mobjinfo_t& info = mobjinfo[type];
    const std::string name = mobjtypenames[type];
    EXPECT_GE(info.Speed, FRACUNIT) << name;
    EXPECT_GT(info.Damage, 0) << name;
    EXPECT_EQ(info.Flags & projectile, projectile) << name;
    EXPECT_TRUE(Loops(info.SpawnState)) << name;
    EXPECT_FALSE(Loops(info.DeathState)) << name;
    for (int32_t st : Chain(info.SpawnState)) EXPECT_NE(states[st].frame & FF_FULLBRIGHT, 0) << statenames[st];
  }
  for (int32_t type : {MT_FIRE, MT_SMOKE, MT_SPAWNFIRE, MT_EXTRABFG, MT_PUFF}) {
    EXPECT_FALSE(Loops(mobjinfo[type].SpawnState)) << mobjtypenames[type];
    for (int32_t st : Chain(mobjinfo[type].SpawnState)) EXPECT_GT(states[st].tics, 0) << statenames[st];
  }
}

TEST_F(BuiltinTest, DecorationsStandHangOrBlock) {
  struct Case {
    mobjtype_t type;
    uint32_t flags;
  } cases[] = {
      {MT_MISC29, MF_SOLID},
      {MT_MISC49, 0},
      {MT_MISC51, MF_SOLID | MF_SPAWNCEILING | MF_NOGRAVITY},
      {MT_MISC56, MF_SPAWNCEILING | MF_NOGRAVITY},
      {MT_MISC62, 0},
      {MT_MISC77, MF_SOLID},
  };
  for (const Case& c : cases) EXPECT_EQ(mobjinfo[c.type].Flags, c.flags) << mobjtypenames[c.type];
  for (int32_t type = MT_MISC29; type <= MT_MISC86; type++) {
    EXPECT_NE(mobjinfo[type].SpawnState, S_TNT1) << mobjtypenames[type];
    EXPECT_GT(mobjinfo[type].Radius, 0) << mobjtypenames[type];
  }
}

TEST_F(BuiltinTest, EveryMonsterWithAnEditorNumberIsARandomCandidate) {
  Info_InitRandom();
  for (const monstercase_t& m : Monsters) {
    if (mobjinfo[m.type].KurnEdNum <= 4) continue;  // the dog: spawned by scripts only
    EXPECT_TRUE(Info_IsRandomMonsterCandidate(m.type)) << mobjtypenames[m.type];
    const TDNumberList* cls = Info_RandomClass(Info_RandomClassOfHealth(mobjinfo[m.type].SpawnHealth));
    ASSERT_NE(cls, nullptr);
    EXPECT_GE(cls->IndexOf(m.type), 0) << mobjtypenames[m.type];
  }
}

class BuiltinPickups : public TGiveTest {};

// Each pickup spawns in a state of the sprite its touch is chosen by, and a
// player touching it gets its message.
TEST_F(BuiltinPickups, EachPickupIsTakenWithItsMessage) {
  const char* sprites[] = {"ARM1", "ARM2", "BON1", "BON2", "BKEY", "RKEY", "YKEY", "YSKU", "RSKU",
                           "BSKU", "STIM", "MEDI", "SOUL", "PINV", "PSTR", "PINS", "SUIT", "PMAP",
                           "PVIS", "MEGA", "CLIP", "AMMO", "ROCK", "BROK", "CELL", "CELP", "SHEL",
                           "SBOX", "BPAK", "BFUG", "MGUN", "CSAW", "LAUN", "PLAS", "SHOT", "SGN2"};
  int32_t type = MT_MISC0;
  for (const char* sprite : sprites) {
    const mobjinfo_t& info = mobjinfo[type];
    EXPECT_EQ(states[info.SpawnState].sprite, Info_CheckSpriteNumForName(sprite)) << type;
    EXPECT_NE(info.Flags & MF_SPECIAL, 0u) << type;
    player->health = mo->health = 20;
    player->armorpoints = 0;
    player->message[0] = 0;
    leveltime++;
    mobj_t* item = Spawn(type);
    EXPECT_NO_THROW(P_TouchSpecialThing(item, mo)) << sprite;
    EXPECT_NE(std::string(player->message), "") << sprite;
    type++;
  }
  EXPECT_EQ(type, MT_SUPERSHOTGUN + 1);
}

}  // namespace
