/*
 * Pins the built-in state, sprite and object type tables to exact numbers and checks how they
 * behave once patched or extended. The tables are global and can grow: new rows go behind the
 * built-in ones, which keep their numbers, while the arrays themselves may move. I_InitInfo
 * chooses between bound and empty actions, Info_SaveActions keeps a copy of the bindings, and
 * Info_RestoreActions brings that copy back. Tests that need a start from nothing call
 * Info_ShutDown first. The last test reads just the table of action names and needs no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "info_fixture.h"
#include "world/info_actions.h"
#include "world/info_builtin.h"
#include "world/info_lookup.h"
#include "world/p_mobjflags.h"

namespace {

// Counts within the built-in range, so an action on an appended state never changes the result.
int32_t BoundStates() {
  int32_t count = 0;
  for (int32_t i = 0; i < NUMSTATES; ++i)
    if (states[i].action != nullptr) ++count;
  return count;
}

TEST_F(InfoTest, CreatesTheBuiltInTables) {
  EXPECT_EQ(numstates, 1042);
  EXPECT_EQ(numsprites, 146);
  EXPECT_EQ(nummobjtypes, 150);
  // One entry more than the 146 names, and zero, so a walk over the names can stop there without
  // the count.
  EXPECT_EQ(sprnames[146], 0u);
  EXPECT_EQ(S_TNT1, 1014);
  EXPECT_EQ(S_DOGS_RAISE6, 1041);
  EXPECT_EQ(SPR_TNT1, 144);
  EXPECT_EQ(SPR_DOGS, 145);
  EXPECT_EQ(sprnames[SPR_TNT1], Info_PackSpriteName("TNT1"));
  // The first letter sits in the lowest byte, so a whole name can be compared as one integer.
  EXPECT_EQ(sprnames[0], 'T' | 'R' << 8 | 'O' << 16 | 'O' << 24);
  EXPECT_EQ(MT_PUSH, 147);
  EXPECT_EQ(Info_GetMobjName(MT_PUSH), "Pusher");
  EXPECT_EQ(mobjinfo[MT_PUSH].KurnEdNum, 5001);
  EXPECT_EQ(MT_DOGS, 149);
  EXPECT_EQ(Info_GetMobjName(MT_DOGS), "Dog");
  EXPECT_EQ(mobjinfo[MT_DOGS].KurnEdNum, -1);
  EXPECT_STREQ(statenames[S_NULL], "S_NULL");
  EXPECT_STREQ(statenames[S_DOGS_RAISE6], "S_DOGS_RAISE6");
  EXPECT_STREQ(mobjtypenames[MT_PLAYER], "MT_PLAYER");
  EXPECT_STREQ(mobjtypenames[MT_DOGS], "MT_DOGS");
}

// A row that differs from the shared defaults would alter play without notice. In fixed point
// 65536 is 1 and the push factor 16384 is a quarter.
TEST_F(InfoTest, EveryBuiltInRowHasTheCommonValues) {
  for (int32_t i = 0; i < NUMMOBJTYPES; ++i) {
    const mobjinfo_t& info = mobjinfo[i];
    EXPECT_EQ(info.InheritsFrom, -1) << i;
    EXPECT_EQ(info.PushFactor, 16384) << i;
    EXPECT_EQ(info.Scale, 65536) << i;
    EXPECT_EQ(info.Gravity, 65536) << i;
    // Every byte after Flags4_ex is zero.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
    // Walking raw bytes also covers fields that get added behind Flags4_ex: a built-in row giving
    // one of them a value fails here until the test is adapted.
    for (size_t b = offsetof(mobjinfo_t, Flags4_ex) + sizeof(info.Flags4_ex); b < sizeof(mobjinfo_t); ++b)
      ASSERT_EQ(bytes[b], 0) << "type " << i << " byte " << b;
  }
  for (int32_t i = 0; i < NUMSTATES; ++i) {
    const state_t& st = states[i];
    EXPECT_EQ(st.tics2, 0) << i;
    EXPECT_EQ(st.misc1, 0) << i;
    EXPECT_EQ(st.misc2, 0) << i;
    EXPECT_EQ(st.params, nullptr) << i;
    EXPECT_EQ(st.owners, nullptr) << i;
    EXPECT_EQ(st.dlights, nullptr) << i;
    EXPECT_EQ(st.voxels, nullptr) << i;
    EXPECT_EQ(st.voxelradius, 0) << i;
    EXPECT_LT(st.sprite, NUMSPRITES) << i;
    // Following a chain indexes the table with this number unchecked, as the tests below do.
    EXPECT_LT(st.nextstate, NUMSTATES) << i;
  }
}

TEST_F(InfoTest, BindsTheBuiltInActions) {
  // The total catches a binding lost or added outside the states sampled below.
  EXPECT_EQ(BoundStates(), 466);
  struct Case {
    int32_t state;
    actionf_t action;
  } cases[] = {{1, A_Light0},      {157, A_PlayerPain}, {774, A_QuibDie}, {811, A_Explode}, {1033, A_Fall},
               {0, nullptr},       {5, nullptr},        {1014, nullptr},  {808, A_FadeOut20}, {809, A_Scream},
               {810, A_FadeOut20}, {812, nullptr},      {159, A_PlayerScream}, {160, A_Fall},
               {166, A_XScream},   {167, A_Fall},       {176, A_Chase},   {183, A_Chase}};
  for (const Case& c : cases) EXPECT_EQ(states[c.state].action, c.action) << c.state;
  // The bindings name states in order and stay inside the built-in table.
  int32_t previous = 0;
  for (const statebinding_t& bind : InfoBuiltinBindings) {
    // Each range starts behind the end of the one before, so no state is bound twice. Since the
    // first comparison is with 0, the null state can never be bound.
    EXPECT_GT(bind.first, previous);
    EXPECT_LE(bind.first, bind.last);
    EXPECT_LT(bind.last, NUMSTATES);
    // A binding whose action has no entry in the name table could not be named again.
    EXPECT_NE(Info_GetActionName(bind.action), nullptr);
    previous = bind.last;
  }
}

TEST_F(InfoTest, DisablingAndRestoringActionsKeepsPatchesAndAppendedStates) {
  // State 5 has no built-in action, so restoring the built-in bindings instead of the patched ones
  // would lose this.
  states[5].action = A_Look;       // a patch binds an action
  states[157].action = A_Scream;   // and changes one
  // The first number behind the built-in states, which disabling and restoring must both leave
  // alone.
  const int32_t appended = Info_GetNewState();
  states[appended].action = A_Chase;
  actionf_t before[NUMSTATES];
  // The snapshot is taken after the patches, so the comparison at the end demands the patched
  // actions back.
  for (int32_t i = 0; i < NUMSTATES; ++i) before[i] = states[i].action;

  I_InitInfo(false);
  // The patched states are emptied too, while the appended one keeps its action.
  EXPECT_EQ(BoundStates(), 0);
  EXPECT_EQ(states[appended].action, A_Chase);
  EXPECT_EQ(numstates, 1043);

  I_InitInfo(true);
  // Asserting stops at the first difference instead of reporting hundreds of states.
  for (int32_t i = 0; i < NUMSTATES; ++i) ASSERT_EQ(states[i].action, before[i]) << i;
  EXPECT_EQ(states[appended].action, A_Chase);
  EXPECT_EQ(numstates, 1043);
}

TEST_F(InfoTest, RestoringNeedsASavedCopy) {
  // Shutting down drops the saved copy, so there is nothing to restore.
  Info_ShutDown();
  EXPECT_FALSE(Info_RestoreActions());
  I_InitInfo(true);
  // A first start binds the actions without saving them; the copy comes from the explicit call
  // that follows.
  EXPECT_FALSE(Info_RestoreActions());
  Info_SaveActions();
  // One binding is wiped after saving, so a restore that reports success without copying would be
  // noticed.
  states[1].action = nullptr;
  EXPECT_TRUE(Info_RestoreActions());
  EXPECT_EQ(states[1].action, A_Light0);
}

// Without thinkers at start-up the binding is never stored: later starts
// restore the empty copy, with whatever patches bound.
TEST_F(InfoTest, StartingWithoutThinkersKeepsTheActionsEmpty) {
  // Needed to make the next call a first start; otherwise it would just empty tables that had been
  // bound before.
  Info_ShutDown();
  I_InitInfo(false);
  EXPECT_EQ(BoundStates(), 0);
  // The patch comes before the save and so becomes part of the copy.
  states[2].action = A_WeaponReady;  // a patch
  Info_SaveActions();
  I_InitInfo(true);
  // One instead of 466: this start restores the copy and does not bind the built-in actions anew.
  EXPECT_EQ(BoundStates(), 1);
  EXPECT_EQ(states[2].action, A_WeaponReady);
}

TEST_F(InfoTest, LaterCallsKeepAppendedRows) {
  const int32_t state = Info_GetNewState();
  const int32_t type = Info_GetNewMobjInfo();
  // An unknown name is appended by the lookup itself, so asking for it makes the sprite table
  // grow.
  const int32_t sprite = Info_GetSpriteNumForName("ZZZZ");
  // A changed value in an old row shows whether a later start fills the built-in rows again.
  states[S_PLAY].tics = 99;
  I_InitInfo(true);
  EXPECT_EQ(numstates, state + 1);
  EXPECT_EQ(nummobjtypes, type + 1);
  EXPECT_EQ(numsprites, sprite + 1);
  EXPECT_EQ(states[S_PLAY].tics, 99);
}

// A new type is blank except for two numbers set to -1, because 0 would be a valid row to inherit
// from. It does not get the built-in defaults: its push factor is 0, not 16384.
TEST_F(InfoTest, AppendedRecordsAreZeroed) {
  const int32_t state = Info_GetNewState();
  EXPECT_EQ(state, 1042);
  const state_t zero{};
  EXPECT_EQ(std::memcmp(&states[state], &zero, sizeof(state_t)), 0);
  const int32_t type = Info_GetNewMobjInfo();
  EXPECT_EQ(type, 150);
  EXPECT_EQ(mobjinfo[type].InheritsFrom, -1);
  EXPECT_EQ(mobjinfo[type].KurnEdNum, -1);
  EXPECT_EQ(mobjinfo[type].SpawnState, 0);
  EXPECT_EQ(mobjinfo[type].PushFactor, 0);
  EXPECT_EQ(Info_GetMobjName(type), "");
  // Numbers stay; the older rows survive the reallocation.
  EXPECT_EQ(Info_GetMobjName(MT_DOGS), "Dog");
  // Bit 0x8000 draws the frame at full brightness and the low bits select frame 5.
  EXPECT_EQ(states[S_PLAY_ATK2].frame, 0x8005);
}

TEST_F(InfoTest, PlayerRows) {
  const mobjinfo_t& p = mobjinfo[MT_PLAYER];
  EXPECT_EQ(Info_GetMobjName(MT_PLAYER), "Player");
  EXPECT_EQ(p.KurnEdNum, -1);
  EXPECT_EQ(p.SpawnState, 149);
  EXPECT_EQ(p.SpawnHealth, 100);
  EXPECT_EQ(p.SeeState, 150);
  EXPECT_EQ(p.PainState, 156);
  EXPECT_EQ(p.PainChance, 255);
  EXPECT_EQ(p.MissileState, 154);
  EXPECT_EQ(p.DeathState, 158);
  EXPECT_EQ(p.XdeathState, 165);
  EXPECT_EQ(p.DeathSound, 57);
  // In whole units the radius is 24 and the height below is 30.
  EXPECT_EQ(p.Radius, 1572864);
  EXPECT_EQ(p.Height, 1966080);
  EXPECT_EQ(p.Mass, 100);
  EXPECT_EQ(p.Flags, 0x02000E06u);
  EXPECT_EQ(p.Flags_ex, 0u);
  EXPECT_EQ(p.Flags2_ex, 0u);
  EXPECT_EQ(p.Flags3_ex, 0x10u);

  // Walking loops through 150 to 153. The attack 155 falls back to 154 and then to standing at
  // 149, and pain goes from 156 over 157 to 149. States with -1 tics last until something else
  // changes them.
  struct Row {
    int32_t state, frame, tics, next;
  } rows[] = {{149, 0, -1, 0},      {150, 0, 4, 151},   {151, 1, 4, 152},    {152, 2, 4, 153},
              {153, 0, 4, 150},     {154, 4, 12, 149},  {155, 0x8005, 6, 154}, {156, 6, 4, 157},
              {157, 6, 4, 149},     {164, 13, -1, 0},   {173, 22, -1, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(states[r.state].sprite, SPR_PLAY) << r.state;
    EXPECT_EQ(states[r.state].frame, r.frame) << r.state;
    EXPECT_EQ(states[r.state].tics, r.tics) << r.state;
    EXPECT_EQ(states[r.state].nextstate, r.next) << r.state;
  }
  // Death counts its frames up from 7: state 163 shows frame 12 and leads to 164, where the corpse
  // stays.
  for (int32_t i = 158; i <= 163; ++i) {
    EXPECT_EQ(states[i].frame, i - 158 + 7) << i;
    EXPECT_EQ(states[i].tics, 10) << i;
    EXPECT_EQ(states[i].nextstate, i + 1) << i;
  }
  // The gib death works the same way from frame 14, so state 172 shows frame 21 and leads to the
  // last state, 173.
  for (int32_t i = 165; i <= 172; ++i) {
    EXPECT_EQ(states[i].frame, i - 165 + 14) << i;
    EXPECT_EQ(states[i].tics, 5) << i;
    EXPECT_EQ(states[i].nextstate, i + 1) << i;
  }
}

TEST_F(InfoTest, BarrelRows) {
  const mobjinfo_t& b = mobjinfo[MT_BARREL];
  EXPECT_EQ(b.SpawnState, 806);
  EXPECT_EQ(b.SpawnHealth, 20);
  EXPECT_EQ(b.DeathState, 808);
  EXPECT_EQ(b.DeathSound, 82);
  EXPECT_EQ(b.Radius, 655360);
  EXPECT_EQ(b.Height, 2752512);
  EXPECT_EQ(b.Flags, 0x00080006u);
  EXPECT_EQ(b.KurnEdNum, 2035);
  // The five death states last 35 tics together. The explosion is bound to the fourth, 811, so it
  // comes 15 tics after the death begins.
  const int32_t tics[] = {5, 5, 5, 10, 10};
  for (int32_t i = 0; i < 5; ++i) {
    const state_t& st = states[808 + i];
    EXPECT_EQ(st.sprite, 58);
    EXPECT_EQ(st.frame, 0x8000 + i);
    EXPECT_EQ(st.tics, tics[i]);
    EXPECT_EQ(st.flags_ex, 0x3);
  }
  EXPECT_EQ(states[128].flags_ex, 0x1);
  EXPECT_EQ(states[129].flags_ex, 0x1);
  // The two standing states lead to each other, so an untouched barrel blinks for ever.
  EXPECT_EQ(states[S_BAR1].nextstate, S_BAR2);
  EXPECT_EQ(states[S_BAR2].nextstate, S_BAR1);
}

TEST_F(InfoTest, ExtendedFlagWords) {
  struct Case {
    int32_t type;
    uint32_t ex, ex2, ex3;
  } cases[] = {
      {MT_FIRE, 0x3, 0, 0},          {MT_SKULL, 0x2, 0, 0},        {MT_ROCKET, 0x2, 0, 0},
      {MT_PUFF, 0x3, 0x02000000, 0}, {MT_BLOOD, 0x5, 0x02000000, 0}, {MT_MISC2, 0x11, 0, 0},
      {MT_MISC6, 0x20, 0, 0},        {MT_MISC42, 0x8, 0, 0},        {MT_MISC50, 0x20, 0, 0},
      {MT_SPLASH, 0x01000000, 0x02000002, 0},                      {MT_LAVASPLASH, 0, 0x2, 0},
      {MT_SPLASHBASE, 0, 0x02000002, 0},                           {MT_GREENBLOOD, 0x9, 0x02000000, 0},
      {MT_BLUEBLOOD, 0x11, 0x02000000, 0},                         {MT_DOGS, 0, 0x60080000, 0x02000000},
      {MT_POSSESSED, 0, 0, 0},       {MT_BARREL, 0, 0, 0},          {MT_PUSH, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mobjinfo[c.type].Flags_ex, c.ex) << c.type;
    EXPECT_EQ(mobjinfo[c.type].Flags2_ex, c.ex2) << c.type;
    EXPECT_EQ(mobjinfo[c.type].Flags3_ex, c.ex3) << c.type;
  }
  // The total guards the types not listed above: a flag word given to a plain row, or lost from
  // one that had it, changes it. Row 0 is not counted.
  int32_t withex = 0;
  for (int32_t i = 1; i < NUMMOBJTYPES; ++i)
    if (mobjinfo[i].Flags_ex || mobjinfo[i].Flags2_ex || mobjinfo[i].Flags3_ex || mobjinfo[i].Flags4_ex) ++withex;
  EXPECT_EQ(withex, 45);
  EXPECT_EQ(mobjinfo[140].RenderStyle, 1);
  EXPECT_EQ(mobjinfo[140].Alpha, 40000);
  EXPECT_EQ(mobjinfo[3].HealState, 266);
}

// The rows the engine spawns itself: effects end at the null state after
// durations above zero; markers are invisible and block nothing.
TEST_F(InfoTest, EffectChainsEndAndMarkersHide) {
  const int32_t effects[] = {MT_BLOOD, MT_GREENBLOOD, MT_BLUEBLOOD, MT_TFOG, MT_IFOG, MT_SPLASH,
                             MT_SPLASHBASE, MT_LAVASPLASH, MT_LAVASMOKE, MT_SLUDGECHUNK, MT_SLUDGESPLASH,
                             MT_NUKAGECHUNK, MT_NUKAGESPLASH};
  for (int32_t type : effects) {
    int32_t st = mobjinfo[type].SpawnState;
    EXPECT_NE(st, S_TNT1) << type;
    int32_t steps = 0;
    // The limit of 20 steps ends a chain that loops; the state is then not the null state and the
    // check after the loop fails.
    while (st != S_NULL && steps++ < 20) {
      // A value of -1 would keep the effect in the world for ever, and 0 would give the state no
      // time on screen.
      EXPECT_GT(states[st].tics, 0) << type << " state " << st;
      EXPECT_NE(states[st].sprite, SPR_TNT1) << st;
      st = states[st].nextstate;
    }
    EXPECT_EQ(st, S_NULL) << type;
    EXPECT_NE(mobjinfo[type].Flags & MF_NOBLOCKMAP, 0u) << type;
  }
  EXPECT_EQ(mobjinfo[MT_BLOOD].SpawnState, S_BLOOD1);
  EXPECT_EQ(states[S_BLOOD1].nextstate, S_BLOOD2);
  EXPECT_EQ(states[S_GREENBLOOD1].nextstate, S_GREENBLOOD2);
  EXPECT_EQ(states[S_BLUEBLOOD2].nextstate, S_BLUEBLOOD3);
  for (int32_t type : {MT_TELEPORTMAN, MT_PUSH, MT_PULL}) {
    EXPECT_EQ(mobjinfo[type].SpawnState, S_TNT1) << type;
    // The sector flag has to be clear as well, so that the marker stays linked in its sector and
    // can be found there.
    EXPECT_EQ(mobjinfo[type].Flags & (MF_SOLID | MF_SHOOTABLE | MF_NOSECTOR), 0u) << type;
    EXPECT_NE(mobjinfo[type].Flags & MF_NOBLOCKMAP, 0u) << type;
  }
  const state_t& tnt = states[S_TNT1];
  EXPECT_EQ(tnt.sprite, SPR_TNT1);
  EXPECT_EQ(tnt.frame, 0);
  // The state never runs out, so the null state named next is not reached and the marker remains.
  EXPECT_EQ(tnt.tics, -1);
  EXPECT_EQ(tnt.nextstate, 0);
  EXPECT_EQ(states[S_LIGHTDONE].nextstate, S_NULL);
  // Gibs stay where they fell, like a marker, but unlike one they need a real sprite.
  EXPECT_EQ(states[S_GIBS].tics, -1);
  EXPECT_NE(states[S_GIBS].sprite, SPR_TNT1);
  // The monster and weapon rows are real: a monster stands looking, a
  // weapon's ready state repeats itself.
  EXPECT_EQ(mobjinfo[MT_POSSESSED].SpawnState, S_POSS_STND);
  EXPECT_EQ(states[S_PISTOL].sprite, SPR_PISG);
  EXPECT_EQ(states[S_PISTOL].tics, 1);
  EXPECT_EQ(states[S_PISTOL].nextstate, S_PISTOL);
}

TEST_F(InfoTest, SpriteNamesStayBuiltIn) {
  EXPECT_EQ(spritenames[NUMSPRITES], 0u);
  // Patches rename sprites in the working table. The built-in list must keep the old name, so that
  // the original can still be looked up.
  sprnames[0] = Info_PackSpriteName("XXXX");
  EXPECT_EQ(spritenames[0], Info_PackSpriteName("TROO"));
  // Starts at 1 because entry 0 was just renamed, and includes the closing zero entry.
  for (int32_t i = 1; i <= NUMSPRITES; ++i) EXPECT_EQ(sprnames[i], spritenames[i]) << i;
}

TEST(InfoActions, EveryNameResolves) {
  EXPECT_STREQ(InfoActionTable[0].name, "NULL");
  EXPECT_EQ(InfoActionTable[0].action, nullptr);
  std::set<std::string> names;
  for (int32_t i = 1; i <= NUMINFOACTIONS; ++i) {
    EXPECT_NE(InfoActionTable[i].action, nullptr) << i;
    // Finding each name under its own number also rules out two entries that differ in case alone,
    // since one of them would be found under the other's number.
    EXPECT_EQ(Info_FindActionNum(InfoActionTable[i].name), i) << InfoActionTable[i].name;
    names.insert(InfoActionTable[i].name);
  }
  EXPECT_EQ(names.size(), 338u);
  struct Case {
    const char* name;
    int32_t num;
  } cases[] = {{"NULL", 0},        {"Light0", 1},      {"light0", 1},         {"VaskDie", 66},
               {"QuibDie", 66},    {"QUIBDIE", 66},    {"ChangeSpriteFlip", 338}, {"RunScript", 182},
               {"Nonsense", -1},   {"", -1},           {"A_Light0", -1}};
  // Lookup ignores case but not the A_ prefix. VaskDie has no entry of its own and leads to number
  // 66, as QuibDie does. An unknown or empty name gives -1, which keeps it apart from NULL at 0.
  for (const Case& c : cases) EXPECT_EQ(Info_FindActionNum(c.name), c.num) << c.name;
  EXPECT_EQ(Info_FindAction("QuibDie"), A_QuibDie);
  EXPECT_EQ(Info_FindAction("VaskDie"), A_QuibDie);
  EXPECT_EQ(Info_FindAction("NULL"), nullptr);
  EXPECT_EQ(Info_FindAction("FireTarnoNuke"), A_FireTarnoNuke);
  EXPECT_STREQ(Info_GetActionName(A_PlayerPain), "PlayerPain");
  // A null action has a name as well, so a state without an action can be written out and read
  // back.
  EXPECT_STREQ(Info_GetActionName(nullptr), "NULL");
}

}  // namespace
