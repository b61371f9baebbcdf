// The briefing screen: background, darkened and framed windows, the strip at
// its scroll position, the text, the help line and the picture at double
// resolution, in 8 and 32 bits; missing pictures are fatal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_sha1.h"
#include "Base/v_palettes.h"
#include "briefing_fixture.h"
#include "golden_fixture.h"

namespace {

constexpr int32_t WORK = 4;

class BriefingScreen : public TBriefingTest {
 protected:
  // The room, the screen's pictures (less `left`), the script and its tics.
  void Prepare(const char* script, int32_t tics, const std::string& left = "") {
    AddBriefingScreenLumps(wad, left);
    room.Install();
    Load(script);
    for (int32_t tic = 0; tic < tics; tic++) Tic();
  }
  static uint8_t Work(int32_t x, int32_t y) { return ScreenBuffers[WORK][y * 320 + x]; }
  void TearDown() override {
    intermissionstretch = true;
    TBriefingTest::TearDown();
  }
  TBriefingLevel room = Room();
};

const char* const kScreenScript = "DISPLAYIMAGE PIC 0 0\nPRINTLN Go north\nPRINT then 'home'\nWAITACTION\n";

TEST_F(BriefingScreen, WindowsFramesStripTextAndPicture) {
  intermissionstretch = false;  // frame positions as composed
  Prepare(kScreenScript, 40);
  ASSERT_EQ(briefingframe.text, "Go north\r\nthen `home`");
  std::fill_n(ScreenBuffers[0], 320 * 200, 0);
  TZ_DrawBriefing();
  EXPECT_EQ(Work(1, 1), 40) << "the background outside the windows";
  EXPECT_EQ(Work(60, 150), 40 + 16) << "darkened through light level 16";
  EXPECT_EQ(Work(200, 60), 40 + 16);
  // The top edge tiles every 8 from x 2; the last tile ends at x 112 (the
  // corner covers 112..115).
  EXPECT_EQ(Work(10, 2), 100);
  EXPECT_EQ(Work(103, 2), 105);
  EXPECT_EQ(Work(104, 2), 100);
  EXPECT_EQ(Work(111, 2), 107);
  EXPECT_EQ(Work(112, 2), 161);
  EXPECT_EQ(Work(2, 171), 120 + 1);
  EXPECT_EQ(Work(2, 172), 120) << "the left edge's last tile ends at y 180";
  EXPECT_EQ(Work(2, 180), 162);
  EXPECT_EQ(Work(140, 2), 104) << "the picture window's frame";
  // The strip: image row 3999 (the wall at x 0) on screen row 87.
  EXPECT_EQ(Work(50, 87), FIXTURERED);
  EXPECT_EQ(Work(50, 88), 40 + 16);
  EXPECT_EQ(Work(9, 6), FIXTURERED) << "the wall at y 0 runs up to row 6";
  EXPECT_EQ(Work(108, 80), FIXTURERED) << "the wall at y 128 in column 108";
  EXPECT_EQ(Work(140, 100), 'G') << "the text window";
  EXPECT_EQ(Work(140, 110), 'T') << "line breaks return to x 140, 10 down";
  ExpectGolden("briefing_screen", ScreenBuffers[WORK], 320, 200);
  // The picture: 40 x 20 at (448, 74) on screen 5, halved onto the frame.
  EXPECT_EQ(ScreenBuffers[5][74 * 640 + 448], 60);
  EXPECT_EQ(ScreenBuffers[0][37 * 320 + 224], 60);
  EXPECT_EQ(ScreenBuffers[0][46 * 320 + 243], 60 + 38 + 18);
  EXPECT_EQ(ScreenBuffers[0][36 * 320 + 224], Work(224, 36)) << "above the picture the work screen shows";
}

TEST_F(BriefingScreen, TheStripFollowsTheScrollPosition) {
  Prepare("SCROLLMAPX 256\nWAITACTION\n", 1);
  briefingframe.position = 256;  // image row 3801 on screen row 87
  TZ_DrawBriefing();
  EXPECT_EQ(Work(50, 87), FIXTURERED);
  EXPECT_EQ(Work(50, 86), 40 + 16) << "nothing beyond the wall at x 256";
  EXPECT_EQ(Work(50, 179), 40 + 16) << "image row 3801 + 92 is inside the room";
  EXPECT_EQ(Work(9, 179), FIXTURERED);
}

TEST_F(BriefingScreen, TheTrueColourFrame) {
  Prepare(kScreenScript, 40);
  std::vector<uint32_t> frame32(320 * 200, 0);
  uint32_t* const kept32 = ScreenBuffer32;
  const uint8_t keptmode = VideoMode;
  ScreenBuffer32 = frame32.data();
  VideoMode = 1;
  TZ_DrawBriefing();
  std::vector<uint32_t> read(frame32.size());
  I_ReadScreen32(read.data());
  VideoMode = keptmode;
  ScreenBuffer32 = kept32;
  EXPECT_EQ(read[100 * 320 + 5] & 0xFFFFFFu, 0u) << "pillar-boxed";
  EXPECT_EQ(SHA1HexText(SHA1BufferText(read.data(), static_cast<int64_t>(read.size() * 4))),
            "91da9e23ec274211d6ddd7363f733deee8049d50");
}

TEST_F(BriefingScreen, MissingPicturesAreFatal) {
  for (const char* name : {"BACKIMG", "brdr_t", "brdr_br", "PIC"}) {
    Prepare(kScreenScript, 1, name);
    std::string message;
    try {
      TCapturePrint quiet;
      TZ_DrawBriefing();
    } catch (const TFatalError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, FormatText("W_GetNumForName(): %s not found!\r\n", name));
    Restart();
  }
}

}  // namespace
