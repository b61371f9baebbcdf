// The renderer's start-up: the features an extension list carries, swap
// control, the order of the sub-systems' release, and on Mesa's software
// rasteriser the driver lines and the default state.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/gl_renderer.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_precalc.h"
#include "gl_fixture.h"
#include "texture_fixture.h"
#include "world/p_setup.h"
#include "support/test_support.h"
#include "world/p_level.h"

namespace {

// Start-up and shut-down are exercised in two ways. The GLStartUp tests run without a context: its
// SetUp puts recorders into the table of sub-system calls, so the code under test leaves names in
// `trace` instead of touching GL, and each test compares that order with the expected one. The
// GLRendererStartUp tests call Open() for a real context and then read back either the printed
// driver lines or the GL state. Printed text is gathered by a TCapturePrint that must exist before
// the call it observes, and is compared whole or searched line by line.
constexpr const char* NOMULTITEXTURE =
    "I_Warning: glx_InitExtensions(): GL_ARB_MULTITEXTURE extension not supported, lightmap will be disabled\r\n";
constexpr const char* NOTEXTURE3D =
    "I_Warning: glx_InitExtensions(): GL_EXT_TEXTURE3D extension not supported, lightmap will be disabled\r\n";
// The tests compare the complete captured text with this, so a warning printed twice fails just as
// a missing one does.
constexpr const char* NOSWAPCONTROL = "I_Warning: glx_VSync(): wglSwapIntervalEXT() not assigned\r\n";

// The names of the sub-system calls in the order made.
std::vector<std::string> trace;

void Record(const char* name) { trace.emplace_back(name); }

// Begins with a copy of the current table, so an entry that is not replaced below keeps the
// function it had. The recorders reach `trace` at namespace level and therefore need no captures.
TGLRendererCalls RecordingCalls() {
  TGLRendererCalls calls = glx_RendererCalls;
  // The list number goes into the entry, as in "list 7", so a test can tell which lists were
  // deleted and in what order.
  calls.deletelist = [](int32_t list) { trace.push_back("list " + std::to_string(list)); };
  calls.cleanwalltextures = [] { Record("glx_CleanWallTextures"); };
  calls.cleanlumptextures = [] { Record("glx_CleanLumpTextures"); };
  calls.releasemodeltextures = [] { Record("SC_ReleaseModelTextures"); };
  calls.freeskydome = [] { Record("glx_FreeSkyDome"); };
  calls.dynamiclightsdone = [] { Record("GL_DynamicLightsDone"); };
  calls.shutdownshadows = [] { Record("glx_ShutDownShadows"); };
  calls.shutdownmodeldefinitions = [] { Record("SC_ShutDownModelDefinitions"); };
  calls.shutdownvoxels = [] { Record("glx_ShutDownVoxels"); };
  calls.shutdownlightmap = [] { Record("glx_ShutDownLightmap"); };
  calls.clipperfree = [] { Record("glx_ClipperFree"); };
  calls.automaplistfree = [] { Record("glx_AutomapListFree"); };
  calls.automaplistinit = [] { Record("glx_AutomapListInit"); };
  return calls;
}

class GLStartUp : public ::testing::Test {
 protected:
  // The recorders go in after the reset; installed before it, they would be lost if the reset
  // touched the table. `trace` is shared by all the tests and has to be emptied for each.
  void SetUp() override {
    glx_ResetInitState();
    trace.clear();
    glx_RendererCalls = RecordingCalls();
  }
  void TearDown() override { glx_ResetInitState(); }
  // Constructed together with the fixture, before SetUp runs, so it is given the flags as they
  // stood before the reset.
  TKeep<bool, bool, bool> keep_{gl_texture_filter_anisotropic, gl_uselightmaps, gl_started};
};

// Multitexture counts as present when listed or from version 1.3, 3D textures when listed or from
// 1.2, and the lightmap needs both. With no names, "1.2" lacks multitexture alone; with
// multitexture listed, "1.1.5" lacks 3D textures alone. When both are absent the log holds just
// the multitexture line. Names must match whole, so GL_ARB_MULTITEXTURE_X does not count, and text
// after the version number is ignored.
TEST_F(GLStartUp, TheExtensionListDecidesAnisotropyAndTheLightmap) {
  struct {
    std::vector<const char*> names;
    const char* version;
    bool anisotropic, capable, uselightmaps;
    std::string log;
  } const cases[] = {
      {{"GL_ARB_MULTITEXTURE", "GL_EXT_TEXTURE3D"}, "1.1", false, true, true, ""},
      {{"GL_EXT_TEXTURE3D"}, "1.1", false, false, false, NOMULTITEXTURE},
      {{"GL_ARB_MULTITEXTURE"}, "1.1", false, false, false, NOTEXTURE3D},
      {{"GL_ARB_MULTITEXTURE_X", "GL_EXT_TEXTURE3D"}, "1.1", false, false, false, NOMULTITEXTURE},
      {{}, "", false, false, false, NOMULTITEXTURE},
      // Core features of the version count as listed.
      {{"GL_ARB_MULTITEXTURE"}, "1.2 Mesa", false, true, true, ""},
      {{}, "1.2", false, false, false, NOMULTITEXTURE},
      {{}, "1.3", false, true, true, ""},
      {{"GL_ARB_MULTITEXTURE"}, "1.1.5", false, false, false, NOTEXTURE3D},
      {{}, "4.5 (Compatibility Profile) Mesa 22.3.6", false, true, true, ""},
      {{"GL_EXT_TEXTURE_FILTER_ANISOTROPIC", "GL_ARB_MULTITEXTURE", "GL_EXT_TEXTURE3D"}, "1.1", true, true, true,
       "enabled anisotropic texture filtering\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.names.empty() ? "(none)" : c.names[0]) + " / " + c.version);
    TDStringList list;
    for (const char* name : c.names) list.Add(name);
    // Both lightmap flags are raised again for each row, because a row that lacks an extension
    // clears them and the next row would inherit that.
    gl_uselightmaps = true;
    // Starts from the opposite of the expected value, so the call has to write the flag in both
    // directions; a flag left alone fails every row.
    gl_texture_filter_anisotropic = !c.anisotropic;
    glx_LightmapCapable = true;
    trace.clear();
    TCapturePrint capture;
    glx_InitExtensions(list, c.version);
    EXPECT_EQ(capture.Text(), c.log);
    EXPECT_EQ(gl_texture_filter_anisotropic, c.anisotropic);
    EXPECT_EQ(glx_LightmapCapable, c.capable);
    EXPECT_EQ(gl_uselightmaps, c.uselightmaps);
    // The automap lists are set up exactly once whatever the extensions are, even when the
    // lightmap is refused.
    EXPECT_EQ(trace, std::vector<std::string>{"glx_AutomapListInit"});
  }
}

// The limit is 256, the length of the lightmap's two long sides: 255 is refused and 256 accepted.
// Only the capability is cleared here; unlike the extension check, this one leaves the user's
// gl_uselightmaps alone and prints nothing.
TEST_F(GLStartUp, ASmall3DTextureSizeClearsTheLightmapSilently) {
  struct {
    int32_t size;
    bool capable;
  } const cases[] = {{128, false}, {255, false}, {256, true}, {2048, true}};
  for (const auto& c : cases) {
    glx_LightmapCapable = true;
    gl_uselightmaps = true;
    gl_max3dtexsize = c.size;
    TCapturePrint capture;
    glx_CheckLightmapTextureSize();
    EXPECT_EQ(glx_LightmapCapable, c.capable) << c.size;
    EXPECT_TRUE(gl_uselightmaps);
    EXPECT_EQ(capture.Text(), "");
  }
  // The size check may lower the capability but not raise it, so a size of 2048 does not bring
  // back a lightmap that was ruled out earlier.
  glx_LightmapCapable = false;
  gl_max3dtexsize = 2048;
  glx_CheckLightmapTextureSize();
  EXPECT_FALSE(glx_LightmapCapable) << "a missing extension is not undone";
}

// A driver whose interval is `interval`; set answers `answer` and takes the
// value only when it answers 0 and `takes` is set.
struct TSwapStub {
  // Get and Set are handed over as plain functions without an object, so the stub's state is
  // static. It survives from test to test, and each user must set all four members first.
  static inline int interval = 0, answer = 0;
  static inline bool takes = true;
  static inline std::vector<int> asked;
  static int Get() { return interval; }
  static int Set(int value) {
    // Noted before the answer is decided, so refused requests are counted too.
    asked.push_back(value);
    if (answer == 0 && takes) interval = value;
    return answer;
  }
};
constexpr TGLSwapControl SWAPSTUB = {TSwapStub::Get, TSwapStub::Set};

TEST_F(GLStartUp, SwapControlSetsTheIntervalOnlyWhenItDiffers) {
  glx_SwapControl = &SWAPSTUB;
  TSwapStub::interval = 0;
  TSwapStub::answer = 0;
  TSwapStub::takes = true;
  TSwapStub::asked.clear();
  TCapturePrint capture;
  // The argument is the reverse of the interval: glx_VSync(0) wants interval 1 and glx_VSync(1)
  // wants 0. From interval 0 the first call asks for 1, the second finds it in place, the third
  // asks for 0 and the fourth is again silent, which leaves {1, 0} in `asked`.
  EXPECT_TRUE(glx_VSync(0));
  EXPECT_TRUE(glx_VSync(0));
  EXPECT_TRUE(glx_VSync(1));
  EXPECT_TRUE(glx_VSync(1));
  EXPECT_EQ(TSwapStub::asked, (std::vector<int>{1, 0}));
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(GLStartUp, WithoutSwapControlOneWarningAndNoFurtherRequests) {
  struct {
    int answer;
    bool takes;
  } const drivers[] = {{-1, false}, {0, false}};  // refuses; accepts and keeps its interval
  for (const auto& driver : drivers) {
    // Each driver has to produce its own warning, so the state left by the previous one is reset,
    // and the stub is attached again after that.
    glx_ResetInitState();
    glx_SwapControl = &SWAPSTUB;
    TSwapStub::interval = 0;
    TSwapStub::answer = driver.answer;
    TSwapStub::takes = driver.takes;
    TSwapStub::asked.clear();
    TCapturePrint capture;
    EXPECT_FALSE(glx_VSync(0));
    EXPECT_FALSE(glx_VSync(0));
    // This call wants interval 0, which the driver already has, yet it still answers false: after
    // one failure swap control is given up. The second driver shows that an answer of 0 is not
    // enough, since the interval must really have changed.
    EXPECT_FALSE(glx_VSync(1));
    EXPECT_EQ(capture.Text(), NOSWAPCONTROL) << driver.answer;
    EXPECT_EQ(TSwapStub::asked, std::vector<int>{1});
    EXPECT_TRUE(glx_VSyncWarned);
  }
}

TEST_F(GLStartUp, ShutDownReleasesTheSubSystemsInOrderOnceStarted) {
  // Before the start-up there is nothing to release, so the first call must leave `trace` empty;
  // the exact comparison after the second call relies on that.
  gl_started = false;
  R_ShutDownOpenGL();
  EXPECT_TRUE(trace.empty());
  gl_started = true;
  R_ShutDownOpenGL();
  EXPECT_EQ(trace, (std::vector<std::string>{"glx_FreeSkyDome", "GL_DynamicLightsDone", "glx_ShutDownShadows",
                                             "SC_ShutDownModelDefinitions", "glx_ShutDownVoxels",
                                             "glx_ShutDownLightmap", "glx_ClipperFree", "glx_AutomapListFree"}));
}

// Lists 0 and -1 stand for sectors without one and are passed over. The others go in sector order,
// 7, 12, 3, not in numeric order, and the textures follow after the last list.
TEST_F(GLStartUp, LevelCleanUpDeletesEachSectorsListThenTheTextures) {
  TGLSectorLoop loops[5] = {};
  const int32_t lists[5] = {0, 7, -1, 12, 3};
  for (int32_t i = 0; i < 5; i++) loops[i].displaylist = lists[i];
  TKeep<TGLSectorLoop*, int32_t> keep{glx_SectorLoops, NumSectors};
  glx_SectorLoops = loops;
  NumSectors = 5;
  glx_CleanLevelMemory();
  EXPECT_EQ(trace, (std::vector<std::string>{"list 7", "list 12", "list 3", "glx_CleanWallTextures",
                                             "glx_CleanLumpTextures", "SC_ReleaseModelTextures"}));
  trace.clear();
  // NumSectors is still 5 here, so the null pointer alone has to keep the clean-up from walking
  // the sectors.
  glx_SectorLoops = nullptr;
  glx_CleanLevelMemory();
  EXPECT_EQ(trace.size(), 3u) << "no level prepared: the textures only";
}

TEST_F(GLStartUp, TheRendererStartUpBuildsTheSharedDataAndItsShutDownEndsWithOpenGL) {
  gl_started = false;
  TTextureLumps lumps;
  Z_Init();
  W_ShutDown();
  V_ResetPaletteState();
  lumps.AddLumps();
  // The 256-byte REDFOG lump lies between the C_ separators, which makes it the single custom
  // colormap counted below. Each of its bytes is palette index 7.
  lumps.wad.AddSeparator("C_START");
  AddLump(lumps.wad, "REDFOG", std::string(256, '\x07'));
  lumps.wad.AddSeparator("C_END");
  lumps.LoadDirectory();
  TKeep<void (*)()> keephook(P_LevelSetupHooks.PrecacheLevel);
  TCapturePrint capture;
  GL_InitRenderer();
  // Each search starts where the previous step was found, so the steps must appear in this order,
  // while other output may stand between them.
  size_t at = 0;
  for (const char* step :
       {"R_InitAspect\r\n", "R_InitData\r\n", "R_InitCustomColormaps\r\n", "R_InitRippleEffects\r\n",
        "R_InitInterpolations\r\n", "R_InitPointToAngle\r\n", "R_InitTables\r\n", "R_SetViewSize\r\n",
        "R_InitPlanes\r\n", "R_InitLightTables\r\n", "R_InitSkyMap\r\n", "R_InitTranslationsTables\r\n",
        "R_InitPrecalc\r\n"}) {
    at = capture.Text().find(step, at);
    ASSERT_NE(at, std::string::npos) << step << capture.Text();
  }
  ASSERT_NE(ColorFactorTables, nullptr);
  // 255 * 128 >> 8 is 32640 / 256, cut to 127, and the red table holds it already shifted into
  // bits 16 to 23.
  EXPECT_EQ(ColorFactorTables[128].red[255], (255 * 128 >> 8) << 16);
  EXPECT_EQ(TextureCount, 4);
  EXPECT_GT(FlatCount, 0);
  ASSERT_EQ(CustomColormapCount, 1);
  // Entry 7 of the grey palette is (7, 7, 7): a grey tint.
  EXPECT_NEAR(CustomColormaps[0].TintRed, 1 / 3.0f, 1e-5);
  EXPECT_NEAR(CustomColormaps[0].FogDensityFactor, 9.0f, 1e-4);
  EXPECT_EQ(P_LevelSetupHooks.PrecacheLevel, &R_PrecacheLevelLumps);
  for (const char* name : {"mediumresolution", "normalres", "displayresolution", "fullscreen",
                           "use32bittexturepaletteeffects", "useexternaltextures"})
    EXPECT_TRUE(C_CmdExists(name)) << name;
  // The commands were registered by the start-up just checked. The captured text is emptied as
  // well, because the shut-down's output is compared as a whole.
  C_ResetCmds();
  capture.Clear();
  GL_ShutDownRenderer();
  EXPECT_EQ(capture.Text(),
            "\r\nR_ShutDownLightBoost\r\nR_ShutDownInterpolation\r\nR_ShutDownPrecalc\r\nR_ShutDownCustomColormaps"
            "\r\nR_ShutDownSprites\r\nR_FreeMemory\r\nR_ShutDownOpenGL\r\n");
  EXPECT_EQ(ColorFactorTables, nullptr);
  EXPECT_EQ(CustomColormapCount, 0);
  EXPECT_EQ(TextureCount, 0);
  // The hook is taken out again, so a later level set-up cannot call into a renderer that has been
  // shut down.
  EXPECT_EQ(P_LevelSetupHooks.PrecacheLevel, nullptr);
  lumps.Free();
}

// On the software rasteriser, through the video start-up.
class GLRendererStartUp : public GLContextTest {
 protected:
  void TearDown() override {
    GLContextTest::TearDown();
    glx_ResetInitState();
  }
  TKeep<bool, bool, int32_t> keep_{devparm, gl_texture_filter_anisotropic, fog_density};
};

// Splits at "\r\n" and drops an unterminated tail: "a\r\nb" gives just "a". An empty line is kept
// as an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Searching backwards from position 0 can match at the start of the line only, so this is a prefix
// test. The line at `from` is included, and npos means that no line fits.
size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < lines.size(); i++)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return std::string::npos;
}

// Whether the headless driver keeps a swap interval differs between Mesa
// versions: either it does, or it is reported once.
TEST_F(GLRendererStartUp, TheDriverIsReportedInOrderAndMissingSwapControlOnce) {
  // Keeps the extension list out of the output, which the two npos checks below confirm. The
  // anisotropy flag also starts false, so finding it true later shows that the start-up set it.
  devparm = false;
  gl_texture_filter_anisotropic = false;
  TCapturePrint capture;
  Open();
  // Whether the driver honours the interval is taken from the first answer, and the second call
  // must agree with it. The warning count and glx_VSyncWarned are then derived from this one
  // value.
  const bool offered = glx_VSync(0);
  EXPECT_EQ(glx_VSync(1), offered);
  const std::vector<std::string> lines = Lines(capture.Text());
  size_t at = 0;
  for (const char* prefix : {"GL_VENDOR: ", "GL_RENDERER: ", "GL_VERSION: ", "GL_MAX_TEXTURE_SIZE=",
                             "GL_MAX_3D_TEXTURE_SIZE=", "Using default texture format."}) {
    at = FindLine(lines, prefix, at);
    ASSERT_NE(at, std::string::npos) << prefix;
  }
  EXPECT_EQ(FindLine(lines, "GL_EXTENSIONS:"), std::string::npos);
  EXPECT_EQ(FindLine(lines, "  GL_"), std::string::npos);
  EXPECT_NE(FindLine(lines, "GL_RENDERER: llvmpipe"), std::string::npos);
  EXPECT_NE(FindLine(lines, "enabled anisotropic texture filtering"), std::string::npos);
  EXPECT_TRUE(gl_texture_filter_anisotropic);
  EXPECT_TRUE(glx_LightmapCapable);
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  EXPECT_NE(FindLine(lines, "GL_MAX_TEXTURE_SIZE=" + std::to_string(size)), std::string::npos);
  size_t warnings = 0;
  for (const std::string& line : lines) warnings += line == "I_Warning: glx_VSync(): wglSwapIntervalEXT() not assigned";
  EXPECT_EQ(warnings, offered ? 0u : 1u);
  EXPECT_EQ(glx_VSyncWarned, !offered);
}

TEST_F(GLRendererStartUp, WithDevparmEveryExtensionIsListedUpperCased) {
  devparm = true;
  TCapturePrint capture;
  Open();
  const std::vector<std::string> lines = Lines(capture.Text());
  const size_t heading = FindLine(lines, "GL_EXTENSIONS:");
  ASSERT_NE(heading, std::string::npos);
  // A missing version line fails here too, because npos is larger than any index.
  EXPECT_LT(FindLine(lines, "GL_VERSION: "), heading);
  EXPECT_EQ(lines[heading + 1].rfind("  GL_", 0), 0u);
  EXPECT_NE(FindLine(lines, "  GL_ARB_MULTITEXTURE", heading), std::string::npos);
  EXPECT_NE(FindLine(lines, "  GL_EXT_TEXTURE3D", heading), std::string::npos);
  // The extension lines form one run, indented by two spaces, directly after the heading; the
  // first line without the indent ends it.
  for (size_t i = heading + 1; i < lines.size() && lines[i].rfind("  ", 0) == 0; i++)
    for (char c : lines[i]) EXPECT_FALSE(c >= 'a' && c <= 'z') << lines[i];
}

TEST_F(GLRendererStartUp, TheDefaultStateIsTheOneEveryPhaseAssumes) {
  // A setting of 100 must arrive as the GL fog density 0.1, a thousandth of it.
  fog_density = 100;
  Open();
  glx_Init(gl_screenwidth, gl_screenheight);
  auto integer = [](GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  };
  auto floats = [](GLenum name, int count) {
    // Room for four values, because colours write that many; `count` then trims the result for
    // states that have one.
    GLfloat value[4] = {};
    glGetFloatv(name, value);
    return std::vector<float>(value, value + count);
  };
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_FLAT);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
  EXPECT_EQ(floats(GL_ALPHA_TEST_REF, 1), std::vector<float>{0.5f});
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLint env = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(env, GL_MODULATE);
  for (GLenum coord : {GL_S, GL_T, GL_Q}) {
    GLint mode = 0;
    glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR) << coord;
  }
  // The generation modes are prepared but left switched off, so a phase that needs them only has
  // to enable them. Fog, checked below, is treated the same way.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_Q));
  GLfloat plane[4] = {};
  // With eye-linear generation this plane makes the Q coordinate the z of the point in eye space.
  glGetTexGenfv(GL_Q, GL_EYE_PLANE, plane);
  EXPECT_EQ(std::vector<float>(plane, plane + 4), (std::vector<float>{0, 0, 1, 0}));
  EXPECT_EQ(integer(GL_FOG_MODE), GL_EXP);
  EXPECT_EQ(floats(GL_FOG_DENSITY, 1), std::vector<float>{0.1f});
  EXPECT_EQ(floats(GL_FOG_COLOR, 4), (std::vector<float>{0, 0, 0, 0}));
  // Start and end matter to linear fog alone, so they have no effect in the exponential mode and
  // simply hold GL's defaults.
  EXPECT_EQ(floats(GL_FOG_START, 1), std::vector<float>{0});
  EXPECT_EQ(floats(GL_FOG_END, 1), std::vector<float>{1});
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_EQ(floats(GL_COLOR_CLEAR_VALUE, 4), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(floats(GL_DEPTH_CLEAR_VALUE, 1), std::vector<float>{1});
}

TEST_F(GLRendererStartUp, TheLightColourIsTheCurrentColour) {
  Open();
  // The first argument fills red, green and blue alike and the second is the alpha. Both values
  // are exact in binary, so they can be compared without a tolerance.
  glx_SetLightColorAlpha(0.25f, 0.5f);
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.5f}));
}

}  // namespace
