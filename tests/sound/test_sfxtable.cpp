/*
 * Pins down the sound effect table: its 117 built-in rows, its growth when unknown names are
 * looked up, the alias hook and the lists of random variants. S_GetSoundNumForName is the way in:
 * it returns the index of a known name or number, or appends an entry, and that index then goes to
 * S_GetRandomSoundList. That call fills in lump numbers and hangs one shared list on the entries
 * it finds. Several tests count from 117, so entries added by one test must not live on into the
 * next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/m_numtext.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "sound_fixture.h"

namespace {

using SoundTable = SoundTest;

TEST_F(SoundTable, BuiltInEntriesKeepTheirColumns) {
  EXPECT_EQ(S_SfxCount, 117);
  EXPECT_EQ(S_SfxTable[0].name, "none");
  const struct {
    int32_t entry;
    int32_t priority;
  } priorities[] = {{1, 64},   {10, 64}, {11, 118}, {12, 64}, {17, 70},  {18, 100}, {22, 119}, {30, 96},
                    {34, 96},  {35, 32}, {42, 98},  {43, 94}, {44, 92},  {50, 90},  {57, 32},  {58, 32},
                    {66, 70},  {74, 32}, {75, 120}, {80, 100}, {82, 60}, {86, 64},  {87, 60},  {91, 32},
                    {107, 70}, {111, 60}, {112, 98}, {114, 120}, {115, 70}, {116, 96}};
  for (const auto& p : priorities) EXPECT_EQ(S_SfxTable[p.entry].priority, p.priority) << p.entry;

  // Entry 0 stays out of this loop. From 1 up names must be unique, since a lookup by name can
  // return one index at most; insert reports a repeat through its second member.
  std::set<std::string> names;
  for (int32_t i = 1; i < 117; i++) {
    const sfxinfo_t& sfx = S_SfxTable[i];
    const bool singular = i == 32 || i == 33 || (i >= 36 && i <= 50) || (i >= 75 && i <= 80);
    EXPECT_EQ(sfx.singularity, singular) << i;
    EXPECT_EQ(sfx.lumpnum, 0) << i;
    EXPECT_EQ(sfx.data, nullptr) << i;
    EXPECT_TRUE(names.insert(sfx.name).second) << "twice: " << sfx.name;
    // Six characters at most: with DS in front a name then still fits the eight characters of a
    // lump name.
    EXPECT_TRUE(!sfx.name.empty() && sfx.name.size() <= 6) << sfx.name;
    for (char c : sfx.name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << sfx.name;
    // Entry 86 is the linked one, so its link, pitch and volume differ and are checked after the
    // loop. Its name, singularity and lump number have been checked by now.
    if (i == 86) continue;
    EXPECT_EQ(sfx.link, nullptr) << i;
    EXPECT_EQ(sfx.pitch, -1) << i;
    EXPECT_EQ(sfx.volume, -1) << i;
  }
  EXPECT_EQ(S_SfxTable[86].link, &S_SfxTable[1]);
  EXPECT_EQ(S_SfxTable[86].pitch, 150);
  EXPECT_EQ(S_SfxTable[86].volume, 0);

  const struct {
    int32_t entry;
    const char* name;
  } named[] = {{18, "pstart"}, {19, "pstop"}, {20, "doropn"}, {21, "dorcls"}, {22, "stnmov"},
               {34, "oof"},    {35, "telept"}, {88, "bdopn"}, {89, "bdcls"}};
  for (const auto& n : named) EXPECT_EQ(S_SfxTable[n.entry].name, n.name);
  // The sounds the world starts by name are entries of their own.
  for (const char* name : {"itmbk", "gloop", "burn", "sgloop", "noway", "itemup", "wpnup", "getpow", "pistol",
                           "shotgn", "dshtgn", "bfg", "sawful", "sawhit", "punch"})
    EXPECT_TRUE(names.count(name)) << name;

  const struct {
    int32_t entry;
    const char* alias;
  } aliases[] = {{8, "tarno/SndShot"},         {14, "tarno/SndMissle"},  {15, "tarno/SndExplode"},
                 {18, "tarno/SndMoveSurface"}, {19, "tarno/SndStopSurface"}, {22, "tarno/SndMoveSurface"},
                 {33, "tarno/SndPowerUp"},     {34, "tarno/SndPlaneHit"}, {35, "tarno/SndTelePort"},
                 {57, "tarno/SndScrape"},      {81, "tarno/SndScrape"},   {86, "tarno/SndCannon"}};
  int32_t withalias = 0;
  // Each non-empty alias adds 1. The total of 12 equals the rows listed above, so together with
  // the loop below it shows that no further entry has an alias.
  for (int32_t i = 0; i < 117; i++) withalias += !S_SfxTable[i].alias.empty();
  EXPECT_EQ(withalias, 12);
  for (const auto& a : aliases) EXPECT_EQ(S_SfxTable[a.entry].alias, a.alias) << a.entry;
}

TEST_F(SoundTable, StartUpMarksEveryLumpUnknown) {
  S_Init(8, 8);
  // Lump 0 is a real lump, so "not looked up yet" needs -1. The built-in rows hold 0 until S_Init
  // has run.
  EXPECT_EQ(S_SfxTable[1].lumpnum, -1);
  EXPECT_EQ(S_SfxTable[116].usefulness, -1);
}

TEST_F(SoundTable, NumbersNamesAndNewEntries) {
  EXPECT_EQ(S_GetSoundNumForName("12"), 12);
  EXPECT_EQ(S_GetSoundNumForName("116"), 116);
  EXPECT_EQ(S_GetSoundNumForName("pistol"), 1);
  EXPECT_EQ(S_GetSoundNumForName("DSPISTOL"), 1);
  EXPECT_EQ(S_SfxCount, 117);

  // Text counts as a number if it is written exactly as the number would print. "012" and "+12"
  // are therefore taken as names and appended as 117 and 118. "117" is then an index in range and
  // adds nothing, which is why the next new name gets 119.
  EXPECT_EQ(S_GetSoundNumForName("012"), 117) << "not the number's own text";
  EXPECT_EQ(S_GetSoundNumForName("+12"), 118);
  EXPECT_EQ(S_GetSoundNumForName("117"), 117) << "a number inside the grown table";
  EXPECT_EQ(S_GetSoundNumForName("dsfoo"), 119);
  EXPECT_EQ(S_GetSoundNumForName("foo"), 119);
  EXPECT_EQ(S_SfxCount, 120);
  const sfxinfo_t& foo = S_SfxTable[119];
  // A new entry is stored without its DS and in upper case, so "dsfoo" and "foo" meet in one
  // entry.
  EXPECT_EQ(foo.name, "FOO");
  EXPECT_EQ(foo.priority, 72);
  EXPECT_EQ(foo.lumpnum, -1);
  EXPECT_EQ(foo.pitch, -1);
  EXPECT_EQ(foo.volume, -1);
  EXPECT_EQ(foo.link, nullptr);

  // Entry 1 is kept in lower case in the table; the upper case is made by the call. Index 120
  // equals S_SfxCount here, one past the last entry, and gives the empty name just as -1 does.
  EXPECT_EQ(S_GetSoundNameForNum(1), "PISTOL");
  EXPECT_EQ(S_GetSoundNameForNum(119), "FOO");
  EXPECT_EQ(S_GetSoundNameForNum(-1), "");
  EXPECT_EQ(S_GetSoundNameForNum(120), "");
}

TEST_F(SoundTable, EmptyNamesAndAFullTableGiveTheDefault) {
  // Once the prefix is cut, "DS" and "ds" are as empty as "". All three give sound 1 and leave the
  // table as it was.
  for (const char* name : {"", "DS", "ds"}) {
    TCapturePrint capture;
    EXPECT_EQ(S_GetSoundNumForName(name), 1) << name;
    EXPECT_EQ(capture.Text(), "I_Warning: S_GetSoundNumForName(): No sound name specified, using default\r\n");
  }
  EXPECT_EQ(S_SfxCount, 117);

  while (S_SfxCount < MAXSFXENTRIES) S_GetSoundNumForName("x" + IntToText(S_SfxCount));
  // The loop above names each entry after the count at which it is added, so "x1139" sits at index
  // 1139. It ends because every name is new and so raises the count.
  TCapturePrint capture;
  EXPECT_EQ(S_GetSoundNumForName("ONEMORE"), 1);
  EXPECT_EQ(capture.Text(),
            "I_Warning: S_GetSoundNumForName(): Can not add ONEMORE sound, limit of 1140 sounds exceeded\r\n");
  EXPECT_EQ(S_SfxCount, 1140);
  EXPECT_TRUE(S_SfxTable[1140].name.empty());
  EXPECT_EQ(S_GetSoundNumForName("x1139"), 1139) << "names already there are still found";
}

TEST_F(SoundTable, NamesGoThroughTheAliasHook) {
  // The hook sees the name before the DS is cut: "weapons/shot" becomes "DSSHOT" and is stored as
  // "SHOT". Other names pass through unchanged.
  S_SoundAliasHook = [](std::string_view name) -> std::string {
    return name == "weapons/shot" ? "DSSHOT" : std::string(name);
  };
  const int32_t shot = S_GetSoundNumForName("weapons/shot");
  EXPECT_EQ(S_SfxTable[shot].name, "SHOT");
  EXPECT_EQ(S_GetSoundNumForName("dsshot"), shot);
}

TEST_F(SoundTable, RandomVariantsAreTheLumpsOfEveryDigit) {
  // Digit 0 exists with and without DS, to show that the DS lump wins; digit 5 exists without it,
  // to show the fallback.
  InstallLumps({{"DSXYZ0", {1}}, {"XYZ0", {1}}, {"DSXYZ1", {2}}, {"XYZ5", {3}}, {"PLAIN", {4}}});
  const int32_t xyz1 = S_GetSoundNumForName("XYZ1");
  TDNumberList* list = S_GetRandomSoundList(xyz1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(S_SfxTable[list->Get(0)].name, "XYZ0");
  // The list runs in digit order 0, 1, 5, and the sound asked for takes its own place in it rather
  // than the front.
  EXPECT_EQ(list->Get(1), xyz1);
  EXPECT_EQ(S_SfxTable[list->Get(2)].name, "XYZ5");
  EXPECT_EQ(S_SfxTable[list->Get(0)].lumpnum, W_CheckNumForName("DSXYZ0"));
  EXPECT_EQ(S_SfxTable[xyz1].lumpnum, W_CheckNumForName("DSXYZ1"));
  EXPECT_EQ(S_SfxTable[list->Get(2)].lumpnum, W_CheckNumForName("XYZ5"));
  EXPECT_EQ(S_SfxTable[list->Get(0)].randomlist, list) << "a variant shares the list";

  // Asked again: the same list, and no lumps are looked for.
  const int32_t count = S_SfxCount;
  // With the lumps gone, a fresh search would find nothing, so an unchanged count of 3 proves that
  // the stored list is used.
  W_ShutDown();
  EXPECT_EQ(S_GetRandomSoundList(xyz1), list);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(S_SfxCount, count);
}

TEST_F(SoundTable, RandomListsOfPlainAndMissingNames) {
  InstallLumps({{"PLAIN", {4}}});
  const int32_t plain = S_GetSoundNumForName("plain");
  TDNumberList* single = S_GetRandomSoundList(plain);
  ASSERT_NE(single, nullptr);
  ASSERT_EQ(single->Count(), 1);
  EXPECT_EQ(single->Get(0), plain);

  // A name that ends in a digit but has no lumps gets an empty list. Null is the answer to an
  // index outside the table, so callers must handle both.
  TDNumberList* none = S_GetRandomSoundList(S_GetSoundNumForName("gone7"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Count(), 0);
  EXPECT_EQ(S_GetRandomSoundList(-1), nullptr);
  EXPECT_EQ(S_GetRandomSoundList(S_SfxCount), nullptr);
}

TEST_F(SoundTable, SharedRandomListsAreFreedOnce) {
  InstallLumps({{"DSABC1", {1}}, {"DSABC2", {2}}});
  TDNumberList* list = S_GetRandomSoundList(S_GetSoundNumForName("abc1"));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(S_SfxTable[list->Get(1)].randomlist, list);
  // A double free would stop the sanitizer build here.
  S_FreeSoundData();
  // The pointer must go from every entry that shared the list, or the next request would hand out
  // freed memory.
  for (int32_t i = 0; i < S_SfxCount; i++) EXPECT_EQ(S_SfxTable[i].randomlist, nullptr) << i;
}

}  // namespace
