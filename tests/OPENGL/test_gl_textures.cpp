// The texture store without a context: registration sizes and kinds, the
// composed RGBA buffers, ripple frames and the filter modes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OPENGL/gl_texbuffers.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_ripple.h"
#include "texture_fixture.h"

namespace {

class GLTextureStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Z_Init();
    // Lumps that an earlier test left open are dropped before this test builds its own.
    W_ShutDown();
    V_ResetPaletteState();
    lumps.Build();
  }
  void TearDown() override { lumps.Free(); }
  static int32_t Lump(const char* name) { return W_GetNumForName(name); }

  // Declared before the lumps, so it is constructed first and destroyed last.
  TStoreSettings settings;
  TTextureLumps lumps;
};

TEST_F(GLTextureStore, RegistrationSizesEveryKind) {
  // Three sizes are told apart: the registered size, its power-of-two size, and the buffer that is
  // composed. Without mipmaps a wall sits unscaled in the corner of a power-of-two buffer; with
  // them the buffer has the picture's own size and the mipmap builder stretches it.
  struct Case {
    const char* what;
    GLTexture* (*reg)(bool mipmap);
    bool mipmapping, mipmap;
    int32_t width, height, potw, poth, bufw, bufh;
    // The used share of the height, 60 / 64 = 0.9375 for the plain wall, and 64 over the flat's
    // size, 64 / 128 = 0.5 for the large flats.
    float vscale, flatscale;
    uint8_t kind;
  };
  // Mipmaps need both the request and the setting: the second row asks with the setting off and
  // gets the first row's sizes. The patch row keeps its padded 2 x 32 buffer even with mipmaps.
  const Case cases[] = {
      {"wall", [](bool m) { return glx_RegisterTexture(TEX_WALL100, m); }, false, false, 100, 60, 128, 64, 128, 64,
       0.9375f, 1, GLTK_WALL},
      {"wall, mipmaps asked but off", [](bool m) { return glx_RegisterTexture(TEX_WALL100, m); }, false, true, 100,
       60, 128, 64, 128, 64, 0.9375f, 1, GLTK_WALL},
      {"wall, mipmapped", [](bool m) { return glx_RegisterTexture(TEX_WALL100, m); }, true, true, 128, 64, 128, 64,
       100, 60, 1, 1, GLTK_WALL},
      {"too wide", [](bool m) { return glx_RegisterTexture(TEX_WIDE, m); }, false, false, 256, 4, 256, 4, 256, 4, 1,
       1, GLTK_UNUSABLE},
      {"too wide, mipmapped", [](bool m) { return glx_RegisterTexture(TEX_WIDE, m); }, true, true, 256, 4, 256, 4, 300,
       4, 1, 1, GLTK_WALL},
      {"flat of 4096", [](bool m) { return glx_RegisterFlat(Lump("FLAT64"), m); }, false, false, 64, 64, 64, 64, 64,
       64, 1, 1, GLTK_FLAT},
      {"flat of 5000", [](bool m) { return glx_RegisterFlat(Lump("FLAT5000"), m); }, false, false, 64, 64, 64, 64, 64,
       64, 1, 1, GLTK_FLAT},
      {"flat of 8192", [](bool m) { return glx_RegisterFlat(Lump("FLAT8192"), m); }, false, false, 64, 64, 64, 64, 64,
       64, 1, 1, GLTK_FLAT},
      {"flat of 16384", [](bool m) { return glx_RegisterFlat(Lump("FLAT128"), m); }, false, false, 128, 128, 128, 128,
       128, 128, 1, 0.5f, GLTK_FLAT},
      {"flat of 10000", [](bool m) { return glx_RegisterFlat(Lump("FLAT100"), m); }, true, true, 128, 128, 128, 128,
       100, 100, 1, 0.5f, GLTK_FLAT},
      {"patch", [](bool) { return glx_RegisterPatch(Lump("PTALL"), true); }, true, true, 2, 20, 2, 32, 2, 32,
       20 / 32.0f, 1, GLTK_PATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several rows register the same texture. Without dropping the records, a later row would get
    // the sizes settled by an earlier one.
    glx_ShutDownTextures();
    gl_mipmapping = c.mipmapping;
    GLTexture* r = c.reg(c.mipmap);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(r->width, c.width);
    EXPECT_EQ(r->height, c.height);
    EXPECT_EQ(r->pot_width, c.potw);
    EXPECT_EQ(r->pot_height, c.poth);
    EXPECT_EQ(r->buffer_width, c.bufw);
    EXPECT_EQ(r->buffer_height, c.bufh);
    // Counted in bytes, four for a texel: 128 x 64 gives 32768.
    EXPECT_EQ(r->buffer_size, c.bufw * c.bufh * 4);
    EXPECT_FLOAT_EQ(r->v_scale, c.vscale);
    EXPECT_FLOAT_EQ(r->flat_scale, c.flatscale);
    // A second registration returns the record as the first left it.
    const GLTexture before = *r;
    gl_mipmapping = !c.mipmapping;
    // Both the setting and the request are turned round, so a record that was worked out anew
    // would differ.
    EXPECT_EQ(c.reg(!c.mipmap), r);
    EXPECT_EQ(r->mipmap, before.mipmap);
    EXPECT_EQ(r->buffer_width, before.buffer_width);
    EXPECT_EQ(r->kind, before.kind);
  }
  // The last row has registered this patch already, so the fields checked here are those of that
  // record.
  const GLTexture* patch = glx_RegisterPatch(Lump("PTALL"), false);
  EXPECT_EQ(patch->left_offset, 3);
  EXPECT_EQ(patch->top_offset, 7);
  EXPECT_EQ(patch->pic_width, 2);
  EXPECT_EQ(patch->number, Lump("PTALL"));
}

TEST_F(GLTextureStore, RecordsOutsideTheRegistriesAreNil) {
  EXPECT_EQ(glx_WallTextureRecord(-1), nullptr);
  // The fixture has four wall textures, 0 to 3, so 4 is the first number outside. W_NumLumps() is
  // likewise one past the last lump.
  EXPECT_EQ(glx_WallTextureRecord(4), nullptr);
  EXPECT_EQ(glx_LumpTextureRecord(W_NumLumps()), nullptr);
  EXPECT_EQ(glx_RegisterFlat(-3, false), nullptr);
  // A lump that is no picture stays unregistered.
  EXPECT_EQ(glx_RegisterPatch(Lump("FLAT64"), false), nullptr);
  // The refused registration leaves a valid record behind, still marked as unregistered, so the
  // lump can yet be registered as a flat.
  EXPECT_EQ(glx_LumpTextureRecord(Lump("FLAT64"))->kind, GLTK_NONE);
  GLTexture* fresh = glx_WallTextureRecord(TEX_HOLES);
  EXPECT_EQ(fresh->kind, GLTK_NONE);
  EXPECT_FLOAT_EQ(fresh->flat_scale, 1.0f);
  // Looking a record up does not replace it: the same address comes back.
  EXPECT_EQ(glx_WallTextureRecord(TEX_HOLES), fresh);
}

TEST_F(GLTextureStore, PowersOfTwoStopAtTheLargestSize) {
  // Sizes round up, 65 to 128, until the limit of 256 stops them: 257 gives 256 and not 512. Zero
  // gives 1, so no texture side is ever empty.
  const int32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {256, 256}, {257, 256}, {5000, 256}};
  for (const auto& c : cases) EXPECT_EQ(glx_PowerOfTwo(c[0]), c[1]) << c[0];
}

