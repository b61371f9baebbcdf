/*
 * Draws the score table as a background picture, translated headings and one untranslated row for
 * each used entry. Two helpers turn the episode and skill numbers into words, or into plain digits
 * when out of range.
 */
#include "game/m_topten.h"

#include <cctype>
#include <string>

#include "Base/m_format.h"
#include "game/hu_levelnames.h"
#include "game/m_draw.h"
#include "game/mn_text.h"
#include "game/tz_scores.h"
#include "resources/v_patch.h"

namespace {

std::string EpisodeText(int32_t episode) {
  if (episode < 1 || episode > HU_NAMEDEPISODES) return FormatText("%d", episode);
  std::string title = episodenames[episode - 1];
  // toupper is undefined for negative values, which a plain char above 127 may be.
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return title;
}

std::string SkillText(int32_t skill) {
  static const char* const names[] = {"Easiest", "Easy", "Normal", "Hard"};
  return skill >= 0 && skill <= 3 ? std::string(names[skill]) : FormatText("%d", skill);
}

}  // namespace

void M_DrawTopTen() {
  V_DrawPatchName(0, 0, MENUSCREEN, "TopTenScreen", false);
  MN_DrawMenuText(26, 30, "Name", MENUSCREEN);
  MN_DrawMenuText(112, 30, "Episode", MENUSCREEN);
  MN_DrawMenuText(174, 30, "Map", MENUSCREEN);
  MN_DrawMenuText(204, 30, "Skill", MENUSCREEN);
  MN_DrawMenuText(250, 30, "Score", MENUSCREEN);
  for (int32_t i = 0; i < SCORE_ENTRIES; i++) {
    const scoreentry_t e = *TZ_GetScoreEntry(i);
    // A zero episode or map marks an entry without a score. Its row stays blank, since y comes
    // from i: entry 2 is at y 74 either way.
    if (e.episode == 0 || e.map == 0) continue;
    const int32_t y = 50 + 12 * i;
    const std::string place = FormatText("%d", i + 1);
    // Right-aligned, so "1" and "10" both end at x 18.
    MN_DrawMenuText(18 - MN_TextWidth(place), y, place, MENUSCREEN);
    MN_DrawText(26, y, e.name, MENUSCREEN);
    MN_DrawText(112, y, EpisodeText(e.episode), MENUSCREEN);
    MN_DrawText(174, y, FormatText("%d", e.map), MENUSCREEN);
    MN_DrawText(204, y, SkillText(e.skill), MENUSCREEN);
    MN_DrawText(250, y, FormatText("%d", e.score), MENUSCREEN);
  }
}
