// The HUD: fonts, the console player's messages, chat between network
// players, the automap's lines and the frame rate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "Base/c_cmds.h"
#include "Base/i_clock.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/hu_fps.h"
#include "game/hu_levelnames.h"
#include "game/mn_text.h"
#include "golden_fixture.h"
#include "hud_fixture.h"
#include "patchtexts_fixture.h"
#include "render_soft/r_frame.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

namespace {

using ::testing::HasSubstr;

// The HUD at 320 x 200 with its widgets started; players reset around it.
class THudPlayTest : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    ResetPlay();
  }
  void TearDown() override {
    ResetPlay();
    THudTest::TearDown();
  }
  static void ResetPlay() {
    for (player_t& p : players) p = {};
    for (bool& in : playeringame) in = false;
    config_netgame = false;
    demoplayback = false;
    consoleplayer = 0;
    automapmode = 0;
    leveltime = 0;
    gameepisode = gamemap = 1;
    M_SetAllDefaults();
    viewwindowx = viewwindowy = viewwidth = viewheight = 0;
  }
  void StartLevel() {
    AddFonts();
    Start();
    playeringame[0] = true;
    HU_StartWidgets();
  }
  // Three network players, the console player 0.
  void StartNetwork(int32_t count = 3) {
    StartLevel();
    config_netgame = true;
    for (int32_t i = 0; i < count; i++) playeringame[i] = true;
  }
  static void Tics(int32_t n) {
    for (int32_t i = 0; i < n; i++) HU_Ticker();
  }
  // The frame cleared, then the HUD drawn.
  static void Draw() {
    std::fill_n(ScreenBuffers[0], V_ScreensByteSize(0), 0);
    HU_Drawer();
  }
  static bool Key(int32_t key, bool down = true) {
    return HU_Responder(event_t{down ? ev_keydown : ev_keyup, key, 0, 0});
  }
  static std::string Queued() {
    std::string out;
    while (const char c = HU_DequeueChatChar()) out.push_back(c);
    return out;
  }
  static std::string Message() { return players[consoleplayer].message; }
  // The console player's own key pressed 2, 5, 8, 31 and 32 times in all:
  // each count's message in turn, the key never used.
  static void TalkToSelf(int32_t key, const std::array<const char*, 5>& messages) {
    const int32_t presses[5] = {2, 5, 8, 31, 32};
    int32_t pressed = 0;
    for (size_t i = 0; i < messages.size(); i++) {
      for (; pressed < presses[i]; pressed++) EXPECT_FALSE(Key(key));
      EXPECT_EQ(Message(), messages[i]) << presses[i];
    }
  }
};

using HudFonts = THudPlayTest;
using HudMessages = THudPlayTest;
using HudChat = THudPlayTest;
using HudFrameRate = THudPlayTest;

TEST_F(HudFonts, MissingGlyphsAreTheEmptyPictureOfWidthOne) {
  AddFonts("#%()*+/<=>");
  Start();
  EXPECT_EQ(hu_font.count, 90);
  EXPECT_EQ(hu_dosfont.count, 96);
  EXPECT_EQ(hu_bigfont[2].count, 96);
  EXPECT_EQ(HU_FontHeight(hu_font), 6);
  for (const char c : std::string("#%()*+/<=>")) EXPECT_EQ(HU_GlyphWidth(hu_font.glyphs[c - 33]), 1) << c;
  EXPECT_EQ(HU_GlyphWidth(hu_font.glyphs['A' - 33]), 5);
  EXPECT_EQ(MN_TextWidth("#A"), 6);
}

TEST_F(HudFonts, WithoutTheEmptyPictureStartUpStops) {
  Add("FNTA033", FixtureGlyph('!', 6));
  try {
    Start();
    FAIL() << "no error";
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "W_GetNumForName(): TNT1A0 not found!\r\n");
  }
}

TEST_F(HudFonts, AFontWithoutAnyGlyphWarnsOnce) {
  Add("TNT1A0", EmptyPicture());
  Add("FNTA033", FixtureGlyph('!', 6));
  TCapturePrint print;
  Start();
  for (const char* font : {"BIGFA", "BIGFB", "BIGFC", "DOSSB"})
    EXPECT_THAT(print.Text(), HasSubstr(std::string("I_Warning: HU_Init(): font ") + font +
                                        " not found, TNT1A0 used\r\n"));
  EXPECT_THAT(print.Text(), ::testing::Not(HasSubstr("font FNTA")));
  // Single glyphs are listed only for the developer.
  EXPECT_THAT(print.Text(), ::testing::Not(HasSubstr("FNTA034")));
  HU_Reset();
  devparm = true;
  print.Clear();
  HU_Init();
  EXPECT_THAT(print.Text(), HasSubstr("I_Warning: HU_Init(): glyph FNTA034 not found, TNT1A0 used\r\n"));
}