// RGBA of buffer pixel (x, y).
std::vector<uint8_t> Pixel(const std::vector<uint8_t>& buffer, int32_t stride, int32_t x, int32_t y) {
  // The stride is the buffer's width, padding included, and not the picture's.
  const auto* p = buffer.data() + 4 * (size_t(y) * stride + x);
  return {p[0], p[1], p[2], p[3]};
}
// In the test palette index i is the colour (i, i, i), so comparing colours compares palette
// indexes.
std::vector<uint8_t> Grey(int32_t index) { return {uint8_t(index), uint8_t(index), uint8_t(index), 255}; }
const std::vector<uint8_t> HOLE = {0, 0, 0, 0};

TEST_F(GLTextureStore, WallBuffersComposeThePatchesInTheirCorner) {
  const GLTexture* wall = glx_RegisterTexture(TEX_WALL100, false);
  const std::vector<uint8_t> buffer = glx_WallTextureBuffer(*wall);
  ASSERT_EQ(buffer.size(), size_t(128 * 64 * 4));
  EXPECT_EQ(Pixel(buffer, 128, 0, 0), Grey(30));
  // Column x of this wall holds index 30 + x, so 129 proves the last column. Column 100 and row 60
  // are the first ones outside the picture.
  EXPECT_EQ(Pixel(buffer, 128, 99, 59), Grey(129));
  EXPECT_EQ(Pixel(buffer, 128, 100, 0), HOLE);
  EXPECT_EQ(Pixel(buffer, 128, 0, 60), HOLE);
  const GLTexture* holes = glx_RegisterTexture(TEX_HOLES, false);
  const std::vector<uint8_t> two = glx_WallTextureBuffer(*holes);
  // One patch fills the left eight columns, its column 7 holding 40 + 7. A smaller one covers
  // columns 10 to 13 and rows 2 to 5, and the points just outside both must stay clear.
  EXPECT_EQ(Pixel(two, 16, 7, 15), Grey(47));
  EXPECT_EQ(Pixel(two, 16, 8, 0), HOLE);
  EXPECT_EQ(Pixel(two, 16, 10, 2), Grey(60));
  EXPECT_EQ(Pixel(two, 16, 13, 5), Grey(63));
  EXPECT_EQ(Pixel(two, 16, 14, 5), HOLE);
  EXPECT_EQ(Pixel(two, 16, 10, 6), HOLE);
  EXPECT_TRUE(glx_WallTextureHasHoles(TEX_HOLES));
  EXPECT_FALSE(glx_WallTextureHasHoles(TEX_WALL100));
}

