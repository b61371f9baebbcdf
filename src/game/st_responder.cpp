// The cheat sequences typed in play.
#include <array>
#include <span>
#include <string>
#include <utility>

#include "Base/m_config.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/g_game.h"
#include "game/g_texts.h"
#include "game/m_cheat.h"
#include "game/st_cheats.h"
#include "game/st_stuff.h"
#include "resources/w_wad.h"
#include "sound/s_music.h"
#include "world/p_give.h"
#include "world/p_interaction.h"
#include "world/p_player.h"
#include "world/p_setup.h"

namespace {

// Each first byte is a key the game never binds by default: every key that
// matches one is taken from the game.
constexpr auto GodBytes = M_StoredCheat<0>("iddqd");
constexpr auto FullAmmoBytes = M_StoredCheat<0>("idfa");
constexpr auto KeysBytes = M_StoredCheat<0>("idkeys");
constexpr auto AmmoAndKeysBytes = M_StoredCheat<0>("idkfa");
// The template argument is the number of characters typed after the word: the two digits that
// ChangeMusic reads back.
constexpr auto MusicBytes = M_StoredCheat<2>("xmusic");
constexpr auto NoClipBytes = M_StoredCheat<0>("idclip");
constexpr auto NoClipOldBytes = M_StoredCheat<0>("idspispopd");
constexpr auto InvulBytes = M_StoredCheat<0>("xinvul");
constexpr auto StrongBytes = M_StoredCheat<0>("xstrong");
constexpr auto GhostBytes = M_StoredCheat<0>("xghost");
constexpr auto SuitBytes = M_StoredCheat<0>("xsuit");
constexpr auto MapBytes = M_StoredCheat<0>("xmap");
constexpr auto LightBytes = M_StoredCheat<0>("xlight");
constexpr auto PowersBytes = M_StoredCheat<0>("xpowers");
constexpr auto GunBytes = M_StoredCheat<0>("xgun");
constexpr auto MyPosBytes = M_StoredCheat<0>("idmypos");
constexpr auto WarpBytes = M_StoredCheat<2>("xwarp");

constexpr int32_t NUMMUSICCHOICES = 28;
constexpr int32_t GUNINVULTICS = 1050;

cheatseq_t cheatgod, cheatammo, cheatkeys, cheatammokeys, cheatmusic, cheatnoclip, cheatnoclipold;
// The index is the power's number, which TryPowerChain hands to TogglePower.
std::array<cheatseq_t, NUMPOWERS> cheatpowers;
cheatseq_t cheatpowerlist, cheatgun, cheatmypos, cheatwarp;

// Whether any sequence tried with the current key matched a byte.
bool tookkey = false;

// Feeds one key to one sequence. A result of 2 means complete; any other nonzero result is a
// partial match, which marks the key as taken but returns false, so the caller goes on to the next
// sequence.
bool Complete(cheatseq_t& cheat, char key) {
  const int32_t result = M_CheckCheat(cheat, key);
  if (result != 0) tookkey = true;
  return result == 2;
}

void Message(const std::string& text) { P_SetPlayerMessage(stplayer, text); }

// The two digits count in nines from 1: "12" gives 2, "31" gives 19 and "39" gives 27, the highest
// accepted. A second digit of 0 is refused by its own test, as "20" would otherwise give 9, the
// same as "19".
void ChangeMusic() {
  std::string digits;
  M_GetCheatParam(cheatmusic, digits);
  Message(G_Text(GT_STSTR_MUS));
  const int32_t n = (digits[0] - '1') * 9 + (digits[1] - '1') + 1;
  if (n > 0 && digits[1] != '0' && n < NUMMUSICCHOICES) S_ChangeMusic(n, true);
  else Message(G_Text(GT_STSTR_NOMUS));
}

// A power at 0 is given through P_GivePower. One already running is set to 1 instead of 0, except
// strength, which is cleared at once.
void TogglePower(int32_t power) {
  if (!ST_CanCheat()) return;
  if (stplayer->powers[power] == 0) P_GivePower(stplayer, power);
  else stplayer->powers[power] = power == pw_strength ? 0 : 1;
  Message(G_Text(GT_STSTR_BEHOLDX));
}

void GiveGun() {
  if (!ST_CanCheat()) return;
  stplayer->weaponowned[wp_enchancedepc] = 1;
  // Written directly, so it replaces whatever time was left of an earlier invulnerability.
  stplayer->powers[pw_invulnerability] = GUNINVULTICS;
  Message(G_Text(GT_STSTR_CHOPPERS));
}

void ChangeLevel() {
  std::string digits;
  M_GetCheatParam(cheatwarp, digits);
  // The failure message goes up first, so each refusal below can simply return; a valid level
  // overwrites it.
  Message("Level specified not found");
  if (!ST_CanCheat()) return;
  const int32_t episode = digits[0] - '0';
  const int32_t map = digits[1] - '0';
  // This also catches characters that are not digits: 'a' gives 49 and a blank gives -16.
  if (episode < 1 || episode > 3 || map < 1 || map > 9) return;
  if (W_CheckNumForName(P_GetMapName(episode, map)) < 0) return;
  Message(G_Text(GT_STSTR_CLEV));
  G_RequestNewGame(gameskill, episode, map);
}

// Only a completed sequence ends the chain. Partial matches fall through, so sequences with the
// same opening letters advance together: typing "id" moves god, ammunition and keys along at once.
void TryFirstChain(char key) {
  if (Complete(cheatgod, key)) ST_CheatGod();
  else if (Complete(cheatammo, key)) ST_CheatFullAmmo();
  else if (Complete(cheatkeys, key)) ST_CheatKeys();
  else if (Complete(cheatammokeys, key)) ST_CheatFullAmmoAndKeys();
  else if (Complete(automapcheat, key)) ST_CheatMapLevel();
  else if (Complete(cheatmusic, key)) ChangeMusic();
  else if (Complete(cheatnoclip, key) || Complete(cheatnoclipold, key)) ST_CheatNoClip();
}

// The powers are tried without else, so each of them sees the key even when another has just
// completed. The three sequences after them form a chain.
void TryPowerChain(char key) {
  for (int32_t i = 0; i < NUMPOWERS; i++)
    if (Complete(cheatpowers[i], key)) TogglePower(i);
  if (Complete(cheatpowerlist, key)) {
    if (ST_CanCheat()) Message(G_Text(GT_STSTR_BEHOLD));
  } else if (Complete(cheatgun, key)) {
    GiveGun();
  } else if (Complete(cheatmypos, key)) {
    ST_CheatMyPos();
  }
}

}  // namespace

