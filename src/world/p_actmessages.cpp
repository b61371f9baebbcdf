// The actions that reach the players themselves: a message on the screen
// and a shaking view.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Base/m_fixed.h"
#include "Base/tables.h"
#include "world/g_flowstate.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_interaction.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

// The largest fixed_t, so a quake without a radius entry skips no player for distance.
constexpr fixed_t ANYDISTANCE = std::numeric_limits<int32_t>::max();

fixed_t Entry(TCustomParamList* p, int32_t index, fixed_t def) { return p->Count() > index ? p->FixedVal(index) : def; }

// Height counts as a third axis, approximated as the plane distance is.
fixed_t QuakeDistance(const mobj_t* a, const mobj_t* b) {
  return P_AproxDistance(P_AproxDistance(b->x - a->x, b->y - a->y), b->z - a->z);
}

}  // namespace

void A_PlayerMessage(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, -1)) return;
  player_t* player = actor->player;
  // The actor's own player comes first; an object without one addresses the player it targets, and
  // with neither there is no message.
  if (player == nullptr && actor->target) player = actor->target->player;
  if (player == nullptr) return;
  TCustomParamList* p = P_StateParams(actor);
  std::string text;
  for (int32_t i = 0; i < p->Count(); i++) {
    if (i > 0) text += ' ';
    text += p->StrVal(i);
    // Stops joining once the text has reached the message size. The test follows the append, so
    // the text passed on can still be longer than that.
    if (text.size() >= PLAYER_MESSAGE_SIZE) break;
  }
  P_SetPlayerMessage(player, text);
}

void A_GlobalEarthQuake(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  const fixed_t duration = p->FixedVal(0);
  const fixed_t intensity = Entry(p, 1, FRACUNIT);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    // Overwrites whatever quake the player already had, even a longer or stronger one;
    // A_LocalEarthQuake keeps the larger values instead.
    players[i].quaketime = duration;
    players[i].quakestrength = intensity;
  }
}

void A_LocalEarthQuake(mobj_t* actor, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(actor, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(actor);
  const fixed_t duration = p->FixedVal(0);
  const fixed_t intensity = Entry(p, 1, FRACUNIT);
  const fixed_t radius = Entry(p, 2, ANYDISTANCE);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    const mobj_t* ship = players[i].mo;
    if (!playeringame[i] || ship == nullptr) continue;
    const fixed_t distance = QuakeDistance(actor, ship);
    // This test also bounds the quotient below: with distance at most radius it is at most 65536,
    // and shifted right by 8 at most 256. That is 11.25 degrees of the 8192-step circle, so at the
    // very edge about 98 percent of the intensity is left.
    if (distance > radius) continue;
    // The shake fades little with distance: the index stays within 256 of 8192.
    const fixed_t fade = FineCosineTable[(FixedDiv(distance, radius) >> 8) & FINEMASK];
    // Time and strength are raised separately, so overlapping quakes leave the longest time and
    // the greatest strength, possibly from different sources.
    players[i].quaketime = std::max(players[i].quaketime, duration);
    players[i].quakestrength = std::max(players[i].quakestrength, FixedMul(fade, intensity));
  }
}
