/*
 * Compares two sectors field by field for the walks that skip invisible two-sided lines.
 */
#include "render_soft/core/r_sectorlook.h"

#include "world/p_maprecords.h"

// One difference is enough for false; equal angles with different FloorAngleX still differ. A new
// sector field that changes the drawn picture belongs here too, or lines showing it would be
// skipped.
bool R_SectorsLookAlike(const sector_t& f, const sector_t& b) {
  return f.CeilingHeight == b.CeilingHeight && f.FloorHeight == b.FloorHeight &&
         f.CeilingPicture == b.CeilingPicture && f.FloorPicture == b.FloorPicture && f.LightLevel == b.LightLevel &&
         f.FloorAngle == b.FloorAngle && f.FloorAngleX == b.FloorAngleX && f.FloorAngleY == b.FloorAngleY &&
         f.CeilingAngle == b.CeilingAngle && f.CeilingAngleX == b.CeilingAngleX &&
         f.CeilingAngleY == b.CeilingAngleY && f.FloorXOffset == b.FloorXOffset &&
         f.FloorYOffset == b.FloorYOffset && f.CeilingXOffset == b.CeilingXOffset &&
         f.CeilingYOffset == b.CeilingYOffset && f.floorlightsec == b.floorlightsec &&
         f.ceilinglightsec == b.ceilinglightsec && f.MidSector == b.MidSector;
}
