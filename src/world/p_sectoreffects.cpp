/*
 * Applies the effect of a special sector to a player in it: damage, a secret or the end of the
 * level. P_PlayerInSpecialSector checks the player's height, then sends specials from
 * SPECIAL_GENERALISED up to GeneralisedEffect, which reads them as bit fields, and lower ones to
 * ClassicEffect, which takes them as numbers. Damage waits for a DamageTic, while a secret counts
 * at once and is then removed from the sector.
 */
#include <cstdio>

#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_mapeffects.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_ticker.h"
#include "world/tz_helpers.h"
#include "world/p_texts.h"

namespace {

// Damage falls once a second or so, on tics where these bits of the level time are clear.
constexpr int32_t DAMAGE_TICMASK = 31;
constexpr int32_t SECRET_SPECIAL = 9;
constexpr int32_t EXIT_HEALTH = 10;

bool DamageTic() { return (leveltime & DAMAGE_TICMASK) == 0; }

void Hurt(player_t* player, int32_t damage) { P_DamageMobj(player->mo, nullptr, nullptr, damage); }

// Damage the anti-radiation suit lets through now and then.
void HurtThroughSuit(player_t* player, int32_t damage, uint8_t (*random)()) {
  // The random number is drawn only when the suit is on, so swapping the tests would shift the
  // random sequence. A draw of 0 to 4 out of 256 values lets the damage through.
  if (player->powers[pw_ironfeet] == 0 || random() < 5) Hurt(player, damage);
}

void HurtWithoutSuit(player_t* player, int32_t damage) {
  if (player->powers[pw_ironfeet] == 0) Hurt(player, damage);
}

void FindSecret(player_t* player) {
  player->secretcount++;
  std::snprintf(player->message, sizeof player->message, "%s", P_Text(PT_MSGSECRETSECTOR).c_str());
  TZ_SpawnSoundSource(player->mo->x, player->mo->y, "tarno/SndPowerUp");
}

void ClassicEffect(player_t* player, sector_t* sector) {
  switch (sector->Special) {
    case 4:
    case 16:
      if (DamageTic()) HurtThroughSuit(player, 20, P_Random);
      break;
    case 5:
      if (DamageTic()) HurtWithoutSuit(player, 10);
      break;
    case 7:
      if (DamageTic()) HurtWithoutSuit(player, 5);
      break;
    case SECRET_SPECIAL:
      FindSecret(player);
      sector->Special = 0;
      break;
    case 11:
      if (!DamageTic()) break;
      // God mode goes before the damage is dealt, and health is read after it, so the blow that
      // leaves 10 or less ends the level.
      player->cheats &= static_cast<uint8_t>(~CF_GODMODE);
      Hurt(player, 20);
      if (player->health <= EXIT_HEALTH) P_CompleteLevel();
      break;
    default:
      break;
  }
}

void GeneralisedEffect(player_t* player, sector_t* sector, bool grounded) {
  // An airborne player gets here for a secret, so damage needs its own ground test.
  if (grounded && DamageTic()) {
    switch ((sector->Special & SPECIAL_DAMAGEMASK) >> SPECIAL_DAMAGESHIFT) {
      case 1:
        HurtWithoutSuit(player, 5);
        break;
      case 2:
        HurtWithoutSuit(player, 10);
        break;
      case 3:
        HurtThroughSuit(player, 20, P_ExtRandom);
        break;
      default:
        break;
    }
  }
  if (sector->Special & SPECIAL_SECRET) {
    FindSecret(player);
    sector->Special = static_cast<int16_t>(sector->Special & ~SPECIAL_SECRET);
    // What is left below SPECIAL_GENERALISED would be taken for a classic number on the next call.
    if (sector->Special < SPECIAL_GENERALISED) sector->Special = 0;
  }
}

}  // namespace

void P_PlayerInSpecialSector(player_t* player, sector_t* sector, fixed_t height) {
  if (!player->mo) return;
  // Secrets are found from the air too; nothing else is.
  const bool grounded = player->mo->z == height;
  const bool generalised = sector->Special >= SPECIAL_GENERALISED;
  if (!grounded && sector->Special != SECRET_SPECIAL && !(generalised && (sector->Special & SPECIAL_SECRET))) return;
  if (generalised) GeneralisedEffect(player, sector, grounded);
  else ClassicEffect(player, sector);
}
