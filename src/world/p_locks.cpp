/*
 * Decides whether a player may trigger a line: by its tag, or by the keys held for a locked door.
 * P_CanUnlockGenDoor takes the key kind and the either-form bit out of the line's Special and
 * passes them to Opens. The same kind then indexes LOCKS for the refusal text, so the table's row
 * order and the cases in Opens must stay in step.
 */
#include <cstdio>
#include <iterator>

#include "sound/s_sound.h"
#include "world/p_doors.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sectors.h"
#include "world/p_texts.h"

namespace {

// Three bits, so a kind is 0 to 7 and cannot run past the eight rows of LOCKS. A Special with 0x80
// set in this field gives 0x80 >> 6 = 2, the blue card.
constexpr int32_t LOCKED_MASK = 0x1C0;
constexpr int32_t LOCKED_SHIFT = 6;
// Set: card and skull of a colour are one key.
constexpr int32_t LOCKED_ANYFORM = 0x200;
constexpr int32_t SOUND_OOF = 34;

// What each lock asks for: a key, and the one that stands in for it when
// both forms count.
struct lock_t {
  int32_t key, twin;
  const std::string* separate;
  const std::string* either;
};
// Rows 0 and 7 carry -1 because Opens answers those kinds before it would index the cards with
// them.
const lock_t LOCKS[] = {
    {-1, -1, &P_Text(PT_PD_ANY), &P_Text(PT_PD_ANY)},
    {it_redcard, it_redskull, &P_Text(PT_PD_REDC), &p_keyopentexts[1]},
    {it_bluecard, it_blueskull, &P_Text(PT_PD_BLUEC), &p_keyopentexts[0]},
    {it_yellowcard, it_yellowskull, &P_Text(PT_PD_YELLOWC), &p_keyopentexts[2]},
    {it_redskull, it_redcard, &P_Text(PT_PD_REDS), &p_keyopentexts[1]},
    {it_blueskull, it_bluecard, &P_Text(PT_PD_BLUES), &p_keyopentexts[0]},
    {it_yellowskull, it_yellowcard, &P_Text(PT_PD_YELLOWS), &p_keyopentexts[2]},
    {-1, -1, &P_Text(PT_PD_ALL6), &P_Text(PT_PD_ALL3)},
};

bool Opens(int32_t kind, bool anyform, const player_t* player) {
  const uint8_t* k = player->cards;
  if (kind == 0) {
    for (int32_t i = 0; i < NUMCARDS; i++)
      if (k[i]) return true;
    return false;
  }
  // Six keys are needed when forms count separately; otherwise one of each colour is enough.
  if (kind == 7) {
    if (!anyform) {
      for (int32_t i = 0; i < NUMCARDS; i++)
        if (!k[i]) return false;
      return true;
    }
    return (k[it_redcard] || k[it_redskull]) && (k[it_bluecard] || k[it_blueskull]) &&
           (k[it_yellowcard] || k[it_yellowskull]);
  }
  const lock_t& lock = LOCKS[kind];
  return k[lock.key] || (anyform && k[lock.twin]);
}

}  // namespace

// A tagged line passes at once. An untagged one passes only if its Special lies in one of the
// inclusive ranges: 12 falls in {11, 13}, while 14 falls in none.
bool P_CheckTag(const line_t* line) {
  if (line->Tag != 0) return true;
  static constexpr int16_t UNTAGGED[][2] = {
      {1, 1},     {11, 13},   {17, 17},   {26, 28},   {31, 35},   {39, 39},   {48, 48},   {51, 52},
      {79, 81},   {85, 85},   {97, 97},   {104, 104}, {117, 118}, {124, 126}, {138, 139}, {156, 157},
      {169, 174}, {192, 195}, {197, 198}, {207, 210},
  };
  for (const auto& range : UNTAGGED)
    if (line->Special >= range[0] && line->Special <= range[1]) return true;
  return false;
}

bool P_CanUnlockGenDoor(const line_t* line, player_t* player) {
  const int32_t kind = (line->Special & LOCKED_MASK) >> LOCKED_SHIFT;
  const bool anyform = (line->Special & LOCKED_ANYFORM) != 0;
  if (Opens(kind, anyform, player)) return true;
  // The text goes through "%s" so that a percent sign in it is printed, not read as a format; a
  // long text is cut to the message buffer.
  std::snprintf(player->message, sizeof player->message, "%s",
                (anyform ? LOCKS[kind].either : LOCKS[kind].separate)->c_str());
  if (player->mo && !(player->mo->flags3_ex & MF3_EX_NOSOUND)) S_StartSound(player->mo, SOUND_OOF, false);
  return false;
}