TEST_F(GLTextureStore, TheSkyOfOnePatchIsDrawnAtItsCorner) {
  const GLTexture* sky = glx_RegisterTexture(TEX_SKY, false);
  std::vector<uint8_t> buffer = glx_WallTextureBuffer(*sky);
  // While this texture is the current sky its patch is moved to the top, so rows 0 to 7 are filled
  // and row 8 is empty.
  for (int32_t y = 0; y < 8; y++) EXPECT_EQ(Pixel(buffer, 16, 5, y), Grey(75)) << y;
  EXPECT_EQ(Pixel(buffer, 16, 5, 8), HOLE);
  // The sky counts as without holes, though its patch covers half.
  EXPECT_FALSE(glx_WallTextureHasHoles(TEX_SKY));
  // Another sky: the same texture is drawn at its origin and has holes.
  skytexture = TEX_WALL100;
  // The record is not registered again: the placing is decided when the buffer is composed, from
  // the value skytexture has then. The patch now starts at row 8.
  buffer = glx_WallTextureBuffer(*sky);
  EXPECT_EQ(Pixel(buffer, 16, 5, 0), HOLE);
  EXPECT_EQ(Pixel(buffer, 16, 5, 8), Grey(75));
  EXPECT_TRUE(glx_WallTextureHasHoles(TEX_SKY));
}

