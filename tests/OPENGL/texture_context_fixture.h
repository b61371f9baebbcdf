// A context on the software rasteriser with the texture store's lumps loaded
// and its settings kept; the lumps (and their textures) go before the
// context does.
#pragma once

#include "gl_fixture.h"
#include "texture_fixture.h"

class TTextureContextTest : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Z_Init();
    W_ShutDown();
    V_ResetPaletteState();
    lumps.Build();
    Open();
  }
  void TearDown() override {
    lumps.Free();
    GLContextTest::TearDown();
  }

  TStoreSettings settings;
  TTextureLumps lumps;
};
