// The rows generated from the text files equal the ones written in C++
// before them, for every row and field that was authored there.
#include <gtest/gtest.h>

#include <cstring>

#include "world/info_builtin.h"

extern const statedef_t InfoWrittenStates[NUMSTATES];
extern const mobjinfodef_t InfoWrittenMobjTypes[NUMMOBJTYPES];
extern const statebinding_t InfoWrittenBindings[NUMINFOBINDINGS];

namespace {

bool MarkerCopy(const statedef_t& st) {
  return st.sprite == SPR_TNT1 && st.frame == 0 && st.tics == -1 && st.nextstate == 0;
}

TEST(InfoGenerated, AuthoredStatesAndBindingsAreUnchanged) {
  for (int32_t i = 0; i < NUMSTATES; i++) {
    const statedef_t& w = InfoWrittenStates[i];
    const statedef_t& g = InfoBuiltinStates[i];
    if (MarkerCopy(w) && i != S_NULL && i != S_TNT1) continue;
    EXPECT_EQ(g.sprite, w.sprite) << i;
    EXPECT_EQ(g.frame, w.frame) << i;
    EXPECT_EQ(g.tics, w.tics) << i;
    EXPECT_EQ(g.tics2, w.tics2) << i;
    EXPECT_EQ(g.nextstate, w.nextstate) << i;
    EXPECT_EQ(g.misc1, w.misc1) << i;
    EXPECT_EQ(g.misc2, w.misc2) << i;
    EXPECT_EQ(g.flags_ex, w.flags_ex) << i;
  }
  for (int32_t i = 0; i < NUMINFOBINDINGS; i++) {
    EXPECT_EQ(InfoBuiltinBindings[i].first, InfoWrittenBindings[i].first) << i;
    EXPECT_EQ(InfoBuiltinBindings[i].last, InfoWrittenBindings[i].last) << i;
    EXPECT_EQ(InfoBuiltinBindings[i].action, InfoWrittenBindings[i].action) << i;
  }
}

// Rows written whole (a spawn state of their own or a marker's fields) equal
// in every field; the others in what was written: name, editor number, the
// extended flag words, the render style, alpha and the heal state.
TEST(InfoGenerated, AuthoredTypesAreUnchanged) {
  for (int32_t i = 0; i < NUMMOBJTYPES; i++) {
    const mobjinfodef_t& w = InfoWrittenMobjTypes[i];
    const mobjinfodef_t& g = InfoBuiltinMobjTypes[i];
    EXPECT_STREQ(g.Name, w.Name) << i;
    EXPECT_EQ(g.KurnEdNum, w.KurnEdNum) << i;
    EXPECT_EQ(g.Flags_ex, w.Flags_ex) << i;
    EXPECT_EQ(g.Flags2_ex, w.Flags2_ex) << i;
    EXPECT_EQ(g.Flags3_ex, w.Flags3_ex) << i;
    EXPECT_EQ(g.Flags4_ex, w.Flags4_ex) << i;
    EXPECT_EQ(g.RenderStyle, w.RenderStyle) << i;
    EXPECT_EQ(g.Alpha, w.Alpha) << i;
    EXPECT_EQ(g.HealState, w.HealState) << i;
    EXPECT_EQ(g.InheritsFrom, w.InheritsFrom) << i;
    EXPECT_EQ(g.PushFactor, w.PushFactor) << i;
    EXPECT_EQ(g.Scale, w.Scale) << i;
    EXPECT_EQ(g.Gravity, w.Gravity) << i;
    if (w.SpawnHealth == 0) continue;  // not authored beyond the fields above
    const int32_t fields[][2] = {
        {g.SpawnState, w.SpawnState},     {g.SpawnHealth, w.SpawnHealth}, {g.SeeState, w.SeeState},
        {g.SeeSound, w.SeeSound},         {g.ReactionTime, w.ReactionTime}, {g.AttackSound, w.AttackSound},
        {g.PainState, w.PainState},       {g.PainChance, w.PainChance},   {g.PainSound, w.PainSound},
        {g.MeleeState, w.MeleeState},     {g.MissileState, w.MissileState}, {g.DeathState, w.DeathState},
        {g.XdeathState, w.XdeathState},   {g.DeathSound, w.DeathSound},   {g.Speed, w.Speed},
        {g.Radius, w.Radius},             {g.Height, w.Height},           {g.Mass, w.Mass},
        {g.Damage, w.Damage},             {g.ActiveSound, w.ActiveSound}, {int32_t(g.Flags), int32_t(w.Flags)},
        {g.RaiseState, w.RaiseState},     {g.DropItem, w.DropItem},       {g.MissileType, w.MissileType},
        {g.CrashState, w.CrashState},     {g.MissileHeight, w.MissileHeight}, {g.VSpeed, w.VSpeed},
    };
    for (size_t f = 0; f < std::size(fields); f++) EXPECT_EQ(fields[f][0], fields[f][1]) << "type " << i << " field " << f;
  }
}

}  // namespace
