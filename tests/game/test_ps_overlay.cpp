// The overlay's items: their record and savegame block, lifetime in level
// time, the console commands, the picture names, and the game flow's entry
// points.
#include <gtest/gtest.h>

#include <string>

#include "Base/c_cmds.h"
#include "game/d_renderer.h"
#include "game/d_ticks.h"
#include "game/ps_overlay.h"
#include "overlay_fixture.h"
#include "resources/m_lebytes.h"
#include "world/p_saveblocks.h"
#include "world/p_saveg.h"

namespace {

using OverlayItems = TOverlayTest;

// The block is a four-byte count followed by fixed records, so 880 bytes is 4 + 3 * 292. Each
// field is checked at its own byte offset, which pins the layout that saved games depend on:
// moving or resizing a field breaks the reading of existing saves.
TEST_F(OverlayItems, RecordsAreLittleEndianFieldByFieldBehindTheCount) {
  StartOverlay();
  drawer->AddText(35, "Abc", 2, -7, 8);
  drawer->AddRect(5, 1, 2, 3, 10, 20, 30, 40);
  drawer->AddPatchStretched(0, "COUNT16", 1, 2, 3, 4);
  EXPECT_EQ(drawer->BufferSize(), 880);
  TSaveWriter out;
  drawer->SaveToBuffer(out);
  const std::vector<uint8_t>& b = out.Bytes();
  ASSERT_EQ(b.size(), 880u);
  EXPECT_EQ(GetLE32(b.data()), 3);
  const struct {
    // Offset 4 holds the expiry as an absolute level time, not the tics asked for: 35 tics added
    // at level time 100 give 135, and the rectangle's 5 give 105. Offset 272 is shared by kind:
    // the alignment for text, red for a rectangle, the lump number for a picture.
    int32_t item, offset, value;
  } fields[] = {
      {0, 0, OVK_TEXT}, {0, 4, 135}, {0, 264, -7}, {0, 268, 8}, {0, 272, 2},
      {1, 0, OVK_RECT}, {1, 4, 105}, {1, 264, 10}, {1, 268, 20}, {1, 272, 1}, {1, 276, 2}, {1, 280, 3},
      {1, 284, 30}, {1, 288, 40}, {2, 0, OVK_STRETCHED}, {2, 272, W_CheckNumForName("COUNT16")}, {2, 284, 3},
      {2, 288, 4},
  };
  for (const auto& f : fields)
    EXPECT_EQ(GetLE32(b.data() + 4 + f.item * OVERLAYITEMSIZE + f.offset), f.value) << f.item << " @" << f.offset;
  // The text begins 8 bytes into the record as a length byte followed by the characters, so "Abc"
  // is stored as 3 and then ABC. The field ends where x starts, at 264, which leaves 256 bytes:
  // the length and up to 255 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 4 + 8), 4), std::string("\3ABC"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 4 + 2 * OVERLAYITEMSIZE + 8), 8), "\7COUNT16");
}

TEST_F(OverlayItems, CapacityGrowsByEightAndClearGoesBackToEight) {
  StartOverlay();
  EXPECT_EQ(drawer->Capacity(), 8);
  // The ninth item is the first that does not fit in eight places, so it forces the one growth
  // step to 16.
  for (int32_t i = 0; i < 9; i++) drawer->AddPixel(1, 9, 9, 9, i, 0);
  EXPECT_EQ(drawer->Count(), 9);
  EXPECT_EQ(drawer->Capacity(), 16);
  drawer->AddPixel(-1, 9, 9, 9, 0, 0);
  EXPECT_EQ(drawer->Count(), 9) << "negative tics add nothing";
  drawer->Clear();
  EXPECT_EQ(drawer->Count(), 0);
  EXPECT_EQ(drawer->Capacity(), 8);
}

// The expiry tic itself still shows the item: with 35 tics from 100 it is drawn at 135 and gone at
// 136, and with 0 tics it lasts for level time 100 alone. Rebuild also removes what has expired,
// which is why the count falls to 0.
TEST_F(OverlayItems, AnItemShowsUntilTheLevelTimePassesItsExpiry) {
  StartOverlay();
  const struct {
    int32_t tics, rebuildat;
    bool shown;
  } cases[] = {{0, 100, true}, {0, 101, false}, {35, 135, true}, {35, 136, false}};
  for (const auto& c : cases) {
    // The level time must be put back before the add, because the expiry is worked out from it at
    // that moment and the case before left it at its rebuild time.
    leveltime = 100;
    drawer->Clear();
    drawer->AddPixel(c.tics, 90, 90, 90, 3, 3);
    leveltime = c.rebuildat;
    drawer->Rebuild();
    EXPECT_EQ(At(3, 3), c.shown ? 90 : 0) << c.tics << " tics, rebuilt at " << c.rebuildat;
    EXPECT_EQ(drawer->Count(), c.shown ? 1 : 0);
  }
}

TEST_F(OverlayItems, ACopyRebuildsOncePerBatchAndTellsWhenTheVisibleCountChanges) {
  StartOverlay(640, 400);
  drawer->AddPixel(0, 90, 90, 90, 3, 3);
  interpolateonce = false;
  drawer->DrawToScreen8();
  // The layer is 320x200 and the screen here is 640x400, so the item's pixel (3, 3) covers a 2x2
  // block that starts at (6, 6).
  EXPECT_EQ(ScreenBuffers[0][6 * 640 + 6], 0) << "no rebuild asked for: the layer is still empty";
  interpolateonce = true;
  drawer->DrawToScreen8();
  EXPECT_EQ(ScreenBuffers[0][6 * 640 + 6], 90);
  EXPECT_TRUE(drawer->VisibleCountChanged());
  drawer->DrawToScreen8();
  EXPECT_FALSE(drawer->VisibleCountChanged());
  // The pixel had 0 tics at level time 100, so at 101 the rebuild drops it and the visible count
  // goes from 1 to 0, which counts as a change just as the rise from 0 did.
  leveltime = 101;
  drawer->DrawToScreen8();
  EXPECT_TRUE(drawer->VisibleCountChanged());
  EXPECT_EQ(drawer->Count(), 0);
}

// The lookup uses the name after the cut and wants an exact match: COUNT16XYZ becomes COUNT16X,
// which is not COUNT16, so that case prints both warnings and adds nothing. OUTSIDE exists as a
// lump but is still refused.
TEST_F(OverlayItems, PictureNamesAreCutToEightAndLookedUpAmongPictures) {
  Add("OUTSIDE", PlainPatch(2, 2, 7));  // no sprite or patch
  StartOverlay();
  const struct {
    const char* name;
    const char* warning;
    int32_t count;
  } cases[] = {
      {"COUNT16", "", 1},
      {"COUNT16XYZ", "I_Warning: TOverlayDrawer.AddPatch(): Patch name \"COUNT16XYZ\" has more than 8 characters, "
                     "truncated to \"COUNT16X\"\r\nI_Warning: TOverlayDrawer.AddPatch(): Invalid patch \"COUNT16X\"\r\n",
       0},
      {"NOSUCH", "I_Warning: TOverlayDrawer.AddPatch(): Invalid patch \"NOSUCH\"\r\n", 0},
      {"OUTSIDE", "I_Warning: TOverlayDrawer.AddPatch(): Invalid patch \"OUTSIDE\"\r\n", 0},
  };
  for (const auto& c : cases) {
    drawer->Clear();
    TCapturePrint print;
    drawer->AddPatch(5, c.name, 0, 0);
    EXPECT_EQ(print.Text(), c.warning) << c.name;
    EXPECT_EQ(drawer->Count(), c.count) << c.name;
  }
}

// The commands reach the drawer of the game flow.
class OverlayCommands : public TOverlayTest {
 protected:
  // The commands work on the drawer that PS_InitOverlay sets up, so the fixture's own is released
  // first. Tests built on this class must go through Global(), since the inherited pointer is
  // empty from here on.
  void SetUp() override {
    TOverlayTest::SetUp();
    StartOverlay();
    drawer.reset();
    PS_InitOverlay();
  }
  void TearDown() override {
    PS_ShutDownOverlay();
    TOverlayTest::TearDown();
  }
  static TOverlayDrawer& Global() { return *PS_OverlayDrawer(); }
  // Returns all that the command printed; an empty string means it ran without complaint.
  static std::string Run(const std::string& line) {
    TCapturePrint print;
    C_ExecuteCmd(line);
    return print.Text();
  }
};

// The words after y are joined into one message, with the spaces around it trimmed. The alignment
// lands in param: 0 left, 1 right, 2 centred. A missing number is treated like an unreadable one,
// so "1 5" gives x 5 and y -1, and the item is added even with no message.
TEST_F(OverlayCommands, TextCommandsAddUpperCasedTextAtTheLevelTime) {
  EXPECT_EQ(Run("overlaydrawtextleft 35 10 20 hello world"), "");
  ASSERT_EQ(Global().Count(), 1);
  const overlayitem_t& item = Global().Item(0);
  EXPECT_EQ(item.kind, OVK_TEXT);
  EXPECT_EQ(item.expiry, 135);
  EXPECT_EQ(item.text, "HELLO WORLD");
  EXPECT_EQ(item.param, 0);
  EXPECT_EQ(item.x, 10);
  EXPECT_EQ(item.y, 20);
  Run("overlaydrawtextcenter 0 a b  centred  ");
  Run("overlaydrawtextright 1 5");
  ASSERT_EQ(Global().Count(), 3);
  EXPECT_EQ(Global().Item(1).text, "CENTRED");
  EXPECT_EQ(Global().Item(1).param, 2);
  EXPECT_EQ(Global().Item(1).x, -1) << "x and y that are no numbers are -1";
  EXPECT_EQ(Global().Item(1).y, -1);
  EXPECT_EQ(Global().Item(2).param, 1);
  EXPECT_EQ(Global().Item(2).y, -1);
}

TEST_F(OverlayCommands, EveryCommandPrintsItsUsageOrWhyNot) {
  const struct {
    const char* line;
    const char* printed;
  } cases[] = {
      {"overlaydrawtextleft", "overlaydrawtextleft [ticks] [x] [y] [message]\r\n"},
      {"overlaydrawtextright", "overlaydrawtextright [ticks] [x] [y] [message]\r\n"},
      {"overlaydrawtextcenter", "overlaydrawtextcenter [ticks] [x] [y] [message]\r\n"},
      {"overlaydrawpixel", "overlayputpixel [ticks] [x] [y] [red] [green] [blue]\r\n"},
      {"overlayputpixel", "overlayputpixel [ticks] [x] [y] [red] [green] [blue]\r\n"},
      {"overlaydrawrect 5", "overlaydrawrect [ticks] [x1] [y1] [x2] [y2] [red] [green] [blue]\r\n"},
      {"overlaydrawline", "overlaydrawline [ticks] [x1] [y1] [x2] [y2] [red] [green] [blue]\r\n"},
      {"overlaydrawpatch 5", "overlaydrawpatch [ticks] [x] [y] [patch]\r\n"},
      {"overlaydrawpatchstretched", "overlaydrawpatchstretched [ticks] [x1] [y1] [x2] [y2] [patch]\r\n"},
      {"overlaydrawtextleft x 1 1 a", "Ticks must be a positive number\r\n"},
      {"overlaydrawpixel -3 1 1", "Ticks must be a positive number\r\n"},
      {"overlaydrawline -1 0 0 1 1 9 9 9", "Ticks must be a positive number\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.printed) << c.line;
  EXPECT_EQ(Global().Count(), 0);
  // The line run next is complete and valid, so only the screen can be the reason for the refusal.
  gamescreen = GS_TITLEPAGE;
  EXPECT_EQ(Run("overlaydrawpixel 5 1 1 9 9 9"), "Overlay drawer is available only when playing the game\r\n");
  EXPECT_EQ(Global().Count(), 0);
}

TEST_F(OverlayCommands, ShapeAndPictureCommandsReadTheirValuesInOrder) {
  // Colours that are missing or no numbers become 0, unlike the text commands' coordinates, which
  // become -1.
  EXPECT_EQ(Run("overlaydrawpixel 0 3 4 255 x"), "");
  // On the command line the corners come before the colour, while AddRect takes the colour first;
  // the distinct values would show a swap.
  EXPECT_EQ(Run("overlaydrawrect 7 1 2 3 4 50 60 70"), "");
  EXPECT_EQ(Run("overlaydrawline 7 -5 10 400 10 90 90 90"), "");
  EXPECT_EQ(Run("overlaydrawpatch 35 0 0 COUNT16"), "");
  EXPECT_EQ(Run("overlaydrawpatchstretched 35 10 10 42 42 COUNT16"), "");
  ASSERT_EQ(Global().Count(), 5);
  const overlayitem_t& pixel = Global().Item(0);
  EXPECT_EQ(pixel.kind, OVK_PIXEL);
  EXPECT_EQ(pixel.expiry, 100) << "0 tics are accepted";
  EXPECT_EQ(std::vector<int32_t>({pixel.x, pixel.y, pixel.param, pixel.green, pixel.blue}),
            std::vector<int32_t>({3, 4, 255, 0, 0}));
  const overlayitem_t& rect = Global().Item(1);
  EXPECT_EQ(std::vector<int32_t>({rect.kind, rect.x, rect.y, rect.x2, rect.y2, rect.param, rect.green, rect.blue}),
            std::vector<int32_t>({OVK_RECT, 1, 2, 3, 4, 50, 60, 70}));
  EXPECT_EQ(Global().Item(2).kind, OVK_LINE);
  EXPECT_EQ(Global().Item(3).text, "COUNT16");
  EXPECT_EQ(Global().Item(4).x2, 42);
  const std::string warned = Run("overlaydrawrect 7 1 2");
  EXPECT_NE(warned.find("TScriptEngine.MustGetInteger(): Missing integer"), std::string::npos) << warned;
  EXPECT_EQ(Run("overlaydrawpatch 35 0 0 LONGNAME123"),
            "I_Warning: TOverlayDrawer.AddPatch(): Patch name \"LONGNAME123\" has more than 8 characters, truncated "
            "to \"LONGNAME\"\r\nI_Warning: TOverlayDrawer.AddPatch(): Invalid patch \"LONGNAME\"\r\n");
}

// The rectangle's corners are inclusive, so 0 0 to 319 199 fills all 320 * 200 pixels; hence the
// check of the last one and the 200 top rows.
TEST_F(OverlayCommands, TheOverlayIsDrawnOnlyWhileTheLevelIsTheScreen) {
  Run("overlaydrawrect 35 0 0 319 199 90 90 90");
  interpolateonce = true;
  gamescreen = GS_TITLEPAGE;
  PS_DrawOverlay();
  EXPECT_EQ(ScreenBuffers[0][0], 0);
  EXPECT_EQ(PS_OverlayTopRows(), 0);
  gamescreen = GS_LEVEL;
  // Takes any request left over from the set-up, so that the one found after the draw can only
  // come from the draw.
  D_TakeBorderRebuild();
  PS_DrawOverlay();
  EXPECT_TRUE(D_TakeBorderRebuild()) << "one item more is shown: the border is built again";
  EXPECT_EQ(ScreenBuffers[0][0], 90);
  EXPECT_EQ(ScreenBuffers[0][320 * 200 - 1], 90);
  EXPECT_EQ(PS_OverlayTopRows(), 200);
}

// The block through the savegame's registry.
class OverlaySave : public OverlayCommands {
 protected:
  static std::vector<uint8_t> Saved() {
    TSaveWriter out;
    P_ArchiveBlock(SB_OVERLAY, out);
    return out.Bytes();
  }
  // The check reads the block with a reader of its own and comes first, so a refused block leaves
  // the live items as they were. Loading then starts again from the first byte with a second
  // reader.
  static bool Load(const std::vector<uint8_t>& bytes) {
    TSaveReader check(bytes.data(), bytes.size());
    if (!P_CheckBlock(SB_OVERLAY, check, 205, "")) return false;
    TSaveReader in(bytes.data(), bytes.size());
    P_UnArchiveBlock(SB_OVERLAY, in, 205);
    return true;
  }
};

// The expiry is saved as 120 + 15 = 135 and is not shifted on loading, even though the level time
// is 0 then. The lifetime left is therefore right once the level time itself is back at its saved
// value.
TEST_F(OverlaySave, ItemsKeepTheirRemainingLifetime) {
  P_InitSaveGame();
  leveltime = 120;
  Global().AddPixel(15, 90, 90, 90, 3, 3);
  const std::vector<uint8_t> bytes = Saved();
  Global().Clear();
  leveltime = 0;
  ASSERT_TRUE(Load(bytes));
  ASSERT_EQ(Global().Count(), 1);
  for (const auto& [time, shown] : {std::pair{135, true}, std::pair{136, false}}) {
    leveltime = time;
    Global().Rebuild();
    EXPECT_EQ(Global().Layer()[3 * 320 + 3], shown ? 90 : 0) << time;
  }
}

// The stored lump number is ignored in favour of the stored name, since numbers can differ between
// runs. A record of unknown kind costs only itself: it is skipped with a warning and the load
// still succeeds with the other item.
TEST_F(OverlaySave, ALoadLooksPicturesUpAgainAndRefusesDamage) {
  P_InitSaveGame();
  Global().AddPatch(35, "COUNT16", 0, 0);
  Global().AddPixel(35, 90, 90, 90, 3, 3);
  std::vector<uint8_t> bytes = Saved();
  PutLE32(bytes.data() + 4 + 272, 99999);  // another run's lump number
  PutLE32(bytes.data() + 4 + OVERLAYITEMSIZE, 77);  // an unknown kind
  TCapturePrint print;
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(print.Text(), "I_Warning: TOverlayDrawer.DrawDrawer(): Unknown drawer type \"77\"\r\n");
  ASSERT_EQ(Global().Count(), 1);
  EXPECT_EQ(Global().Item(0).param, W_CheckNumForName("COUNT16"));
  // Counts that do not fit the two records there.
  for (const int32_t count : {-1, 3, 1 << 30}) {
    std::vector<uint8_t> damaged = bytes;
    PutLE32(damaged.data(), count);
    EXPECT_FALSE(Load(damaged)) << count;
    EXPECT_EQ(Global().Count(), 1) << count;
  }
}

}  // namespace
