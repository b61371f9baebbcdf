/*
 * Rates a finished level, stores the result with the player and shows it as a page. Level
 * completion fills the shared record first; TZ_StartDebriefing then turns it into five ratings.
 * TZ_DrawDebriefing reads those ratings together with the raw counts, so it must run after the
 * start. The ticker handles the music and waits for a button to go on.
 */
#include "game/tz_debriefing.h"

#include <algorithm>
#include <string>

#include "Base/d_ticcmd.h"
#include "Base/i_error.h"
#include "Base/m_config.h"
#include "Base/m_format.h"
#include "game/g_game.h"
#include "game/hu_levelnames.h"
#include "game/mn_text.h"
#include "game/tz_scores.h"
#include "resources/v_copyrect.h"
#include "resources/v_pages.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/p_player.h"

levelcompletion_t levelcompletion = {};

namespace {

constexpr int32_t WORK = 4;
// Ratings are fixed-point fractions, with 65536 standing for 100 percent.
constexpr int32_t FULL = 65536;
constexpr int32_t DEBRIEFINGMUSIC = 38;

int32_t debriefingtics = 0;  // for the program's run
bool warnedpage = false;

// The total must not be 0, which the callers test first. 3 of 4 gives 49152; the 64-bit product
// keeps large counts from overflowing.
int32_t Ratio(int32_t part, int32_t total) {
  return static_cast<int32_t>(static_cast<int64_t>(part) * FULL / total);
}

// Cut to a whole percent and padded to three characters: 49152 gives " 75".
std::string Percent(int32_t rating) { return FormatText("%3d", static_cast<int32_t>(static_cast<int64_t>(rating) * 100 / FULL)); }

// An episode without its own page (a PWAD's fourth, a test map's) shows the
// first one instead of ending the game at the end of a level.
std::string PageName(int32_t episode) {
  const std::string name = FormatText("DebriefScreen%d", episode);
  if (W_CheckNumForName(name) >= 0) return name;
  // The page is looked up on each draw, so the flag limits the warning to one until a reset.
  if (!warnedpage) I_Warning("TZ_DrawDebriefing(): %s not found, DebriefScreen1 shown\r\n", name);
  warnedpage = true;
  return "DebriefScreen1";
}

}  // namespace

void TZ_StartDebriefing() {
  const levelcompletion_t& c = levelcompletion;
  player_t& player = players[c.consoleplayer];
  const levelcompletionplayer_t& p = c.players[c.consoleplayer];
  missionrating_t& r = player.missionrating;
  // The record counts episodes and maps from 0, the rating from 1.
  r.episode = c.episode + 1;
  r.map = c.lastmap + 1;
  // A level without a primary objective counts as fulfilled, just as a total of 0 kills or secrets
  // gives the full rating below.
  r.objective = !c.primaryobjective || p.primarydone ? FULL : 0;
  r.kills = c.maxkills == 0 ? FULL : Ratio(p.kills, c.maxkills);
  // Finishing within par earns the full rating; beyond it the rating falls in proportion, so 4200
  // tics against a par of 2100 give 32768, or 50 percent.
  r.time = p.leveltime == 0 || p.leveltime <= c.partime ? FULL : Ratio(c.partime, p.leveltime);
  r.secrets = c.maxsecret == 0 ? FULL : Ratio(p.secrets, c.maxsecret);
  const int32_t impacts = p.impactcount / 35, par = c.partime / 35;
  // Both numbers are in whole units of 35. An impact count of 700 and a par of 2100 tics give 20
  // and 60, so a third is taken off and 43691 remains. More impacts than par would go negative and
  // is held at 0.
  r.flight = impacts == 0 || par == 0 ? FULL : std::max(0, FULL - Ratio(impacts, par));
  // The history is indexed from 0 and takes episodes 1 to 3 with maps 1 to 9; other levels keep
  // just the current rating.
  if (r.episode >= 1 && r.episode <= 3 && r.map >= 1 && r.map <= 9) player.missionhistory[r.episode - 1][r.map - 1] = r;
  // Net games and played-back demos leave the score table alone.
  if (!config_netgame && !demoplayback) TZ_UpdateScoreTable(player, r.episode, r.map, gameskill);
}

void TZ_DebriefingTicker() {
  if (++debriefingtics == 1) S_ChangeMusic(DEBRIEFINGMUSIC, true);
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (playeringame[i] && (players[i].cmd.buttons & (BT_ATTACK | BT_USE))) G_RequestNextLevel();
}

void TZ_DrawDebriefing() {
  const levelcompletion_t& c = levelcompletion;
  const levelcompletionplayer_t& p = c.players[c.consoleplayer];
  const missionrating_t& r = players[c.consoleplayer].missionrating;
  V_DrawFullScreenPatchName(PageName(r.episode));
  MN_DrawCenteredText(30, FormatText("MISSION %d COMPLETED", r.map), WORK);
  MN_DrawCenteredText(52, "AT YOUR CURRENT SKILL RATING", WORK);
  const int32_t place = TZ_ScoreTablePosition(r);
  MN_DrawCenteredText(60,
                      place <= SCORE_ENTRIES ? FormatText("YOU WILL ACHIEVE %s PLACE IN THE TOP TEN", TZ_PlaceWord(place))
                                             : std::string("YOU WILL NOT ACHIEVE A PLACE IN THE TOP TEN"),
                      WORK);
  // The overall figure is the plain average of the five ratings: five full ones sum to 327680 and
  // give 65536 again. The sum is 64-bit so that it can't overflow.
  const int64_t sum = static_cast<int64_t>(r.objective) + r.kills + r.time + r.secrets + r.flight;
  MN_DrawText(121, 71, Percent(static_cast<int32_t>(sum / 5)), WORK);
  MN_DrawText(157, 81, !c.primaryobjective ? "NOT APPLICABLE" : p.primarydone ? "COMPLETE" : "INCOMPLETE", WORK);
  MN_DrawText(108, 91, FormatText("%3d", p.kills), WORK);
  MN_DrawText(130, 91, FormatText("%d", c.maxkills), WORK);
  MN_DrawText(144, 101, Percent(r.flight), WORK);
  MN_DrawText(114, 111, HU_ClockText(p.leveltime), WORK);
  MN_DrawText(101, 121, HU_ClockText(c.partime), WORK);
  MN_DrawCenteredText(131, FormatText("YOU HAVE FOUND %d OF %d SECRET AREAS", p.secrets, c.maxsecret), WORK);
  V_CopyRect(0, 0, WORK, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
  V_PillarBoxPage();
}

void TZ_ResetDebriefing() {
  debriefingtics = 0;
  warnedpage = false;
}