TEST_F(HudMessages, APlayerMessageShowsFromTheNextTicFor140Tics) {
  StartLevel();
  TCapturePrint print;
  ASSERT_TRUE(C_ExecuteCmd("playermessage hello world"));
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 6), "......");
  HU_Ticker();
  EXPECT_EQ(print.Text(), "hello world\r\n");
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 12), "HHHHHEEEEELL");
  Tics(139);
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 6), "HHHHHE");
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 6), "......");
}

TEST_F(HudMessages, EachTextLineExpires140TicsAfterTheLastChange) {
  StartLevel();
  TCapturePrint quiet;
  C_ExecuteCmd("playermessage A a");
  HU_Ticker();
  Tics(49);
  C_ExecuteCmd("playermessage B b");
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1) + Row(0, 8, 0, 1), "AB");
  Tics(139);
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1) + Row(0, 8, 0, 1), "AB");
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1) + Row(0, 8, 0, 1), "B.");
  Tics(140);
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1), ".");
}

// The top band the OpenGL upload refreshes covers every text row shown, the
// last one too, so that an expired message is cleared from the screen.
TEST_F(HudMessages, TheTopBandCoversEveryShownRow) {
  StartLevel();
  TCapturePrint quiet;
  C_ExecuteCmd("playermessage A a");
  HU_Ticker();
  Draw();
  EXPECT_EQ(HU_GetTopBandRows(), 10);
  C_ExecuteCmd("playermessage B b");
  HU_Ticker();
  Draw();
  EXPECT_EQ(HU_GetTopBandRows(), 20);
  Tics(280);
  Draw();
  EXPECT_EQ(HU_GetTopBandRows(), 0);
}

TEST_F(HudMessages, MessagesOffShowOnlyWhatTheMenuForces) {
  StartLevel();
  TCapturePrint quiet;
  show_messages = 0;
  C_ExecuteCmd("playermessage A a");
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1), ".");
  hu_messageforced = true;
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1), "A");
  EXPECT_FALSE(hu_messageforced);
  // The forced message is protected from the next one.
  show_messages = 1;
  C_ExecuteCmd("playermessage B b");
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1) + Row(0, 8, 0, 1), "A.");
}

TEST_F(HudMessages, EnterWithChatOffShowsTheMessageAgainAndIsPassedOn) {
  StartLevel();
  TCapturePrint quiet;
  C_ExecuteCmd("playermessage A a");
  Tics(101);
  // ENTER restarts the 140 tics and is left to the other takers.
  EXPECT_FALSE(Key(13));
  Tics(139);
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1), "A");
  HU_Ticker();
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 1), ".");
}

TEST_F(HudChat, DestinationKeysOpenChatOrTalkToYourself) {
  StartNetwork();
  EXPECT_TRUE(Key('t'));
  EXPECT_EQ(Queued(), "\x05");
  EXPECT_FALSE(Key(27));
  EXPECT_TRUE(Key('i'));
  EXPECT_EQ(Queued(), "\x02");
  Key(27);
  // Player 4 is not in the game.
  EXPECT_FALSE(Key('r'));
  TalkToSelf('g', {"You mumble to yourself", "Who's there?", "You scare yourself", "You start to rave",
                   "You've lost it..."});
  EXPECT_EQ(Queued(), "");
}

TEST_F(HudChat, PlayerThreesKeyIsTheChatKeyAndTwoPlayersOnlyHaveIt) {
  StartNetwork();
  consoleplayer = 2;
  EXPECT_TRUE(Key('t'));
  EXPECT_EQ(Queued(), "\x05");
  EXPECT_EQ(Message(), "");
  Key(27);
  playeringame[2] = false;
  consoleplayer = 0;
  EXPECT_FALSE(Key('i'));
  EXPECT_FALSE(Key('g'));
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(Key('t'));
  config_netgame = false;
  Key(27);
  EXPECT_FALSE(Key('t'));
}

