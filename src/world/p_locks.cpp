#include <cstdio>
#include <iterator>

#include "sound/s_sound.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sectors.h"

namespace {

constexpr int32_t LOCKED_MASK = 0x1C0;
constexpr int32_t LOCKED_SHIFT = 6;
// Set: card and skull of a colour are one key.
constexpr int32_t LOCKED_ANYFORM = 0x200;
constexpr int32_t SOUND_OOF = 34;

// What each lock asks for: a key, and the one that stands in for it when
// both forms count.
struct lock_t {
  int32_t key, twin;
  const char* separate;
  const char* either;
};
constexpr lock_t LOCKS[] = {
    {-1, -1, "Any key will open this door", "Any key will open this door"},
    {it_redcard, it_redskull, "You need a red card to open this door", "You need a red key to open this door"},
    {it_bluecard, it_blueskull, "You need a blue card to open this door", "You need a blue key to open this door"},
    {it_yellowcard, it_yellowskull, "You need a yellow card to open this door",
     "You need a yellow key to open this door"},
    {it_redskull, it_redcard, "You need a red skull to open this door", "You need a red key to open this door"},
    {it_blueskull, it_bluecard, "You need a blue skull to open this door", "You need a blue key to open this door"},
    {it_yellowskull, it_yellowcard, "You need a yellow skull to open this door",
     "You need a yellow key to open this door"},
    {-1, -1, "You need all six keys to open this door", "You need all three keys to open this door"},
};

bool Opens(int32_t kind, bool anyform, const player_t* player) {
  const uint8_t* k = player->cards;
  if (kind == 0) {
    for (int32_t i = 0; i < NUMCARDS; i++)
      if (k[i]) return true;
    return false;
  }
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
  std::snprintf(player->message, sizeof player->message, "%s", anyform ? LOCKS[kind].either : LOCKS[kind].separate);
  if (player->mo && !(player->mo->flags3_ex & MF3_EX_NOSOUND)) S_StartSound(player->mo, SOUND_OOF, false);
  return false;
}
