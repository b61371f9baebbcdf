/*
 * Checks the named integer parameters that an object carries in a linked list, the words that
 * choose a render style, and the gravity product. The parameter tests set values through
 * P_SetMobjCustomParam, which updates a node or adds one, read them back through the two getters,
 * and count allocated blocks to show that freeing the list returns them. The gravity test builds
 * its sector, subsector and object by hand, so it needs no loaded level.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/d_types.h"
#include "thinker_fixture.h"
#include "world/p_customparams.h"
#include "world/p_mobjvalues.h"

namespace {

class CustomParams : public TThinkerTest {};

// Built from the stored length, so the result does not depend on a terminator after the name.
std::string NodeName(const mobjcustomparam_t* node) { return std::string(node->name, node->namelength); }

TEST_F(CustomParams, NamesMatchWithoutCaseOrQuotes) {
  mobj_t* mo = NewMobj();
  mobjcustomparam_t* node = P_SetMobjCustomParam(mo, "\"foo\"", 1);
  EXPECT_EQ(P_SetMobjCustomParam(mo, "FOO", 2), node);
  EXPECT_EQ(mo->customparams, node);
  EXPECT_EQ(node->next, nullptr);
  EXPECT_EQ(node->value, 2);
  EXPECT_EQ(NodeName(node), "FOO");
  EXPECT_EQ(P_GetMobjCustomParamValue(mo, "\"Foo", 0), 2);
  EXPECT_EQ(P_GetMobjCustomParamValue(mo, "foo\"", 0), 2);

  mobjcustomparam_t* bar = P_SetMobjCustomParam(mo, "bar", -7);
  EXPECT_EQ(mo->customparams, bar) << "new names go to the front";
  EXPECT_EQ(bar->next, node);
  EXPECT_EQ(P_GetMobjCustomParam(mo, "BAR"), bar);
  EXPECT_EQ(P_GetMobjCustomParam(mo, "BAZ"), nullptr);
  EXPECT_EQ(P_GetMobjCustomParamValue(mo, "baz", 11), 11);

  EXPECT_EQ(P_CustomParamName("\""), "");  // a lone quote strips once
  // One quote goes from each end, so of the doubled quotes one pair stays in the name.
  EXPECT_EQ(P_CustomParamName("\"\"x\"\""), "\"X\"");
}

TEST_F(CustomParams, LongNamesAreCutBeforeEveryComparison) {
  mobj_t* mo = NewMobj();
  const std::string name(70, 'q');
  // The 70 characters are cut to 64. If lookups compared the uncut name, the second set would miss
  // this node and add another.
  mobjcustomparam_t* node = P_SetMobjCustomParam(mo, name, 1);
  EXPECT_EQ(NodeName(node), std::string(64, 'Q'));
  EXPECT_EQ(P_SetMobjCustomParam(mo, name, 3), node) << "no second node for the same long name";
  EXPECT_EQ(node->next, nullptr);
  EXPECT_EQ(P_GetMobjCustomParamValue(mo, name, 0), 3);
  // This name has 69 characters, but its first 64 are the same and the rest is cut off, so it
  // finds the same node.
  EXPECT_EQ(P_GetMobjCustomParamValue(mo, std::string(64, 'q') + "other", 0), 3);
}

TEST_F(CustomParams, NilObjectsAndFreeing) {
  EXPECT_EQ(P_GetMobjCustomParamValue(nullptr, "X", 7), 7);
  EXPECT_EQ(P_GetMobjCustomParam(nullptr, "X"), nullptr);
  EXPECT_EQ(P_SetMobjCustomParam(nullptr, "X", 1), nullptr);
  mobj_t* mo = NewMobj();
  const int32_t blocks = Z_BlockCount();
  for (int32_t i = 0; i < 1000; i++) P_SetMobjCustomParam(mo, "P" + std::to_string(i), i);
  // P0 to P999 are all different, so each makes a node of one block.
  EXPECT_EQ(Z_BlockCount(), blocks + 1000);
  EXPECT_EQ(P_GetMobjCustomParamValue(mo, "p999", -1), 999);
  P_FreeMobjCustomParams(mo->customparams);
  EXPECT_EQ(Z_BlockCount(), blocks);
  P_FreeMobjCustomParams(nullptr);
}

TEST(RenderStyle, WordsAndNumbers) {
  // Words match in any case and 0 to 3 name the styles by number. Numbers outside that range,
  // unknown words and empty text fall back to normal.
  struct Case {
    const char* text;
    mobjrenderstyle_t style;
  } cases[] = {
      {"add", mrs_add},           {"ADDITIVE", mrs_add},      {"2", mrs_add},         {"aDd", mrs_add},
      {"Sub", mrs_subtract},      {"subtractive", mrs_subtract}, {"SUBTRACT", mrs_subtract}, {"3", mrs_subtract},
      {"translucent", mrs_translucent}, {"1", mrs_translucent}, {"normal", mrs_normal}, {"0", mrs_normal},
      {"4", mrs_normal},          {"-1", mrs_normal},         {"bogus", mrs_normal},  {"", mrs_normal},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRenderStyle(c.text), c.style) << c.text;
}

TEST(MobjGravity, ProductRoundsTowardMinusInfinity) {
  sector_t sector{};
  sector.Gravity = 32768;
  subsector_t subsector{};
  subsector.Sector = &sector;
  mobj_t mo{};
  mo.subsector = &subsector;
  EXPECT_EQ(P_GetSectorGravity(&sector), 32768);
  // 3 * 32768 / 65536 is 1.5 and gives 1. With -3 it is -1.5 and gives -2, where a division that
  // truncates toward zero would give -1.
  mo.gravity = 3;
  EXPECT_EQ(MObj_GetGravity(&mo), 1);
  mo.gravity = -3;
  EXPECT_EQ(MObj_GetGravity(&mo), -2);
  mo.gravity = FRACUNIT;
  EXPECT_EQ(MObj_GetGravity(&mo), 32768);
  mo.subsector = nullptr;
  EXPECT_EQ(MObj_GetGravity(&mo), FRACUNIT) << "unlinked: normal gravity";
}

}  // namespace
