// A context on the software rasteriser with the texture store's lumps loaded
// and its settings kept; the lumps (and their textures) go before the
// context does.
#pragma once

#include "gl_fixture.h"
#include "texture_fixture.h"

class TTextureContextTest : public GLContextTest {
 protected:
  // The window the context opens with; 320 x 200 unless a fixture names one.
  explicit TTextureContextTest(int32_t width = 320, int32_t height = 200) : width_(width), height_(height) {}
  void SetUp() override {
    GLContextTest::SetUp();
    Z_Init();
    W_ShutDown();
    V_ResetPaletteState();
    lumps.Build();
    gl_screenwidth = width_;
    gl_screenheight = height_;
    Open();
  }
  void TearDown() override {
    lumps.Free();
    GLContextTest::TearDown();
  }

  TStoreSettings settings;
  TTextureLumps lumps;

 private:
  int32_t width_, height_;
};
