// The texture store on Mesa's software rasteriser: uploads on first bind,
// the bind memo, slots per translation and ripple frame, wrap and filter
// modes, what reads back, the precache and the clean-up.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "../resources/pak_fixtures.h"
#include "../resources/tga_picture.h"
#include "OPENGL/gl_precache.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_texbuffers.h"
#include "OPENGL/gl_textures.h"
#include "gl_fixture.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_sprites.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"
#include "texture_context_fixture.h"
#include "texture_fixture.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinker.h"

namespace {

// Every glBindTexture the store issues.
std::vector<GLuint> binds;

// Stands in for the real call in GLProcs: the name is noted, then handed on, so GL's state changes
// as usual. Binds of texture zero are noted too.
void APIENTRY CountingBind(GLenum target, GLuint name) {
  binds.push_back(name);
  ::glBindTexture(target, name);
}

class GLTextureUpload : public TTextureContextTest {
 protected:
  void SetUp() override {
    TTextureContextTest::SetUp();
    // Fixed after the base set-up so that the results do not hang on the driver's own limit.
    // TEX_WIDE, 300 texels wide, must exceed it without mipmaps.
    gl_maxtexsize = 256;
    // A memo left by an earlier test could make this test's first bind look like a repeat, and the
    // bind would be skipped.
    glx_ForgetBoundTexture();
    GLProcs.glBindTexture = CountingBind;
    binds.clear();
  }
  void TearDown() override {
    // The real function returns before the base tear-down, which therefore adds nothing to the
    // list.
    GLProcs.glBindTexture = ::glBindTexture;
    TTextureContextTest::TearDown();
  }
  // Asks GL itself and not the store's memo, so a memo that disagrees with the real binding shows
  // up.
  static GLint Bound() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
  }
  // Reads from whatever texture is bound now, so the bind under test has to come first.
  static GLint Parameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  }
  static int32_t Lump(const char* name) { return W_GetNumForName(name); }
};

TEST_F(GLTextureUpload, ARecordBoundTwiceIsBoundOnce) {
  GLTexture* wall = glx_RegisterTexture(TEX_WALL100, false);
  glx_BindTexture(wall);
  glx_BindTexture(wall);
  // Two calls, one GL bind: the second finds the record in the memo. The assertion is fatal
  // because the counts below build on it.
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_NE(wall->names[GL_NOTRANSLATION], 0u);
  EXPECT_EQ(GLuint(Bound()), wall->names[GL_NOTRANSLATION]);
  // Another translation of one patch is another bind; the same again is not.
  GLTexture* patch = glx_RegisterPatch(Lump("P100"), false);
  glx_BindPatch(patch, GL_NOTRANSLATION);
  glx_BindPatch(patch, 12);
  glx_BindPatch(patch, 12);
  // One bind for the wall and two for the patch, in slots GL_NOTRANSLATION and 12. The repeat of
  // slot 12 adds none, so the memo must tell slots of one record apart.
  EXPECT_EQ(binds.size(), 3u);
  EXPECT_NE(patch->names[12], patch->names[GL_NOTRANSLATION]);
  // Once forgotten, the uploaded texture is bound again without an upload.
  glx_ForgetBoundTexture();
  glx_BindPatch(patch, 12);
  EXPECT_EQ(binds.size(), 4u);
  EXPECT_EQ(binds.back(), patch->names[12]);
}

TEST_F(GLTextureUpload, RippleFramesTakeSlotsOfTheirOwn) {
  // The warped frames are computed from RippleTable, so it has to be filled before the first
  // ripple bind uploads one.
  R_InitRippleEffects();
  GLTexture* flat = glx_RegisterFlat(Lump("FLATRAMP"), false);
  glx_BindFlat(flat, 2);
  glx_BindFlat(flat, 3);
  ASSERT_EQ(binds.size(), 2u);
  // A ripple frame's slot is GL_RIPPLESLOT plus the frame: frame 2 lands in 18 and frame 3 in 19,
  // clear of the translation slots.
  EXPECT_EQ(binds[0], flat->names[18]);
  EXPECT_EQ(binds[1], flat->names[19]);
  EXPECT_NE(flat->names[18], flat->names[19]);
  // Binding a ripple frame uploads that frame alone; the plain flat has no name until it is bound
  // with frame -1.
  EXPECT_EQ(flat->names[GL_NOTRANSLATION], 0u);
  std::vector<uint8_t> pixels(64 * 64 * 4);
  // Frame 3 was bound last, so it is the one read back. RGBA rows are multiples of four bytes, so
  // GL's default pack alignment adds no padding.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(pixels, glx_FlatBuffer(*flat, 3));
  // Shows that the ripple really changed the picture; an unwarped upload would fail here.
  EXPECT_NE(pixels, glx_FlatBuffer(*flat, -1));
}

