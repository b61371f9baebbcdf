/*
 * Decides how much slack a height check gets at a sector's ceiling or floor: a 3D floor between
 * the object and that plane cancels it, and otherwise one rule shared by both planes applies.
 */
#include "world/p_allowance.h"

#include "Base/m_fixed.h"
#include "world/p_3dfloors.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

int32_t skyflatnum = -1;
int32_t skytexture = 0;

namespace {

constexpr fixed_t SKY_ALLOWANCE = 64 * FRACUNIT;
constexpr fixed_t SLOPE_ALLOWANCE = 16 * FRACUNIT;

bool FliesThroughSky(const mobj_t& mo) {
  return (mo.flags & MF_MISSILE) || ((mo.flags3_ex & MF3_EX_THRUSKY) && !(mo.flags3_ex & MF3_EX_PREVENTTHRYSKY));
}

fixed_t Allowance(int16_t picture, uint32_t slopeflag, const sector_t& sector, const mobj_t* mo) {
  if (!mo) return 0;
  // Sky is tested before slope, so an object that meets both conditions gets 64 units and not 16.
  if (picture == skyflatnum && FliesThroughSky(*mo)) return SKY_ALLOWANCE;
  if (mo->player && (sector.flags & slopeflag)) return SLOPE_ALLOWANCE;
  return 0;
}

}  // namespace

fixed_t P_CeilingAllowance(const sector_t& sector, const mobj_t* mo) {
  // An object at or above the slab's bottom goes on to the rule for the sector's own ceiling.
  if (const sector_t* slab = P_3dFloorControl(&sector); slab && (!mo || mo->z < slab->FloorHeight)) return 0;
  return Allowance(sector.CeilingPicture, SECF_SLOPEDCEILING, sector, mo);
}

fixed_t P_FloorAllowance(const sector_t& sector, const mobj_t* mo) {
  if (const sector_t* slab = P_3dFloorControl(&sector); slab && (!mo || mo->z >= slab->CeilingHeight)) return 0;
  return Allowance(sector.FloorPicture, SECF_SLOPEDFLOOR, sector, mo);
}
