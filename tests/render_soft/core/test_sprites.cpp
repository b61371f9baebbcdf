// Sprite definitions: frames and rotations from the lump names between the
// sprite markers, the start-up step that builds them, and the states that
// show a sprite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "render_data_fixture.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_minusonecolumns.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_spritesort.h"
#include "render_soft/core/r_spritestates.h"
#include "render_soft/core/r_vissprites.h"
#include "world/info.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Builds sprite definitions from small archives and reads them back through SpriteDefinitions.
// Lumps writes the named pictures between the markers and reads them in. Build then runs
// R_InitSprites over this zero-ended list of one name, so Lumps has to come first. Lump numbers in
// a frame count from the first lump after S_START. The globals devparm and R_RenderHooks change
// what is reported and which lump is chosen. The last two tests need no archive: one fills the
// minus-one columns, the other searches a state table of its own.
const uint32_t kSprite[] = {Info_PackSpriteName("XXXX"), 0};

class SpriteDefinitions_ : public TRenderDataTest {
 protected:
  void TearDown() override {
    // The hook is global, so one set by a test would otherwise still choose lumps in the tests
    // after it.
    R_RenderHooks.ExternalFilesAdded = nullptr;
    TRenderDataTest::TearDown();
  }
  // The lumps, in order, between one pair of sprite markers, each a small
  // picture (JUNK none); then the sprite lumps read.
  void Lumps(const std::vector<std::string>& names, const std::vector<std::string>& after = {}) {
    Add("PALETTE", GreyPalette());
    Marker("S_START");
    for (const std::string& name : names) Add(name, name == "JUNK" ? "junk" : SolidPatch(2, 2, 1));
    Marker("S_END");
    for (const std::string& name : after) Add(name, SolidPatch(2, 2, 1));
    Install();
    R_InitSpriteLumps();
  }
  // Builds sprite XXXX, printing captured.
  std::string Build() {
    TCapturePrint print;
    R_InitSprites(kSprite);
    return print.Text();
  }
  static const spritedefinition_t& Sprite() { return SpriteDefinitions[0]; }
  static const spriteframedef_t& Frame(int32_t f) { return SpriteDefinitions[0].frames[f]; }
  // The first count lump numbers of a frame, one per rotation, where -1 marks an empty slot.
  static std::vector<int32_t> Slots(int32_t f, int32_t count) {
    return {Frame(f).lump, Frame(f).lump + count};
  }
};

std::vector<std::string> Rotations(const std::string& prefix, const std::string& characters) {
  std::vector<std::string> names;
  for (char c : characters) names.push_back(prefix + c);
  return names;
}

std::vector<int32_t> Range(int32_t first, int32_t count) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < count; i++) out.push_back(first + i);
  return out;
}

