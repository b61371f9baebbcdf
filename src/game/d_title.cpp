/*
 * Cycles through seven steps that alternate between the title page and demos, with two demos back
 * to back at the end. A page counts down in the title ticker, which sets advancetitle when time is
 * up; the tic runners see that flag and call D_DoDemoAdvance for the next step. A demo that cannot
 * start falls back to an expired page, so the loop keeps moving.
 */
#include "game/d_title.h"

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "game/d_frame.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_texts.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/p_player.h"

int32_t titlestep = -1;
bool advancetitle = false;
int32_t pagetic = 0;
std::string pagename = "TITLEPIC";  // the patch text's from the first page on
bool (*D_TitleDemoPlayer)(std::string_view name) = G_DeferedPlayDemo;

namespace {

constexpr int32_t TITLESTEPS = 7;
constexpr int32_t FIRSTPAGETICS = 170, PAGETICS = 200;
constexpr int32_t LOGOX = 120, LOGOY = 1020;
// Marks a lookup not made yet, so a lump number once found is reused and not searched for on every
// frame.
constexpr int32_t NOTLOOKEDUP = -2;

int32_t fullhdlump = NOTLOOKEDUP;

void ShowPage(int32_t tics) {
  pagetic = tics;
  gamescreen = GS_TITLEPAGE;
  pagename = G_Text(GT_PAGE_TITLE);
}

void PlayDemo(const char* name) {
  if (!D_TitleDemoPlayer(name)) D_SkipTitleDemo();
}

}  // namespace

void D_SkipTitleDemo() {
  gamescreen = GS_TITLEPAGE;
  // The next title tic takes this to -1 and so requests the advance at once. By the same count, a
  // page of 170 tics asks on its 171st.
  pagetic = 0;
}

void D_StartTitleLoop() {
  gamerequest = ga_nothing;
  titlestep = -1;
  advancetitle = true;
}

void D_RequestDemoAdvance() {
  if (gamescreen != GS_EXITSCREEN) advancetitle = true;
}

void D_DoDemoAdvance() {
  players[consoleplayer].playerstate = PST_LIVE;
  advancetitle = false;
  usergame = false;
  paused = false;
  gamerequest = ga_nothing;
  // The starting value of -1 leads to step 0, and step 6 wraps round to 0.
  titlestep = (titlestep + 1) % TITLESTEPS;
  switch (titlestep) {
    case 0:
      ShowPage(FIRSTPAGETICS);
      S_PlayMusicOnce(S_GetMusicNumForName("intro"));
      break;
    case 1:
      PlayDemo("1");
      break;
    case 2:
    case 4:
      ShowPage(PAGETICS);
      break;
    case 3:
      PlayDemo("2");
      break;
    case 5:
      PlayDemo("3");
      break;
    default:
      PlayDemo("4");
      break;
  }
}

void D_TitleTicker() {
  if (--pagetic < 0) D_RequestDemoAdvance();
}

void D_DrawTitlePage() {
  // Without the game's data there is no page to show; the loop still runs.
  if (W_CheckNumForName(pagename) >= 0) D_FrameCalls.DrawPage(pagename);
  if (!showfullhdlogo || titlestep != 0 || ScreenWidth != 1920 || ScreenHeight != 1080) return;
  if (fullhdlump == NOTLOOKEDUP) fullhdlump = W_CheckNumForName("FULLHD");
  if (fullhdlump >= 0) D_FrameCalls.DrawPatchNum(LOGOX, LOGOY, 0, fullhdlump, false);
}

void D_ResetTitleLoop() {
  titlestep = -1;
  advancetitle = false;
  pagetic = 0;
  pagename = G_Text(GT_PAGE_TITLE);
  D_TitleDemoPlayer = G_DeferedPlayDemo;
  fullhdlump = NOTLOOKEDUP;
}
