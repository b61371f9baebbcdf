// The OpenGL build as a process: the shared start-up with its window opened
// at the video step (headless on SDL's offscreen driver), and the fatal road
// when SDL's dummy driver gives no window.
#include <algorithm>
#include <filesystem>
#include <string>

#include "mox_process_fixture.h"

namespace {

class MoxGLProcessTest : public MoxProcessTest {
 protected:
  void SetUp() override {
    program_ = "moxgl";
    MoxProcessTest::SetUp();
  }
};

const std::string OFFSCREEN =
    "export MOX_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "
    "GALLIUM_DRIVER=llvmpipe";

TEST_F(MoxGLProcessTest, OpensItsWindowAtTheVideoStepAndQuitsInOrder) {
  PaletteWad("colours.wad");
  const TRun run = RunUntilLoaded("-file colours.wad -geom 320x200 -windowed", SIGTERM, 0, OFFSCREEN);
  EXPECT_EQ(run.code, 0) << run.out;
  ExpectInOrder(run.out, {"Starting MOX version 2.05,  built ", "TZ_InitTarnoHud: Init TARNO HUD.\r\n",
                          "GL_InitGraphics: Initializing OpenGL.\r\nGL_VENDOR: ",
                          "GL_MAX_TEXTURE_SIZE=", "I_Init: Setting up machine state.\r\n",
                          "C_Init: ", "---------------------\r\nLoad time: ", " secs\r\n---------------------\r\n",
                          "I_ShutDownGraphics: Shut down graphics.\r\n", "Halt(0)\r\n"});
  // The size switches wrote the OpenGL build's settings, saved at the quit.
  const std::string ini = ReadAll(dir_.File("MOX.ini"));
  EXPECT_NE(ini.find("gl_screenwidth=320"), std::string::npos) << ini;
}

TEST_F(MoxGLProcessTest, NoWindowWithoutAContextIsFatal) {
  PaletteWad("colours.wad");
  const TRun run = Run("-file colours.wad -geom 320x200 -windowed -dontsavedefaults");
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_NE(run.out.find("GL_InitGraphics(): Unable to create window!"), std::string::npos) << run.out;
}

// The sample's title demo, which the build records, plays to its end in
// both programs, and both see the same world after every tic of it.
TEST_F(MoxGLProcessTest, TheSampleTitleDemoPlaysToItsEndInBothPrograms) {
  for (const char* name : {"MOXSAMPLE.DAT", "MOX.pk3", "mox"})
    std::filesystem::copy_file(std::string(MOX_BIN_DIR) + "/" + name, dir_.File(name));
  std::string hashes[2];
  for (const int32_t gl : {0, 1}) {
    program_ = gl ? "moxgl" : "mox";
    const std::string log = dir_.File(program_ + ".hashes");
    const TRun run = Run("-timedemo demo1 -worldhashes " + log + " -dontsavedefaults", gl ? OFFSCREEN : HEADLESS);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("G_CheckDemoStatus(): timed 420 gametics"), std::string::npos) << run.out;
    hashes[gl] = ReadAll(log);
    EXPECT_EQ(std::count(hashes[gl].begin(), hashes[gl].end(), '\n'), 420) << program_;
  }
  EXPECT_TRUE(hashes[0] == hashes[1]) << "mox and moxgl part";
}

}  // namespace