// XXXXA0, lump 0, fills the slots of the frame, then XXXXA1, lump 1, takes slot 0 alone. The
// frame's rotate stays 0.
TEST_F(SpriteDefinitions_, ARotationAfterARotZeroLumpReplacesSlotZeroOnly) {
  devparm = true;
  Lumps({"XXXXA0", "XXXXA1"});
  const std::string text = Build();
  EXPECT_THAT(text, HasSubstr("R_InitSprites(): Sprite XXXX frame A has rotations and a rot=0 lump\r\n"));
  EXPECT_THAT(text, HasSubstr("R_InitSprites(): Sprite XXXX : A : 1 has two lumps mapped to it\r\n"));
  ASSERT_EQ(Sprite().numframes, 1);
  EXPECT_EQ(Frame(0).rotate, 0);
  EXPECT_EQ(Slots(0, 8), std::vector<int32_t>({1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SpriteDefinitions_, DeveloperWarningsNeedDevparm) {
  // Both oddities are here, two rot=0 lumps and a rotation besides them. The second XXXXA0, lump
  // 1, replaces the first in the slots, and XXXXA1 changes slot 0 only, so slot 3 holds 1.
  Lumps({"XXXXA0", "XXXXA0", "XXXXA1"});
  EXPECT_EQ(Build(), "");
  devparm = true;
  const std::string text = Build();
  EXPECT_THAT(text, HasSubstr("R_InitSprites(): Sprite XXXX frame A has multip rot=0 lump\r\n"));
  EXPECT_EQ(Frame(0).lump[3], 1);
}

TEST_F(SpriteDefinitions_, RotationSetsGiveTheirKindAndFillTheirSlots) {
  // Rotation characters count 1 to 9 and then on from A, so G is 16 and W is 32. The kinds 1, 2
  // and 3 stand for sets of 8, 16 and 32.
  const struct {
    const char* name;
    std::string characters;
    int32_t rotate, slots;
  } cases[] = {
      {"8 rotations", "12345678", 1, 8},
      {"16 rotations", "123456789ABCDEFG", 2, 16},
      {"32 rotations", "123456789ABCDEFGHIJKLMNOPQRSTUVW", 3, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again with a fresh fixture and an empty archive, or the lumps of the case
    // before would be built as well.
    TearDown();
    SetUp();
    wad.Clear();
    Lumps(Rotations("XXXXA", c.characters));
    EXPECT_EQ(Build(), "");
    ASSERT_EQ(Sprite().numframes, 1);
    EXPECT_EQ(Frame(0).rotate, c.rotate);
    EXPECT_EQ(Slots(0, c.slots), Range(0, c.slots));
    // The slot after a smaller set stays -1. A set of 32 fills the frame, so there is no further
    // slot to look at.
    if (c.slots < 32) EXPECT_EQ(Frame(0).lump[c.slots], -1);
  }
}

TEST_F(SpriteDefinitions_, RotateNeverShrinks) {
  // Rotation 9 comes first and makes this a set of 16 at once. The rotations 1 to 8 that follow
  // must not bring it back to a set of 8.
  std::vector<std::string> names = {"XXXXA9"};
  for (const std::string& name : Rotations("XXXXA", "12345678ABCDEFG")) names.push_back(name);
  Lumps(names);
  Build();
  EXPECT_EQ(Frame(0).rotate, 2);
  EXPECT_EQ(Frame(0).lump[8], 0);  // rotation 9, the first lump
  EXPECT_EQ(Frame(0).lump[0], 1);
}

// Seven of the eight rotations are given. A set with a gap stops the build even without devparm.
TEST_F(SpriteDefinitions_, MissingRotationsAreFatal) {
  Lumps(Rotations("XXXXA", "1234567"));
  EXPECT_THAT([] { R_InitSprites(kSprite); },
              ThrowsMessage<TFatalError>(HasSubstr("R_InitSprites(): Sprite XXXX frame A is missing rotations")));
}

TEST_F(SpriteDefinitions_, ASecondFrameInTheNameIsTheSameLumpMirrored) {
  // XXXXA2A8, lump 1, serves rotation 2 as drawn and rotation 8 mirrored. Seven lumps thus fill
  // eight slots, and flip is set in the last one only.
  Lumps({"XXXXA1", "XXXXA2A8", "XXXXA3", "XXXXA4", "XXXXA5", "XXXXA6", "XXXXA7"});
  EXPECT_EQ(Build(), "");
  EXPECT_EQ(Frame(0).rotate, 1);
  EXPECT_EQ(Frame(0).lump[1], 1);
  EXPECT_EQ(Frame(0).lump[7], 1);
  EXPECT_EQ(std::vector<int32_t>(Frame(0).flip, Frame(0).flip + 8), std::vector<int32_t>({0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(SpriteDefinitions_, AFrameWithoutPicturesWarnsAndStaysEmpty) {
  // Frame C makes the count 3 although B has no picture. OTHRB0 has the right frame letter but
  // belongs to another sprite.
  Lumps({"XXXXA0", "XXXXC0", "OTHRB0"});
  const std::string text = Build();
  // The whole output is compared, so this warning appears without devparm and nothing else is
  // printed with it.
  EXPECT_EQ(text, "I_Warning: R_InitSprites(): No patches found for XXXX frame B\r\n");
  ASSERT_EQ(Sprite().numframes, 3);
  EXPECT_EQ(Frame(1).rotate, -1);
  EXPECT_EQ(Slots(1, 32), std::vector<int32_t>(32, -1));
  EXPECT_EQ(Frame(2).lump[0], 1);
}

TEST_F(SpriteDefinitions_, SpritesWithoutLumpsAndLumpsNotReadHaveNoFrames) {
  // JUNK has a sprite's name but holds no picture, and XXXXA0 lies after the end marker. Neither
  // may give a frame.
  Lumps({"JUNK", "OTHRA0"}, {"XXXXA0"});
  ASSERT_EQ(SpriteLumpPresent[0], 0);
  const uint32_t names[] = {Info_PackSpriteName("XXXX"), Info_PackSpriteName("JUNK"), 0};
  R_InitSprites(names);
  // Sprites without frames still take their place in the table, so an index into the name list
  // stays valid for the definitions.
  ASSERT_EQ(SpriteDefinitionCount, 2);
  EXPECT_EQ(SpriteDefinitions[0].numframes, 0);
  EXPECT_EQ(SpriteDefinitions[1].numframes, 0);
  EXPECT_EQ(SpriteDefinitions[1].frames, nullptr);
}

TEST_F(SpriteDefinitions_, BadFrameCharactersAreADeveloperError) {
  // The numbers come from the characters: ^ lies 29 after A, X follows W (32) as 33, and @ is one
  // before A. The third name has a good first half, so its second half is checked on its own.
  const struct {
    const char* lump;
    const char* message;
  } cases[] = {
      {"XXXX^0", "(frame = 29, rotation = 0)"},
      {"XXXXAX", "(frame = 0, rotation = 33)"},
      {"XXXXA0@1", "(frame = -1, rotation = 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lump);
    TearDown();
    SetUp();
    wad.Clear();
    Lumps({c.lump, "XXXXB0"});
    // PALETTE is lump 0 and S_START lump 1, so the first picture is lump 2. The message gives this
    // full number, not the one counted from the first sprite lump.
    const std::string message = std::string("R_InstallSpriteLump(): Bad frame characters in lump 2 ") + c.message;
    EXPECT_THAT([] { R_InitSprites(kSprite); }, ThrowsMessage<TFatalError>(HasSubstr(message)));
    // With devparm set the same lump is only reported and the build goes on, where it threw
    // before.
    devparm = true;
    EXPECT_THAT(Build(), HasSubstr(message + "\r\n"));
    // The bad picture is ignored; the good ones stay.
    EXPECT_EQ(Sprite().numframes, 2);
    EXPECT_EQ(Frame(1).lump[0], 1);
  }
}

TEST_F(SpriteDefinitions_, WithExternalFilesTheNewestLumpOfANameIsInstalled) {
  // The second XXXXA0 lies outside the markers, after the range.
  Lumps({"XXXXA0", "XXXXB0"}, {"XXXXA0"});
  Build();
  EXPECT_EQ(Frame(0).lump[0], 0);
  // With the hook answering true, the name is looked up again and the last lump of that name wins:
  // lump 5, less the first sprite lump 2, gives 3. XXXXB0 occurs once and keeps 1.
  R_RenderHooks.ExternalFilesAdded = [] { return true; };
  Build();
  EXPECT_EQ(Frame(0).lump[0], W_GetNumForName("XXXXA0") - FirstSpriteLump);
  EXPECT_EQ(Frame(0).lump[0], 3);
  EXPECT_EQ(Frame(1).lump[0], 1);
}

TEST_F(SpriteDefinitions_, TheStartUpStepBuildsEveryNameOfTheSpriteTable) {
  // The sprite name table has to be loaded first, since R_InitSpriteSystem builds its definitions
  // from it.
  I_InitInfo(false);
  Lumps({"TNT1A0", "TNT1B0"});
  soft_screenwidth = 640;
  R_InitSpriteSystem();
  // A pretended count of 40 makes the work arrays grow, so that the zero capacity after the second
  // R_InitSpriteSystem shows that they were given up.
  VisSpriteCount = 40;
  R_GrowVisSpriteArrays();
  VisSpriteCount = 0;
  ASSERT_EQ(R_VisSpriteWorkCapacity(0), 168);
  R_InitSpriteSystem();
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 0);
  EXPECT_EQ(R_VisSpriteWorkCapacity(1), 0);
  ASSERT_EQ(SpriteDefinitionCount, numsprites);
  // The two TNT1 lumps, frames A and B, show up at the place of that name in the sprite table.
  EXPECT_EQ(SpriteDefinitions[144].numframes, 2);
  // The filled part may already be wider from an earlier test, as it doesn't shrink, so only the
  // lower bound is checked.
  EXPECT_GE(MinusOneColumnsFilled, 640);
  ASSERT_NE(SpriteMissingFrameNames, nullptr);
  ASSERT_NE(SpriteFunnyRotationNames, nullptr);
  R_ShutDownSprites();
  EXPECT_EQ(SpriteMissingFrameNames, nullptr);
  EXPECT_EQ(SpriteFunnyRotationNames, nullptr);
  // The zone's shut-down leaves owners alone: a table kept past it would be
  // freed a second time by the next start-up.
  EXPECT_EQ(SpriteDefinitions, nullptr);
  EXPECT_EQ(SpriteDefinitionCount, 0);
}

TEST(MinusOneColumns_, TheFilledPartGrowsToTheScreenWidthAndNeverShrinks) {
  const int32_t width = soft_screenwidth;
  const int32_t before = MinusOneColumnsFilled;
  // The widths grow the filled part, then ask for less than that, then for more than the array
  // holds. The fill must stop at MINUSONECOLUMNS.
  for (int32_t w : {before + 100, before + 50, MINUSONECOLUMNS + 100}) {
    soft_screenwidth = w;
    R_FillMinusOneColumns();
  }
  EXPECT_EQ(MinusOneColumnsFilled, MINUSONECOLUMNS);
  for (int32_t x : {0, before, MINUSONECOLUMNS - 1}) EXPECT_EQ(MinusOneColumns[x], -1) << x;
  // The screen width is a global that other tests use, so the value from the start is put back.
  soft_screenwidth = width;
}

// A state table of its own: sprite 1 is "TNT1".
class StatesForSpriteName : public ::testing::Test {
 protected:
  void SetUp() override {
    // The global table pointers and counts are kept here, because the tests replace them with
    // arrays that belong to the fixture.
    saved = {states, numstates, sprnames, numsprites};
    for (int32_t i = 0; i < 6; i++) table[i] = state_t{};
    table[0].sprite = 0;
    table[1].sprite = 1;
    table[1].frame = 0;
    table[2].sprite = 1;
    table[2].frame = 1;
    table[3].sprite = 0;
    table[4].sprite = 1;
    table[4].frame = 0x8000;  // full bright, frame A
    table[5].sprite = 1;
    table[5].frame = 0x8001;
    states = table;
    numstates = 6;
    sprnames = names;
    numsprites = 2;
  }
  void TearDown() override {
    // This has to happen before the fixture is destroyed, or the globals would point into its
    // freed arrays.
    states = saved.states;
    numstates = saved.numstates;
    sprnames = saved.sprnames;
    numsprites = saved.numsprites;
  }
  struct {
    state_t* states;
    int32_t numstates;
    uint32_t* sprnames;
    int32_t numsprites;
  } saved{};
  state_t table[6];
  uint32_t names[3] = {Info_PackSpriteName("SHIP"), Info_PackSpriteName("TNT1"), 0};
};

// Four letters in either case give all states of the sprite, and a fifth picks a frame. The bright
// bit 0x8000 is left out of that comparison, so TNT1A finds states 1 and 4. Names that are too
// short, too long, unknown or empty give an empty list, not a null one.
TEST_F(StatesForSpriteName, NamesAndFramesSelectTheirStatesInOrder) {
  const struct {
    const char* name;
    std::vector<int32_t> states;
  } cases[] = {
      {"tnt1", {1, 2, 4, 5}}, {"TNT1A", {1, 4}}, {"tnt1b", {2, 5}}, {"TNT1C", {}}, {"ship", {0, 3}},
      {"TNT", {}},            {"TNT1AB", {}},    {"ZZZZ", {}},      {"", {}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TDNumberList> list = Info_StatesForSpriteName(c.name);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < list->Count(); i++) got.push_back(list->Get(i));
    EXPECT_EQ(got, c.states) << c.name;
  }
}

}  // namespace
