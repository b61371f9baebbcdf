/*
 * Turns the planes of reached sectors into GLFlat records for glx_DrawFlat. glx_AddFlats picks the
 * floor, ceiling and 3D-floor faces turned towards the eye; the other adders resolve texture,
 * light, offsets and rotation, and Append stores the record and enters it in the draw runs. Mark
 * arrays holding glx_FrameNumber let glx_AddFlats and AddExtraFlat handle a sector once a frame. A
 * flat without a texture leaves no record.
 */
#include "OPENGL/gl_flats.h"

#include <cmath>

#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_planes.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_fakeflat.h"
#include "render_soft/core/r_view.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_level.h"

std::vector<GLFlat> glx_Flats;

namespace {

// 16.16 map units to GL units: 65536 * 128, so 128 map units make 1.0.
constexpr double FIXEDTOGL = 8388608.0;
constexpr double FIXEDTOFLAT = 4194304.0;  // 16.16 map units to 64-unit flat repeats
constexpr uint32_t FLOORRIPPLE = 0x01;
constexpr uint32_t CEILINGRIPPLE = 0x02;

// Scratch sector handed to R_FakeFlat on each call, so a reference from Viewed must be used up
// before Viewed is called again.
sector_t viewcopy;

sector_t& Viewed(int32_t sector) { return *R_FakeFlat(&Sectors[sector], &viewcopy, nullptr, false, nullptr); }

float Brightness(int32_t lightlevel) { return glx_LightBrightness(lightlevel + 32 * viewextralight); }

// An offset of 32 map units becomes 0.5. When both are zero the flag stays off and drawing skips a
// texture matrix push.
void SetOffsets(GLFlat& f, fixed_t x, fixed_t y) {
  f.has_offset = x != 0 || y != 0;
  f.x_offset = f.has_offset ? static_cast<float>(x / FIXEDTOFLAT) : 0.0f;
  f.y_offset = f.has_offset ? static_cast<float>(y / FIXEDTOFLAT) : 0.0f;
}

// The divisor is 2^32 - 1, as the angle always was turned into degrees.
void SetRotation(GLFlat& f, angle_t angle, fixed_t originx, fixed_t originy) {
  // An angle of 0x40000000 comes out as about 90 degrees.
  f.has_rotation = angle != 0;
  f.angle = f.has_rotation ? static_cast<float>(angle / 4294967295.0 * 360.0) : 0.0f;
  f.origin_x = f.has_rotation ? static_cast<float>(originx / FIXEDTOFLAT) : 0.0f;
  f.origin_y = f.has_rotation ? static_cast<float>(originy / FIXEDTOFLAT) : 0.0f;
}

// The resize may move the records, so no pointer into glx_Flats may be kept across an append.
void Append(const GLFlat& f) {
  if (static_cast<size_t>(glx_FlatCount) == glx_Flats.size()) glx_Flats.resize(glx_Flats.size() + 128);
  glx_AddDrawItem(GLDI_FLATS, glx_FlatCount);
  glx_Flats[static_cast<size_t>(glx_FlatCount++)] = f;
}

// Fills and 3D-floor faces: once per sector and frame by their own mark,
// set before the texture is known. Fills take the sector's own light.
void AddExtraFlat(uint8_t* marks, int32_t sector, int32_t flat, fixed_t height, angle_t angle, fixed_t originx,
                  fixed_t originy, const int32_t* lightlevel, bool ripple) {
  if (sector < 0 || sector >= NumSectors) return;
  if (marks[sector] == glx_FrameNumber) return;
  marks[sector] = glx_FrameNumber;
  const sector_t& v = Viewed(sector);
  GLFlat f{};
  f.texture = glx_FlatTexture(flat);
  if (!f.texture) return;
  f.light = Brightness(lightlevel ? *lightlevel : v.LightLevel);
  SetOffsets(f, v.CeilingXOffset, v.CeilingYOffset);
  f.ripple = ripple;
  SetRotation(f, angle, originx, originy);
  f.z = static_cast<float>(height / FIXEDTOGL);
  f.sector = sector;
  f.ceiling = 1;
  Append(f);
}

}  // namespace

GLTexture* glx_FlatTexture(int32_t flat) {
  if (flat < 0 || flat >= FlatCount) return nullptr;
  return glx_RegisterFlat(R_FlatLumpForNum(flat), true);
}

