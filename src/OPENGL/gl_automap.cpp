/*
 * Collects the automap's shapes in glx_AutomapList and draws them later in a single pass. Each add
 * function takes the next slot from NextItem and fills in the fields its kind needs;
 * glx_DrawAutomap then sends the live slots through DrawItem in the same order, so later items
 * cover earlier ones. Drawing sets the count back to 0 but leaves the slots in place for the next
 * frame.
 */
#include "OPENGL/gl_automap.h"

#include <GL/gl.h>

#include "Base/m_defaults.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_textures.h"
#include "world/p_level.h"

TGLAutomapList glx_AutomapList;

namespace {

// Growing the vector can move its items, so the returned reference holds only until the next call.
// A reused slot keeps its old values, so callers must set every field that DrawItem reads for
// their kind.
GLAutomapItem& NextItem() {
  TGLAutomapList& list = glx_AutomapList;
  if (list.count == list.capacity()) list.items.resize(list.items.size() + GLAM_GROWTH);
  return list.items[static_cast<size_t>(list.count++)];
}

void SetColour(GLAutomapItem& item, uint32_t colour) {
  // Maps 0..255 to 0..1, so 0xFF8000 becomes red 1, green about 0.502 and blue 0.
  item.red = static_cast<float>((colour >> 16) & 0xFF) / 255;
  item.green = static_cast<float>((colour >> 8) & 0xFF) / 255;
  item.blue = static_cast<float>(colour & 0xFF) / 255;
}

GLAutomapItem& Corners(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  GLAutomapItem& item = NextItem();
  item.kind = kind;
  item.x1 = x1;
  item.y1 = y1;
  item.x2 = x2;
  item.y2 = y2;
  SetColour(item, colour);
  return item;
}

// The flat's rotation about its origin, in texture units.
void TurnTexture(const GLAutomapItem& item) {
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  // OpenGL applies the last call first: the origin moves to zero, the turn happens there, and the
  // origin moves back. Its t is negated because the corners' texture source uses -y.
  glTranslatef(item.origins, -item.origint, 0);
  glRotatef(item.angle, 0, 0, 1);
  glTranslatef(-item.origins, item.origint, 0);
}

void DrawTriangle(const GLAutomapItem& item) {
  glEnable(GL_TEXTURE_2D);
  glColor4f(item.red, item.green, item.blue, 1);
  glx_BindFlat(glx_RegisterFlat(item.picture, true), -1);
  if (item.rotated) TurnTexture(item);
  glBegin(GL_TRIANGLES);
  glTexCoord2f(item.s1, item.t1);
  glVertex2i(item.x1, item.y1);
  glTexCoord2f(item.s2, item.t2);
  glVertex2i(item.x2, item.y2);
  glTexCoord2f(item.s3, item.t3);
  glVertex2i(item.x3, item.y3);
  glEnd();
  // The pop must happen in texture mode, and only if TurnTexture pushed. Modelview is made current
  // again so that later matrix calls do not change the texture matrix.
  if (item.rotated) {
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  glDisable(GL_TEXTURE_2D);
}

void DrawItem(const GLAutomapItem& item) {
  switch (item.kind) {
    case GLAM_RECT:
      glColor4f(item.red, item.green, item.blue, 1);
      glBegin(GL_QUADS);
      glVertex2i(item.x1, item.y1);
      glVertex2i(item.x2, item.y1);
      glVertex2i(item.x2, item.y2);
      glVertex2i(item.x1, item.y2);
      glEnd();
      break;
    case GLAM_LINE:
      glColor4f(item.red, item.green, item.blue, 1);
      glBegin(GL_LINES);
      glVertex2i(item.x1, item.y1);
      glVertex2i(item.x2, item.y2);
      glEnd();
      break;
    case GLAM_TRIANGLE: DrawTriangle(item); break;
    case GLAM_PICTURE:
      glEnable(GL_TEXTURE_2D);
      glColor4f(1, 1, 1, 1);
      // GL2D_SCALED is not set, so x and y stay window pixels. The two factors enlarge only the
      // picture, about its centre: at a window width of 640 it is drawn twice as wide.
      glx_DrawPatch2D(item.x1, item.y1, item.picture, 0, GL2D_KEEPCACHED, static_cast<float>(gl_screenwidth) / 320,
                      static_cast<float>(gl_screenheight) / 200);
      glDisable(GL_TEXTURE_2D);
      break;
    default: break;
  }
}

}  // namespace

void glx_AutomapListInit() { glx_AutomapList.count = 0; }

void glx_AutomapListFree() {
  glx_AutomapList.items = {};
  glx_AutomapList.count = 0;
}

// The first corner is fixed at the window origin, so x2 and y2 are also the width and height.
void glx_AutomapAddRect(int32_t x2, int32_t y2, uint32_t colour) { Corners(GLAM_RECT, 0, 0, x2, y2, colour); }

void glx_AutomapAddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  Corners(GLAM_LINE, x1, y1, x2, y2, colour);
}

// No colour is stored, because DrawItem draws pictures in plain white.
void glx_AutomapAddPatch(int32_t x, int32_t y, int32_t picture) {
  GLAutomapItem& item = NextItem();
  item.kind = GLAM_PICTURE;
  item.x1 = x;
  item.y1 = y;
  item.picture = picture;
}

void glx_AutomapAddTriangle(const TGLAutomapCorner (&corners)[3], int32_t flat, int32_t size, uint32_t colour,
                            const sector_t& sector) {
  GLAutomapItem& item = Corners(GLAM_TRIANGLE, corners[0].x, corners[0].y, corners[1].x, corners[1].y, colour);
  item.x3 = corners[2].x;
  item.y3 = corners[2].y;
  // Turns 16.16 map units into flat repeats: 128 units with size 64 give 2.0. The size must not be
  // 0. The division is done in double, so large coordinates lose precision only in the final step
  // to float.
  const auto unit = [size](int32_t v) { return static_cast<float>(static_cast<double>(v) / 65536 / size); };
  item.s1 = unit(corners[0].sx);
  item.t1 = unit(corners[0].sy);
  item.s2 = unit(corners[1].sx);
  item.t2 = unit(corners[1].sy);
  item.s3 = unit(corners[2].sx);
  item.t3 = unit(corners[2].sy);
  item.picture = flat;
  // Written for every triangle, since the slot may still hold the flag of an older item.
  item.rotated = sector.FloorAngle != 0;
  if (item.rotated) {
    // The full 32-bit range is one turn, so 0x40000000 gives about 90 degrees.
    item.angle = static_cast<float>(static_cast<double>(sector.FloorAngle) / 4294967295.0 * 360);
    item.origins = unit(sector.FloorAngleX);
    item.origint = unit(sector.FloorAngleY);
  }
}

void glx_DrawAutomap() {
  // Rectangles and lines are drawn untextured; triangles and pictures turn texturing on for
  // themselves and off again.
  glDisable(GL_TEXTURE_2D);
  for (int32_t i = 0; i < glx_AutomapList.count; i++) DrawItem(glx_AutomapList.items[static_cast<size_t>(i)]);
  glEnable(GL_TEXTURE_2D);
  glx_AutomapList.count = 0;
}