TEST_F(GLTextureUpload, APatchReadsBackInPaletteColoursWithHolesClear) {
  GLTexture* tall = glx_RegisterPatch(Lump("PTALL"), false);
  glx_BindPatch(tall, GL_NOTRANSLATION);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  ASSERT_EQ(width, 2);
  // The patch is 20 rows high and the texture 32, the next power of two. The rows below the
  // picture are padding.
  ASSERT_EQ(height, 32);
  std::vector<uint8_t> pixels(2 * 32 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const auto at = [&](int32_t x, int32_t y) {
    // Four bytes a texel at a stride of 2: (0, 17) starts at byte 4 * 34 = 136.
    const uint8_t* p = pixels.data() + 4 * (y * 2 + x);
    return std::vector<uint8_t>(p, p + 4);
  };
  // The test palette is grey, index i giving (i, i, i), so a colour names its index: 1 is the top
  // texel of the first post, at row 10, and 7 the end of the second, at row 17.
  EXPECT_EQ(at(0, 10), (std::vector<uint8_t>{1, 1, 1, 255}));
  EXPECT_EQ(at(0, 17), (std::vector<uint8_t>{7, 7, 7, 255}));
  // Row 14 lies in the gap between two posts, and row 31 in the padding below the picture. Both
  // must have alpha 0.
  EXPECT_EQ(at(0, 14), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(at(1, 31), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(pixels, glx_PatchBuffer(*tall, GL_NOTRANSLATION));
}

TEST_F(GLTextureUpload, PatchesClampAndWallsAndFlatsRepeat) {
  const struct {
    const char* what;
    // Plain function pointers, so the lambdas capture nothing. Registration and upload happen when
    // the loop calls them, one case at a time.
    void (*bind)();
    GLint wrap;
  } cases[] = {
      {"patch", [] { glx_BindPatch(glx_RegisterPatch(W_GetNumForName("PDOT"), false), 3); }, GL_CLAMP},
      {"wall", [] { glx_BindTexture(glx_RegisterTexture(TEX_HOLES, false)); }, GL_REPEAT},
      {"sky", [] { glx_BindTexture(glx_RegisterTexture(TEX_SKY, false)); }, GL_REPEAT},
      {"flat", [] { glx_BindFlat(glx_RegisterFlat(W_GetNumForName("FLAT128"), false), -1); }, GL_REPEAT},
      {"ripple", [] { glx_BindFlat(glx_RegisterFlat(W_GetNumForName("FLAT128"), false), 30); }, GL_REPEAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.bind();
    // With texture zero bound, the parameter queries below would describe GL's default texture
    // instead of the store's.
    ASSERT_NE(Bound(), 0);
    // GL_REPEAT is also GL's default for a new texture, so the patch row is the one that proves a
    // wrap mode was set.
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), c.wrap);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), c.wrap);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // A new GL texture starts with a mipmapping minification filter, which would leave one without
    // mipmaps incomplete. The store has to replace it.
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  }
}

TEST_F(GLTextureUpload, MipmappedRecordsGetTheMipmapFilter) {
  // Mode 5 also turns mipmapping on. It must come before the registration, since that is when
  // sizes and kind are settled.
  glx_SetTextureFilter(5);
  GLTexture* wall = glx_RegisterTexture(TEX_WIDE, true);
  // The same texture is GLTK_UNUSABLE without mipmaps; here the builder can scale it down, so it
  // stays a wall.
  ASSERT_EQ(wall->kind, GLTK_WALL);
  glx_BindTexture(wall);
  ASSERT_NE(Bound(), 0);
  EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  GLint width = 0, levels = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  // Despite the variable's name this is the width of level 2: 256 halves to 128 and then to 64,
  // which shows that the smaller levels exist.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &levels);
  EXPECT_EQ(width, 256) << "the mipmap builder fits the picture to the largest size";
  EXPECT_EQ(levels, 64);
}

