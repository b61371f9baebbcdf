// What every wall piece shares: the level's GL seg table, the list the
// pieces go into, their light and their texture coordinates.
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_view.h"
#include "world/p_level.h"

GLSeg* glx_GLSegs = nullptr;
std::vector<GLWall> glx_Walls;

namespace {

// One GL unit is 128 map units and positions are 16.16, so the divisor is 128 * 65536: 64 units
// (4194304) become 0.5.
constexpr float FIXEDTOGL = 8388608.0f;
constexpr int16_t ML_DONTPEGTOP = 8;
constexpr int16_t ML_DONTPEGBOTTOM = 16;
// Game wall flags: the texture's top or bottom at the wall's edge.
constexpr uint32_t WF_TOPALIGNED_MIDDLE = 0x20;
constexpr uint32_t WF_TOPALIGNED_UPPER = 0x40;
constexpr uint32_t WF_BOTTOMALIGNED_MIDDLE = 0x80;
constexpr uint32_t WF_BOTTOMALIGNED_UPPER = 0x100;

// Aligned by the game's flags: at the top, at the bottom, or to the world.
void GameFlagCoords(GLWall& w, float v0, float height, bool top, bool bottom) {
  // The factor 128 turns GL heights back into map units: a piece from 1.0 down to 0.5 on a texture
  // 128 high spans 0.5 of t. The top flag wins if both are set.
  if (top) {
    w.vt = v0;
    w.vb = v0 + (w.ytop - w.ybottom) * 128 / height;
  } else if (bottom) {
    w.vb = v0;
    w.vt = v0 + (w.ybottom - w.ytop) * 128 / height;
  } else {
    // World alignment puts t = 0 at height 0, so pieces at different heights line up; v0 plays no
    // part here.
    w.vt = -w.ytop * 128 / height;
    w.vb = -w.ybottom * 128 / height;
  }
}

}  // namespace

void glx_BuildGLSegs() {
  glx_GLSegs = static_cast<GLSeg*>(Z_Malloc(static_cast<int32_t>(sizeof(GLSeg)) * (NumSegs > 0 ? NumSegs : 1),
                                            ZONE_LEVEL, nullptr));
  for (int32_t i = 0; i < NumSegs; i++) {
    const seg_t& s = Segs[i];
    glx_GLSegs[i] = {-static_cast<float>(s.Vertex1->x) / FIXEDTOGL, -static_cast<float>(s.Vertex2->x) / FIXEDTOGL,
                     static_cast<float>(s.Vertex1->y) / FIXEDTOGL, static_cast<float>(s.Vertex2->y) / FIXEDTOGL,
                     s.FrontSector, s.BackSector};
  }
}

void glx_AppendWall(GLWall& wall) {
  const uint8_t k = wall.kind;
  // Upper, one-sided middle, lower and sky pieces stay opaque whatever their alpha; 3D-floor
  // sides, two-sided middles and fills blend at the 0.5 of a transparent line.
  wall.blended = k == GLWK_UPPER || k == GLWK_MIDDLE || k == GLWK_LOWER || k >= GLWK_SKY ? 0 : wall.alpha <= 0.999f;
  // Growing can move the records, so a pointer into glx_Walls may not outlast an append.
  if (static_cast<size_t>(glx_WallCount) == glx_Walls.size()) glx_Walls.resize(glx_Walls.size() + 128);
  glx_AddDrawItem(GLDI_WALLS, glx_WallCount);
  glx_Walls[static_cast<size_t>(glx_WallCount++)] = wall;
}

float glx_WallLight(int32_t lightlevel, const line_t& line) {
  int32_t contrast = 0;
  if (r_fakecontrast) {
    if (line.dx == 0) contrast = 16;
    else if (line.dy == 0) contrast = -16;
  }
  return glx_LightBrightness(lightlevel + contrast + 32 * viewextralight);
}

void glx_WallTexCoords(GLWall& w, const seg_t& seg, int32_t kind, float h, int32_t lowerspan) {
  const GLTexture& t = *w.texture;
  const auto width = static_cast<float>(t.buffer_width), height = static_cast<float>(t.buffer_height);
  const side_t& side = *seg.sidedef;
  const line_t& line = *seg.linedef;
  const float u0 = static_cast<float>(side.TextureOffset + seg.offset) / 65536.0f / width;
  w.ul = u0;
  w.ur = u0 + seg.gllength / width;
  const float v0 = static_cast<float>(side.RowOffset) / 65536.0f / height;
  const uint32_t flags = line.wallflags;
  if (kind == GLWK_SIDE3D) {
    w.vt = v0;
    w.vb = v0 + h / height;
    return;
  }
  // Any wall flag, even one that aligns nothing, switches off the pegging rules below; with no
  // aligning bit set the texture follows the world.
  if (flags != 0) {
    if (kind == GLWK_UPPER) GameFlagCoords(w, v0, height, flags & WF_TOPALIGNED_UPPER, flags & WF_BOTTOMALIGNED_UPPER);
    else GameFlagCoords(w, v0, height, flags & WF_TOPALIGNED_MIDDLE, flags & WF_BOTTOMALIGNED_MIDDLE);
    return;
  }
  const bool pegged = kind == GLWK_UPPER ? !(line.flags & ML_DONTPEGTOP) : (line.flags & ML_DONTPEGBOTTOM) != 0;
  if (pegged) {
    // Only the lower kind adds the front sector's height: a lowerspan of 128 units on a texture
    // 128 high moves t by 1.0.
    const float span = kind == GLWK_LOWER ? static_cast<float>(lowerspan) / 65536.0f / height : 0.0f;
    w.vb = v0 + span + t.v_scale;
    // Pegging fixes the bottom edge and works upwards: with v0 and span 0, v_scale 1 and h 64 on a
    // height of 128, t runs from 0.5 to 1.0.
    w.vt = w.vb - h / height;
  } else {
    w.vt = v0;
    w.vb = v0 + h / height;
  }
}
