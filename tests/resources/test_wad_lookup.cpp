/*
 * Checks name lookup in the lump directory and the caching of lump data against small directories.
 * Results are compared with literal numbers and, over random directories, with two oracles that
 * read the same lumpinfo, numlumps and lumphash globals as the code under test. Because that state
 * is shared, a test that edits lumpinfo by hand must also set numlumps and rebuild the hash before
 * new lumps are found. The alias hook is global too, and its recorder reports back through
 * file-level variables. The cache tests rely on SetDirectory giving a lump its own name as
 * content.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "lumpdir_fixture.h"

namespace {

// What the recording hook returns. Nothing here resets it between tests, so a test that installs
// the hook has to assign it first.
int32_t AliasAnswer = -1;
std::string AliasAsked;

int32_t RecordingAlias(std::string_view name) {
  AliasAsked = std::string(name);
  return AliasAnswer;
}

// The directory's lookup exactly as the algorithm is written: one bucket probe,
// then a downward scan below the bucket's lump.
int32_t OracleCheckNumForName(std::string_view text, int32_t mask) {
  // Tested on the uncut text, before UpperName8 shortens it; otherwise LONGNAME9 would match a
  // lump called LONGNAME.
  if (text.size() > 8) return W_CheckAlias(text);
  const name8_t name = UpperName8(text);
  // One shared bit is enough: mask 6 accepts a lump that carries only bit 2 or only bit 4. Mask 0
  // switches the filter off.
  auto matches = [&](int32_t i) {
    return lumpinfo[i].name == name && (mask == 0 || (lumpinfo[i].nspace & mask) != 0);
  };
  int32_t top = numlumps;
  if (!lumphash.empty()) {
    const lumphash_t& bucket = lumphash[W_LumpHashBucket(name)];
    // The stored name has to be compared as well, since different names can hash to the same
    // bucket.
    if (bucket.lump != -1 && bucket.name == name &&
        (mask == 0 || (lumpinfo[bucket.lump].nspace & mask) != 0))
      return bucket.lump;
    // An empty bucket means that no indexed lump hashes here, so the scan can be skipped.
    if (bucket.lump == -1) return W_CheckAlias(text);
    // The bucket's own lump has just been rejected by name or by mask, so the scan starts one
    // below it. Without a hash, top stays numlumps and the whole directory is scanned.
    top = bucket.lump;
  }
  for (int32_t i = top - 1; i >= 0; i--)
    if (matches(i)) return i;
  return W_CheckAlias(text);
}

// Needs a built hash and a range inside the directory: it indexes lumphash without testing for
// empty and does not clamp. The random test below keeps to both.
int32_t OracleRange(std::string_view text, int32_t first, int32_t last) {
  const name8_t name = UpperName8(text);
  const lumphash_t& bucket = lumphash[W_LumpHashBucket(name)];
  if (bucket.lump != -1 && bucket.name == name) {
    if (bucket.lump >= first && bucket.lump <= last) return bucket.lump;
    // The bucket names the highest lump of this name, so when that one lies below the range
    // nothing inside can match. When it lies above the range, a lower duplicate may still fit and
    // the scan has to look.
    if (bucket.lump < first) return -1;
  }
  for (int32_t i = last; i >= first; i--)
    if (lumpinfo[i].name == name) return i;
  return -1;
}

// Names that share a bucket, so the scan below another name's lump is exercised.
std::vector<std::string> CollidingNames() {
  std::map<int32_t, std::vector<std::string>> buckets;
  std::vector<std::string> pool;
  // The bucket mask is 16383, so there are 16384 buckets and 40000 distinct names are bound to
  // collide. The loop normally ends much earlier, once six pairs are collected.
  for (int32_t i = 0; i < 40000 && pool.size() < 12; i++) {
    const std::string name = "L" + std::to_string(i);
    auto& same = buckets[W_LumpHashBucket(UpperName8(name))];
    same.push_back(name);
    // Only the second name of a bucket triggers the insert, which adds both at once. A third name
    // is ignored, so the pool holds no duplicates.
    if (same.size() == 2) pool.insert(pool.end(), same.begin(), same.end());
  }
  return pool;
}

}  // namespace

class WadLookup : public TLumpDirTest {};

TEST_F(WadLookup, HighestNumberWinsAndFirstLookupFindsTheLowest) {
  SetDirectory({"X", "A", "X", "B"});
  EXPECT_EQ(W_CheckNumForName("X"), 2);
  EXPECT_EQ(W_GetNumForName("x"), 2);
  EXPECT_EQ(W_CheckFirstNumForName("x"), 0);
  EXPECT_EQ(W_GetFirstNumForName("X"), 0);
  EXPECT_EQ(W_CheckNumForName("Y"), -1);
  EXPECT_EQ(W_CheckFirstNumForName("Y"), -1);
  // The inner catch checks the message and throws again, so that the outer macro still sees the
  // exception type.
  EXPECT_THROW(
      {
        try {
          W_GetNumForName("Y");
        } catch (const TFatalError& e) {
          EXPECT_STREQ(e.what(), "W_GetNumForName(): Y not found!\r\n");
          throw;
        }
      },
      TFatalError);
  EXPECT_THROW(W_GetFirstNumForName("Y"), TFatalError);
}

TEST_F(WadLookup, MaskPrefersTheLumpInsideItsNamespace) {
  SetDirectory({"F_START", "X", "F_END", "X"});
  EXPECT_EQ(W_CheckNumForName("X", 0), 3);
  // The bucket holds lump 3, which has no namespace bits, so the lookup must go on downwards to
  // lump 1.
  EXPECT_EQ(W_CheckNumForName("X", WNS_FLATS), 1);
  EXPECT_EQ(W_CheckNumForName("X", WNS_SPRITES), -1);
  EXPECT_EQ(W_CheckNumForName("X", WNS_SPRITES | WNS_FLATS), 1);
  // Markers are not treated alike: the start marker is outside its own pair, the end marker still
  // inside.
  EXPECT_EQ(lumpinfo[0].nspace, 0);
  EXPECT_EQ(lumpinfo[2].nspace, WNS_FLATS);
}

TEST_F(WadLookup, NamespaceBitsOfEveryMarkerFamily) {
  // The F pair is nested in the S pair, so A carries both bits and B, after F_END, only the sprite
  // bit. Later pairs mix spellings such as FF_START with F0_END.
  SetDirectory({"S_START", "F_START", "A", "F_END", "B", "S_END", "FF_START", "C", "F0_END",
                "P9_START", "D", "PP_END", "VX_START", "E", "VX_END", "HI_START", "G", "HI_END",
                "SS_START", "S1_END", "H"});
  struct {
    const char* name;
    int32_t bits;
  } cases[] = {{"S_START", 0},
               {"F_START", WNS_SPRITES},
               {"A", WNS_SPRITES | WNS_FLATS},
               {"F_END", WNS_SPRITES | WNS_FLATS},
               {"B", WNS_SPRITES},
               {"S_END", WNS_SPRITES},
               {"FF_START", 0},
               {"C", WNS_FLATS},  // pairs of one namespace close each other
               {"D", WNS_PATCHES},
               {"E", WNS_VOXELS},
               {"G", WNS_HIRES},
               {"SS_START", 0},
               {"S1_END", WNS_SPRITES},
               {"H", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(lumpinfo[W_CheckFirstNumForName(c.name)].nspace, c.bits) << c.name;
}

TEST_F(WadLookup, StartMarkerWithoutEndWarnsAndStaysNegative) {
  TCapturePrint print;
  // F_START occurs twice, so five lumps have only four different names, which is the 4 out of 5
  // expected below. The false leaves the indexing to the explicit call.
  SetDirectory({"F_START", "X", "F_END", "Y", "F_START"}, false);
  W_InitLumpHash();
  EXPECT_NE(print.Text().find("W_InitLumpHash(): Lump indicators misplaced, lump #4 (F_START)\r\n"),
            std::string::npos);
  EXPECT_NE(print.Text().find("W_InitLumpHash: Hash table indexed 4 out of 5 lumps.\r\n"),
            std::string::npos);
  // The counter came back to 0 at F_END, not to 1: X is no flat.
  EXPECT_EQ(lumpinfo[1].nspace, 0);
  // The lump itself exists; only the mask makes this lookup miss.
  EXPECT_EQ(W_CheckNumForName("X", WNS_FLATS), -1);
}

TEST_F(WadLookup, NamesUpperCaseOnlyAsciiLetters) {
  SetDirectory({"abc[1]", "\xE9t\xE9", "a_b-c"});
  EXPECT_EQ(W_CheckNumForName("ABC[1]"), 0);
  EXPECT_EQ(W_CheckNumForName("\xE9T\xE9"), 1);
  // 0xC9 is the Latin-1 capital of 0xE9. A locale-aware upper-casing would make the two equal, and
  // this miss rules that out.
  EXPECT_EQ(W_CheckNumForName("\xC9T\xC9"), -1);
  EXPECT_EQ(W_CheckNumForName("A_B-C"), 2);
  EXPECT_EQ(char8tostring(W_GetNameForNum(1)), "\xE9T\xE9");
  // Number 5 is beyond the three lumps and yields an empty name instead of a fatal error.
  EXPECT_EQ(char8tostring(W_GetNameForNum(5)), "");
}

TEST_F(WadLookup, HashTakesNameBytesUnsigned) {
  // A sign-extended 0xFF would land in bucket (177573 - 1) & 16383.
  EXPECT_EQ(W_LumpHashBucket(UpperName8("\xFF")), (177573 + 255) & 16383);
  // The literal is split because A is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(W_LumpHashBucket(UpperName8("\x80" "A")), ((177573 + 128) * 33 + 'A') & 16383);
  SetDirectory({"\xFF\x80", "PLAIN"});
  EXPECT_EQ(lumphash[W_LumpHashBucket(UpperName8("\xFF\x80"))].lump, 0);
  EXPECT_EQ(W_CheckNumForName("\xFF\x80"), 0);
}

TEST_F(WadLookup, MissesAndLongNamesGoToTheAliasLookup) {
  SetDirectory({"LONGNAME", "SHORT"});
  W_LumpAliasHook = RecordingAlias;
  // 1 is also the number of SHORT, so the returned value alone cannot tell a directory hit from an
  // alias answer. The text recorded in AliasAsked decides.
  AliasAnswer = 1;
  // Never looked up in the directory, even though LONGNAME exists.
  EXPECT_EQ(W_CheckNumForName("longname9"), 1);
  EXPECT_EQ(AliasAsked, "longname9");
  EXPECT_EQ(W_CheckNumForName("nothere"), 1);
  EXPECT_EQ(AliasAsked, "nothere");
  // A hit never asks.
  AliasAsked.clear();
  EXPECT_EQ(W_CheckNumForName("short"), 1);
  EXPECT_EQ(AliasAsked, "");
  // Without the hash the linear search falls through in the same way.
  W_ClearLumpHash();
  EXPECT_EQ(W_CheckNumForName("absent"), 1);
  EXPECT_EQ(AliasAsked, "absent");
  W_LumpAliasHook = nullptr;
  EXPECT_EQ(W_CheckNumForName("absent"), -1);
}

TEST_F(WadLookup, FirstAndRangeLookupsCutLongNamesWithAWarning) {
  SetDirectory({"ABCDEFGH", "X", "ABCDEFGH"});
  TCapturePrint print;
  // Unlike W_CheckNumForName, these lookups shorten the name to ABCDEFGH and search on, without
  // turning to the alias hook.
  EXPECT_EQ(W_CheckFirstNumForName("abcdefghij"), 0);
  EXPECT_NE(print.Text().find(
                "W_CheckNumForName(): name string has more than 8 characters: abcdefghij\r\n"),
            std::string::npos);
  print.Clear();
  // The range 0..1 leaves out the duplicate at lump 2.
  EXPECT_EQ(W_CheckNumForNameRange("ABCDEFGHI", 0, 1), 0);
  EXPECT_NE(print.Text().find("more than 8 characters: ABCDEFGHI"), std::string::npos);
}

TEST_F(WadLookup, RangeLookupTable) {
  // X sits at 0, 2 and 4. The range 0..3 cannot use the highest X and must find 2; 5..5 starts
  // above it and misses; 4..2 is reversed and counts as empty.
  SetDirectory({"X", "A", "X", "B", "X", "C"});
  struct {
    const char* name;
    int32_t first, last, expected;
  } cases[] = {{"X", 0, 5, 4}, {"X", 0, 3, 2}, {"X", 1, 1, -1}, {"X", 5, 5, -1}, {"X", 0, 0, 0},
               {"X", -5, 99, 4},  // clamped to the directory
               {"A", 2, 5, -1},  {"A", 0, 1, 1}, {"Q", 0, 5, -1}, {"X", 4, 2, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(W_CheckNumForNameRange(c.name, c.first, c.last), c.expected)
        << c.name << " " << c.first << ".." << c.last;
}

TEST_F(WadLookup, FastLookupAgreesWithTheAlgorithmOverRandomDirectories) {
  std::vector<std::string> pool = CollidingNames();
  // Guarantees at least two colliding pairs, without which the scan past another name's lump would
  // go untested.
  ASSERT_GE(pool.size(), 4u);
  for (const char* extra : {"X", "y", "F_START", "F_END", "S_START", "S_END", "FF_START", "F1_END",
                            "P_START", "P_END", "HI_START", "HI_END", "VX_START", "VX_END"})
    pool.push_back(extra);
  const std::vector<std::string> probes = {"X", "Y", "nothere", "L1", "F_END", "P_END"};
  const int32_t masks[] = {0, 2, 4, 8, 16, 32, 6, 62, 1};
  // The fixed seed, used with plain modulo instead of a library distribution, gives the same
  // directories on each run and platform.
  std::mt19937 random(20240611);
  W_LumpAliasHook = RecordingAlias;
  // Neither a lump number nor the usual -1, so an answer of -7 can only have come through the
  // hook.
  AliasAnswer = -7;
  for (int32_t round = 0; round < 200; round++) {
    W_ShutDown();
    std::vector<std::string> names;
    const int32_t count = static_cast<int32_t>(random() % 120);
    for (int32_t i = 0; i < count; i++) names.push_back(pool[random() % pool.size()]);
    // Rounds 0, 10, 20 and so on run without a hash and cover the linear search.
    SetDirectory(names, (round % 10) != 0);
    std::vector<std::string> asked = pool;
    asked.insert(asked.end(), probes.begin(), probes.end());
    for (const std::string& name : asked) {
      for (int32_t mask : masks)
        ASSERT_EQ(W_CheckNumForName(name, mask), OracleCheckNumForName(name, mask))
            << "round " << round << " name " << name << " mask " << mask;
      // OracleRange needs the hash, and a count of 0 would divide by zero in the modulo below.
      if (lumphash.empty() || count == 0) continue;
      const int32_t first = static_cast<int32_t>(random() % count);
      // Stays within the directory: with count 10 and first 7, last is 7, 8 or 9.
      const int32_t last = first + static_cast<int32_t>(random() % (count - first));
      ASSERT_EQ(W_CheckNumForNameRange(name, first, last), OracleRange(name, first, last))
          << "round " << round << " name " << name << " " << first << ".." << last;
    }
  }
}

TEST_F(WadLookup, AddingWithoutRebuildingKeepsTheOldAnswers) {
  // Until the hash is rebuilt, lumps added after it are not seen.
  SetDirectory({"X", "A"});
  // Appends copies of X and A behind the hash's back; the second copy is then renamed to NEW.
  lumpinfo.push_back(lumpinfo[0]);
  lumpinfo.push_back(lumpinfo[1]);
  lumpinfo[3].name = UpperName8("NEW");
  numlumps = 4;
  // The bucket of X still names lump 0, so the stale answer is 0 until the rebuild makes it 2.
  EXPECT_EQ(W_CheckNumForName("X"), OracleCheckNumForName("X", 0));
  EXPECT_EQ(W_CheckNumForName("NEW"), OracleCheckNumForName("NEW", 0));
  TCapturePrint quiet;
  W_InitLumpHash();
  EXPECT_EQ(W_CheckNumForName("X"), 2);
  EXPECT_EQ(W_CheckNumForName("NEW"), 3);
}

class WadCache : public TLumpDirTest {};

TEST_F(WadCache, CachingReadsOnceAndChangesTheTag) {
  SetDirectory({"ALPHA", "BETA"});
  auto* first = static_cast<const char*>(W_CacheLumpNum(1, ZONE_STATIC));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first, 4), "BETA");
  EXPECT_EQ(W_CachedLump(1), first);
  // Asking again, even by name and in lower case, returns the same block and only changes its tag.
  EXPECT_EQ(W_CacheLumpName("beta", ZONE_CACHE), first);
  EXPECT_EQ(Z_BlockInfo(const_cast<char*>(first)).tag, ZONE_CACHE);
  // Purging frees the block and clears the slot; the next call reads again.
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  EXPECT_EQ(W_CachedLump(1), nullptr);
  auto* again = static_cast<const char*>(W_CacheLumpNum(1, ZONE_STATIC));
  // Compares content, not the pointer, because the allocator may hand out the same address again.
  EXPECT_EQ(std::string(again, 4), "BETA");
  EXPECT_EQ(LumpText(0), "ALPHA");
}

TEST_F(WadCache, EmptyLumpsAndTextLumps) {
  SetDirectory({"A", "B"});
  // Lump 0 holds no bytes, lump 1 holds text with NULs.
  auto text = std::make_shared<TDMemoryStream>();
  const char bytes[] = {'a', 0, 'b', 0, 0};
  text->Write(bytes, 5);
  lumpinfo[0].size = 0;
  lumpinfo[1].stream = text;
  lumpinfo[1].position = 0;
  lumpinfo[1].size = 5;
  // An empty lump still gets a block, so a null pointer is no test for emptiness.
  EXPECT_NE(W_CacheLumpNum(0, ZONE_STATIC), nullptr);
  EXPECT_EQ(W_TextLumpNum(0), "");
  // NULs become spaces, the trailing ones included, so the text keeps the lump's length of 5.
  EXPECT_EQ(W_TextLumpNum(1), "a b  ");
  EXPECT_EQ(W_TextLumpName("b"), "a b  ");
  // Text access tolerates a negative number, while W_CacheLumpNum treats it as fatal.
  EXPECT_EQ(W_TextLumpNum(-1), "");
}

TEST_F(WadCache, TextOfAHeldLumpLeavesTheCopyInPlace) {
  SetDirectory({"HELD"});
  void* held = W_CacheLumpNum(0, ZONE_LEVEL);
  EXPECT_EQ(W_TextLumpNum(0), "HELD");
  EXPECT_EQ(W_CachedLump(0), held);
  // Reading the text must not lower the tag either, or the holder's block could be purged early.
  EXPECT_EQ(Z_BlockInfo(held).tag, ZONE_LEVEL);
}

TEST_F(WadCache, BadNumbersAndShortReadsAreFatal) {
  SetDirectory({"ONE", "TWO"});
  lumpinfo[1].size = 10;  // the stream ends after 3 of them
  struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[] { W_CacheLumpNum(2, ZONE_STATIC); }, "W_CacheLumpNum(): lump = 2, >= numlumps\r\n"},
      {[] { W_CacheLumpNum(-1, ZONE_STATIC); }, "W_CacheLumpNum(): lump = -1, < 0\r\n"},
      {[] { W_LumpLength(2); }, "W_LumpLength(): 2 >= numlumps\r\n"},
      {[] { W_LumpLength(-1); }, "W_LumpLength(): -1 < 0\r\n"},
      {[] { char b[4]; W_ReadLump(5, b); }, "W_ReadLump(): 5 >= numlumps\r\n"},
      {[] { W_CacheLumpNum(1, ZONE_STATIC); }, "W_ReadLump(): only read 3 of 10 on lump 1\r\n"},
      {[] { W_CacheLumpName("NONE", ZONE_STATIC); }, "W_GetNumForName(): NONE not found!\r\n"},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no fatal error for " << c.message;
    } catch (const TFatalError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The failed read left nothing cached.
  EXPECT_EQ(W_CachedLump(1), nullptr);
}

TEST_F(WadCache, SlotsStayPutWhileTheCacheGrows) {
  SetDirectory({"KEEP"});
  void* held = W_CacheLumpNum(0, ZONE_CACHE);
  W_EnsureCacheSlots(200000);
  EXPECT_EQ(W_CachedLump(0), held);
  // Freeing the block directly has to clear the slot as well, even though the cache has grown
  // since the block was made.
  Z_Free(held);
  EXPECT_EQ(W_CachedLump(0), nullptr);
}
