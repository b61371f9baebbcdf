// The OpenGL build plays the same world as the software one: its level set-up
// loads the same level arrays, and neither that set-up nor a frame drawn
// after every tic changes what the tics compute.
#include <gtest/gtest.h>

#include <unistd.h>

#include <span>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_stringlist.h"
#include "OPENGL/gl_bsp.h"
#include "OPENGL/gl_preprocess.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sectorloops.h"
#include "gl_fixture.h"
#include "harness/wt_run.h"
#include "harness/wt_scenarios.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/g_flowstate.h"
#include "world/gl_lumps.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_player.h"

namespace {

constexpr int32_t TICS = 350;

bool NoBuilder(const std::vector<std::string>&, bool) { return false; }

// The BSP the set-up loaded, index by index (sectors, lines and sides are
// in the world hash).
std::string LevelArrays() {
  std::string out;
  auto put = [&out](std::initializer_list<int64_t> values) {
    for (int64_t v : values) out += std::to_string(v) + ' ';
    out += '\n';
  };
  put({NumVertexes, NumSegs, NumSubsectors, NumNodes});
  for (const vertex_t& v : std::span(Vertexes, NumVertexes)) put({v.x, v.y});
  for (const seg_t& s : std::span(Segs, NumSegs))
    put({s.Vertex1 - Vertexes, s.Vertex2 - Vertexes, s.offset, s.angle, s.sidedef ? s.sidedef - Sides : -1,
         s.linedef ? s.linedef - Lines : -1, s.FrontSector ? s.FrontSector - Sectors : -1,
         s.BackSector ? s.BackSector - Sectors : -1, s.miniseg});
  for (const subsector_t& s : std::span(Subsectors, NumSubsectors))
    put({s.Sector - Sectors, s.numlines, s.firstline, s.flags});
  for (const node_t& n : std::span(Nodes, NumNodes)) {
    put({n.x, n.y, n.dx, n.dy, n.children[0], n.children[1]});
    for (const auto& box : n.bbox) put({box[0], box[1], box[2], box[3]});
  }
  return out;
}

std::string g_arrays;
void (*g_populate)() = nullptr;
// Before the scenario's objects: what the set-up alone left.
void KeepArraysThenPopulate() {
  g_arrays = LevelArrays();
  if (g_populate) g_populate();
}

// The console player's view, as the OpenGL build draws it after a tic. Its
// one world write, the seen mark (0x100) of the lines whose walls it added,
// is counted and taken back: the rest must match the play without frames.
int32_t g_marked = 0;
bool g_otherflags = false;
void DrawView() {
  constexpr int16_t SEEN = 0x100;
  std::vector<int16_t> flags(static_cast<size_t>(NumLines));
  for (int32_t i = 0; i < NumLines; i++) flags[i] = Lines[i].flags;
  R_RenderPlayerView(&players[consoleplayer]);
  for (int32_t i = 0; i < NumLines; i++) {
    g_otherflags |= (Lines[i].flags & ~SEEN) != (flags[i] & ~SEEN);
    g_marked += (Lines[i].flags & SEEN) && !(flags[i] & SEEN);
    Lines[i].flags = flags[i];
  }
}

// The walk's hand-overs, counted on their way to the renderer's own.
TGLWalkCalls g_walkcalls;
int32_t g_walls = 0, g_flats = 0;
void CountWall(seg_t* seg) {
  g_walls++;
  g_walkcalls.addwall(seg);
}
void CountFlats(int32_t subsector, const GLPlane* floor, const GLPlane* ceiling) {
  g_flats++;
  g_walkcalls.addflats(subsector, floor, ceiling);
}

struct TPlay {
  traceresult_t trace;
  std::string arrays;
};

class GLPlayDeterminism : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);  // the node cache goes here
    ND_ProgramRunner = NoBuilder;
  }
  void TearDown() override {
    GL_InstallLevelSetup(false);
    ND_ProgramRunner = runner_;
    EXPECT_EQ(chdir(previous_), 0);
    GLContextTest::TearDown();
  }

  // The steering scenario's script and objects on its two rooms, with the
  // map's own v5 GL nodes or without.
  traceoptions_t Options(bool glnodes) {
    const tracescenario_t* scenario = WT_FindScenario("steer");
    EXPECT_NE(scenario, nullptr);
    traceoptions_t options;
    std::string error;
    EXPECT_TRUE(WT_ScenarioOptions(*scenario, dir_.Path(), options, error)) << error;
    options.tics = TICS;
    g_populate = options.populate;
    options.populate = KeepArraysThenPopulate;
    if (!glnodes) return options;
    TMapBuilder map = scenario->map();
    TWadWriter bare;
    map.Write(bare);
    EXPECT_TRUE(bare.SaveToFile(options.wad));
    TDStringList files;
    files.Add(options.wad);
    W_InitMultipleFiles(files);
    const uint32_t sum = ND_MapChecksum(W_CheckNumForName(map.name));
    W_ShutDown();
    TwoRoomsGLLumps(5).AddTo(map, "GL_" + map.name, FormatText("CHECKSUM=0x%08X", sum));
    TWadWriter wad;
    map.Write(wad);
    options.wad = dir_.File("glnodes.wad");
    EXPECT_TRUE(wad.SaveToFile(options.wad));
    return options;
  }

  static TPlay Play(const traceoptions_t& options, bool glsetup) {
    GL_InstallLevelSetup(glsetup);
    // A run's reset frees the zone the last run's polygons lay in.
    glx_SectorLoops = nullptr;
    TPlay play;
    std::string error;
    EXPECT_TRUE(WT_RunTrace(options, play.trace, error)) << error;
    GL_InstallLevelSetup(false);
    // The OpenGL set-up's last step built the flat polygons.
    EXPECT_EQ(glx_SectorLoops != nullptr, glsetup);
    play.arrays = g_arrays;
    EXPECT_EQ(play.trace.hashes.size(), static_cast<size_t>(TICS));
    return play;
  }

  TTempDir dir_;

 private:
  char previous_[4096] = {};
  TProgramRunner runner_ = ND_ProgramRunner;
};

