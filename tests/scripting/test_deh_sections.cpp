/*
 * Runs patch sections other than things and frames through the fixture's Parse, compares the
 * printed warnings, and then reads the game's own variables and name tables. Much of it is about
 * where a block ends: a key or value that is not accepted may be skipped, end the block with a
 * warning, or end it silently, depending on the section. Tests therefore put a further valid line
 * behind the bad one and look whether it took effect. Several tests parse more than once on the
 * same tables, so later checks build on earlier patches. The last test calls the text helpers
 * directly and needs no tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "deh_fixture.h"
#include "Base/m_strings.h"
#include "scripting/deh_strings.h"
#include "world/info_lookup.h"

namespace {

using DehSectionTest = DehFixture;

// Reads the current name from sprnames. The built-in names stay in spritenames, which tests use to
// look a sprite up after it was renamed.
std::string Sprite(int32_t i) { return DEH_SpriteText(sprnames[i]); }

// Gives the owner's string by reference, so tests can both plant a text and read it back. The
// mnemonic must have a row with an owner, as neither pointer is checked.
std::string& Text(const char* mnemonic) { return *DEH_FindString(mnemonic)->variable; }

TEST_F(DehSectionTest, NumberedSoundBlocks) {
  // The count is the first number without a sound, and also the index the next new one gets.
  const std::string c = std::to_string(S_SfxCount);
  EXPECT_EQ(Parse("SOUND " + c + "\nVALUE = 5\n"),
            Warned("DEH_Parse(): Wrong sound number = " + c) +
                Warned("DEH_Parse(): New sounds can only specified in things definition!"));
  EXPECT_EQ(S_SfxCount, std::stoi(c)) << "nothing appended";
  EXPECT_EQ(Parse("SOUND 1X\n"), Warned("DEH_Parse(): Wrong sound number = 1X")) << "only the first warning";

  // An unknown name appends a sound. Any value but 0 for ZERO/ONE sets the flag, as the 2 does
  // here, and the second VALUE comes after the block has ended.
  EXPECT_EQ(Parse("SOUND FOO\nVALUE = 64\nZERO/ONE = 2\nBAR = 1\nVALUE = 9\n"),
            Warned("DEH_Parse(): Wrong sound field = BAR (Sound number = " + c + ")"));
  ASSERT_EQ(S_SfxCount, std::stoi(c) + 1);
  const sfxinfo_t& foo = S_SfxTable[S_SfxCount - 1];
  EXPECT_EQ(foo.name, "FOO");
  EXPECT_EQ(foo.priority, 64) << "the block ended at BAR";
  EXPECT_TRUE(foo.singularity);

  EXPECT_EQ(Parse("SOUND 3\nNAME = ZAP\nZERO/ONE = 0\n"), "");
  EXPECT_EQ(S_SfxTable[3].name, "ZAP");
  EXPECT_FALSE(S_SfxTable[3].singularity);
}

TEST_F(DehSectionTest, AmmoAndWeaponBlocks) {
  const struct {
    const char* text;
    std::string printed;
  } cases[] = {
      {"AMMO 4\nMAX AMMO = 1\n", Warned("DEH_Parse(): Wrong ammo number = 4")},
      {"AMMO -1\n", Warned("DEH_Parse(): Wrong ammo number = -1")},
      {"AMMO\nMAX AMMO = 1\n", ""},
      {"AMMO 0\nMAX AMMO = 300\nPER AMMO = 7\nFOO = 1\n", Warned("DEH_Parse(): Wrong ammo field = FOO (Ammo number = 0)")},
      {"WEAPON 9\n", Warned("DEH_Parse(): Wrong weapon number = 9")},
      {"WEAPON 0\nAMMO TYPE = 257\nSELECT FRAME = 12\nFIRING FRAME = NEWFRAME 3\n", ""},
      {"WEAPON 8\nDESELECT FRAME = 4\nBOBBING FRAME = 5\nSHOOTING FRAME = 6\nBAD = 1\nSELECT FRAME = 9\n",
       Warned("DEH_Parse(): Wrong weapon field = BAD (Weapon number = 8)")},
  };
  // The cases share one set of tables, so the checks below see the sum of all of them.
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.printed) << c.text;
  EXPECT_EQ(maxammo[0], 300);
  EXPECT_EQ(clipammo[0], 7);
  EXPECT_EQ(maxammo[1], 400) << "the bad headers changed nothing";
  // 257 is 0x101, and its low byte is 1.
  EXPECT_EQ(weaponinfo[0].ammo, 1) << "the low 8 bits";
  EXPECT_EQ(weaponinfo[0].selectstate, 12);
  // NEWFRAME is not understood in weapon blocks, unlike in thing blocks, and the field becomes 0.
  EXPECT_EQ(weaponinfo[0].firingstate, 0) << "plain numbers only";
  EXPECT_EQ(weaponinfo[8].deselectstate, 4);
  EXPECT_EQ(weaponinfo[8].bobbingstate, 5);
  EXPECT_EQ(weaponinfo[8].shootingstate, 6);
  EXPECT_EQ(weaponinfo[8].selectstate, 0) << "after the bad key";
}

TEST_F(DehSectionTest, SpriteBlocks) {
  const std::string troo = DEH_SpriteText(spritenames[SPR_TROO]);
  const std::string ten = DEH_SpriteText(spritenames[10]);
  // Each bad line warns and the block goes on. Sprite 10 is first renamed by number and then again
  // by its built-in name, so the last line wins.
  EXPECT_EQ(Parse("SPRITE\n10 = ABCD\n" + troo + " = AB\nZZZZ = ABCD\nAB = WXYZ\n" + ten + " = EFGH\n"),
            Warned("DEH_Parse(): Sprite name with 2 characters = AB") +
                Warned("DEH_Parse(): Can not find sprite = ZZZZ") +
                Warned("DEH_Parse(): Sprite name with 2 characters = AB"));
  EXPECT_EQ(Sprite(10), "EFGH") << "its built-in name still finds it";
  EXPECT_EQ(Sprite(SPR_TROO), troo);
  // Appended sprites are found by number and by their current name.
  const int32_t added = Info_GetSpriteNumForName("NEWS");
  // The first line finds the sprite by number; the second finds it by the name the first has just
  // given.
  EXPECT_EQ(Parse("SPRITE\n" + std::to_string(added) + " = NEW2\nNEW2 = NEW3\n"), "");
  EXPECT_EQ(Sprite(added), "NEW3");
}

TEST_F(DehSectionTest, TextBlocks) {
  // Gives the track a second name to be found by. The replacement goes to its name field, as the
  // check for MUSX shows.
  S_GetMusicInfo(2)->mp3name = "song1";
  const std::string music1 = S_GetMusicInfo(1)->name;
  const std::string troo = DEH_SpriteText(spritenames[SPR_TROO]);
  Text("QUITMSG") = "Quit, really?";
  // The first length in the header tells where the old text ends: with 5, SONG1MUSX is cut into
  // SONG1 and MUSX. Text found nowhere is named in a warning together with its replacement.
  const struct {
    std::string text;
    std::string printed;
  } cases[] = {
      {"TEXT 4 4\n" + troo + "ABCD\n", ""},
      {"TEXT 6 6\nD_" + UpperCaseAscii(music1) + "D_E1M2\n", ""},
      {"TEXT 5 4\nSONG1MUSX\n", ""},
      {"TEXT 5 5\nHELLOWORLD\n", Warned("DEH_Parse(): Can not find setable text \"HELLO\" - should be changed to \"WORLD\"")},
      // Case, blanks and punctuation do not count; "\n" becomes a line break.
      {"TEXT 12 7\nquit really?BYE\\NNOW\n", ""},
      {"TEXT 0 4\nABCD\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.printed) << c.text;
  EXPECT_EQ(Sprite(SPR_TROO), "ABCD");
  EXPECT_EQ(S_GetMusicInfo(1)->name, "D_E1M2");
  EXPECT_EQ(S_GetMusicInfo(2)->name, "MUSX");
  EXPECT_EQ(Text("QUITMSG"), "BYE\r\nNOW");
  // The row now matches by its new text; a text over two lines joins with LF.
  EXPECT_EQ(Parse("TEXT 7 3\nBYE\nNOWONE\n"), "");
  // The 7 counts BYE, the line feed and NOW; the remaining ONE is the new text.
  EXPECT_EQ(Text("QUITMSG"), "ONE");
  // An empty key matches the first row whose text has no letters or digits.
  EXPECT_EQ(Parse("TEXT 3 2\n...OK\n"), "");
  EXPECT_EQ(Text("HUSTR_E1M1"), "OK");
}

TEST_F(DehSectionTest, TextSearchesStringsBeforeMusicAndSprites) {
  const std::string troo = DEH_SpriteText(spritenames[SPR_TROO]);
  // Makes a message equal to a sprite name, so both could match and the order of the search
  // decides.
  Text("GOTARMOR") = troo;
  EXPECT_EQ(Parse("TEXT 4 4\n" + troo + "WXYZ\n"), "");
  EXPECT_EQ(Text("GOTARMOR"), "WXYZ");
  EXPECT_EQ(Sprite(SPR_TROO), troo);
}

// Cheat keys are passed over without a warning.
TEST_F(DehSectionTest, CheatChangesNothing) {
  EXPECT_EQ(Parse("CHEAT 0\nCHANGE MUSIC = ZZZ\nGOD MODE = QQQ\nMISC\nMAX HEALTH = 150\n"), "");
  EXPECT_EQ(p_maxbonushealth, 150) << "the next section still reads";
}

TEST_F(DehSectionTest, MiscBlocks) {
  EXPECT_EQ(Parse("MISC\nMAX HEALTH = 300\nFOO = 1\nMAX ARMOR = 7\n"),
            Warned("DEH_Parse(): Wrong misc field = FOO"));
  EXPECT_EQ(p_maxbonushealth, 300);
  EXPECT_EQ(p_maxbonusarmor, 200) << "after the unknown key";
  // A negative value is treated like an unknown key: it warns, changes nothing and ends the block.
  EXPECT_EQ(Parse("MISC\nMAX HEALTH = -5\nMAX ARMOR = 7\n"),
            Warned("DEH_Parse(): Wrong misc value -5, field = MAX HEALTH"));
  EXPECT_EQ(p_maxbonushealth, 300);
  EXPECT_EQ(p_maxbonusarmor, 200);
  Parse("MISC\nSOULSPHERE HEALTH = 1\nMEGASPHERE HEALTH = 2\nMEDIKIT HEALTH = 3\nSTIMPACK HEALTH = 4\n"
        "HEALTHBONUS HEALTH = 5\nGREEN ARMOR CLASS = 6\nBLUE ARMOR CLASS = 7\nBFG CELLS/SHOT = 8\n"
        "ROCKET AMMO = 9\nCELL AMMO = 10\nSHELL AMMO = 11\n");
  // Listed in the order of the keys above, which were given 1 to 11. As each number occurs once, a
  // key that wrote to the wrong variable would show.
  const int32_t values[] = {p_soulspherehealth, p_megaspherehealth, p_medikithealth, p_stimpackhealth,
                            p_healthbonus,      p_greenarmorclass,  p_bluearmorclass, p_bfgcells,
                            p_rocketammo,       p_cellammo,         p_shellammo};
  for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(values[i], i + 1);
}

TEST_F(DehSectionTest, ParsLines) {
  // A line gives episode, map and seconds, counted from 1, so PAR 1 2 300 goes to pars[0][1].
  // Episode 4, a missing number and one number too many are each skipped, while 0 seconds is a
  // valid time.
  EXPECT_EQ(Parse("[PARS]\nPAR 1 2 300\nPAR 4 1 30\nPAR 1 1\nPAR 1 1 30 5\nPAR 3 9 0\n"), "");
  EXPECT_EQ(pars[0][1], 300);
  EXPECT_EQ(pars[0][0], 182) << "the other three skipped";
  EXPECT_EQ(pars[2][8], 0);
  // Another word ends the block and is read as a header.
  EXPECT_EQ(Parse("PARS\nPAR 2 1 10\nMISC\nMAX HEALTH = 5\nPAR 2 2 10\n"), "");
  EXPECT_EQ(pars[1][0], 10);
  EXPECT_EQ(p_maxbonushealth, 5);
  // By then MISC is the open block, so the second PAR line is not read as a par time.
  EXPECT_EQ(pars[1][1], 225);
}

TEST_F(DehSectionTest, StringsBlocks) {
  // A backslash at the end of a line carries the text on to the next one with a line break
  // between. \N gives a line break as well and \R is dropped. The unknown mnemonic is skipped
  // without a warning and without ending the block.
  EXPECT_EQ(Parse("[STRINGS]\nQUITMSG = BYE\\\nNOW\nNOSUCHTEXT = X\nHUSTR_CHATMACR3 = A\\NB\nGOTARMOR = C\\RD\n"), "");
  EXPECT_EQ(Text("QUITMSG"), "BYE\r\nNOW");
  EXPECT_EQ(Text("HUSTR_CHATMACR03"), "A\r\nB") << "both mnemonics name one text";
  EXPECT_EQ(Text("GOTARMOR"), "CD");
  EXPECT_EQ(Parse("STRINGS\nGOTMAP = M\nMISC\nMAX HEALTH = 9\n"), "");
  EXPECT_EQ(Text("GOTMAP"), "M");
  EXPECT_EQ(p_maxbonushealth, 9) << "a line without '=' ends the block";
}

TEST_F(DehSectionTest, PlayerBlocks) {
  // The negative value ends the block as in MISC, but prints nothing.
  EXPECT_EQ(Parse("[PLAYER]\nPLAYERMAXENERGY = 150\nPLAYERMAXSHIELD = -1\nPLAYERMAXARMOR = 9\n"), "");
  EXPECT_EQ(p_playermaxenergy, 150);
  EXPECT_EQ(p_playermaxshield, 200);
  EXPECT_EQ(p_playermaxarmor, 200) << "the block ended at -1";
  EXPECT_EQ(Parse("PLAYER\nFOO = 1\nMAXGRAVITYWAVE = 3\n"), "");
  EXPECT_EQ(p_gravitywavecharge, 15) << "an unknown key ends the block silently";
  Parse("PLAYER\nPLAYERSPAWNARMOR = 1\nPLAYERSPAWNSHIELD = 2\nPLAYERSPAWNENERGY = 3\nPLAYERRESERVEENERGY = 4\n"
        "PLAYERMAXPLASMABOMBS = 5\nMAXGRAVITYWAVE = 6\nGRAVITYWAVEENERGY = 7\n");
  // Seven different numbers again, in key order, so that a mixed-up pair of variables would show.
  const int32_t values[] = {p_playerspawnarmor,     p_playerspawnshield, p_playerspawnenergy, p_playerreserveenergy,
                            p_playermaxplasmabombs, p_gravitywavecharge, p_gravitywaveenergy};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(values[i], i + 1);
}

TEST_F(DehSectionTest, MusicAndSoundNames) {
  // Names are taken before the patch, since the keys below must match what the tables hold at that
  // time.
  const std::string music3 = UpperCaseAscii(S_GetMusicInfo(3)->name);
  const std::string sound4 = UpperCaseAscii(S_SfxTable[4].name);
  const std::string sound5 = UpperCaseAscii(S_SfxTable[5].name);
  S_GetMusicInfo(4)->mp3name = "x.mp3";
  // A track is found by number, by D_ name or by its mp3name, and a sound by number or by name
  // with or without DS. Lines act in order: sound 1 becomes ZAP, and DSZAP then finds it under
  // that name.
  EXPECT_EQ(Parse("[MUSIC]\n1 = FOO BAR\nD_" + music3 + " = TUNE\nX.MP3 = MP\nNOSUCH = Q\n0 = ZERO\n"
                  "[SOUND]\n1 = ZAP\nDSZAP = BANG\n" + sound4 + " = FOUR X\nDS" + sound5 + " = FIVE\n"),
            "");
  // Music keeps the first word of the value, while a sound below keeps all of FOUR X.
  EXPECT_EQ(S_GetMusicInfo(1)->name, "FOO");
  EXPECT_EQ(S_GetMusicInfo(3)->name, "TUNE");
  EXPECT_EQ(S_GetMusicInfo(4)->name, "MP");
  EXPECT_EQ(S_SfxTable[1].name, "BANG");
  EXPECT_EQ(S_SfxTable[4].name, "FOUR X") << "the whole value";
  EXPECT_EQ(S_SfxTable[5].name, "FIVE");
  EXPECT_EQ(Parse("[SOUNDS]\n2 = TWO\n"), "");
  EXPECT_EQ(S_SfxTable[2].name, "TWO");
}

TEST(DehTextTest, KeysAndEscapes) {
  EXPECT_EQ(DEH_TextKey("Found a secret area!!"), "FOUNDASECRETAREA");
  EXPECT_EQ(DEH_TextKey("_-. "), "");
  // A bare line feed gains a CR unless it has one already or is the very first character. That is
  // why two line feeds before X come out as one LF followed by CR LF.
  const struct {
    std::string in, out;
  } unescaped[] = {{"A\\NB", "A\r\nB"}, {"A\\RB", "AB"}, {"A\nB", "A\r\nB"}, {"A\r\nB", "A\r\nB"},
                   {"\\N", "\r\n"}, {"N", "N"},      {"", ""},         {"\n\nX", "\n\r\nX"}};
  for (const auto& c : unescaped) EXPECT_EQ(DEH_UnescapeText(c.in), c.out) << c.in;
  // The way back: carriage returns are dropped and each line feed becomes a backslash with a small
  // n.
  EXPECT_EQ(DEH_EscapeText("A\r\nB\nC\r"), "A\\nB\\nC");
}

}  // namespace