TEST_F(HudChat, TypedLinesAndMacrosAreQueuedForTheOthers) {
  StartNetwork();
  Key('t');
  EXPECT_TRUE(Key('h'));
  EXPECT_FALSE(Key(182));  // SHIFT
  EXPECT_TRUE(Key('1'));
  EXPECT_FALSE(Key(182, false));
  EXPECT_FALSE(Key(200));
  Draw();
  // The chat line at font height + 1, with its cursor.
  EXPECT_EQ(Row(0, 7, 0, 9), "HHHHH!!__");
  EXPECT_TRUE(Key(13));
  EXPECT_EQ(Queued(), "\x05H!\r");
  EXPECT_EQ(Message(), "H!");

  Key('t');
  EXPECT_FALSE(Key(184));  // ALT
  EXPECT_TRUE(Key('3'));
  EXPECT_EQ(Queued(), "\x05\rI'm not looking too good!\r");
  EXPECT_EQ(Message(), "I'm not looking too good!");
  // Chat is off again: the next 'i' opens a line to player 2.
  EXPECT_TRUE(Key('i'));
}

TEST_F(HudChat, TheOutgoingRingTakes127Characters) {
  StartNetwork();
  Key('t');
  for (int32_t i = 0; i < 126; i++) Key('a');
  EXPECT_EQ(Message(), "");
  Key('a');
  EXPECT_EQ(Message(), "[Message unsent]");
  EXPECT_EQ(Queued(), "\x05" + std::string(126, 'A'));
}

TEST_F(HudChat, ALineFromAnotherPlayerShowsWithTheirName) {
  StartNetwork();
  TCapturePrint print;
  const auto Receive = [](int32_t player, const std::string& bytes) {
    for (const char c : bytes) {
      players[player].cmd.chatchar = static_cast<uint8_t>(c);
      HU_Ticker();
      EXPECT_EQ(players[player].cmd.chatchar, 0);
    }
  };
  // To player 3 only: not shown here.
  Receive(1, "\x03hi\r");
  EXPECT_EQ(print.Text(), "");
  // To this player; a byte outside the font's range never reaches the line.
  Receive(1, "\x01h\x7e\xc8i\r");
  EXPECT_EQ(print.Text(), "Indigo:HI\r\n");
  Draw();
  EXPECT_EQ(Row(0, 0, 0, 5), "IIIII");
  print.Clear();
  Receive(2, "\x05yo\r");
  EXPECT_EQ(print.Text(), "Brown:YO\r\n");
  // An empty line shows nothing.
  print.Clear();
  Receive(1, "\x05\r");
  EXPECT_EQ(print.Text(), "");
}

// The chat's texts as a patch makes them: talking to oneself, the full
// ring, the names of received lines, the destination keys and the macros
// (each under both of its mnemonics).
TEST_F(HudChat, APatchRenamesTheChatsTextsKeysAndMacros) {
  TPatchTexts texts;
  texts.Patch(
      "HUSTR_TALKTOSELF1 = Hm\nHUSTR_TALKTOSELF2 = Hello?\nHUSTR_TALKTOSELF3 = Boo\nHUSTR_TALKTOSELF4 = La la\n"
      "HUSTR_TALKTOSELF5 = Gone\nHUSTR_MSGU = [Full]\nHUSTR_PLRINDIGO = Blue:\nHUSTR_KEYINDIGO = b\n"
      "HUSTR_KEYGREEN = Q\nHUSTR_CHATMACR03 = Cover me\nHUSTR_CHATMACR7 = Regroup\n");
  StartNetwork();
  // 'b' now opens a line to player 2; 'i' is no key; 'q' is this player's own.
  EXPECT_FALSE(Key('i'));
  EXPECT_TRUE(Key('b'));
  EXPECT_EQ(Queued(), "\x02");
  Key(27);
  TalkToSelf('q', {"HM", "HELLO?", "BOO", "LA LA", "GONE"});
  // The macros are the configuration's.
  EXPECT_EQ(chatmacro3, "COVER ME");
  Key('t');
  Key(184);
  EXPECT_TRUE(Key('3'));
  EXPECT_EQ(Queued(), "\x05\rCOVER ME\r");
  EXPECT_EQ(Message(), "COVER ME");
  Key(184, false);
  Key('t');
  Key(184);
  EXPECT_TRUE(Key('7'));
  EXPECT_EQ(Message(), "REGROUP");
  Key(184, false);
  Queued();
  Key('t');
  for (int32_t i = 0; i < 127; i++) Key('a');
  EXPECT_EQ(Message(), "[FULL]");
  Key(27);
  Queued();
  HU_Ticker();  // the message above goes to the console first
  TCapturePrint print;
  for (const char c : std::string("\x01hi\r")) {
    players[1].cmd.chatchar = static_cast<uint8_t>(c);
    HU_Ticker();
  }
  EXPECT_EQ(print.Text(), "BLUE:HI\r\n");
}

