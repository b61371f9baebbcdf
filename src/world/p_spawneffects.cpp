// Puffs and blood of hits, and the splashes of landings on liquids.
#include "world/p_spawneffects.h"

#include <algorithm>

#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_mapfixups.h"
#include "world/info_namedtypes.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_terrain.h"
#include "world/r_texturenames.h"
#include "world/tz_helpers.h"

namespace {

// Added to the player's impactcount on a qualifying landing, whether or not a splash follows.
constexpr int32_t FLOORSPLASHIMPACT = 35;

// Indexed in P_HitFloor by the terrain minus TT_GAMEPOOL1, so the order here must follow
// TT_GAMEPOOL1 to TT_GAMEPOOL3.
constexpr namedtype_t GAMESPLASHES[3] = {NT_LAVASPLASH, NT_MUDSPLASH, NT_WATERSPLASH};

// The spread of a puff or blood around its z: one draw minus another.
fixed_t Spread(uint8_t (*draw)(), int32_t shift) {
  // Two statements fix which draw comes first. In a single expression C++ leaves the order open,
  // and a swap would flip the sign of the result.
  const int32_t a = draw();
  const int32_t b = draw();
  // A multiplication, as the difference may be negative. With draws of 0 to 255 a shift of 10
  // gives at most 255 * 1024, just under 4 map units either way.
  return (a - b) * (1 << shift);
}

// The variants of blood differ by object type, by the states of weaker hits and by the random
// source they draw from.
struct bloodkind_t {
  int32_t type;
  int32_t mediumstate;  // damage 9 to 12
  int32_t smallstate;   // damage below 9
  uint8_t (*draw)();
};

void SpawnBloodOf(const bloodkind_t& kind, fixed_t x, fixed_t y, fixed_t z, int32_t damage) {
  z += Spread(kind.draw, 10);
  mobj_t* mo = P_SpawnMobj(x, y, z, nullptr, kind.type);
  mo->momz = 2 * FRACUNIT;
  // Takes 0 to 3 tics off so that drops of one hit don't animate in step; the floor of 1 keeps the
  // count positive.
  mo->tics = std::max(mo->tics - (kind.draw() & 3), 1);
  // Damage above 12 keeps the spawn state: 20 changes nothing, 10 enters the medium state and 5
  // the small one.
  if (damage >= 9 && damage <= 12) P_SetMobjState(mo, kind.mediumstate);
  else if (damage < 9) P_SetMobjState(mo, kind.smallstate);
}

void StartSound(const mobj_t* from, const char* sound) {
  if (!(from->flags3_ex & MF3_EX_NOSOUND)) S_StartSoundName(from, sound, false);
}

// A splash on the floor with a chunk thrown up out of it.
void ThrowSplash(mobj_t* lander, int32_t basetype, int32_t chunktype, fixed_t lift, const char* sound) {
  P_SpawnMobj(lander->x, lander->y, ONFLOORZ, nullptr, basetype);
  mobj_t* chunk = P_SpawnMobj(lander->x, lander->y, ONFLOORZ, nullptr, chunktype);
  chunk->target = lander;
  chunk->momx = Spread(P_Random, 8);
  chunk->momy = Spread(P_Random, 8);
  // The draw adds 0 to just under 1 unit per tic to the lift, so the chunk starts upward. Water
  // with a draw of 128 gives 0.5 + 2 = 2.5 units.
  chunk->momz = P_Random() * 256 + lift;
  StartSound(chunk, sound);
}

int32_t TerrainOfFlat(int32_t flat) { return P_TerrainTypeForFlatName(R_FlatNameForNum(flat)); }

}  // namespace

void P_SpawnPuff(fixed_t x, fixed_t y, fixed_t z) {
  z += Spread(P_Random, 10);
  const int32_t type = Info_NamedType(NT_FIREBALLPUFF);
  // The two draws for z are already spent here, so the random sequence advances equally with or
  // without the puff type.
  if (type < 0) return;
  P_SpawnMobj(x, y, z, nullptr, type)->momz = FRACUNIT;
}

void P_SpawnBlood(fixed_t x, fixed_t y, fixed_t z, int32_t damage) {
  SpawnBloodOf({MT_BLOOD, S_BLOOD2, S_BLOOD3, P_Random}, x, y, z, damage);
}

void P_SpawnGreenBlood(fixed_t x, fixed_t y, fixed_t z, int32_t damage) {
  SpawnBloodOf({MT_GREENBLOOD, S_GREENBLOOD2, S_GREENBLOOD3, P_ExtRandom}, x, y, z, damage);
}

void P_SpawnBlueBlood(fixed_t x, fixed_t y, fixed_t z, int32_t damage) {
  SpawnBloodOf({MT_BLUEBLOOD, S_BLUEBLOOD2, S_BLUEBLOOD3, P_ExtRandom}, x, y, z, damage);
}

int32_t P_MobjFloorTerrain(const mobj_t* mo) { return TerrainOfFlat(mo->subsector->Sector->FloorPicture); }

int32_t P_MobjCeilingTerrain(const mobj_t* mo) { return TerrainOfFlat(mo->subsector->Sector->CeilingPicture); }

void P_HitFloor(mobj_t* mo) {
  if ((mo->flags2_ex & MF2_EX_NOHITFLOOR) || compatibilitymode) return;
  if (mo->subsector->flags & SSF_BRIDGE) return;
  const sector_t* sector = mo->subsector->Sector;
  // Only an object resting exactly on the sector's own floor splashes; a sector with a MidSector
  // is left out.
  if (mo->z != sector->FloorHeight || sector->MidSector >= 0) return;
  if (mo->player) mo->player->impactcount += FLOORSPLASHIMPACT;
  // The setting counts only outside demos. During playback and recording the splash is made
  // regardless, so the random draws it costs don't depend on a local option.
  if (!allowterrainsplashes && !demoplayback && !demorecording) return;

  switch (const int32_t terrain = P_MobjFloorTerrain(mo)) {
    case TT_WATER:
      ThrowSplash(mo, MT_SPLASHBASE, MT_SPLASH, 2 * FRACUNIT, "gloop");
      break;
    case TT_LAVA: {
      P_SpawnMobj(mo->x, mo->y, ONFLOORZ, nullptr, MT_LAVASPLASH);
      mobj_t* smoke = P_SpawnMobj(mo->x, mo->y, ONFLOORZ, nullptr, MT_LAVASMOKE);
      smoke->momz = P_Random() * 128 + FRACUNIT;
      StartSound(smoke, "burn");
      break;
    }
    case TT_SLIME:
      ThrowSplash(mo, MT_SLUDGESPLASH, MT_SLUDGECHUNK, FRACUNIT, "sgloop");
      break;
    case TT_NUKAGE:
      ThrowSplash(mo, MT_NUKAGESPLASH, MT_NUKAGECHUNK, FRACUNIT, "sgloop");
      break;
    case TT_GAMEPOOL1:
    case TT_GAMEPOOL2:
    case TT_GAMEPOOL3: {
      const int32_t index = terrain - TT_GAMEPOOL1;
      const int32_t type = Info_NamedType(GAMESPLASHES[index]);
      // A negative number means there is no such type, and the landing then passes without splash
      // or sound.
      if (type < 0) break;
      const mobj_t* splash = P_SpawnMobj(mo->x, mo->y, ONFLOORZ, nullptr, type);
      if (!(splash->flags3_ex & MF3_EX_NOSOUND)) TZ_SpawnSoundSource(splash->x, splash->y, "tarno/SndSplash");
      break;
    }
    default:
      break;
  }
}
