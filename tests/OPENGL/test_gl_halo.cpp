/*
 * Checks the light halo's texture against a real OpenGL context: its texels, the state set for
 * drawing it, and its lifetime. Starting a halo or calling glx_InitLightTexture makes the texture
 * on first use and binds it. Later calls reuse the same record until the context closes, after
 * which the record is null and the next call makes a new one.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OPENGL/gl_halo.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "render_soft/core/r_lightboost.h"

// Light boost is shut down on both sides of a test, so each starts without state left by another.
class GLHaloTexture : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    R_ShutDownLightBoost();
  }
  void TearDown() override {
    R_ShutDownLightBoost();
    GLContextTest::TearDown();
  }
};

TEST_F(GLHaloTexture, TheTableIsUploadedOnceAndBoundWithTheHalosBlendAndColour) {
  glx_BeginLightHalo(1.0f, 0.5f, 0.25f);
  const GLTexture* record = glx_LightTextureRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, GLTK_LIGHT);
  const GLuint name = record->names[GL_NOTRANSLATION];
  ASSERT_NE(name, 0u);
  EXPECT_EQ(static_cast<GLuint>(GLInteger(GL_TEXTURE_BINDING_2D)), name);

  // Every texel carries the table's byte in all four channels.
  std::vector<uint8_t> pixels(256 * 256 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  int32_t wrong = 0;
  for (int32_t i = 0; i < 256; i++)
    for (int32_t j = 0; j < 256; j++)
      for (int32_t c = 0; c < 4; c++) wrong += pixels[(static_cast<size_t>(i) * 256 + j) * 4 + c] != glx_HaloTexel(i, j);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(pixels[(128 * 256 + 128) * 4], glx_HaloTexel(128, 128));
  // A nonzero middle keeps an all-zero table from passing the comparison above.
  EXPECT_GT(glx_HaloTexel(128, 128), 0);

  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);
  EXPECT_EQ(GLInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(GLInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(GLInteger(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
  GLfloat reference = 0, colour[4] = {};
  glGetFloatv(GL_ALPHA_TEST_REF, &reference);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_NEAR(reference, 0.01f, 1e-6f);
  // The halo passes three colour channels; the alpha of 0.5 is set by glx_BeginLightHalo itself.
  EXPECT_EQ((std::vector<float>(colour, colour + 4)), (std::vector<float>{1.0f, 0.5f, 0.25f, 0.5f}));

  // Later halos bind the same texture again, whatever was bound between.
  glBindTexture(GL_TEXTURE_2D, 0);
  glx_InitLightTexture();
  EXPECT_EQ(glx_LightTextureRecord(), record);
  EXPECT_EQ(static_cast<GLuint>(GLInteger(GL_TEXTURE_BINDING_2D)), name);
}

TEST_F(GLHaloTexture, TheTextureGoesWithItsContextAndANewContextMakesItAgain) {
  glx_InitLightTexture();
  ASSERT_NE(glx_LightTextureRecord(), nullptr);
  I_ShutDownGraphics();
  Close();
  EXPECT_EQ(glx_LightTextureRecord(), nullptr);
  Open();
  glx_InitLightTexture();
  ASSERT_NE(glx_LightTextureRecord(), nullptr);
  // glIsTexture asks the current context, so a name left over from the closed one would not do.
  EXPECT_EQ(glIsTexture(glx_LightTextureRecord()->names[GL_NOTRANSLATION]), GL_TRUE);
}
