/*
 * Cuts a visible seg into the wall records that the OpenGL frame draws. glx_AddWall is the entry:
 * it stamps the seg for the frame, fills a base record with light, alpha and 3D-floor split, then
 * takes the one-sided path or goes through UpperPart, TwoSidedMiddle and LowerPart. The helpers
 * work on copies of that record, so no piece inherits another's heights or texture, and finished
 * records go to glx_AppendWall. The viewed sectors may lie in the two shared copies, so only one
 * seg can be handled at a time.
 */
#include "OPENGL/gl_walls.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_fakeflat.h"
#include "render_soft/core/r_view.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/r_geometry.h"

namespace {

constexpr float FIXEDTOGL = 8388608.0f;
// In GL units, about 0.13 of a map unit: pieces overlap a little at shared heights instead of
// leaving a crack.
constexpr float MARGIN = 0.001f;
constexpr float SKYTOP = 255.0f;
constexpr int16_t ML_MAPPED = 0x100;
constexpr int16_t ML_DONTPEGBOTTOM = 16;
constexpr uint32_t WF_MIDDLEONFRONT = 0x200;
constexpr uint32_t SECF_SLOPED = SECF_SLOPEDFLOOR | SECF_SLOPEDCEILING;
constexpr uint32_t SECF_CEILINGRIPPLE = 0x02;

sector_t frontcopy;
sector_t backcopy;

float GL(fixed_t v) { return static_cast<float>(v) / FIXEDTOGL; }
bool Sky(int32_t picture) { return picture == skyflatnum; }
bool Sloped(const sector_t& s) { return (s.flags & SECF_SLOPED) != 0; }

// Through the animations; a negative number (a colormap) is none.
int32_t Translated(int32_t texture) {
  if (texture <= 0) return 0;
  if (static_cast<size_t>(texture) >= TextureTranslation.size()) return texture;
  return TextureTranslation[static_cast<size_t>(texture)];
}

// Texture 0 has a record too: its walls are added, never drawn.
GLTexture* WallTexture(int32_t texture) { return texture < 0 ? nullptr : glx_RegisterTexture(Translated(texture), true); }

void SetSkyWall(GLWall w, const sector_t& front, float top, float bottom) {
  int32_t texture = skytexture;
  const auto sky = static_cast<uint32_t>(front.skyline);
  if (sky & 0x80000000u) {
    const uint32_t line = sky & 0x7FFFFFFFu;
    texture = 0;
    if (line < static_cast<uint32_t>(NumLines) && Lines[line].sidenum[0] >= 0 && Lines[line].sidenum[0] < NumSides)
      texture = Translated(Sides[Lines[line].sidenum[0]].TopTexture);
  }
  w.texture = glx_RegisterTexture(texture, false);
  if (!w.texture) return;
  // Too large a picture stays unusable rather than be uploaded as sky.
  if (w.texture->kind == GLTK_WALL) w.texture->kind = GLTK_SKY;
  w.ytop = top;
  w.ybottom = bottom;
  // Yaw 0 gives -2 and yaw 90 gives -4; a full turn of 360 shifts by 8, a whole number, so the sky
  // meets itself.
  w.sky_u = (glx_ViewYaw + 90.0f) / 90.0f * -2.0f;
  w.sky_v = 0.6259781f;
  w.kind = GLWK_SKY;
  glx_SkyVisible = 1;
  glx_AppendWall(w);
}

// A piece from top to bottom (16.16) with the 0.001 margins.
void AppendPiece(GLWall w, const seg_t& seg, GLTexture* texture, uint8_t kind, fixed_t top, fixed_t bottom,
                 int32_t lowerspan = 0) {
  w.texture = texture;
  w.ytop = GL(top) + MARGIN;
  w.ybottom = GL(bottom) - MARGIN;
  w.kind = kind;
  // The fills get no coordinates here. The height passed on leaves out the margins, and it is
  // taken absolute because slopes let a piece through with its top below its bottom; 64 bits keep
  // the difference from overflowing.
  if (kind <= GLWK_LOWER)
    glx_WallTexCoords(w, seg, kind, static_cast<float>(std::abs(int64_t{top} - bottom)) / 65536.0f, lowerspan);
  glx_AppendWall(w);
}

// The middle texture of a two-sided line, hung from its opening.
void TwoSidedMiddle(GLWall w, const seg_t& seg, GLTexture* t) {
  const sector_t& front = *seg.FrontSector;
  const sector_t& back = *seg.BackSector;
  const line_t& line = *seg.linedef;
  const side_t& side = *seg.sidedef;
  // These are the real sectors' heights, not the viewed ones; 64 bits leave room for adding the
  // row offset and picture height.
  const int64_t ff = front.FloorHeight, fc = front.CeilingHeight, bf = back.FloorHeight, bc = back.CeilingHeight;
  w.texture = t;
  w.kind = GLWK_MIDDLE2S;
  if (line.wallflags & WF_MIDDLEONFRONT) {
    if (R_PointOnLineSide(viewx, viewy, line) != 0) return;
    w.ytop = static_cast<float>(std::min(fc, bc)) / FIXEDTOGL;
    w.ybottom = static_cast<float>(std::max(ff, bf)) / FIXEDTOGL;
    // The height of 0 is not used: WF_MIDDLEONFRONT makes the flags non-zero, and
    // glx_WallTexCoords then works from ytop and ybottom.
    glx_WallTexCoords(w, seg, GLWK_MIDDLE, 0, 0);
    glx_AppendWall(w);
    return;
  }
  const int64_t pic = int64_t{t->pic_height} * 65536;
  int64_t b = 0, c = 0;
  if (line.flags & ML_DONTPEGBOTTOM) {
    if (ff >= bc) return;
    // c and b are the picture's bottom and top before clipping: pegged, it stands on the higher
    // floor, else it hangs from the lower ceiling.
    c = std::max(ff, bf) + side.RowOffset;
    b = c + pic;
  } else {
    if (bc <= ff) return;
    b = std::min(fc, bc) + side.RowOffset;
    c = b - pic;
  }
  // A lower or upper texture on the side clips the picture to the opening at that end; without one
  // it may run past the floor or ceiling.
  const int64_t d = Translated(side.BottomTexture) != 0 ? std::max(ff, bf) : c;
  const int64_t e = Translated(side.TopTexture) != 0 ? std::min(fc, bc) : b;
  const auto l = static_cast<double>(std::abs(b - c));
  const double j = static_cast<double>(t->pic_height) / t->buffer_height;
  w.ytop = static_cast<float>(std::min(e, b)) / FIXEDTOGL;
  w.ybottom = static_cast<float>(std::max(d, c)) / FIXEDTOGL;
  // Only ul and ur survive from this call; t is worked out again below for the clipped piece.
  glx_WallTexCoords(w, seg, GLWK_MIDDLE, 0, 0);
  // j is the share of the texture buffer the picture fills. A picture 72 high in a buffer of 128
  // gives 0.5625; clipped by 8 units at the bottom, vb is 64 * 0.5625 / 72 = 0.5.
  w.vb = static_cast<float>(d > c ? static_cast<double>(b - d) * j / l : j);
  w.vt = static_cast<float>(e < b ? static_cast<double>(b - e) * j / l : 0.0);
  glx_AppendWall(w);
}

// Sky above and below a one-sided wall (or a sealed window).
void OneSidedSkies(const GLWall& w, const sector_t& f) {
  if (Sky(f.CeilingPicture)) SetSkyWall(w, f, SKYTOP, GL(f.CeilingHeight));
  if (Sky(f.FloorPicture)) SetSkyWall(w, f, GL(f.FloorHeight), -SKYTOP);
}

// Where the sky beside a two-sided line ends: at the closed back sector's
// plane, at the textured edge, else at the back plane unless the back
// sector's own sky continues it (then none).
std::optional<fixed_t> SkyEdge(bool closedsky, fixed_t closed, bool textured, fixed_t edge, bool continued,
                               fixed_t back) {
  if (closedsky) return closed;
  if (textured) return edge;
  if (!continued) return back;
  return std::nullopt;
}

// The viewed front and back sectors of a two-sided seg and their heights.
struct TOpening {
  // These may refer to frontcopy and backcopy, so an opening must not outlive the glx_AddWall call
  // that built it.
  const sector_t& f;
  const sector_t& b;
  fixed_t ff, fc, bf, bc;
};

void UpperPart(const GLWall& w, const seg_t& seg, const TOpening& o) {
  const sector_t &f = o.f, &b = o.b;
  const fixed_t ff = o.ff, fc = o.fc, bf = o.bf, bc = o.bc;
  const side_t& side = *seg.sidedef;
  const bool fsky = Sky(f.CeilingPicture), bsky = Sky(b.CeilingPicture);
  const bool hasupper = Translated(side.TopTexture) != 0;
  if (fsky)
    if (const std::optional<fixed_t> bottom = SkyEdge((bf == bc || bc <= ff) && bsky, bf + std::max(side.RowOffset, 0),
                                                      hasupper, std::max(bc, fc), bc > ff && bsky, bc))
      SetSkyWall(w, f, SKYTOP, GL(*bottom));
  // A slope can show an upper part whatever the stored heights say, so it passes the height test.
  // Two sky ceilings need no wall between them.
  if (!(bc < fc || Sloped(f) || Sloped(b)) || (fsky && bsky)) return;
  if (hasupper) {
    if (GLTexture* t = WallTexture(side.TopTexture)) AppendPiece(w, seg, t, GLWK_UPPER, fc, bc);
  } else if (!(seg.linedef->renderflags & LRF_ISOLATED) && !fsky && !bsky) {
    if (GLTexture* flat = glx_FlatTexture(seg.BackSector->CeilingPicture)) AppendPiece(w, seg, flat, GLWK_UPPERFILL, fc, bc);
  }
}

void LowerPart(const GLWall& w, const seg_t& seg, const TOpening& o) {
  const sector_t &f = o.f, &b = o.b;
  const fixed_t ff = o.ff, fc = o.fc, bf = o.bf, bc = o.bc;
  const int16_t lower = seg.sidedef->BottomTexture;
  const bool fsky = Sky(f.FloorPicture), bsky = Sky(b.FloorPicture);
  const bool haslower = Translated(lower) != 0;
  if (fsky)
    if (const std::optional<fixed_t> top = SkyEdge(bf == bc && bsky, bf, haslower, ff, bf < fc && bsky, bf))
      SetSkyWall(w, f, GL(*top), -SKYTOP);
  if (!(ff < bf || Sloped(f) || Sloped(b))) return;
  if (!fsky && bf > ff && !haslower) {
    if (GL(bf) + MARGIN > glx_CameraRecord[1]) return;
    if (GLTexture* flat = glx_FlatTexture(seg.BackSector->FloorPicture)) AppendPiece(w, seg, flat, GLWK_LOWERFILL, bf, ff);
    return;
  }
  // Sky floors and slopes without a lower texture get here too; a null texture, as for a negative
  // number, leaves only the floor fill below.
  if (GLTexture* t = WallTexture(lower)) {
    AppendPiece(w, seg, t, GLWK_LOWER, bf, ff, fc - ff);
    return;
  }
  if (seg.linedef->renderflags & LRF_ISOLATED || Sky(f.CeilingPicture) || Sky(b.CeilingPicture)) return;
  const sector_t& realfront = *seg.FrontSector;
  const sector_t& realback = *seg.BackSector;
  glx_AddFillFlat(realfront.index, realback.FloorPicture, realfront.FloorHeight, realback.FloorAngle,
                  realback.FloorAngleX, realback.FloorAngleY, (realfront.flags & SECF_CEILINGRIPPLE) != 0);
}

}  // namespace