TEST_F(HudChat, TheAutomapShowsTheTitleAndTheLevelTime) {
  gameepisode = 1;
  gamemap = 3;
  StartLevel();
  leveltime = 130000;
  automapmode = 1;
  Draw();
  // "FRONTIER: MISSION 3" at 158 - 6, "TIME: 01:01:54" at 155 - 12.
  EXPECT_EQ(Row(0, 152, 0, 10), "FFFFFRRRRR");
  EXPECT_EQ(Row(0, 143, 0, 10), "TTTTTIIIII");
  automapmode = 0;
  Draw();
  EXPECT_EQ(Row(0, 152, 0, 10), "..........");
}

TEST_F(HudMessages, TheThirtyTwoBitFrameShowsWhatTheEightBitFrameShows) {
  StartNetwork();
  TCapturePrint quiet;
  C_ExecuteCmd("playermessage Hello World");
  HU_Ticker();
  Key('t');
  for (const char c : std::string("chat 1")) Key(c);
  Draw();
  const std::vector<uint8_t> frame8(ScreenBuffers[0], ScreenBuffers[0] + 320 * 200);
  ExpectGolden("hud_message_chat", frame8.data(), 320, 200);
  std::vector<uint32_t> frame32(320 * 200, 0);
  const std::vector<uint32_t> blank = frame32;
  uint32_t* const kept32 = ScreenBuffer32;
  ScreenBuffer32 = frame32.data();
  VideoMode = 1;
  HU_Drawer();
  VideoMode = 0;
  ScreenBuffer32 = kept32;
  ASSERT_NE(frame32, blank);
  std::vector<uint32_t> expected(320 * 200, 0);
  for (size_t i = 0; i < frame8.size(); i++)
    if (frame8[i] != 0) expected[i] = Palette32[frame8[i]];
  EXPECT_EQ(frame32, expected);
}

TEST_F(HudMessages, ADataSetWithoutTheDemoStripWarnsOnce) {
  StartLevel();
  demoplayback = true;
  TCapturePrint print;
  Draw();
  Draw();
  demoplayback = false;
  EXPECT_EQ(print.Text(), "I_Warning: HU_Drawer(): DEMOTIME not found\r\n");
}

TEST_F(HudMessages, TheDemoBarCoversThePlayedPartBelowTheView) {
  Add("DEMOTIME", PlainPatch(8, 2, 50));
  StartLevel();
  viewwindowx = 16;
  viewwindowy = 10;
  viewwidth = 288;
  viewheight = 144;
  std::fill_n(ScreenBuffers[0], 320 * 200, 0);
  // Half of 288: 18 strips from x 16.
  HU_DrawDemoProgress(32768);
  for (const int32_t y : {153, 154, 155, 156}) {
    const std::string row = Row(0, y, 0, 320);
    const bool bar = y == 154 || y == 155;
    EXPECT_EQ(row.find_first_not_of('.'), bar ? 16u : std::string::npos) << y;
    if (bar) EXPECT_EQ(row.find_last_not_of('.'), 159u) << y;
  }
  std::fill_n(ScreenBuffers[0], 320 * 200, 0);
  // One pixel to cover draws a whole strip; none draws nothing.
  HU_DrawDemoProgress(300);
  EXPECT_EQ(Row(0, 154, 0, 320).find_last_not_of('.'), 23u);
  std::fill_n(ScreenBuffers[0], 320 * 200, 0);
  HU_DrawDemoProgress(100);
  EXPECT_EQ(Row(0, 154, 0, 320), std::string(320, '.'));
}

