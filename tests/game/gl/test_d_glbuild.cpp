// The OpenGL build's differences in the shared start-up: its display
// switches and screen-size rules, its absent switches and commands, and the
// GL-nodes files that come with a WAD.
#include <filesystem>
#include <fstream>

#include "Base/c_cmds.h"
#include "Base/i_system.h"
#include "Base/m_paths.h"
#include "game/d_glmain.h"
#include "resources/pak_manager.h"
#include "resources/w_wadwriter.h"
#include "game/startup_fixture.h"
#include "world/nd_glnodes.h"

// Every test of this program starts with the OpenGL build's table.
const bool openglbuildinstalled = (D_InstallBuild(D_OpenGLBuild), true);

namespace {

class GLBuildTest : public TStartUpStateTest {
 protected:
  void SetUp() override {
    TStartUpStateTest::SetUp();
    D_InstallBuild(D_OpenGLBuild);
    gl_screenwidth = gl_screenheight = -1;
    gl_fullscreen = true;
    desktopwidth = 1600;
    desktopheight = 900;
  }
  void TearDown() override {
    D_GWABuilder = glx_BuildNodes;
    D_InstallBuild(D_OpenGLBuild);
    PAK_ShutDown();
    TStartUpStateTest::TearDown();
  }
  TKeep<int32_t, int32_t, int32_t, int32_t, bool, bool> keep_{gl_screenwidth, gl_screenheight, desktopwidth,
                                                             desktopheight,  gl_fullscreen,   autoloadgwafiles};
};

TEST_F(GLBuildTest, ScreenSizeAndFullScreenSwitchesWriteTheGLSettings) {
  const struct {
    std::initializer_list<std::string> args;
    int32_t width, height;
    bool fullscreen;
  } cases[] = {
      {{}, 1600, 900, true},
      {{"-geom", "100x50"}, 320, 200, true},
      {{"-screenwidth", "5000"}, 4096, 900, true},
      {{"-screenheight", "5000", "-screenwidth", "801"}, 801, 3072, true},
      {{"-cga", "-vga"}, 640, 480, true},
      {{"-vga", "-cga"}, 320, 200, true},
      {{"-geom", "1023X767", "-fullhd"}, 1920, 1080, true},
      {{"-nofullscreen", "-fullscreen"}, 1600, 900, false},
      {{"-fullscreen", "-windowed"}, 1600, 900, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width * 10000 + c.height);
    gl_screenwidth = gl_screenheight = -1;
    gl_fullscreen = true;
    soft_screenwidth = 640;
    Args(c.args);
    D_ReadDisplaySwitches();
    EXPECT_EQ(gl_screenwidth, c.width);
    EXPECT_EQ(gl_screenheight, c.height);
    EXPECT_EQ(gl_fullscreen, c.fullscreen);
    EXPECT_EQ(soft_screenwidth, 640);  // the other build's setting stays
  }
}

TEST_F(GLBuildTest, SoftwareOnlySwitchesAndCommandsAreAbsent) {
  usefake3d = false;
  Args({"-fake3d", "-blancbeforerender", "-lightboostfactor", "2000"});
  TCapturePrint print;
  D_ReadDisplaySwitches();
  EXPECT_FALSE(usefake3d);
  EXPECT_FALSE(blancbeforerender);
  EXPECT_EQ(lightboostfactor, 192);
  EXPECT_EQ(print.Text(),
            "I_Warning: Invalid lightboostfactor specified from command line 2000. Specify a value in range "
            "(16..1024)\r\n");
  D_AddCommands();
  EXPECT_FALSE(C_CmdExists("tnthom"));
  EXPECT_FALSE(C_CmdExists("hom"));
  EXPECT_TRUE(C_CmdExists("version"));
  EXPECT_EQ(G_GetDemoVersion(), 205);
}

// The close button does nothing (quitting goes through the menus and the
// console); focus and minimising still switch the input.
TEST_F(GLBuildTest, TheWindowsCloseButtonDoesNothing) {
  TKeep<bool> keep(windowinactive);
  const struct {
    TWindowEventKind kind;
    bool inactive;
  } events[] = {{TWindowEventKind::Activate, false},   {TWindowEventKind::Close, false},
                {TWindowEventKind::Minimise, true},    {TWindowEventKind::Close, true},
                {TWindowEventKind::Restore, false},    {TWindowEventKind::Deactivate, true}};
  for (const auto& event : events) {
    GL_WindowProc({event.kind});
    EXPECT_EQ(windowinactive, event.inactive) << int(event.kind);
  }
  I_PollWindowEvents([](const TWindowEvent&) { FAIL() << "a close posted a quit"; });
}

class GWAFilesTest : public GLBuildTest {
 protected:
  // A WAD with one lump of the given name.
  std::string Wad(const std::string& name, const std::string& lump) {
    TWadWriter wad;
    wad.AddString(lump, "x");
    const std::string path = dir_.File(name);
    EXPECT_TRUE(wad.SaveToFile(path));
    return path;
  }
  static inline std::vector<std::string> built;
  static inline bool buildsucceeds = true;
  static bool StubBuilder(const std::string& wad, const std::string& gwa) {
    built.push_back(ExtractName(wad) + ">" + ExtractName(gwa));
    return buildsucceeds;
  }
  TTempDir dir_;
};

TEST_F(GWAFilesTest, AGWABesideTheWadIsListedButNotRegistered) {
  PAK_InitFileSystem();
  const std::string wad = Wad("MAPS.WAD", "MAPLUMP");
  Wad("maps.gwa", "GWALUMP");  // any case on disk
  built.clear();
  D_GWABuilder = StubBuilder;
  TCapturePrint print;
  D_AddFile(wad);
  D_AddFile(dir_.File("maps.wad"));
  EXPECT_EQ(Loaded(), wad + "|" + dir_.File("MAPS.GWA") + "|");
  // The archive file system names each file it takes.
  EXPECT_EQ(print.Text(), " adding " + wad + "\r\n");
  EXPECT_TRUE(built.empty());
}

TEST_F(GWAFilesTest, WithoutAGWATheNodeBuilderRunsAndItsFileIsListedOnSuccess) {
  PAK_InitFileSystem();
  D_GWABuilder = StubBuilder;
  const struct {
    bool gwafiles, succeeds;
    const char* listed;
    std::vector<std::string> built;
  } cases[] = {
      {true, true, "|B.WAD|B.GWA|", {"B.WAD>B.GWA"}},
      {true, false, "|B.WAD|", {"B.WAD>B.GWA"}},
      {false, true, "|B.WAD|", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.listed));
    D_ResetFiles();
    built.clear();
    autoloadgwafiles = c.gwafiles;
    buildsucceeds = c.succeeds;
    const std::string wad = Wad("B.WAD", "BLUMP");
    D_AddFile(wad);
    D_AddFile(dir_.File("b.pk3"));  // no .WAD: never a GWA
    std::string listed = "|" + Loaded();
    for (std::string::size_type at; (at = listed.find(dir_.Path() + "/")) != std::string::npos;)
      listed.erase(at, dir_.Path().size() + 1);
    EXPECT_EQ(listed, std::string(c.listed) + "b.pk3|");
    EXPECT_EQ(built, c.built);
  }
}

// As the software build does.
TEST_F(GWAFilesTest, ABuildWithoutGWAFilesListsNone) {
  TDBuild build = D_OpenGLBuild;
  build.gwafiles = false;
  D_InstallBuild(build);
  PAK_InitFileSystem();
  const std::string wad = Wad("C.WAD", "CLUMP");
  Wad("C.GWA", "GWALUMP");
  D_AddFile(wad);
  EXPECT_EQ(Loaded(), wad + "|");
}

TEST_F(GWAFilesTest, AFailingBuilderIsReportedAndTheStartGoesOn) {
  PAK_InitFileSystem();
  D_GWABuilder = [](const std::string&, const std::string&) -> bool { throw std::runtime_error("no builder"); };
  const std::string wad = Wad("D.WAD", "DLUMP");
  const std::string next = Wad("E.WAD", "ELUMP");
  TCapturePrint print;
  D_AddFile(wad);
  D_AddFile(next);
  EXPECT_NE(print.Text().find("D_AddFile(): Can not add " + wad + "\r\n"), std::string::npos);
  EXPECT_NE(print.Text().find(" adding " + next), std::string::npos) << "the next file is still added";
}

}  // namespace
