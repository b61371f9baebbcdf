// The returns of removed things: deathmatch pickups from the item-respawn
// queue, and dead monsters at their spawn points.
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_ticker.h"

// Brings removed things back into the level. Queued pickups are taken from a ring buffer at its
// tail, at most one per call, while dead monsters come back one at a time on request. Both paths
// put a fog at the spawn point and build the new object from the same map record, so height code
// and angle follow one set of rules. The ring is empty when head equals tail.
itemrespawn_t ItemRespawnQueue[ITEMQUEUESIZE] = {};
int32_t ItemRespawnHead = 0;
int32_t ItemRespawnTail = 0;

void P_ClearItemRespawnQueue() { ItemRespawnHead = ItemRespawnTail = 0; }

namespace {

constexpr angle_t ANGLEPERDEGREE = 11930464;

}  // namespace

// The ceiling flag is tested first, so it wins when a type carries both flags.
fixed_t P_SpawnZCode(int32_t type) {
  const mobjinfo_t& info = mobjinfo[type];
  if (info.Flags & MF_SPAWNCEILING) return ONCEILINGZ;
  if (info.Flags_ex & MF_EX_SPAWNFLOAT) return ONFLOATZ;
  return ONFLOORZ;
}

namespace {

// A fog with its sound, unless the fog type is silent.
void SpawnFog(fixed_t x, fixed_t y, const mapthing_t* thing, int32_t type, const char* sound) {
  mobj_t* fog = P_SpawnMobj(x, y, ONFLOORZ, thing, type);
  if (!(fog->flags3_ex & MF3_EX_NOSOUND)) S_StartSoundName(fog, sound, false);
}

// The thing at its spawn record again: z code by its flags, the record copied,
// the record's angle.
mobj_t* RespawnThing(const mapthing_t& thing, int32_t type) {
  mobj_t* mo = P_SpawnMobj(thing.x * FRACUNIT, thing.y * FRACUNIT, P_SpawnZCode(type), &thing, type);
  mo->spawnpoint = thing;
  mo->angle = P_SpawnAngle(thing.angle, mo->flags2_ex & MF2_EX_PRECISESPAWNANGLE);
  return mo;
}

}  // namespace

// Precise angles scale each degree: 90 gives 1073741760, just under a quarter turn. Otherwise
// integer division drops to a multiple of 45: 100 / 45 is 2, and 2 << 29 is exactly 90 degrees.
angle_t P_SpawnAngle(int32_t degrees, bool precise) {
  if (precise) return static_cast<angle_t>(M_Low32(int64_t{degrees} * ANGLEPERDEGREE));
  return static_cast<angle_t>(degrees / 45) << 29;
}

void P_RespawnQueuedItems() {
  if (deathmatch != 2 || ItemRespawnHead == ItemRespawnTail) return;
  const itemrespawn_t& entry = ItemRespawnQueue[ItemRespawnTail];
  if (leveltime - entry.time < ITEMRESPAWNTICS) return;
  const mapthing_t thing = entry.thing;
  SpawnFog(thing.x * FRACUNIT, thing.y * FRACUNIT, &thing, MT_IFOG, "itmbk");
  const int32_t type = Info_GetMobjNumForEditorNumber(thing.type);
  if (type >= 0) RespawnThing(thing, type);
  // The slot is consumed even when no type matched, so an unknown thing cannot hold up the queue.
  // The mask wraps only for a power-of-two size.
  ItemRespawnTail = (ItemRespawnTail + 1) & (ITEMQUEUESIZE - 1);
}

void P_NightmareRespawn(mobj_t* mo) {
  const mapthing_t thing = mo->spawnpoint;
  // When the spot is blocked the body stays as it is, so a later call can try again.
  if (!P_CheckMobjPosition(mo, thing.x * FRACUNIT, thing.y * FRACUNIT)) return;
  SpawnFog(mo->x, mo->y, nullptr, MT_TFOG, "telept");
  SpawnFog(thing.x * FRACUNIT, thing.y * FRACUNIT, &thing, MT_TFOG, "telept");
  mobj_t* born = RespawnThing(thing, mo->type);
  if (thing.options & 8) born->flags |= MF_AMBUSH;
  if (thing.options & 0x400) born->flags3_ex |= MF3_EX_INACTIVE;
  // Friendship comes from the dead monster, replacing whatever the new object was spawned with.
  born->flags2_ex = (born->flags2_ex & ~MF2_EX_FRIEND) | (mo->flags2_ex & MF2_EX_FRIEND);
  born->reactiontime = 18;
  // Removal comes last because position, type and flags are read from the old object until here.
  A_RemoveSelf(mo, nullptr, nullptr);
}
