// The sample's music modules, converted, load and play in libmikmod: the
// library the engine plays modules with, driven here without a device.
#include <gtest/gtest.h>
#include <mikmod.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "resources/datfile_fixture.h"

namespace {

// Opens the converted WAD's lumps to this file.
struct TConvertedLumps : TDatFileTest {
  using TDatFileTest::Find;
  using TDatFileTest::Lumps;
};

class SampleMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Swallows what the conversion prints.
    TCapturePrint quiet;
    std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
    lumps_ = TConvertedLumps::Lumps(*wad);
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterAllLoaders();
    // Set before MikMod_Init, which takes over mode and rate. DMODE_STEREO is left out, so the
    // output is mono and one second is 44100 samples.
    md_mode = DMODE_SOFT_MUSIC | DMODE_16BITS;
    md_mixfreq = 44100;
    ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
  }
  void TearDown() override { MikMod_Exit(); }
  std::vector<TConvertedLump> lumps_;
};

TEST_F(SampleMusicTest, EveryModuleLoadsAndSounds) {
  struct Case {
    const char* lump;
    int patterns;
  } const cases[] = {{"D_INTRO", 2}, {"D_E1M1", 4}, {"D_E1M2", 4}};
  for (const Case& c : cases) {
    // Points into lumps_, which the fixture keeps for the whole test.
    const TConvertedLump* lump = TConvertedLumps::Find(lumps_, c.lump);
    ASSERT_NE(lump, nullptr) << c.lump;
    // At most 64 channels may be used; the 0 turns off the loader's search for hidden patterns.
    MODULE* module = Player_LoadMem(reinterpret_cast<const char*>(lump->bytes.data()),
                                    static_cast<int>(lump->bytes.size()), 64, 0);
    ASSERT_NE(module, nullptr) << c.lump << ": " << MikMod_strerror(MikMod_errno);
    EXPECT_EQ(module->numchn, 4) << c.lump;
    // The order list is as long as the number of patterns.
    EXPECT_EQ(module->numpos, c.patterns) << c.lump;
    EXPECT_EQ(module->numpat, c.patterns) << c.lump;
    // Stops here when there is no sample, as the next line reads the first one.
    ASSERT_GE(module->numsmp, 1) << c.lump;
    EXPECT_GT(module->samples[0].length, 0u) << c.lump;

    // Two seconds of mixed output are not silence.
    Player_Start(module);
    std::vector<int16_t> pcm(44100);
    int16_t loudest = 0;
    for (int block = 0; block < 2; block++) {
      // Calls the software mixer directly, in place of a driver's update. The size is in bytes:
      // 44100 samples are 88200.
      VC_WriteBytes(reinterpret_cast<SBYTE*>(pcm.data()), static_cast<ULONG>(pcm.size() * sizeof(int16_t)));
      for (int16_t v : pcm) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
    }
    // Asked before the stop: the song must still be running after two seconds.
    EXPECT_TRUE(Player_Active()) << c.lump;
    EXPECT_GT(loudest, 256) << c.lump;
    // The module is stopped before it is freed, so the player does not keep using released memory.
    Player_Stop();
    Player_Free(module);
  }
}

}  // namespace