void glx_AddFlats(int32_t subsector, const GLPlane* floor, const GLPlane* ceiling) {
  const sector_t* sector = Subsectors[subsector].Sector;
  if (!sector) return;
  const int32_t s = static_cast<int32_t>(sector - Sectors);
  if (sectorrendered[s] == glx_FrameNumber) return;
  // A level floor shows only from above and a level ceiling only from below. One height can't
  // decide that for a slope, so slopes are added regardless.
  if (floor && (floor->height < viewz || sector->flags & SECF_SLOPEDFLOOR)) glx_AddFlatFromPlane(s, false, *floor);
  if (ceiling && (ceiling->height > viewz || sector->flags & SECF_SLOPEDCEILING))
    glx_AddFlatFromPlane(s, true, *ceiling);
  // The control sector's floor is the slab's underside and its ceiling the top. With them at 64
  // and 80, an eye at 41 adds the underside, one at 100 the top and one at 70 neither. Both faces
  // share one mark, which is enough while the floor is not above the ceiling.
  if (const sector_t* c = P_3dFloorControl(sector)) {
    if (viewz < c->FloorHeight)
      glx_Add3DFloorFlat(s, c->FloorPicture, c->FloorHeight, c->FloorAngle, c->FloorAngleX, c->FloorAngleY,
                         c->LightLevel, (c->flags & FLOORRIPPLE) != 0);
    if (c->CeilingHeight < viewz)
      glx_Add3DFloorFlat(s, c->CeilingPicture, c->CeilingHeight, c->CeilingAngle, c->CeilingAngleX,
                         c->CeilingAngleY, sector->LightLevel, (c->flags & CEILINGRIPPLE) != 0);
  }
  sectorrendered[s] = glx_FrameNumber;
}

void glx_AddFlatFromPlane(int32_t sector, bool ceiling, const GLPlane& plane) {
  const sector_t& v = Viewed(sector);
  const int32_t picture = ceiling ? v.CeilingPicture : v.FloorPicture;
  if (picture == skyflatnum) return;
  GLFlat f{};
  f.texture = glx_FlatTexture(picture);
  if (!f.texture) return;
  int32_t light = ceiling ? v.CeilingLightLevel : v.FloorLightLevel;
  // Below a 3D floor the sector's floor takes its light from the control sector.
  if (!ceiling)
    if (const sector_t* c = P_3dFloorControl(&v)) light = c->FloorLightLevel;
  f.light = Brightness(light);
  if (ceiling) SetOffsets(f, v.CeilingXOffset, v.CeilingYOffset);
  else SetOffsets(f, v.FloorXOffset, v.FloorYOffset);
  f.ripple = (plane.flags & (ceiling ? CEILINGRIPPLE : FLOORRIPPLE)) != 0;
  SetRotation(f, plane.angle, plane.originx, plane.originy);
  f.z = static_cast<float>(plane.height / FIXEDTOGL);
  f.sector = sector;
  f.ceiling = ceiling;
  Append(f);
}

void glx_AddFillFlat(int32_t sector, int32_t flat, fixed_t height, angle_t angle, fixed_t originx, fixed_t originy,
                     bool ripple) {
  // The null light selects the sector's own. Fills have their own mark array, so a fill does not
  // keep out a 3D-floor face of the same sector.
  AddExtraFlat(csectorrenderedflatex, sector, flat, height, angle, originx, originy, nullptr, ripple);
}

void glx_Add3DFloorFlat(int32_t sector, int32_t flat, fixed_t height, angle_t angle, fixed_t originx,
                        fixed_t originy, int32_t lightlevel, bool ripple) {
  AddExtraFlat(sectorrenderedflatex2, sector, flat, height, angle, originx, originy, &lightlevel, ripple);
}

// Used as a texture matrix it gives u + s*v and v + c*u. At phase 0 v gains 0.01*u, and at phase
// 16 u gains 0.01*v instead; the third column has no effect while the third coordinate is 0.
void glx_RippleMatrix(int32_t phase, float m[16]) {
  const double theta = phase / 64.0 * 2.0 * M_PI;
  const auto s = static_cast<float>(0.01 * std::sin(theta));
  const auto c = static_cast<float>(0.01 * std::cos(theta));
  const float values[16] = {1, c, 0, 0, s, 1, 0, 0, s, c, 1, 0, 0, 0, 0, 1};
  for (int32_t i = 0; i < 16; i++) m[i] = values[i];
}
