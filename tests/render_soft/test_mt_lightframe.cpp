// The software lights drawn in column slices on the execute workers give
// the single-thread frame's pixels, in both depths, for 2 and 8 slices.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/mt_pool.h"
#include "Base/platform/i_cpucount.h"
#include "light_scene.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_precalc.h"

namespace {

// Fixture that renders one scene of twelve overlapping lights, first single-threaded as the
// reference and then sliced, and compares the raw pixels.
class LightThreads : public TLightSceneTest {
 protected:
  // The processor count is set before MT_Init, so the pool starts with eight processors reported
  // whatever the host has.
  void SetUp() override {
    I_SetProcessorCountForTests(8);
    MT_Init();
    TLightSceneTest::SetUp();
    lightmapcolorintensity = 256;
    // Overlapping lights, nearer and farther, so that their order counts.
    for (int32_t i = 0; i < 12; i++) {
      const int32_t light = Light(i % 3 == 0 ? LIGHT_PULSE : LIGHT_POINT, 40 + 4.0f * static_cast<float>(i),
                                  10 + 3.0f * static_cast<float>(i), 1, 0.3f * static_cast<float>(i % 4), 0.5f, 0,
                                  static_cast<float>(90 + 17 * i));
      lightdefs[static_cast<size_t>(light)].colorinterval = 65536 * 20;
      // The things stand 27 units apart, from x = -150 for light 0 to x = 147 for light 11.
      Lit(-150 + 27 * i, -240, light);
    }
  }
  // The scene goes first, then the pool, and last the processor count that SetUp replaced.
  void TearDown() override {
    TLightSceneTest::TearDown();
    MT_ShutDown();
    I_SetProcessorCountForTests(0);
  }
  // The lit frame over the unlit one: slices 0 draws single-threaded.
  std::vector<uint8_t> LitFrame(const std::vector<uint8_t>& base, const std::vector<uint32_t>& base32,
                                int32_t slices) {
    // Both frames go back to the unlit pixels, as light left by an earlier call would otherwise
    // add up. The lights are then gathered again in the same order of things.
    screen = base;
    frame32 = base32;
    renderframe++;
    R_ClearSoftLights();
    for (mobj_t& mo : things) R_AddThingLights(&mo);
    if (slices == 0) R_DrawSoftLights();
    else R_DrawSoftLightsSliced(slices);
    return Bytes();
  }
  // Gives both depths as bytes, four to a pixel in 32-bit, so that one comparison serves both.
  std::vector<uint8_t> Bytes() const {
    if (!DrawersAre32Bit) return screen;
    std::vector<uint8_t> bytes(frame32.size() * 4);
    std::memcpy(bytes.data(), frame32.data(), bytes.size());
    return bytes;
  }
  void Compare(const char* depth) {
    r_uselightmaps = false;
    Draw();
    const std::vector<uint8_t> base = screen;
    const std::vector<uint32_t> base32 = frame32;
    const std::vector<uint8_t> unlit = Bytes();
    const std::vector<uint8_t> single = LitFrame(base, base32, 0);
    // Without this check, lights that draw nothing would let the slice comparisons pass on unlit
    // frames.
    EXPECT_NE(single, unlit) << depth;
    for (int32_t slices : {2, 8}) EXPECT_EQ(LitFrame(base, base32, slices), single) << depth << " " << slices;
  }
};

TEST_F(LightThreads, SlicedLightsGiveTheSingleThreadPixels) {
  Compare("8-bit");
  R_InitPrecalc();
  SetView32(320, 200);
  // Multiplying by 0x010101 repeats the index in the three low bytes: 0x20 becomes 0x202020, so
  // different indices stay different colours.
  for (int32_t i = 0; i < Colormaps32Size; i++) Colormaps32[i] = ActiveColormaps[i] * 0x010101u;
  Compare("32-bit");
  R_ShutDownPrecalc();
}

}  // namespace