// The entries of cheatpowers must stand in the order of the power numbers, since the index decides
// which power is toggled.
void ST_InitCheatSequences() {
  const std::pair<cheatseq_t*, std::span<const uint8_t>> table[] = {
      {&cheatgod, GodBytes},           {&cheatammo, FullAmmoBytes},     {&cheatkeys, KeysBytes},
      {&cheatammokeys, AmmoAndKeysBytes}, {&cheatmusic, MusicBytes},   {&cheatnoclip, NoClipBytes},
      {&cheatnoclipold, NoClipOldBytes}, {&cheatpowers[0], InvulBytes}, {&cheatpowers[1], StrongBytes},
      {&cheatpowers[2], GhostBytes},   {&cheatpowers[3], SuitBytes},    {&cheatpowers[4], MapBytes},
      {&cheatpowers[5], LightBytes},   {&cheatpowerlist, PowersBytes},  {&cheatgun, GunBytes},
      {&cheatmypos, MyPosBytes},       {&cheatwarp, WarpBytes},
  };
  // Each sequence is reset before its bytes are filled in, so building the table again also
  // forgets a half-typed word.
  for (const auto& [cheat, bytes] : table) {
    *cheat = cheatseq_t{};
    M_CheatSequenceFromBytes(bytes, cheat->sequence);
  }
}

bool ST_HandleEvent(const event_t& ev) {
  if (ev.type != ev_keydown || !stplayer || !stplayer->mo) return false;
  const char key = static_cast<char>(ev.data1);
  // Complete only ever sets this, so it has to be cleared for each new key.
  tookkey = false;
  if (!config_netgame) {
    TryFirstChain(key);
    TryPowerChain(key);
  }
  // The warp sequence is followed in a network game too, so its keys are taken from the game
  // there, but ChangeLevel then stops at ST_CanCheat.
  if (Complete(cheatwarp, key)) ChangeLevel();
  return tookkey;
}
