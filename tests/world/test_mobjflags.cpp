/*
 * Ties the flag constants to their name lists by position: the name at index n must belong to the
 * constant with only bit n set. Sample names are looked up by text, some constants are also
 * compared with literal values, and the list lengths are fixed so that an added or dropped name
 * shows.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "world/p_mobjflags.h"

namespace {

TEST(MobjFlags, BitNIsTheNthName) {
  struct Case {
    std::span<const char* const> names;
    const char* name;
    uint32_t value;
  } cases[] = {
      {MobjFlagNames, "MF_SPECIAL", MF_SPECIAL},
      {MobjFlagNames, "MF_SPAWNCEILING", MF_SPAWNCEILING},
      {MobjFlagNames, "MF_UNUSED2", MF_UNUSED2},
      {MobjFlagNames, "MF_TRANSLUCENT", MF_TRANSLUCENT},
      {MobjFlagExNames, "MF_EX_FLOATBOB", MF_EX_FLOATBOB},
      {MobjFlagExNames, "MF_EX_LOOKALLAROUND", MF_EX_LOOKALLAROUND},
      {MobjFlag2ExNames, "MF2_EX_CUSTOMDROPITEM", MF2_EX_CUSTOMDROPITEM},
      {MobjFlag2ExNames, "MF2_EX_FRIEND", MF2_EX_FRIEND},
      {MobjFlag3ExNames, "MF3_EX_INACTIVE", MF3_EX_INACTIVE},
      {MobjFlag3ExNames, "MF3_EX_USEALTDAMAGE", MF3_EX_USEALTDAMAGE},
      {MobjFlag4ExNames, "MF4_EX_NEVERFINISHSOUND", MF4_EX_NEVERFINISHSOUND},
  };
  for (const Case& c : cases) {
    // -1 stands for a name missing from the list. The assertion ends the test before the shift
    // below, as a negative shift count is undefined.
    int32_t index = -1;
    for (size_t i = 0; i < c.names.size(); i++)
      if (std::string(c.names[i]) == c.name) index = static_cast<int32_t>(i);
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(c.value, 1u << index) << c.name;
  }
  // If a list and its constants moved by one place together, the loop would still pass; these
  // literals would not.
  EXPECT_EQ(MF_TRANSLUCENT, 0x80000000u);
  EXPECT_EQ(MF_EX_LOOKALLAROUND, 0x40000000u);
  EXPECT_EQ(MF2_EX_FRIEND, 0x10000000u);
  EXPECT_EQ(MF3_EX_USEALTDAMAGE, 0x08000000u);
  EXPECT_EQ(MF4_EX_NEVERFINISHSOUND, 2u);
  EXPECT_EQ(MF_SPAWNCEILING, 0x100u);
  EXPECT_EQ(MF2_EX_CUSTOMDROPITEM, 1u << 17);
  EXPECT_EQ(MF3_EX_INACTIVE, 1u << 26);
  EXPECT_EQ(MF_EX_FLOATBOB, 1u << 6);
}

TEST(MobjFlags, ListLengths) {
  EXPECT_EQ(MobjFlagNames.size(), 32u);
  EXPECT_EQ(MobjFlagExNames.size(), 31u);
  EXPECT_EQ(MobjFlag2ExNames.size(), 31u);
  EXPECT_EQ(MobjFlag3ExNames.size(), 28u);
  EXPECT_EQ(MobjFlag4ExNames.size(), 2u);
  EXPECT_STREQ(MobjFlagNames[0], "MF_SPECIAL");
  EXPECT_STREQ(MobjFlag2ExNames[30], "MF2_EX_DONTBLOCKPLAYER");
}

}  // namespace