TEST_F(GLPlayDeterminism, BothSetUpsLoadTheSameLevelAndPlayTheSameTics) {
  for (bool glnodes : {true, false}) {
    SCOPED_TRACE(glnodes ? "in-map v5 GL nodes" : "standard nodes");
    const traceoptions_t options = Options(glnodes);
    const TPlay plain = Play(options, false);
    const TPlay gl = Play(options, true);
    EXPECT_EQ(glx_GLNodesVersion, glnodes ? 5 : 0);
    EXPECT_EQ(plain.arrays, gl.arrays);
    EXPECT_EQ(WT_CompareTraces(plain.trace, gl.trace), "");
    // The GL nodes' extra vertex splits the left room's south wall.
    EXPECT_EQ(NumVertexes, glnodes ? 7 : 6);
  }
}

TEST_F(GLPlayDeterminism, AFrameAfterEveryTicLeavesThePlayAsItWas) {
  std::vector<uint8_t> maps(34 * 256, 0);
  TKeep<uint8_t*, uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t> keep{
      Colormaps, ActiveColormaps, ActiveColormapsSize, ColormapsSize, screenblocks, viewwidth, viewheight};
  Colormaps = ActiveColormaps = maps.data();
  ActiveColormapsSize = ColormapsSize = static_cast<int32_t>(maps.size());
  R_ResetViewSetup();
  screenblocks = 11;
  R_ExecuteSetViewSize();
  traceoptions_t options = Options(true);
  const TPlay plain = Play(options, true);
  options.frame = DrawView;
  const uint8_t frame = glx_FrameNumber;
  g_walls = g_flats = g_marked = 0;
  g_otherflags = false;
  g_walkcalls = glx_WalkCalls;
  glx_WalkCalls.addwall = CountWall;
  glx_WalkCalls.addflats = CountFlats;
  const TPlay drawn = Play(options, true);
  glx_WalkCalls = g_walkcalls;
  EXPECT_EQ(static_cast<uint8_t>(glx_FrameNumber - frame), static_cast<uint8_t>(TICS));
  // Every frame walked the level: some walls and a flat at least.
  EXPECT_GE(g_walls, TICS);
  EXPECT_GE(g_flats, TICS);
  EXPECT_GE(g_marked, TICS);
  EXPECT_FALSE(g_otherflags);
  R_ResetViewSetup();
  EXPECT_EQ(WT_CompareTraces(plain.trace, drawn.trace), "");
}

}  // namespace
