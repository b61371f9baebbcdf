/*
 * Checks two ways of animating wall textures and flats: ranges that cycle with the level time, and
 * scripted sequences of frames with their own durations. Ranges come from a binary ANIMATED lump
 * or a built-in table, sequences from text. Both write the fixture's translation tables, which the
 * tests read to see what a picture currently shows. A range's picture follows from the time passed
 * in, but a sequence moves on by one tic with each update, so the number of update calls matters
 * there. Sequences also need their lists created before text is parsed, and random durations draw
 * from the shared random index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/m_random.h"
#include "world/p_animdefs.h"
#include "world/p_mapeffects.h"
#include "world/p_ticker.h"
#include "world_fixture.h"

namespace {

// One ANIMATED record: type, last name, first name, speed.
std::string AnimatedRecord(uint8_t type, const std::string& last, const std::string& first, int32_t speed) {
  // A record is 23 bytes: the type at 0, nine bytes each for the last name at 1 and the first name
  // at 10, and the speed at 19. The zero fill ends shorter names.
  std::string record(23, '\0');
  record[0] = static_cast<char>(type);
  // As many bytes are taken out as are put in, at most nine, so the record keeps its length and
  // the later offsets hold.
  record.replace(1, std::min<size_t>(last.size(), 9), last.substr(0, 9));
  record.replace(10, std::min<size_t>(first.size(), 9), first.substr(0, 9));
  // Least significant byte first: speed 8 becomes 8, 0, 0, 0.
  for (int32_t i = 0; i < 4; i++) record[static_cast<size_t>(19 + i)] = static_cast<char>((speed >> (8 * i)) & 0xFF);
  return record;
}

class PicAnims : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    // Texture numbers start at 1, so SLIME1 is 4, A is 7 and LAVA1 is 10. Flats are numbered from
    // 0.
    textures.textures = {"STONE", "WOOD", "METAL", "SLIME1", "SLIME2", "SLIME3", "A", "B", "C", "LAVA1", "LAVA2",
                         "LAVA3"};
  }

  // The lumps as the whole directory.
  void InstallLumps(const std::vector<std::pair<std::string, std::string>>& lumps) {
    TWadWriter wad;
    for (const auto& [name, bytes] : lumps) wad.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.File("anims.wad")));
  }

  // What texture num shows at each tic after P_UpdateAnimDefs.
  std::vector<int32_t> Shown(int32_t num, int32_t tics) {
    // The update runs before each sample, so the first entry is what shows after one update, not
    // the state before it.
    std::vector<int32_t> shown;
    for (int32_t t = 0; t < tics; t++) {
      P_UpdateAnimDefs();
      shown.push_back(textures.texturetranslation[num]);
    }
    return shown;
  }
};

TEST_F(PicAnims, ARangeCyclesFromItsPlaceByTheLevelTime) {
  // Textures 4..6 (SLIME1..3) cycle at speed 8; a record after the end is never read.
  InstallLumps({{"ANIMATED", AnimatedRecord(1, "SLIME3", "SLIME1", 8) + AnimatedRecord(1, "NOPE2", "NOPE1", 8) +
                                 AnimatedRecord(0, "", "", 0) + AnimatedRecord(1, "LAVA3", "LAVA1", 4)}});
  P_InitPicAnims();
  // LAVA1 and LAVA3 exist here, so their record would have raised the count had it been read.
  ASSERT_EQ(P_NumPicAnims(), 1) << "a range whose first picture is missing is skipped";
  struct case_t {
    int32_t time;
    std::vector<int32_t> shown;
  } cases[] = {{0, {5, 6, 4}}, {7, {5, 6, 4}}, {8, {6, 4, 5}}, {16, {4, 5, 6}}, {24, {5, 6, 4}}};
  // Picture p shows 4 + (time / 8 + p) % 3. At time 0 picture 4 gives 4 % 3 = 1 and shows 5; at
  // time 8 it gives 5 % 3 = 2 and shows 6. The picture's own number goes into the sum, so a range
  // need not start on its own first picture.
  for (const case_t& c : cases) {
    P_AnimatePicAnims(c.time);
    EXPECT_EQ((std::vector<int32_t>{textures.texturetranslation[4], textures.texturetranslation[5],
                                    textures.texturetranslation[6]}),
              c.shown)
        << c.time;
  }
  // Emptied so that the 6 expected below can only come from P_UpdateSpecials.
  textures.texturetranslation.clear();
  leveltime = 8;
  P_UpdateSpecials();
  leveltime = 0;
  EXPECT_EQ(textures.texturetranslation[4], 6) << "the level's update runs the ranges";
}

TEST_F(PicAnims, FlatRangesCountLumpsAndAOnePictureRangeIsFatal) {
  textures.flats = {"FLOOR", "NUKAGE1", "NUKAGE2", "NUKAGE3"};
  InstallLumps({{"NUKAGE1", "x"}, {"NUKAGE2", "x"}, {"NUKAGE3", "x"},
                {"ANIMATED", AnimatedRecord(0, "NUKAGE3", "NUKAGE1", 8)}});
  P_InitPicAnims();
  ASSERT_EQ(P_NumPicAnims(), 1);
  const anim_t& anim = P_PicAnim(0);
  EXPECT_FALSE(anim.istexture);
  EXPECT_EQ(anim.basepic, 1);
  EXPECT_EQ(anim.picnum, 3);
  EXPECT_EQ(anim.numpics, 3);
  // Flat 1 at time 8 gives (1 + 1) % 3 = 2, which counted from the base picture 1 is 3.
  P_AnimatePicAnims(8);
  EXPECT_EQ(textures.flattranslation[1], 3);

  // First and last name are the same, so the range holds one picture and there is nothing to cycle
  // through.
  InstallLumps({{"NUKAGE1", "x"}, {"ANIMATED", AnimatedRecord(0, "NUKAGE1", "NUKAGE1", 8)}});
  EXPECT_EQ(FatalText([] { P_InitPicAnims(); }), "P_InitPicAnims(): bad cycle from NUKAGE1 to NUKAGE1");
}

TEST_F(PicAnims, ALumpIsReadInWholeRecordsWithNamesCutAtEight) {
  // Names filling all nine bytes, and a torn record at the end.
  textures.textures = {"SLIMEWALL", "SLIMEWAL", "SLIMEWAM"};
  const std::string records = AnimatedRecord(1, "SLIMEWAMX", "SLIMEWALX", 8);
  // The second record is one byte short, so the lump holds 45 bytes and one whole record. No end
  // record follows; reading has to stop by the lump's size.
  InstallLumps({{"ANIMATED", records + AnimatedRecord(1, "SLIMEWAM", "SLIMEWAL", 8).substr(0, 22)}});
  P_InitPicAnims();
  ASSERT_EQ(P_NumPicAnims(), 1);
  EXPECT_EQ(P_PicAnim(0).basepic, 2);
  EXPECT_EQ(P_PicAnim(0).picnum, 3);
}

TEST_F(PicAnims, WithoutTheLumpTheBuiltInRangesWhoseFirstPictureExists) {
  textures.textures = {"BFALL1", "BFALL2", "BFALL3", "BFALL4", "SFALL1", "SFALL2", "SFALL3", "SFALL4"};
  textures.flats = {"LAVA1", "LAVA2", "LAVA3", "LAVA4"};
  // The flats need lumps as well as names, because the length of a flat range is counted in lumps.
  InstallLumps({{"LAVA1", "x"}, {"LAVA2", "x"}, {"LAVA3", "x"}, {"LAVA4", "x"}});
  P_InitPicAnims();
  ASSERT_EQ(P_NumPicAnims(), 3);
  EXPECT_FALSE(P_PicAnim(0).istexture);
  EXPECT_EQ(P_PicAnim(0).numpics, 4);
  EXPECT_EQ(P_PicAnim(1).basepic, 1);
  EXPECT_EQ(P_PicAnim(2).basepic, 5);
  for (int32_t i = 0; i < 3; i++) EXPECT_EQ(P_PicAnim(i).speed, 8);
}

class AnimDefs : public PicAnims {
 protected:
  void SetUp() override {
    PicAnims::SetUp();
    // With the random index back at its start, a test can replay the same draws with its own
    // cursor.
    M_ResetRandom();
    // The lists must exist before a test parses text, and TearDown frees them before the base
    // class cleans up.
    P_CreateAnimDefLists();
  }
  void TearDown() override {
    P_ParseAnimDefs("");
    P_FreeAnimDefLists();
    PicAnims::TearDown();
  }
};

TEST_F(AnimDefs, FramesShowForTheirTicsFromTheFirstUpdate) {
  P_ParseAnimDefs(
      "// slime\n"
      "texture SLIME1\n"
      "  pic 1 tics 2\n"
      "  pic 3 tics 1 ; third picture\n"
      "  pic 2 tics 300\n");
  ASSERT_EQ(P_NumAnimDefs(), 1);
  // Frame pictures count from the base, so pic 1 is 4, pic 3 is 6 and pic 2 is 5. Two tics of 4
  // and one of 6 are followed by the first of the 300 tics of 5.
  EXPECT_EQ(Shown(4, 4), (std::vector<int32_t>{4, 4, 6, 5}));
  std::vector<int32_t> rest = Shown(4, 300);
  // One tic of the 300 is already spent, so entries 0 to 298 hold the other 299 and entry 299
  // starts the sequence again.
  EXPECT_EQ(rest[298], 5) << "300 tics are fixed, not a random range";
  EXPECT_EQ(rest[299], 4);
  // Fixed durations draw no random numbers.
  EXPECT_EQ(P_RandomIndex(), 0);
  // The list holds the base and then each frame's picture, repeats included: 4, 4, 6, 5.
  EXPECT_EQ(P_NumAnimDefTextures(), 4);
  EXPECT_EQ(P_AnimDefTexture(0), 4);
  EXPECT_EQ(P_AnimDefTexture(2), 6);
}

TEST_F(AnimDefs, RandomDurationsAreDrawnAnewEachTime) {
  P_ParseAnimDefs("texture A pic 1 rand 2 5 pic 2 tics 1");
  ASSERT_EQ(P_NumAnimDefs(), 1);
  std::vector<int32_t> shown = Shown(7, 400);
  int32_t cursor = 0, at = 0;
  std::vector<int32_t> lengths;
  // At most index 379 + 5 = 384 is read, within the 400 sampled tics.
  while (at < 380) {
    // Both ends of "rand 2 5" can occur, so there are 5 - 2 + 1 = 4 lengths: a draw of 7 gives 7 %
    // 4 + 2 = 5. The extra tic added below is the fixed frame in between.
    const int32_t length = M_CursorRandom(cursor) % 4 + 2;
    for (int32_t i = 0; i < length; i++) EXPECT_EQ(shown[static_cast<size_t>(at + i)], 7) << at + i;
    EXPECT_EQ(shown[static_cast<size_t>(at + length)], 8) << at + length;
    lengths.push_back(length);
    at += length + 1;
  }
  EXPECT_NE(std::find(lengths.begin(), lengths.end(), 2), lengths.end());
  EXPECT_NE(std::find(lengths.begin(), lengths.end(), 5), lengths.end());
}

TEST_F(AnimDefs, DurationsBelowOneLastOneTic) {
  for (const char* text : {"texture A pic 1 tics 0 pic 2 tics -4", "texture A pic 1 rand 0 0 pic 2 rand -3 -9"}) {
    // Parsing replaces the earlier definitions, so the count is 1 on both passes.
    P_ParseAnimDefs(text);
    ASSERT_EQ(P_NumAnimDefs(), 1) << text;
    EXPECT_EQ(Shown(7, 6), (std::vector<int32_t>{7, 8, 7, 8, 7, 8})) << text;
  }
  P_ParseAnimDefs("texture A pic 1 rand 4 2 pic 2 tics 1");
  EXPECT_EQ(Shown(7, 6), (std::vector<int32_t>{7, 7, 7, 7, 8, 7})) << "max below min: min";
}

TEST_F(AnimDefs, AMissingBaseIsReadToItsEndAndUnknownWordsAreReported) {
  TCapturePrint print;
  P_ParseAnimDefs(
      "texture NOSUCH pic 1 tics 3 pic 2 tics 3\n"
      "warp A\n"
      "flat NOFLAT pic 1 tics 1\n"
      "texture B pic 1 tics 2 pic 2 wait pic 3 tics 2 pic 4 tics 1\n");
  ASSERT_EQ(P_NumAnimDefs(), 1);
  const animdef_t& def = P_AnimDef(0);
  EXPECT_EQ(def.basepic, 8);
  // Both frame indexes are inclusive, so a difference of 2 means three frames: pics 1, 3 and 4.
  // The second is therefore pic 3, texture 8 + 3 - 1 = 10.
  EXPECT_EQ(def.lastframe - def.firstframe, 2) << "the frame with an unknown word is not stored";
  EXPECT_EQ(P_FrameDef(def.firstframe + 1).picture, 10);
  EXPECT_NE(print.Text().find("P_InitFTAnims(): Unknown animation type: warp\r\n"), std::string::npos);
  EXPECT_NE(print.Text().find("P_InitFTAnims(): Unknown animation type: wait\r\n"), std::string::npos);
  EXPECT_NE(print.Text().find("P_InitFTAnims(): Unknown animation type: A\r\n"), std::string::npos)
      << "the word after an unknown type is read as the next definition's";
}

TEST_F(AnimDefs, LimitsAreFatal) {
  std::string many;
  // 128 definitions are allowed. With two frames each they use 256, well under the 512 frames
  // allowed, so the definition limit is the one met.
  for (int32_t i = 0; i < 129; i++) many += "texture A pic 1 tics 1 pic 2 tics 1\n";
  EXPECT_EQ(FatalText([&] { P_ParseAnimDefs(many); }), "P_InitFTAnims(): too many AnimDefs (129).");
  std::string frames = "texture A";
  for (int32_t i = 0; i < 513; i++) frames += " pic 1 tics 1";
  EXPECT_EQ(FatalText([&] { P_ParseAnimDefs(frames); }), "P_InitFTAnims(): too many FrameDefs (513).");
  EXPECT_EQ(FatalText([] { P_ParseAnimDefs("texture A pic 1 tics 1 texture B pic 1 tics 1 pic 2 tics 1"); }),
            "P_InitFTAnims(): AnimDef has framecount < 2.");
  // A definition whose base is missing is not stored, so having a single frame does not make it
  // fatal.
  EXPECT_EQ(FatalText([] { P_ParseAnimDefs("texture NOSUCH pic 1 tics 1"); }), "(no fatal error)");
}

TEST_F(AnimDefs, FlatsComeFromTheLumpAndFramesFromAnyLump) {
  textures.flats = {"FLOOR", "LAVA1", "LAVA2"};
  InstallLumps({{"LAVA1", "x"}, {"LAVA2", "x"}, {"ANIMDEFS", "flat LAVA1\npic 1 tics 1\npic 2 tics 1\n"}});
  P_InitAnimDefs();
  ASSERT_EQ(P_NumAnimDefs(), 1);
  P_UpdateAnimDefs();
  P_UpdateAnimDefs();
  EXPECT_EQ(textures.flattranslation[1], 2);
  // The base and its two frames.
  EXPECT_EQ(P_NumAnimDefFlats(), 3);
  EXPECT_EQ(P_NumAnimDefTextures(), 0);
}

}  // namespace