void glx_AddSide3D(GLWall w, const sector_t& s, const sector_t& c, const seg_t& seg) {
  const line_t& line = *seg.linedef;
  w.light = glx_WallLight(s.LightLevel, line);
  w.lower_light = w.light;
  w.has_split = 0;
  // Only the front sector's own slab side is split here, by a slab in the back sector: one from 64
  // to 96 splits at 80, or 0.625 in GL units.
  if (&s == seg.FrontSector && seg.BackSector)
    if (const sector_t* other = P_3dFloorControl(seg.BackSector)) {
      w.lower_light = glx_WallLight(other->LightLevel, line);
      w.has_split = 1;
      w.split_height = GL(static_cast<fixed_t>((int64_t{other->FloorHeight} + other->CeilingHeight) / 2));
    }
  if (s.MidLine < 0 || s.MidLine >= NumLines) return;
  const line_t& maker = Lines[s.MidLine];
  const int32_t sidenum = maker.sidenum[0] >= 0 ? maker.sidenum[0] : maker.sidenum[1];
  if (sidenum < 0 || sidenum >= NumSides) return;
  w.texture = WallTexture(Sides[sidenum].MiddleTexture);
  if (!w.texture) return;
  // Top at the slab's ceiling like every other piece, so the texture's
  // first row is at the top and the side does not show upside down.
  w.ytop = GL(c.CeilingHeight);
  w.ybottom = GL(c.FloorHeight);
  w.kind = GLWK_SIDE3D;
  glx_WallTexCoords(w, seg, GLWK_SIDE3D, static_cast<float>(c.CeilingHeight - c.FloorHeight) / 65536.0f, 0);
  glx_AppendWall(w);
}

