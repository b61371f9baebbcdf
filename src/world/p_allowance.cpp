#include "world/p_allowance.h"

#include "Base/m_fixed.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

int32_t skyflatnum = -1;

namespace {

constexpr fixed_t SKY_ALLOWANCE = 64 * FRACUNIT;
constexpr fixed_t SLOPE_ALLOWANCE = 16 * FRACUNIT;
constexpr uint32_t SECTOR_SLOPED_FLOOR = 0x20;
constexpr uint32_t SECTOR_SLOPED_CEILING = 0x40;

bool FliesThroughSky(const mobj_t& mo) {
  return (mo.flags & MF_MISSILE) || ((mo.flags3_ex & MF3_EX_THRUSKY) && !(mo.flags3_ex & MF3_EX_PREVENTTHRYSKY));
}

fixed_t Allowance(int16_t picture, uint32_t slopeflag, const sector_t& sector, const mobj_t* mo) {
  if (!mo) return 0;
  if (picture == skyflatnum && FliesThroughSky(*mo)) return SKY_ALLOWANCE;
  if (mo->player && (sector.flags & slopeflag)) return SLOPE_ALLOWANCE;
  return 0;
}

}  // namespace

const sector_t* P_SlabOf(const sector_t& sector) {
  if (sector.MidSector < 0 || sector.MidSector >= NumSectors || !Sectors) return nullptr;
  return &Sectors[sector.MidSector];
}

fixed_t P_CeilingAllowance(const sector_t& sector, const mobj_t* mo) {
  if (const sector_t* slab = P_SlabOf(sector); slab && (!mo || mo->z < slab->FloorHeight)) return 0;
  return Allowance(sector.CeilingPicture, SECTOR_SLOPED_CEILING, sector, mo);
}

fixed_t P_FloorAllowance(const sector_t& sector, const mobj_t* mo) {
  if (const sector_t* slab = P_SlabOf(sector); slab && (!mo || mo->z >= slab->CeilingHeight)) return 0;
  return Allowance(sector.FloorPicture, SECTOR_SLOPED_FLOOR, sector, mo);
}
