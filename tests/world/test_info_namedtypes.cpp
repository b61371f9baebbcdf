// The types the world finds by name: found once the tables hold them, lost
// again when a name or the table changes, and reported at start-up.
#include <gtest/gtest.h>

#include <string>

#include "info_fixture.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_namedtypes.h"

namespace {

using NamedTypesTest = InfoTest;

int32_t NewType(const char* name) {
  const int32_t type = Info_GetNewMobjInfo();
  Info_SetMobjName(type, name);
  return type;
}

TEST_F(NamedTypesTest, ALookupFollowsTheTypesAndTheirNames) {
  EXPECT_EQ(Info_NamedType(NT_PLASMA), -1);
  EXPECT_EQ(Info_NamedType(NT_PLASMA), -1);  // the miss kept
  const int32_t plasma = NewType("MT_TARNOPLASMA");
  EXPECT_EQ(Info_NamedType(NT_PLASMA), plasma);

  // Kept while the row keeps its name, whatever comes later.
  const int32_t later = NewType("mt_tarnoplasma");
  EXPECT_EQ(Info_NamedType(NT_PLASMA), plasma);
  Info_SetMobjName(plasma, "BOLT");
  EXPECT_EQ(Info_NamedType(NT_PLASMA), later);
  Info_SetMobjName(later, "OTHER");
  EXPECT_EQ(Info_NamedType(NT_PLASMA), -1);
  ASSERT_TRUE(Info_AddMobjNameAlias("BOLT", "MT_TARNOPLASMA"));
  EXPECT_EQ(Info_NamedType(NT_PLASMA), plasma);

  // Tables built anew hold none of the game's types.
  Info_ShutDown();
  I_InitInfo(true);
  EXPECT_EQ(Info_NamedType(NT_PLASMA), -1);
}

TEST_F(NamedTypesTest, TheStartUpCheckWarnsOnceForEachMissingName) {
  EXPECT_EQ(Info_MissingNamedTypes().size(), static_cast<size_t>(NUMNAMEDTYPES));
  for (int32_t i = 0; i < NUMNAMEDTYPES; i++)
    if (i != NT_UNKNOWN && i != NT_ALDSLASER) NewType(Info_NamedTypeNames[i]);

  TCapturePrint print;
  Info_CheckNamedTypes();
  EXPECT_EQ(print.Text(),
            "I_Warning: Info_CheckNamedTypes(): Type \"UNKNOWN\" not found\r\n"
            "I_Warning: Info_CheckNamedTypes(): Type \"MT_ALDSLASER\" not found\r\n");
  // Play looks the misses up without a word.
  print.Clear();
  for (int32_t tic = 0; tic < 3; tic++) EXPECT_EQ(Info_NamedType(NT_UNKNOWN), -1);
  EXPECT_EQ(print.Text(), "");
}

}  // namespace
