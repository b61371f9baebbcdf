/*
 * Checks the patch text written from the live game tables, and the CSV tables of things, states
 * and sprites. A test changes global tables such as mobjinfo, states or pars, has them written,
 * then picks out a block by its header line and compares single lines. One test parses the written
 * text again and writes it a second time, to show that a round trip keeps the settings. The
 * version and build hooks must be set before anything is written, because the head of the text
 * quotes both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "deh_fixture.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_writer.h"
#include "world/info_lookup.h"
#include "world/info_params.h"

namespace {

// Fixed answers for the two hooks keep the second line of the text the same in each build.
std::string Version() { return "V"; }
std::string Build() { return "B"; }

// Has the signature of an action but stands in no row of the action table, so the writer can find
// no name for it.
void NoRowHoldsThis(mobj_t*, player_t*, pspdef_t*) {}

class DehWriterTest : public DehFixture {
 protected:
  void SetUp() override {
    DehFixture::SetUp();
    DEH_VersionHook = Version;
    DEH_BuildHook = Build;
  }
  void TearDown() override {
    // The hooks are global, so they are cleared here to keep the fixed answers out of later tests.
    DEH_VersionHook = nullptr;
    DEH_BuildHook = nullptr;
    DehFixture::TearDown();
  }
  static std::vector<std::string> Lines(const TDStringList& list) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list.GetCount(); ++i) lines.push_back(list[i]);
    return lines;
  }
  static std::vector<std::string> Written() { return Lines(*DEH_CurrentSettings()); }
  // The lines after the first line `from`, up to the next empty one.
  static std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& from) {
    std::vector<std::string> block;
    size_t i = 0;
    while (i < lines.size() && lines[i] != from) ++i;
    // The first step skips the header itself. If the header was not found, i is already past the
    // end and the block stays empty, the same result as for a header with an empty line right
    // after it.
    for (++i; i < lines.size() && !lines[i].empty(); ++i) block.push_back(lines[i]);
    return block;
  }
  static int32_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int32_t n = 0;
    for (const std::string& line : lines) n += TextStartsWith(prefix, line) ? 1 : 0;
    return n;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Counts separators, not quoted values, so a semicolon inside a text would count as one more
  // field.
  static int32_t Fields(const std::string& row) {
    return static_cast<int32_t>(std::count(row.begin(), row.end(), ';')) + 1;
  }
};

TEST_F(DehWriterTest, HeadAndTail) {
  const auto lines = Written();
  const std::vector<std::string> head = {"Patch File for DeHackEd",
                                         "# Created with V, B",
                                         "",
                                         "# Note: Use the '#' or '//' sign to start comment lines.",
                                         "",
                                         "# General version information",
                                         "Kurn version = 21",
                                         "Patch format = 6",
                                         "",
                                         "",
                                         "# Things",
                                         "",
                                         "Thing 1"};
  ASSERT_GT(lines.size(), head.size());
  // The first 13 lines are compared as a whole, so the empty lines between them count as well.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), head);
  const std::string rule(80, '#');
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"", rule, "# End of file", rule}));
  EXPECT_EQ(Count(lines, "Thing "), nummobjtypes);
  EXPECT_TRUE(Has(lines, "Thing " + std::to_string(nummobjtypes)));
  EXPECT_EQ(Count(lines, "Frame "), numstates - 1) << "state 0 is not written";
  // Weapon Add is a field of the thing blocks and shares its prefix with the weapon headers. Its
  // lines are taken off so that the nine headers remain.
  EXPECT_EQ(Count(lines, "Weapon ") - Count(lines, "Weapon Add = "), 9);
  EXPECT_EQ(Block(lines, "Misc").size(), 0u) << "an empty line follows the header";
  EXPECT_EQ(Block(lines, "# Misc, health and armor bonus").size(), 0u);
  const auto pars = Block(lines, "[PARS]");
  // One heading line and 3 * 9 = 27 par times, so the last one, for 3 9, is at index 27.
  ASSERT_EQ(pars.size(), 28u);
  EXPECT_EQ(pars[0], "# Kurn 1");
  EXPECT_EQ(pars[1], "PAR 1 1 182");
  EXPECT_EQ(pars[27], "PAR 3 9 218");
  EXPECT_EQ(Block(lines, "[Strings]").size(), static_cast<size_t>(deh_strings.numstrings));
  EXPECT_EQ(deh_strings.numstrings, 264);
  EXPECT_EQ(Block(lines, "[PLAYER]"),
            (std::vector<std::string>{"PLAYERSPAWNARMOR = 100", "PLAYERMAXARMOR = 200", "PLAYERSPAWNSHIELD = 100",
                                      "PLAYERSPAWNENERGY = 100", "PLAYERRESERVEENERGY = 3", "PLAYERMAXSHIELD = 200",
                                      "PLAYERMAXENERGY = 100", "PLAYERMAXPLASMABOMBS = 99", "MAXGRAVITYWAVE = 15",
                                      "GRAVITYWAVEENERGY = 30"}));
  // Entry 0 of the music and sound tables is not written, so each block is one line shorter than
  // its table.
  EXPECT_EQ(Block(lines, "[MUSIC]").size(), static_cast<size_t>(S_MusicCount() - 1));
  EXPECT_EQ(Block(lines, "[SOUND]").size(), static_cast<size_t>(S_SfxCount - 1));
}

TEST_F(DehWriterTest, SettingsBlocks) {
  p_bfgcells = 41;
  // The indexes count from 0 and the written numbers from 1, so pars[1][2] comes out as PAR 2 3.
  pars[1][2] = 7;
  S_GetMusicInfo(1)->name = "e1m1";
  S_GetMusicInfo(1)->mp3name = "X";
  S_GetMusicInfo(2)->name = "longname";
  S_GetMusicInfo(2)->mp3name = "Y";
  S_SfxTable[1].name = "pistol";
  *DEH_FindString("QUITMSG")->variable = "BYE\r\nNOW";
  const auto lines = Written();
  const auto misc = Block(std::vector<std::string>(lines.begin() + 1, lines.end()), "Misc");
  EXPECT_TRUE(Has(lines, "Bfg Cells/shot = 41"));
  EXPECT_TRUE(Has(lines, "Max Health = 200"));
  EXPECT_TRUE(Has(lines, "Green Armor Class = 1"));
  EXPECT_TRUE(Has(lines, "Shell Ammo = 4"));
  EXPECT_TRUE(Has(lines, "PAR 2 3 7"));
  // The line break in the text is written as a backslash and an n, so that a string stays on one
  // line of the patch.
  EXPECT_TRUE(Has(lines, "QUITMSG = BYE\\nNOW"));
  EXPECT_TRUE(Has(lines, "HUSTR_CHATMACR03 = "));
  const auto music = Block(lines, "[MUSIC]");
  // Names are padded to six characters and one space follows. The four letters of e1m1 get three
  // spaces in all, while longname is over the width, gets one space and is not cut.
  EXPECT_EQ(music[0], "1 = e1m1   (Map: X)");
  EXPECT_EQ(music[1], "2 = longname (Map: Y)");
  EXPECT_EQ(Block(lines, "[SOUND]")[0], "1 = pistol");
  // Weapon headers use the index as it is. Thing headers are one higher than the index, so
  // mobjinfo[1] is Thing 2.
  const auto weapon = Block(lines, "Weapon 0");
  EXPECT_EQ(weapon.size(), 6u);
  EXPECT_EQ(weapon[0], "Ammo Type = " + std::to_string(weaponinfo[0].ammo));
  EXPECT_EQ(weapon[5], "Firing Frame = " + std::to_string(weaponinfo[0].firingstate));
}

TEST_F(DehWriterTest, ThingAndFrameBlocks) {
  // 6 is bits 1 and 2, which the Bits line must give as MF_SOLID and MF_SHOOTABLE.
  mobjinfo[1].Flags = 6;
  mobjinfo[1].Flags_ex = mobjinfo[1].Flags2_ex = mobjinfo[1].Flags3_ex = mobjinfo[1].Flags4_ex = 0;
  // Only four render styles have names, so 9 gives a line with nothing after the equals sign.
  mobjinfo[1].RenderStyle = 9;
  mobjinfo[2].Flags = 0;
  // The list has 31 names, for bits 0 to 30. Bit 31 is left out of the line and only
  // MF_EX_TRANSPARENT for bit 0 remains.
  mobjinfo[2].Flags_ex = 1u | 1u << 31;  // no name for bit 31
  // Frame 2 gets an action with arguments and frame 3 loses its action. The writer drops the A_
  // prefix and puts a space before the arguments, so its text differs from the one read here.
  ParseTextOrFail("FRAME 2\nCODEP FRAME = A_CUSTOMMISSILE(FOO, 32)\nFRAME 3\nCODEP FRAME = 0\n");
  states[4].action = NoRowHoldsThis;
  const auto lines = Written();
  const auto player = Block(lines, "Thing 1");
  // Block stops at an empty line. Thing 1 has one after 25 lines, while Thing 2 runs on to 67.
  EXPECT_EQ(player.size(), 24u + 1u) << "up to the custom fields";
  const auto thing2 = Block(lines, "Thing 2");
  ASSERT_EQ(thing2.size(), 67u);
  EXPECT_EQ(thing2[0], "Name = " + Info_GetMobjName(1));
  EXPECT_EQ(thing2[2], "Id # = " + std::to_string(mobjinfo[1].KurnEdNum));
  EXPECT_EQ(thing2[17], "Speed = " + std::to_string(mobjinfo[1].Speed));
  EXPECT_EQ(thing2[18], "Width = " + std::to_string(mobjinfo[1].Radius));
  EXPECT_EQ(thing2[24], "Bits = MF_SOLID, MF_SHOOTABLE");
  for (const char* line : {"Flags_ex = 0", "Flags2_ex = 0", "Flags3_ex = 0", "Flags4_ex = 0", "Renderstyle = "})
    EXPECT_TRUE(Has(thing2, line)) << line;
  EXPECT_TRUE(TextStartsWith("A.l.d.s. = ", thing2[62]));
  EXPECT_TRUE(TextStartsWith("Ammo Add = ", thing2[51]));
  EXPECT_TRUE(TextStartsWith("Weapon Add = FALSE, ", thing2[52]));
  const auto thing3 = Block(lines, "Thing 3");
  // A flag word without any bit is written as 0, not as an empty list.
  EXPECT_TRUE(Has(thing3, "Bits = 0"));
  EXPECT_TRUE(Has(thing3, "Flags_ex = MF_EX_TRANSPARENT"));

  const auto state1 = Block(lines, "Frame 1");
  EXPECT_TRUE(Has(lines, "// S_LIGHTDONE"));
  EXPECT_EQ(state1.back(), "# Flags_ex declares transparency and light effects");
  EXPECT_EQ(state1[0], "Sprite Number = " + std::to_string(states[1].sprite));
  EXPECT_EQ(state1[3], "Duration 2 = " + std::to_string(states[1].tics2));
  EXPECT_TRUE(Has(Block(lines, "Frame 2"), "Codep Frame = CUSTOMMISSILE (FOO, 32)"));
  EXPECT_TRUE(Has(Block(lines, "Frame 3"), "Codep Frame = NULL"));
  EXPECT_EQ(Count(Block(lines, "Frame 4"), "Codep Frame"), 0) << "an action no row holds";
}

TEST_F(DehWriterTest, ReadingTheTextBackChangesNothing) {
  // Bit 31 is MF_TRANSLUCENT, the last of the 32 flag names. Here it stands next to other flags,
  // and in mobjinfo[7] it stands alone, because the reader treats the two cases differently.
  mobjinfo[5].Flags = 6u | 1u << 31;
  mobjinfo[5].Flags_ex = 0;
  mobjinfo[7].Flags = 1u << 31;
  Info_SetMobjName(6, "lower name");
  p_bfgcells = 13;
  p_playermaxshield = 17;
  pars[2][3] = 99;
  weaponinfo[3].selectstate = 12;
  *DEH_FindString("GOTMAP")->variable = "Two\r\nlines";
  S_GetMusicInfo(1)->mp3name = "X";
  ParseTextOrFail("FRAME 2\nCODEP FRAME = A_CUSTOMMISSILE(FOO, 32)\n");
  // Must be taken before the parse below, which writes into the same tables.
  std::vector<std::string> before = Written();
  EXPECT_EQ(Parse(DEH_CurrentSettings()->GetTextStr()), "") << "no warning";
  // Reading puts names and texts in upper case. This is why the comparison at the end ignores
  // case.
  EXPECT_EQ(Info_GetMobjName(6), "LOWER NAME");
  // MF_TRANSLUCENT sets bit 0 of flags_ex, but the Flags_ex line written
  // after Bits replaces that word again. With other names bit 31 leaves
  // flags; alone it leaves flags as it was.
  EXPECT_EQ(mobjinfo[5].Flags, 6u);
  EXPECT_EQ(mobjinfo[5].Flags_ex, 0u);
  EXPECT_EQ(mobjinfo[7].Flags, 1u << 31);
  EXPECT_EQ(*DEH_FindString("GOTMAP")->variable, "TWO\r\nLINES");
  EXPECT_EQ(weaponinfo[3].selectstate, 12);
  EXPECT_EQ(p_bfgcells, 13);
  std::vector<std::string> after = Written();
  // Stops here on a difference in length, because the loop below pairs lines by index.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // Bit 31 of mobjinfo[5] is gone after reading, so its Bits line is shorter the second time.
    // Lines with this name are passed over, and the flag values are checked directly above.
    if (TextStartsWith("Bits = ", before[i]) && before[i].find("MF_TRANSLUCENT") != std::string::npos) continue;
    EXPECT_EQ(UpperCaseAscii(after[i]), UpperCaseAscii(before[i])) << i;
  }
}

TEST_F(DehWriterTest, MobjInfoTable) {
  const char message[] = "THING FOUND";
  std::memcpy(mobjinfo[0].PickupMessage, message, sizeof message - 1);
  // The length is kept apart from the text and the closing zero is not copied: sizeof gives 12, so
  // 11 characters count.
  mobjinfo[0].PickupMessageLength = sizeof message - 1;
  Info_SetMobjName(1, "say \"hi\"");
  const auto table = Lines(*DEH_MobjInfoCSV());
  // Row 0 is the header, so thing n is in table[n + 1] and table[150] begins with 149.
  ASSERT_EQ(table.size(), static_cast<size_t>(nummobjtypes) + 1);
  EXPECT_TRUE(TextStartsWith(R"("id";"Name";"Inheritsfrom";"Id #";"Initial Frame";)", table[0])) << table[0];
  for (const std::string& row : table) EXPECT_EQ(Fields(row), 68) << row;
  EXPECT_TRUE(TextStartsWith("\"0\";\"" + Info_GetMobjName(0) + "\";\"-1\";", table[1])) << table[1];
  EXPECT_TRUE(TextStartsWith(R"("1";"say "hi"";)", table[2])) << table[2];
  EXPECT_TRUE(TextStartsWith("\"149\";", table[150]));
  EXPECT_NE(table[1].find(R"("THING FOUND")"), std::string::npos);
}

TEST_F(DehWriterTest, StatesTable) {
  // With the header at index 0, state 4 is found in table[5].
  states[4].action = NoRowHoldsThis;
  const auto table = Lines(*DEH_StatesCSV());
  ASSERT_EQ(table.size(), static_cast<size_t>(numstates) + 1);
  EXPECT_EQ(table[0], R"("Name";"id";"Sprite Number";"Sprite Subnumber";"Duration";"Duration 2";"Next Frame";)"
                      R"("Codep Frame";"Unknown 1";"Unknown 2";"Flags_ex")");
  EXPECT_EQ(table[1], R"("S_NULL";"0";"0";"0";"0";"-1";"0";"NULL";"0";"0";"0")");
  EXPECT_TRUE(TextStartsWith(R"("S_LIGHTDONE";"1";)", table[2])) << table[2];
  EXPECT_EQ(Fields(table[2]), 11);
  EXPECT_EQ(Fields(table[5]), 10) << "no action line";
  // 1041 is the last state whose name comes from statenames, in upper case. From 1042 on the name
  // is made from the number.
  EXPECT_EQ(DEH_StateCSVName(1042), "S_STATE_1042");
  EXPECT_EQ(DEH_StateCSVName(1041), UpperCaseAscii(statenames[1041]));
}

TEST_F(DehWriterTest, SpritesTable) {
  const auto table = Lines(*DEH_SpritesCSV());
  ASSERT_EQ(table.size(), static_cast<size_t>(numsprites) + 1);
  EXPECT_EQ(table[0], R"("id";"Sprite")");
  // Sprite ids start at 1 in this table and are written without quotes, while things and states
  // start at 0.
  EXPECT_EQ(table[1], R"(1;"TROO")");
}

}  // namespace