// The seg must lie in Segs, since its index also picks the frame stamp and the GL ends.
void glx_AddWall(seg_t* seg) {
  line_t& line = *seg->linedef;
  line.flags |= ML_MAPPED;
  const auto index = static_cast<size_t>(seg - Segs);
  if (segrendered[index] == glx_FrameNumber) return;
  // The stamp is a frame number, so the table needs no clearing between frames.
  segrendered[index] = glx_FrameNumber;
  if (!seg->FrontSector) return;
  const sector_t& f = *R_FakeFlat(seg->FrontSector, &frontcopy, nullptr, false, nullptr);
  GLWall w{};
  w.seg = &glx_GLSegs[index];
  w.light = glx_WallLight(f.LightLevel, line);
  w.lower_light = w.light;
  w.alpha = line.renderflags & LRF_TRANSPARENT ? 0.5f : 1.0f;
  if (const sector_t* c = P_3dFloorControl(seg->FrontSector)) {
    // The side takes its copy of the record before the split is set; the split below is for the
    // seg's remaining pieces.
    glx_AddSide3D(w, *seg->FrontSector, *c, *seg);
    w.lower_light = glx_WallLight(c->LightLevel, line);
    w.has_split = 1;
    w.split_height = GL(static_cast<fixed_t>((int64_t{c->FloorHeight} + c->CeilingHeight) / 2));
  }
  if (seg->BackSector)
    if (const sector_t* c = P_3dFloorControl(seg->BackSector)) glx_AddSide3D(w, *seg->BackSector, *c, *seg);

  const side_t& side = *seg->sidedef;
  // A back sector with a single line is closed off like a one-sided wall, but with the side's
  // upper texture and without the test for an empty height.
  if (!seg->BackSector || seg->BackSector->linecount == 1) {
    OneSidedSkies(w, f);
    const bool sealed = seg->BackSector != nullptr;
    GLTexture* t = WallTexture(sealed ? side.TopTexture : side.MiddleTexture);
    if (t && (sealed || f.FloorHeight < f.CeilingHeight)) AppendPiece(w, *seg, t, GLWK_MIDDLE, f.CeilingHeight, f.FloorHeight);
    return;
  }
  const sector_t& b = *R_FakeFlat(seg->BackSector, &backcopy, nullptr, true, nullptr);
  const TOpening opening{f, b, f.FloorHeight, f.CeilingHeight, b.FloorHeight, b.CeilingHeight};
  UpperPart(w, *seg, opening);
  if (GLTexture* t = WallTexture(side.MiddleTexture)) TwoSidedMiddle(w, *seg, t);
  LowerPart(w, *seg, opening);
}