TEST_F(GLTextureUpload, WhatCannotBeDrawnBindsTextureZero) {
  GLTexture* patch = glx_RegisterPatch(Lump("PDOT"), false);
  GLTexture* wide = glx_RegisterTexture(TEX_WIDE, false);
  ASSERT_EQ(wide->kind, GLTK_UNUSABLE);
  GLTexture* flat = glx_RegisterFlat(Lump("FLAT64"), false);
  const struct {
    const char* what;
    // Each call gets all three records, as a lambda without captures cannot reach the test's
    // locals.
    void (*bind)(GLTexture*, GLTexture*, GLTexture*);
  } cases[] = {
      {"too large", [](GLTexture*, GLTexture* w, GLTexture*) { glx_BindTexture(w); }},
      {"no record", [](GLTexture*, GLTexture*, GLTexture*) { glx_BindTexture(nullptr); }},
      {"a flat as a wall", [](GLTexture*, GLTexture*, GLTexture* f) { glx_BindTexture(f); }},
      {"a patch as a flat", [](GLTexture* p, GLTexture*, GLTexture*) { glx_BindFlat(p, -1); }},
      {"a flat as a patch", [](GLTexture*, GLTexture*, GLTexture* f) { glx_BindPatch(f, GL_NOTRANSLATION); }},
      {"no translation slot", [](GLTexture* p, GLTexture*, GLTexture*) { glx_BindPatch(p, 15); }},
      {"no ripple frame", [](GLTexture*, GLTexture*, GLTexture* f) { glx_BindFlat(f, 32); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A real texture is bound first, so a zero afterwards comes from the case. It also tests the
    // memo: if a refused bind left the patch in it, the next round's bind would be skipped and the
    // check below would fail.
    glx_BindPatch(patch, GL_NOTRANSLATION);
    ASSERT_NE(Bound(), 0);
    c.bind(patch, wide, flat);
    EXPECT_EQ(Bound(), 0);
  }
  // A refused texture is given no GL name in any slot, so there is nothing to delete later.
  for (const uint32_t name : wide->names) EXPECT_EQ(name, 0u);
  // A nil patch or flat binds nothing at all.
  glx_BindPatch(patch, GL_NOTRANSLATION);
  const size_t count = binds.size();
  glx_BindPatch(nullptr, GL_NOTRANSLATION);
  glx_BindFlat(nullptr, -1);
  // Unlike glx_BindTexture(nullptr), which binds zero, these two return without a GL call and
  // leave the patch bound.
  EXPECT_EQ(binds.size(), count);
  EXPECT_NE(Bound(), 0);
}

TEST_F(GLTextureUpload, ClearingTheCacheDeletesEveryTexture) {
  GLTexture* patch = glx_RegisterPatch(Lump("P100"), false);
  // Four different slots of one patch make four separate GL textures.
  for (const int32_t slot : {0, 5, GL_NOTRANSLATION, 13}) glx_BindPatch(patch, slot);
  glx_BindTexture(glx_RegisterTexture(TEX_HOLES, false));
  glx_BindFlat(glx_RegisterFlat(Lump("FLAT64"), false), 7);
  std::vector<GLuint> names;
  for (const uint32_t name : patch->names)
    if (name) names.push_back(name);
  for (const uint32_t name : glx_WallTextureRecord(TEX_HOLES)->names)
    if (name) names.push_back(name);
  names.push_back(glx_LumpTextureRecord(Lump("FLAT64"))->names[GL_RIPPLESLOT + 7]);
  // Four from the patch, one wall and one ripple frame. A name missing here would make the
  // deletion checks below prove less.
  ASSERT_EQ(names.size(), 6u);
  // glIsTexture is true only for a name that has been bound once and not deleted, so this confirms
  // the uploads before the clearing.
  for (const GLuint name : names) EXPECT_TRUE(glIsTexture(name)) << name;
  R_ClearTextureCache();
  for (const GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << name;
  // The record can still be looked up after the clearing, but it counts as unregistered.
  EXPECT_EQ(glx_WallTextureRecord(TEX_HOLES)->kind, GLTK_NONE);
  EXPECT_EQ(glx_LumpTextureRecord(Lump("P100"))->kind, GLTK_NONE);
  // Registered again, a picture is uploaded again on its first bind.
  binds.clear();
  glx_BindTexture(glx_RegisterTexture(TEX_HOLES, false));
  // The memo must not outlive the clearing, or this bind could be taken for a repeat of the
  // earlier one.
  EXPECT_EQ(binds.size(), 1u);
  EXPECT_NE(glx_WallTextureRecord(TEX_HOLES)->names[GL_NOTRANSLATION], 0u);
}

class GLReplacementPictures : public GLTextureUpload {
 protected:
  void SetUp() override {
    GLTextureUpload::SetUp();
    PAK_InitFileSystem();
    T_Init();
    // WALL100 twice its size; FLAT64 with a black corner.
    pakfix::WriteFile(lumps.dir.File("x.pak"),
                      pakfix::PackBytes({{"WALL100.TGA", picfix::TgaPicture(200, 120, [](int32_t x, int32_t y) {
                                            // Red holds x and green holds y, so a texel read back
                                            // tells where it came from. Both stay within a byte:
                                            // 199 and 119 at most.
                                            return uint32_t(x) << 16 | uint32_t(y) << 8 | 0x33u;
                                          })},
                                         {"FLAT64.TGA", picfix::TgaPicture(64, 64, [](int32_t x, int32_t y) {
                                            return x < 2 && y < 2 ? 0u : 0x102030u;
                                          })}}));
    // A fatal failure in the set-up keeps the test body from running without its pictures.
    ASSERT_TRUE(pakmanager->AddFile(lumps.dir.File("x.pak")));
    useexternaltextures = true;
  }
  void TearDown() override {
    // Taken down in the reverse of the set-up order: the texture manager, then the pak file
    // system, then the base.
    T_ShutDown();
    PAK_ShutDown();
    GLTextureUpload::TearDown();
  }
  // The bound texture's level 0, RGBA.
  static std::vector<uint8_t> Read(int32_t width, int32_t height) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // Non-fatal, since a function that returns a value cannot use ASSERT. The buffer is sized from
    // what GL reports, so a mismatch cannot make the read overrun it.
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
};

TEST_F(GLReplacementPictures, PicturesStandInForTheGamesOwn) {
  GLTexture* wall = glx_RegisterTexture(TEX_WALL100, false);
  glx_BindTexture(wall);
  ASSERT_NE(wall->names[GL_NOTRANSLATION], 0u);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  // 2 x 100 by 2 x 60 in the corner of 256 x 128, red first, opaque.
  std::vector<uint8_t> pixels = Read(256, 128);
  // The pixels are captured by reference, so the lambda sees whatever was read last; the stride
  // passed in must match that read.
  const auto at = [&](int32_t x, int32_t y, int32_t stride) {
    const uint8_t* p = pixels.data() + 4 * (size_t(y) * stride + x);
    return std::vector<uint8_t>(p, p + 4);
  };
  EXPECT_EQ(at(0, 0, 256), (std::vector<uint8_t>{0, 0, 0x33, 255}));
  // The picture's last texel. One column further right or one row further down is the clear
  // padding.
  EXPECT_EQ(at(199, 119, 256), (std::vector<uint8_t>{199, 119, 0x33, 255}));
  EXPECT_EQ(at(200, 0, 256), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(at(0, 120, 256), (std::vector<uint8_t>{0, 0, 0, 0}));
  // Flats are opaque: pure black becomes (1, 1, 1) so that it is no key.
  GLTexture* flat = glx_RegisterFlat(Lump("FLAT64"), false);
  glx_BindFlat(flat, -1);
  pixels = Read(64, 64);
  EXPECT_EQ(at(0, 0, 64), (std::vector<uint8_t>{1, 1, 1, 255}));
  EXPECT_EQ(at(5, 5, 64), (std::vector<uint8_t>{0x10, 0x20, 0x30, 255}));
  // Without the setting, the game's own picture.
  R_ClearTextureCache();
  // The clearing above has to come first: a registered record is returned as it stands, and it
  // would keep the replacement's size and texture.
  useexternaltextures = false;
  glx_BindTexture(glx_RegisterTexture(TEX_WALL100, false));
  pixels = Read(128, 64);
  // The lump's own size is back, 100 x 60 in 128 x 64, and its first texel is palette index 30.
  EXPECT_EQ(at(0, 0, 128), (std::vector<uint8_t>{30, 30, 30, 255}));
}

TEST_F(GLReplacementPictures, AnExternalTextureIsANewNameOrZero) {
  EXPECT_EQ(glx_LoadExternalTexture("NOSUCH", true, GL_REPEAT), 0u);
  const uint32_t name = glx_LoadExternalTexture("WALL100", true, GL_CLAMP);
  ASSERT_NE(name, 0u);
  EXPECT_EQ(GLuint(Bound()), name);
  EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_CLAMP);
  // Resampled to powers of two.
  Read(256, 128);
  // The store's memo was forgotten: its own record binds again.
  GLTexture* wall = glx_RegisterTexture(TEX_HOLES, false);
  // Two binds, so the memo surely holds this wall when the next load puts another texture in its
  // place.
  glx_BindTexture(wall);
  glx_BindTexture(wall);
  const GLuint again = glx_LoadExternalTexture("WALL100", true, GL_REPEAT);
  // Emptied after the load, so that what is counted is the wall's bind alone. Had the memo
  // survived the load, that bind would be skipped with the wrong texture still bound.
  binds.clear();
  glx_BindTexture(wall);
  EXPECT_EQ(binds.size(), 1u);
  // The loader hands its names to the caller and no record of the store was asked for, so the test
  // deletes them itself.
  for (const GLuint owned : {GLuint(name), again}) glDeleteTextures(1, &owned);
}

class GLLevelPrecache : public GLTextureUpload {
 protected:
  void SetUp() override {
    GLTextureUpload::SetUp();
    // The list of names ends with a zero. SHIP is its first entry, hence the thing's sprite number
    // 0 below.
    const uint32_t sprites[] = {Info_PackSpriteName("SHIP"), 0};
    R_InitSprites(sprites);
    P_InitThinkers();
    sector.FloorPicture = 0;   // FLAT64
    sector.CeilingPicture = 3;  // FLAT128
    side.TopTexture = TEX_HOLES;
    // Negative numbers name no texture; the precache has to pass over them without using them as
    // an index.
    side.BottomTexture = -2;  // a custom colormap
    side.MiddleTexture = -1;
    Sectors = &sector;
    NumSectors = 1;
    Sides = &side;
    NumSides = 1;
    thing.thinker.function = P_MobjThinker;
    thing.sprite = 0;
    P_AddThinker(&thing.thinker);
  }
  void TearDown() override {
    // The list links to a member of this fixture, so it is emptied before that member goes away.
    // The world pointers below are cleared for the same reason.
    P_InitThinkers();
    Sectors = nullptr;
    NumSectors = 0;
    Sides = nullptr;
    NumSides = 0;
    GLTextureUpload::TearDown();
  }
  sector_t sector{};
  side_t side{};
  mobj_t thing{};
  TKeep<bool> keepdemo_{demoplayback};
};

TEST_F(GLLevelPrecache, TheLevelsFlatsTexturesAndSpritesAreUploaded) {
  demoplayback = true;
  glx_PrecacheLevelTextures();
  // The demo case runs first, while nothing has been uploaded, so an empty list really means that
  // the precache did nothing.
  EXPECT_TRUE(binds.empty()) << "nothing while a demo plays back";
  demoplayback = false;
  glx_PrecacheLevelTextures();
  // Looks at the plain slot, the one the precache fills; a missing record counts as not uploaded.
  const auto uploaded = [](GLTexture* r) { return r && r->names[GL_NOTRANSLATION] != 0; };
  EXPECT_TRUE(uploaded(glx_LumpTextureRecord(Lump("FLAT64"))));
  EXPECT_TRUE(uploaded(glx_LumpTextureRecord(Lump("FLAT128"))));
  EXPECT_FALSE(uploaded(glx_LumpTextureRecord(Lump("FLAT5000"))));
  EXPECT_TRUE(glx_LumpTextureRecord(Lump("FLAT64"))->mipmap);
  EXPECT_TRUE(uploaded(glx_WallTextureRecord(TEX_HOLES)));
  // No side names the sky, yet the precache uploads it as well.
  EXPECT_TRUE(uploaded(glx_WallTextureRecord(TEX_SKY)));
  EXPECT_FALSE(uploaded(glx_WallTextureRecord(TEX_WALL100)));
  // A texture the level does not use is not even registered, let alone uploaded.
  EXPECT_EQ(glx_WallTextureRecord(TEX_WIDE)->kind, GLTK_NONE);
  EXPECT_TRUE(uploaded(glx_LumpTextureRecord(Lump("SHIPA0"))));
  EXPECT_EQ(glx_LumpTextureRecord(Lump("SHIPA0"))->kind, GLTK_PATCH);
  // Flats from the highest number down, then textures, then the sprite.
  ASSERT_EQ(binds.size(), 5u);
  // FLAT128 is picture 3 and FLAT64 picture 0, so the larger number comes first.
  EXPECT_EQ(binds[0], glx_LumpTextureRecord(Lump("FLAT128"))->names[GL_NOTRANSLATION]);
  EXPECT_EQ(binds[2], glx_WallTextureRecord(TEX_SKY)->names[GL_NOTRANSLATION]);
  EXPECT_EQ(binds[4], glx_LumpTextureRecord(Lump("SHIPA0"))->names[GL_NOTRANSLATION]);
}

}  // namespace