TEST(HudLevelNames, NamesAndTimesOfTheTable) {
  const struct {
    int32_t episode, map;
    const char* name;
  } names[] = {{1, 3, "Frontier: Mission 3"}, {2, 9, "Nebula: Secret Mission"}, {3, 1, "Homeworld: Mission 1"},
               {4, 1, "Episode 4: Mission 1"}, {4, 9, "Episode 4: Secret Mission"}, {5, 2, "NEWLEVEL"},
               {6, 1, "E6M1"},                 {1, 10, "E1M10"},                    {0, 1, "E0M1"},
               {1, 0, "E1M0"}};
  for (const auto& n : names) EXPECT_EQ(HU_LevelName(n.episode, n.map), n.name) << n.episode << n.map;
  EXPECT_EQ(HU_LevelTimeText(130000), "Time: 01:01:54");
  EXPECT_EQ(HU_LevelTimeText(0), "Time: 00:00:00");
}

// The clock reads a test counter; one unit is 1/35 s / 65536.
int64_t clocknanoseconds = 0;
bool ReadTestClock(int64_t& ns) {
  ns = clocknanoseconds;
  return true;
}

class TFrameClock {
 public:
  TFrameClock() {
    I_ResetClock();
    HU_ResetFrameTimes();
    clocknanoseconds = 0;
    I_SetClockCounterForTests(ReadTestClock);
    I_GetSeconds();
  }
  ~TFrameClock() { I_ResetClock(); }
  // Frames `units` apart, from `start` units on.
  static void Frames(int32_t count, int64_t units, int64_t start = 0) {
    for (int32_t i = 0; i < count; i++) {
      const long double at = static_cast<long double>(start + i * units) * 1e9L / (TICRATE * 65536.0L);
      clocknanoseconds = std::llround(at) + 1;
      HU_SampleFrameTime();
    }
  }
};

TEST_F(HudFrameRate, RatesFromTheRings) {
  const struct {
    int64_t units;
    int64_t start;
    int32_t fps;
  } cases[] = {
      {65536, 0, 35},
      // The short ring says 201, above 128: the long ring's 200 is taken.
      {11469, 0, 200},
      // Past the wrap of the 16.16 clock.
      {11469, (int64_t{1} << 31) - 200 * 11469, 200},
      {65536, (int64_t{1} << 32) - 64 * 65536, 35},
      // A clock gone backwards.
      {-65536, int64_t{1} << 30, 35},
  };
  for (const auto& c : cases) {
    TFrameClock clock;
    TFrameClock::Frames(HU_FPSLONGRING, c.units, c.start);
    EXPECT_EQ(HU_GetFPS(), c.fps) << c.units << " " << c.start;
  }
}

TEST_F(HudFrameRate, TheCommandPrintsTheRateAndTheTextRefreshesEvery17Tics) {
  AddFonts();
  Start(640, 400);
  playeringame[0] = true;
  HU_StartWidgets();
  TFrameClock clock;
  TFrameClock::Frames(HU_FPSLONGRING, 65536);
  TCapturePrint print;
  C_ExecuteCmd("fps");
  EXPECT_EQ(print.Text(), "35 fps\r\n");
  drawfps = true;
  HU_Ticker();
  Draw();
  // Right to left from (6 x 8 + 640 - 4) / 2 = 342: 's' 334, 'p' 326,
  // 'f' 318, a blank, '5' 306, '3' 298; at y 1 over a full-width view.
  for (const auto& [x, c] : std::vector<std::pair<int32_t, char>>{
           {298, '3'}, {306, '5'}, {318, 'f'}, {326, 'p'}, {334, 's'}})
    EXPECT_EQ(ScreenBuffers[0][1 * 640 + x], c) << x;
  EXPECT_EQ(ScreenBuffers[0][1 * 640 + 297], 0);
  // 200 frames a second: the text changes after 17 tics.
  TFrameClock::Frames(HU_FPSLONGRING, 11469);
  Tics(16);
  Draw();
  EXPECT_EQ(ScreenBuffers[0][1 * 640 + 298], '3');
  HU_Ticker();
  Draw();
  // "200 fps" from 346: '2' at 294.
  EXPECT_EQ(ScreenBuffers[0][1 * 640 + 294], '2');
  // Below the top of a narrower view.
  viewwindowx = 40;
  viewwindowy = 20;
  viewwidth = 560;
  viewheight = 300;
  Draw();
  EXPECT_EQ(ScreenBuffers[0][21 * 640 + (7 * 8 + 560 - 4) / 2 + 40 - 8], 's');
}

}  // namespace
