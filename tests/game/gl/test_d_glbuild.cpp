// The OpenGL build's differences in the shared start-up: its display
// switches and screen-size rules, its absent switches and commands, and the
// GL-nodes files that come with a WAD.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_system.h"
#include "Base/m_paths.h"
#include "OPENGL/i_glvideo.h"
#include "game/d_glmain.h"
#include "game/d_notify.h"
#include "render_soft/core/r_view.h"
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

// The writable base folder is a folder of its own, apart from the WADs'.
class GWAFilesTest : public GLBuildTest {
 protected:
  void SetUp() override {
    GLBuildTest::SetUp();
    std::filesystem::create_directories(base_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(base_);
    I_SetWritableBaseFolder(base_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    I_SetWritableBaseFolder("");
    GLBuildTest::TearDown();
  }
  // A WAD with one lump of the given name.
  std::string Wad(const std::string& name, const std::string& lump) {
    TWadWriter wad;
    wad.AddString(lump, "x");
    const std::string path = dir_.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(wad.SaveToFile(path));
    return path;
  }
  // The files below a folder, as paths from it.
  static std::set<std::string> FilesBelow(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
  }
  static inline std::vector<std::string> built;
  static inline bool buildsucceeds = true;
  // Writes the file it is given, as glbsp does, when it succeeds.
  static bool StubBuilder(const std::string& wad, const std::string& gwa) {
    built.push_back(ExtractName(wad) + ">" + ExtractName(gwa));
    if (buildsucceeds) std::ofstream(gwa) << "nodes";
    return buildsucceeds;
  }
  TTempDir dir_;
  const std::string base_ = dir_.File("base");
  std::filesystem::path previous_;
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

// The node builder writes into the writable base folder, never beside the
// WAD (a system folder, say), and a second start finds what the first built.
TEST_F(GWAFilesTest, WithoutAGWATheNodeBuilderFillsTheCacheOnce) {
  PAK_InitFileSystem();
  D_GWABuilder = StubBuilder;
  const std::string wad = Wad("data/B.WAD", "BLUMP");
  const std::string cached = ND_WadGWAFilePath(wad);
  const std::string name = ExtractName(cached);
  EXPECT_EQ(cached, base_ + "/DATA/BSP/" + name);
  EXPECT_TRUE(name.starts_with("B-") && name.ends_with(".gwa")) << name;
  const struct {
    bool gwafiles, succeeds;
    std::string listed;
    std::vector<std::string> built;
  } cases[] = {
      {true, false, wad + "|", {"B.WAD>" + name}},
      {false, true, wad + "|", {}},
      {true, true, wad + "|" + cached + "|", {"B.WAD>" + name}},
      {true, true, wad + "|" + cached + "|", {}},  // the next start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed + (c.succeeds ? " builds" : " fails"));
    D_ResetFiles();
    built.clear();
    autoloadgwafiles = c.gwafiles;
    buildsucceeds = c.succeeds;
    D_AddFile(wad);
    D_AddFile(dir_.File("data/b.pk3"));  // no .WAD: never a GWA
    EXPECT_EQ(Loaded(), c.listed + dir_.File("data/b.pk3") + "|");
    EXPECT_EQ(built, c.built);
  }
  // Only the cache holds what was built: no partial file, nothing by the WAD.
  EXPECT_EQ(FilesBelow(base_), (std::set<std::string>{"DATA/BSP/" + name}));
  EXPECT_EQ(FilesBelow(dir_.File("data")), (std::set<std::string>{"B.WAD"}));
}

TEST_F(GWAFilesTest, TwoWadsOfOneNameInTwoFoldersCacheTwoFiles) {
  const std::string one = ND_WadGWAFilePath(dir_.File("one/maps.wad"));
  EXPECT_NE(one, ND_WadGWAFilePath(dir_.File("two/maps.wad")));
  EXPECT_EQ(one, ND_WadGWAFilePath(dir_.File("one/../one/maps.wad")));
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

// After a size change the automap, the console, the view and the overlay
// are fitted to the new canvas, in that order.
TEST(GLScreenUsers, ASizeChangeFitsTheAutomapConsoleViewAndOverlayAgain) {
  static std::vector<std::string> calls;
  calls.clear();
  TKeep<TDisplayModeCalls, TGLScreenUsers, int32_t, int32_t, int32_t> keep{D_DisplayModeCalls, GL_ScreenUsers,
                                                                          gl_screenwidth, gl_screenheight, screenblocks};
  D_DisplayModeCalls.OpenAutomap = [] { calls.push_back("automap"); };
  D_DisplayModeCalls.AdjustConsole = [] { calls.push_back("console " + std::to_string(viewwidth)); };
  D_DisplayModeCalls.ResizeOverlay = [] { calls.push_back("overlay " + std::to_string(viewwidth)); };
  D_InstallGLScreenUsers();
  ASSERT_NE(GL_ScreenUsers.reopen, nullptr);
  gl_screenwidth = 800;
  gl_screenheight = 600;
  screenblocks = 11;
  viewwidth = 0;
  GL_ScreenUsers.reopen();
  EXPECT_EQ(calls, (std::vector<std::string>{"automap", "console 0", "overlay 800"}));
  EXPECT_EQ(viewheight, 600);
}

}  // namespace