TEST_F(GLTextureStore, PatchPostsThatDoNotGrowCountFromThePreviousPost) {
  const GLTexture* tall = glx_RegisterPatch(Lump("PTALL"), false);
  const std::vector<uint8_t> buffer = glx_PatchBuffer(*tall, GL_NOTRANSLATION);
  const struct {
    // An index of -1 stands for a hole.
    int32_t x, y, index;
  } cases[] = {{0, 9, -1}, {0, 10, 1}, {0, 13, 4}, {0, 14, -1}, {0, 15, 5}, {0, 17, 7},
               {0, 18, -1}, {0, 5, -1}, {1, 2, 8}, {1, 3, 9}, {1, 4, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Pixel(buffer, 2, c.x, c.y), c.index < 0 ? HOLE : Grey(c.index)) << c.x << "," << c.y;
}

TEST_F(GLTextureStore, TranslatedPatchesMapTheirIndexesFirst) {
  const GLTexture* wall = glx_RegisterPatch(Lump("P100"), false);
  const struct {
    // At row 59, column x holds index 30 + x, so columns 82 to 97 hold 112 to 127.
    int32_t slot, x, index;
  } cases[] = {{GL_NOTRANSLATION, 82, 112}, {0, 82, 200}, {10, 0, 210},
               {12, 82, 0x60}, {13, 83, 0x41}, {14, 90, 0x28}, {14, 97, 0x2F}, {14, 0, 30}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> buffer = glx_PatchBuffer(*wall, c.slot);
    EXPECT_EQ(Pixel(buffer, 128, c.x, 59), Grey(c.index)) << c.slot;
    // A translation changes colours alone; the padding stays clear in each slot tried.
    EXPECT_EQ(Pixel(buffer, 128, 100, 0), HOLE) << c.slot;
  }
}

// The largest value of a shift is 4 texels at 64.
int32_t Shift(int32_t frame, int32_t position, int32_t size) {
  // A frame has 128 entries, spread over the flat's whole side: position 16 of 64 reads entry 32.
  // The mask keeps a position that rounds up to 128 inside the frame.
  const int32_t i = int32_t(std::nearbyint(128.0 * position / size)) & 127;
  // The entries are fixed point with 16 fraction bits and measured for a side of 64, so a flat of
  // 128 moves twice as far.
  return int32_t(std::nearbyint(RippleTable[frame * 128 + i] / 65536.0 * size / 64.0));
}

TEST_F(GLTextureStore, RippleFramesWarpTheFlatByTheTable) {
  R_InitRippleEffects();
  GLTexture* ramp = glx_RegisterFlat(Lump("FLATRAMP"), false);
  // Frame -1 asks for the flat without any ripple.
  const std::vector<uint8_t> plain = glx_FlatBuffer(*ramp, -1);
  const std::string bytes = TTextureLumps::Ramp();
  for (int32_t y = 0; y < 64; y += 7)
    for (int32_t x = 0; x < 64; x += 5)
      ASSERT_EQ(Pixel(plain, 64, x, y), Grey(uint8_t(bytes[size_t(y * 64 + x)]))) << x << "," << y;
  // The first frame, one between, and the last one there is.
  for (const int32_t frame : {0, 3, 31}) {
    const std::vector<uint8_t> warped = glx_FlatBuffer(*ramp, frame);
    int32_t moved = 0;
    for (int32_t y = 0; y < 64; y++)
      for (int32_t x = 0; x < 64; x++) {
        // The sideways shift depends on the row and the vertical one on the column, so whole rows
        // and columns slide.
        const int32_t dx = Shift(frame, y, 64), dy = Shift(frame, x, 64);
        // The remainder of a negative number is negative in C++, so 64 is added before the second
        // one: -4 becomes 60.
        const int32_t sx = ((x + dx) % 64 + 64) % 64, sy = ((y + dy) % 64 + 64) % 64;
        ASSERT_EQ(Pixel(warped, 64, x, y), Pixel(plain, 64, sx, sy)) << frame << ": " << x << "," << y;
        moved += dx != 0;
      }
    // More than half of the texels must shift sideways. A table of zeros would otherwise pass the
    // comparison above without warping anything.
    EXPECT_GT(moved, 64 * 32) << frame;
  }
  // Frame 0's row y moves by T[0][2y]: 0 at row 0, the crest of 4 at row 16.
  EXPECT_EQ(Shift(0, 0, 64), 0);
  // Row 16 reads entry 32, a quarter of the way round the wave, and row 48 entry 96, three
  // quarters, where the shift is the same in the other direction.
  EXPECT_EQ(Shift(0, 16, 64), 4);
  EXPECT_EQ(Shift(0, 48, 64), -4);
  // Rows that leave the picture come back on the other side.
  const std::vector<uint8_t> frame0 = glx_FlatBuffer(*ramp, 0);
  // Column 62 plus the shift of 4 is 66, which wraps to column 2.
  EXPECT_EQ(Pixel(frame0, 64, 62, 16), Pixel(plain, 64, 2, (16 + Shift(0, 62, 64) + 64) % 64));
}

TEST_F(GLTextureStore, ShortFlatsFillOnlyTheirBytes) {
  // 5000 bytes of a 64 x 64 flat: 78 rows and 8 texels of the 79th.
  const GLTexture* flat = glx_RegisterFlat(Lump("FLAT5000"), false);
  const std::vector<uint8_t> buffer = glx_FlatBuffer(*flat, -1);
  EXPECT_EQ(Pixel(buffer, 64, 63, 63), Grey(0x22));
  const GLTexture* hundred = glx_RegisterFlat(Lump("FLAT100"), false);
  const std::vector<uint8_t> big = glx_FlatBuffer(*hundred, -1);
  // 10000 bytes make 100 x 100 texels in the corner of a 128 x 128 buffer. The source is read at a
  // stride of 100 and written at 128, or this last texel would be elsewhere.
  EXPECT_EQ(Pixel(big, 128, 99, 99), Grey(0x25));
  EXPECT_EQ(Pixel(big, 128, 100, 0), HOLE);
  EXPECT_EQ(Pixel(big, 128, 0, 100), HOLE);
}

TEST_F(GLTextureStore, PatchesAreClippedToTheArea) {
  const std::string patch = SolidPatch(4, 4, 60);
  const uint8_t* palette = V_ReadPalette(ZONE_CACHE);
  const struct {
    int32_t x, y;
    int32_t pixels;
  } cases[] = {{-2, -3, 2}, {2, 2, 4}, {-4, 0, 0}, {3, 3, 1}, {0, 4, 0}, {0, 0, 16}};
  for (const auto& c : cases) {
    // The filler's alpha is 0xEE, so an alpha of 255 marks a texel that was drawn.
    std::vector<uint8_t> out(4 * 4 * 4 + 4, 0xEE);  // one guard pixel
    std::vector<uint8_t> mask(16, 0);
    glx_DrawPatchRGBA({patch.data(), int64_t(patch.size())}, c.x, c.y, 4, 4, 4, nullptr, palette, out.data());
    glx_DrawPatchCoverage({patch.data(), int64_t(patch.size())}, c.x, c.y, 4, 4, mask.data());
    int32_t written = 0;
    for (int32_t i = 0; i < 16; i++) written += out[size_t(4 * i + 3)] == 255;
    int32_t covered = 0;
    // The mask has one byte for a texel and is summed, so a covered texel must hold exactly 1.
    for (uint8_t m : mask) covered += m;
    EXPECT_EQ(written, c.pixels) << c.x << "," << c.y;
    EXPECT_EQ(covered, c.pixels) << c.x << "," << c.y;
    // Byte 64 is the first one past the 16 texels; a write beyond the area would change it.
    EXPECT_EQ(out[64], 0xEE);
  }
}

TEST_F(GLTextureStore, BrokenPatchesEndTheirColumnsInsideTheLump) {
  // Six texels in column 0 and three in column 1, so 9 when whole. The lump ends with column 1's
  // three texels, a padding byte and the end mark, so losing four bytes leaves one texel.
  std::string patch = PatchBytes(8, {{PostOf(0, 6, 1)}, {PostOf(2, 3, 9)}});
  const uint8_t* palette = V_ReadPalette(ZONE_CACHE);
  const struct {
    const char* what;
    std::string bytes;
    int32_t pixels;
  } cases[] = {
      {"whole", patch, 9},
      // Cut inside column 1's post: its first texel and no more.
      {"cut", patch.substr(0, patch.size() - 4), 6 + 1},
      {"column offset past the end", [&] {
         std::string b = patch;
         // The column offsets follow the 8-byte header, four bytes each with the low byte first,
         // so byte 12 begins column 1's. It now points at 127, past the end, and column 0's six
         // texels are all that remain.
         b[12] = '\x7F';
         return b;
       }(), 6},
      {"header only", patch.substr(0, 8), 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(2 * 8 * 4, 0);
    // The length handed over is that of the damaged bytes, and the drawing must stop there
    // whatever the header or the posts claim.
    glx_DrawPatchRGBA({c.bytes.data(), int64_t(c.bytes.size())}, 0, 0, 2, 8, 2, nullptr, palette, out.data());
    int32_t pixels = 0;
    for (size_t i = 3; i < out.size(); i += 4) pixels += out[i] == 255;
    EXPECT_EQ(pixels, c.pixels) << c.what;
  }
}

TEST(GLTextureFilter, TheTextBecomesAModeAndTheModeItsFilters) {
  // These four globals are written below, so their values are kept over the test.
  TKeep<std::string, bool, int32_t, int32_t> keep(gl_tex_filter, gl_mipmapping, gl_texfilter, gl_mipfilter);
  const struct {
    const char* text;
    int32_t mode;
    // True for modes 2 to 5. In modes 0 and 1 both filters are the same and one line is printed
    // instead of two.
    bool mipmapping;
    int32_t texfilter, mipfilter;
    const char* written;
    const char* lines;
  } cases[] = {
      {"gl_linear_mipmap_linear", 5, true, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, "GL_LINEAR_MIPMAP_LINEAR",
       "Using GL_LINEAR for normal textures.\r\nUsing GL_LINEAR_MIPMAP_LINEAR for mipmap textures.\r\n"},
      {"GL_NEAREST", 0, false, GL_NEAREST, GL_NEAREST, "GL_NEAREST", "Using GL_NEAREST for textures.\r\n"},
      {"gl_linear", 1, false, GL_LINEAR, GL_LINEAR, "GL_LINEAR", "Using GL_LINEAR for textures.\r\n"},
      {"trilinear", 1, false, GL_LINEAR, GL_LINEAR, "GL_LINEAR", "Using GL_LINEAR for textures.\r\n"},
      {"GL_Linear_Mipmap_Nearest", 2, true, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, "GL_LINEAR_MIPMAP_NEAREST",
       "Using GL_LINEAR for normal textures.\r\nUsing GL_LINEAR_MIPMAP_NEAREST for mipmap textures.\r\n"},
      {"GL_NEAREST_MIPMAP_NEAREST", 3, true, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, "GL_NEAREST_MIPMAP_NEAREST",
       "Using GL_NEAREST for normal textures.\r\nUsing GL_NEAREST_MIPMAP_NEAREST for mipmap textures.\r\n"},
      {"gl_nearest_mipmap_linear", 4, true, GL_NEAREST, GL_NEAREST_MIPMAP_LINEAR, "GL_NEAREST_MIPMAP_LINEAR",
       "Using GL_NEAREST for normal textures.\r\nUsing GL_NEAREST_MIPMAP_LINEAR for mipmap textures.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    gl_tex_filter = c.text;
    const int32_t mode = glx_GetTextureFilterMode();
    EXPECT_EQ(mode, c.mode);
    // The capture begins after the text was read, so the lines compared are those of
    // glx_SetTextureFilter.
    TCapturePrint print;
    glx_SetTextureFilter(mode);
    EXPECT_EQ(print.Text(), c.lines);
    // The setting is rewritten with the mode's proper name, so an unknown text such as "trilinear"
    // ends up as "GL_LINEAR".
    EXPECT_EQ(gl_tex_filter, c.written);
    EXPECT_EQ(gl_mipmapping, c.mipmapping);
    EXPECT_EQ(gl_texfilter, c.texfilter);
    EXPECT_EQ(gl_mipfilter, c.mipfilter);
  }
  // The text is upper-cased by the reading alone.
  gl_tex_filter = "gl_nearest";
  // Called for its effect on the text. In the loop the later call writes the text again and hides
  // what the reading did.
  glx_GetTextureFilterMode();
  EXPECT_EQ(gl_tex_filter, "GL_NEAREST");
  // A mode outside 0..5 is mode 1.
  glx_SetTextureFilter(9);
  EXPECT_EQ(gl_tex_filter, "GL_LINEAR");
  // The last row left mipmapping on, so this shows that the fallback turns it off.
  EXPECT_FALSE(gl_mipmapping);
}

}  // namespace
