#include "OPENGL/gl_planes.h"

#include "Base/i_error.h"
#include "world/p_allowance.h"

int32_t GLPlaneCount = 0;

namespace {

constexpr int32_t kProbe = 16;
constexpr int32_t kSlots = GL_MAXPLANES + kProbe;  // no probe leaves the table

GLPlane pool[GL_MAXPLANES];
uint32_t slots[kSlots];  // 0 empty, else record index + 1

// Per hash, the records of that hash as a chain (index + 1, 0 ends it): what
// a full window leaves to a search is found among these alone. And per
// record its hash and its slot (-1: none), so that a clear undoes only what
// the frame wrote.
uint32_t chainheads[GL_MAXPLANES];
uint32_t chainnext[GL_MAXPLANES];
uint32_t recordhash[GL_MAXPLANES];
int32_t recordslot[GL_MAXPLANES];

// The bits of a surface that sky looks never differ in.
constexpr uint32_t kSkyDroppedFlags = 0x20 | 0x40;

bool SameKey(const GLPlane& a, const GLPlane& b) {
  return a.height == b.height && a.picture == b.picture && a.xoffset == b.xoffset && a.yoffset == b.yoffset &&
         a.light == b.light && a.slopekey == b.slopekey && a.angle == b.angle && a.originx == b.originx &&
         a.originy == b.originy && a.flags == b.flags;
}

GLPlane* NewPlane(const GLPlane& key, uint32_t h, int32_t slot) {
  if (GLPlaneCount == GL_MAXPLANES) I_Error("R_FindPlane(): no more visplanes");
  const int32_t index = GLPlaneCount++;
  pool[index] = key;
  recordhash[index] = h;
  recordslot[index] = slot;
  chainnext[index] = chainheads[h];
  chainheads[h] = static_cast<uint32_t>(index + 1);
  if (slot >= 0) slots[slot] = static_cast<uint32_t>(index + 1);
  return &pool[index];
}

}  // namespace

void R_InitPlanes() {}

void R_ClearPlanesGL() {
  for (int32_t i = 0; i < GLPlaneCount; i++) {
    if (recordslot[i] >= 0) slots[recordslot[i]] = 0;
    chainheads[recordhash[i]] = 0;
  }
  GLPlaneCount = 0;
}

uint32_t R_PlaneHashGL(const GLPlane& key) {
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  uint32_t h = ((((key.flags * 3 + u(key.xoffset)) * 1296727u + u(key.yoffset)) * 1296115u + u(key.light) +
                 u(key.height)) * 233u + u(key.picture)) * 3u +
               u(key.height / FRACUNIT) + (u(key.height) & 0xFFFF);
  if (key.slopekey != -1) h += 7 * (u(key.slopekey) + 1);
  if (key.angle != 0) h += key.angle + 2 * u(key.originx) + 4 * u(key.originy);
  return h & 0xFFFF;
}

GLPlane* R_FindPlane(fixed_t height, int32_t picture, int32_t light, fixed_t xoffset, fixed_t yoffset, uint32_t flags,
                     bool floor, angle_t angle, fixed_t originx, fixed_t originy, int32_t slopekey) {
  GLPlane key{height, picture, light, xoffset, yoffset, flags, slopekey, angle, originx, originy};
  if (picture == skyflatnum || picture < 0) key = {floor ? 1 : 0, picture, 0, 0, 0, flags & ~kSkyDroppedFlags, -1, 0, 0, 0};
  const uint32_t h = R_PlaneHashGL(key);
  for (uint32_t s = h; s < h + kProbe; s++) {
    if (slots[s] == 0) return NewPlane(key, h, static_cast<int32_t>(s));
    const uint32_t index = slots[s] - 1;
    if (index >= static_cast<uint32_t>(GLPlaneCount)) break;
    if (SameKey(pool[index], key)) return &pool[index];
  }
  // A key lives in its own hash's chain only.
  for (uint32_t link = chainheads[h]; link != 0; link = chainnext[link - 1])
    if (SameKey(pool[link - 1], key)) return &pool[link - 1];
  int32_t free = -1;
  for (uint32_t s = h; s < h + kProbe && free < 0; s++)
    if (slots[s] == 0) free = static_cast<int32_t>(s);
  return NewPlane(key, h, free);
}
