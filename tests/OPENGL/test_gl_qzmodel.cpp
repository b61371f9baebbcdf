// Script-built and command-list models: the loader's frames, nested replays
// and ".DMX" reader, the model's choice of frame, its files and messages,
// and its draws in GL (the state it hands back, the golden quad).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Base/m_stream.h"
#include "OPENGL/gl_mdlloader.h"
#include "OPENGL/gl_models.h"
#include "OPENGL/gl_qzmodel.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "gl_golden.h"
#include "support/test_support.h"

namespace {

// Builds model scripts and binary command lists as strings, feeds them to TQZModelLoader and
// TQZModel, and checks what comes out: recorded commands, replay order, chosen frame, printed
// text, GL state and pixels. The loader tests work in memory, the file tests write to a temporary
// directory and load without opening a GL context, and the drawing tests open one each. A loader
// keeps its commands, frame list and current frame between loads, so tests that load twice or
// merge files depend on the order of the loads.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Low byte first whatever the host's own order: 1 becomes 01 00 00 00.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>(v >> (8 * i));
}

// Copies the bits instead of converting the value, so 1.5f goes out as 0x3FC00000.
void PutFloat(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}

// A ".DMX" file: version, count, then the records given.
std::string Dmx(int32_t version, int32_t count, const std::vector<modelcommand_t>& commands) {
  std::string out;
  Put32(out, static_cast<uint32_t>(version));
  // Written as given, even if it does not match the records, so that a test can claim 1000 records
  // and supply three.
  Put32(out, static_cast<uint32_t>(count));
  // A record takes 24 bytes: the kind, four floats and the frame number.
  for (const modelcommand_t& c : commands) {
    Put32(out, c.kind);
    for (float a : {c.a1, c.a2, c.a3, c.a4}) PutFloat(out, a);
    Put32(out, static_cast<uint32_t>(c.frame));
  }
  return out;
}

// Taking the bytes by value gives the stream a writable buffer that lives until the load is over.
bool LoadDmx(TQZModelLoader& loader, std::string bytes) {
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  return loader.LoadFromStream(stream);
}

// The first argument of every command a replay of the frame issues.
std::vector<float> Replayed(TQZModelLoader& loader, int32_t frame) {
  // The scripts give their vertices different x values, so this list shows which commands ran and
  // in what order.
  std::vector<float> seen;
  loader.Replay(frame, [&](const modelcommand_t& c) { seen.push_back(c.a1); });
  return seen;
}

void RunQuiet(TQZModelLoader& loader, const std::string& script) {
  TCapturePrint quiet;
  ASSERT_TRUE(loader.RunScript(script)) << quiet.Text();
}

// The first vertex comes before any SetFrame and so belongs to frame 0. The frames are 0, 5 and
// 10, and the gaps between them matter to the tests of frame choice.
const char* const kThreeFrames =
    "model m; begin glVertex3f(0, 0, 0); SetFrame(5); glVertex3f(5, 0, 0); SetFrame(10); glVertex3f(10, 0, 0); end.";

}  // namespace

TEST(QZModelLoader, NestedFramesReplayEachFrameOnceAndStopAtTwentyLevels) {
  TQZModelLoader cycle;
  // Replaying frame 1 issues 1, enters frame 2 for its 2, skips the call back to frame 1 because
  // that is still being replayed, and returns for 1.5. A frame that has finished may be called
  // again, as the next test but one does.
  RunQuiet(cycle, "model m; begin SetFrame(1); glVertex3f(1, 0, 0); CallFrame(2); glVertex3f(1.5, 0, 0);"
                  " SetFrame(2); glVertex3f(2, 0, 0); CallFrame(1); end.");
  EXPECT_EQ(Replayed(cycle, 1), (std::vector<float>{1, 2, 1.5f}));
  EXPECT_EQ(Replayed(cycle, 2), (std::vector<float>{2, 1, 1.5f}));
  EXPECT_EQ(Replayed(cycle, 3), std::vector<float>{});

  TQZModelLoader chain;
  RunQuiet(chain, "model m; var i: integer; begin for i := 0 to 24 do begin SetFrame(i); glVertex3f(i, 0, 0);"
                  " CallFrame(i + 1); end; end.");
  EXPECT_EQ(chain.framelist.Count(), 26) << "the last call's target counts as a frame";
  std::vector<float> levels;
  // Frame 0 is the first level, so twenty levels reach frame 19 and its call of frame 20 is
  // dropped. Started at frame 10, the chain runs out by itself after frames 10 to 24, which makes
  // 15 vertices.
  for (int i = 0; i < 20; i++) levels.push_back(static_cast<float>(i));
  EXPECT_EQ(Replayed(chain, 0), levels);
  EXPECT_EQ(Replayed(chain, 10).size(), 15u);
}

TEST(QZModelLoader, AReplayIssuesABoundedNumberOfCommands) {
  TQZModelLoader loader;
  // Each frame calls the next one three times: 3^19 calls of the last.
  RunQuiet(loader, "model m; var i: integer; begin for i := 0 to 19 do begin SetFrame(i); glVertex3f(i, 0, 0);"
                   " CallFrame(i + 1); CallFrame(i + 1); CallFrame(i + 1); end; end.");
  // Frames 0 to 19 just fit the twenty levels, so the depth limit alone would let more than a
  // billion vertices through and the command limit has to end the replay. The second replay must
  // stop at the same count without repeating the warning.
  TCapturePrint capture;
  int64_t first = 0, second = 0;
  loader.Replay(0, [&](const modelcommand_t&) { first++; });
  loader.Replay(0, [&](const modelcommand_t&) { second++; });
  EXPECT_GT(first, 0);
  EXPECT_LE(first, MDL_MaxReplayCommands);
  EXPECT_EQ(second, first);
  EXPECT_EQ(capture.Text(), "I_Warning: TQZModelLoader.Replay(): Too many commands in frame 0\r\n");
}

TEST(QZModelLoader, RecordingStopsAtItsLimitWithOneWarning) {
  TQZModelLoader loader;
  TCapturePrint capture;
  // Two calls go beyond the limit: both are dropped, and the second shows that the warning is not
  // repeated.
  for (int32_t i = 0; i < MDL_MaxCommands + 2; i++) loader.AddCommand(MDC_glVertex3f, 1, 2, 3);
  EXPECT_EQ(loader.CommandCount(), MDL_MaxCommands);
  EXPECT_EQ(capture.Text(), "I_Warning: TQZModelLoader.AddCommand(): Too many commands\r\n");
  loader.Clear();
  EXPECT_EQ(loader.CommandCount(), 0);
  EXPECT_EQ(loader.framelist.Count(), 0);
}

TEST(QZModelLoader, CommandListsReplaceTheCommandsWhenTheirHeaderIsSound) {
  const std::vector<modelcommand_t> three = {
      {MDC_glBegin, 7, 0, 0, 0, 3}, {MDC_glVertex3f, 1.5f, -2, 3, 0, 3}, {99, 4, 0, 0, 0, 8}};
  TQZModelLoader loader;
  // Gives the loader a command and a current frame of its own, to show that loading a list
  // replaces the first and keeps the second.
  RunQuiet(loader, "model m; begin SetFrame(4); glEnd; end.");
  ASSERT_TRUE(LoadDmx(loader, Dmx(1, 3, three)));
  ASSERT_EQ(loader.CommandCount(), 3);
  EXPECT_EQ(loader.Command(1).kind, MDC_glVertex3f);
  EXPECT_EQ(loader.Command(1).a2, -2.0f);
  EXPECT_EQ(loader.Command(1).frame, 3);
  EXPECT_EQ(loader.currentframe, 4) << "the current frame stays";
  // The records name frames 3, 3 and 8: a repeated number is listed once, and frame 4 of the
  // replaced script is gone.
  ASSERT_EQ(loader.framelist.Count(), 2);
  EXPECT_EQ(loader.framelist.Get(1), 8);
  // An unknown kind reaches the replay's receiver; GL ignores it.
  EXPECT_EQ(Replayed(loader, 8), std::vector<float>{4});

  // Refused headers leave the loader as it was.
  for (const std::string& bad : {Dmx(2, 0, {}), Dmx(1, -1, {}), Dmx(0, 3, three), std::string("\x01\x00\x00", 3),
                                 std::string("\x01\x00\x00\x00\x01\x00", 6)})
    EXPECT_FALSE(LoadDmx(loader, bad));
  // The headers above have a wrong version, a negative count, or end inside the version or the
  // count. Old commands may be dropped only once both fields are read and accepted.
  EXPECT_EQ(loader.CommandCount(), 3);

  // A count beyond the file keeps the whole records there are.
  std::string shortfile = Dmx(1, 1000, three);
  // The full file is 8 + 3 * 24 = 80 bytes. Cut to 70, it holds two whole records and 14 bytes of
  // the third, which are ignored.
  shortfile.resize(shortfile.size() - 10);
  ASSERT_TRUE(LoadDmx(loader, shortfile));
  EXPECT_EQ(loader.CommandCount(), 2);
  // A count of zero is valid and empties the loader, even with records behind it.
  ASSERT_TRUE(LoadDmx(loader, Dmx(1, 0, three)));
  EXPECT_EQ(loader.CommandCount(), 0);
  EXPECT_EQ(loader.framelist.Count(), 0);
}

TEST(QZModelLoader, StoredIntegersRoundHalvesToEven) {
  EXPECT_EQ(MDL_RoundArgument(2.5f), 2);
  EXPECT_EQ(MDL_RoundArgument(3.5f), 4);
  EXPECT_EQ(MDL_RoundArgument(-0.5f), 0);
  // A plain C++ cast is undefined for values an int32_t cannot hold and for NaN, so a fixed result
  // is required here.
  EXPECT_EQ(MDL_RoundArgument(1e20f), INT32_MIN);
  EXPECT_EQ(MDL_RoundArgument(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
}

class QZModelFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFile(dir_.File(name), bytes);
    return dir_.File(name);
  }
  // Offsets of 0 and scales of 128 leave the model's size and place unchanged, since both are
  // divided by 128.
  std::unique_ptr<TQZModel> Load(const std::string& file, const std::vector<std::string>* merge = nullptr) {
    TCapturePrint quiet;
    return std::make_unique<TQZModel>(file, 0, 0, 0, 128, 128, 128, merge);
  }

 private:
  TTempDir dir_;
};

TEST_F(QZModelFiles, RecordedFramesAreSteppedThroughInFrameNumberOrder) {
  auto model = Load(Write("three.qzmodel", kThreeFrames));
  ASSERT_EQ(model->framecount, 3);
  // A display list is made when its frame is first drawn, so loading needs no GL context and
  // leaves each entry 0.
  EXPECT_EQ(model->displaylists, (std::vector<uint32_t>{0, 0, 0}));
  // Between 0 and 10 the fraction picks the nearest recorded frame: 0.3 points at 3, nearer to 5,
  // which is index 1, while 0.2 points at 2, nearer to 0. If one end was never recorded, as with 7
  // or -1, the other end is drawn whatever the fraction, and if both are missing the result is -1.
  static const struct {
    int32_t a, b;
    float f;
    int32_t index;  // into frames 0, 5, 10; -1 draws nothing
  } cases[] = {
      {0, 10, 0.5f, 1}, {0, 10, 0.3f, 1}, {0, 10, 0.2f, 0}, {0, 7, 0.5f, 0}, {7, 10, 0.5f, 2},
      {0, 10, 0.005f, 0}, {0, 10, 0.9995f, 2}, {0, 10, 0.995f, 2}, {5, 5, 0.5f, 1}, {10, -1, 0.7f, 2},
      {3, 7, 0.5f, -1}, {7, 7, 0.0f, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(model->InterpolatedIndexOf(c.a, c.b, c.f), c.index) << c.a << " " << c.b << " " << c.f;
  EXPECT_EQ(model->FrameIndexOf(10), 2);
  EXPECT_EQ(model->FrameIndexOf(1), -1);
}

TEST_F(QZModelFiles, AScriptWithoutFramesDrawsItsOneFrameForEveryNumber) {
  // The script has no model line, mixes both kinds of line end and has an upper-case extension,
  // and must still load.
  auto model = Load(Write("one.TXT", "begin\r\n  glBegin(GL_TRIANGLES);\n  glEnd;\nend."));
  ASSERT_EQ(model->framecount, 1);
  // Without a SetFrame the number asked for does not matter, whereas a model with recorded frames
  // answers -1 for one it lacks.
  for (int32_t frame : {0, 1, 42, -1}) EXPECT_EQ(model->FrameIndexOf(frame), 0) << frame;
  EXPECT_EQ(model->InterpolatedIndexOf(3, 4, 0.5f), 0);
}

// MODELDEF's model table reaches these classes by the file's extension.
TEST_F(QZModelFiles, TheModelTableMakesScriptAndCommandListModelsByExtension) {
  TCapturePrint quiet;
  for (const char* name : {"three.qzmodel", "three.TXT"}) {
    TModel model(Write(name, kThreeFrames), "", 0, 0, 0, 1, 1, 1, nullptr);
    EXPECT_EQ(model.modelkind, MODEL_SCRIPT) << name;
    const auto* script = dynamic_cast<const TQZModel*>(model.model.get());
    ASSERT_NE(script, nullptr) << name;
    EXPECT_EQ(script->framecount, 3) << name;
  }
  // The extension alone decides the kind: this file has no header to read, yet the model object is
  // made.
  TModel commands(Write("empty.dmx", ""), "", 0, 0, 0, 1, 1, 1, nullptr);
  EXPECT_EQ(commands.modelkind, MODEL_COMMANDS);
  EXPECT_NE(dynamic_cast<const TQZModel*>(commands.model.get()), nullptr);
}

TEST_F(QZModelFiles, LoadingPrintsScalesAndMergesFilesIntoOneLoader) {
  const std::string first = Write("a.qzmodel", "begin SetFrame(2); glVertex3f(1, 0, 0); end.");
  const std::string second = Write("b.txt", "begin glVertex3f(2, 0, 0); end.");
  std::vector<std::string> merge = {second};
  std::unique_ptr<TQZModel> made;
  {
    TCapturePrint capture;
    made = std::make_unique<TQZModel>(first, 8, 16, -32, 64, 128, 256, &merge);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and leaves room for later output, such as that of the merged file.
    EXPECT_EQ(capture.Text().rfind("  Found external model " + first + "\r\nCompile successful\r\n", 0), 0u)
        << capture.Text();
  }
  const TQZModel& model = *made;
  // Offsets and scales are in 128ths: 8 / 128 = 0.0625 and 64 / 128 = 0.5.
  EXPECT_EQ(model.xoffset, 0.0625f);
  EXPECT_EQ(model.yoffset, 0.125f);
  EXPECT_EQ(model.zoffset, -0.25f);
  EXPECT_EQ(model.xscale, 0.5f);
  EXPECT_EQ(model.yscale, 1.0f);
  EXPECT_EQ(model.zscale, 2.0f);
  // The second file goes on in the first one's current frame.
  ASSERT_EQ(model.framecount, 1);
  EXPECT_EQ(Replayed(made->loader, 2), (std::vector<float>{1, 2}));

  // A command list replaces what the scripts before it recorded.
  merge.push_back(Write("c.dmx", Dmx(1, 1, {{MDC_glVertex3f, 3, 0, 0, 0, 6}})));
  // The list now holds b.txt and then c.dmx, loaded in that order after the first file, so frame 2
  // with its two vertices is gone and only frame 6 is left.
  auto replaced = Load(first, &merge);
  ASSERT_EQ(replaced->framecount, 1);
  EXPECT_EQ(replaced->loader.framelist.Get(0), 6);
  // A command list of another version: no frames, nothing to draw.
  auto empty = Load(Write("v2.dmx", Dmx(2, 1, {{MDC_glVertex3f, 3, 0, 0, 0, 6}})));
  // A refused command list is not fatal, unlike a missing file or an unknown type: the model
  // exists without frames, and each lookup must answer -1.
  EXPECT_EQ(empty->framecount, 0);
  EXPECT_EQ(empty->InterpolatedIndexOf(0, 1, 0.5f), -1);
  EXPECT_EQ(empty->FrameIndexOf(0), -1);
}

TEST_F(QZModelFiles, MissingFilesAndOtherTypesAreFatal) {
  // Extends the name of a real file to one that does not exist. The ending is a known type, so
  // only the search for the file can fail.
  const std::string missing = Write("x.txt", "") + ".none.qzmodel";
  try {
    Load(missing);
    ADD_FAILURE();
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "TQZModel.LoadFrom(): Can not find model " + missing + "!");
  }
  // This file does exist, so the error must come from its type.
  const std::string other = Write("model.md3", "IDP3");
  try {
    Load(other);
    ADD_FAILURE();
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "TQZModel.LoadFrom(): Invalid model type " + other + "!");
  }
}

namespace {

class QZModelGL : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
  }
  std::unique_ptr<TQZModel> Load(const std::string& script) {
    WriteFile(dir_.File("m.qzmodel"), script);
    TCapturePrint quiet;
    return std::make_unique<TQZModel>(dir_.File("m.qzmodel"), 0, 0, 0, 128, 128, 128, nullptr);
  }
  // A cleared frame, untextured, the projection's matrix loaded and an
  // identity model-view; each test has a context of its own.
  static void StartScene(void (*projection)(), float red, float green, float blue) {
    glClearColor(red, green, blue, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    // The projection callback multiplies onto the current matrix, so the identity has to be loaded
    // first. Model-view is left as the current mode, and the caller's later transforms go there.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    projection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  static std::vector<uint32_t> Frame() {
    // The size must match the 320 x 200 screen that is read. Rows run from the top, so pixel (x,
    // y) is at y * 320 + x.
    std::vector<uint32_t> frame(320 * 200);
    I_ReadScreen32TopDown(frame.data());
    return frame;
  }

 private:
  TTempDir dir_;
};

struct TGLStateSnapshot {
  GLint mode = 0, modelviewdepth = 0, projectiondepth = 0;
  GLfloat modelview[16] = {};

  static TGLStateSnapshot Take() {
    TGLStateSnapshot s;
    glGetIntegerv(GL_MATRIX_MODE, &s.mode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewdepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectiondepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    return s;
  }
  bool operator==(const TGLStateSnapshot& o) const {
    // The projection is compared by stack depth only. The model-view matrix is compared bit for
    // bit, so it has to be the saved one and not a recomputed near match.
    return mode == o.mode && modelviewdepth == o.modelviewdepth && projectiondepth == o.projectiondepth &&
           std::memcmp(modelview, o.modelview, sizeof(modelview)) == 0;
  }
};

}  // namespace

// The colour runs along x only, so the way GL splits the quad (which may
// differ between immediate mode and a list) cannot change the picture.
TEST_F(QZModelGL, AScriptQuadDrawsThroughItsDisplayList) {
  auto model = Load(
      "model quad; begin glRotatef(20, 0, 0, 1); glBegin(GL_QUADS);"
      " glColor3f(1, 0.2, 0.1); glVertex3f(-1, -1, 0); glColor3f(0.1, 0.4, 1); glVertex3f(1, -1, 0);"
      " glVertex3f(1, 1, 0); glColor3f(1, 0.2, 0.1); glVertex3f(-1, 1, 0); glEnd; end.");
  ASSERT_EQ(model->framecount, 1);
  StartScene([] { glFrustum(-0.16, 0.16, -0.1, 0.1, 0.1, 100); }, 0.1f, 0.1f, 0.2f);
  // Moves the model-view away from identity before the snapshot, so that a draw which reset the
  // matrix, or left the script's own rotation in it, would fail the comparison.
  glTranslatef(0, 0, -4);
  glRotatef(-30, 1, 0, 0);
  const TGLStateSnapshot before = TGLStateSnapshot::Take();
  model->DrawFrame(0);
  const uint32_t list = model->displaylists[0];
  EXPECT_NE(list, 0u);
  EXPECT_TRUE(TGLStateSnapshot::Take() == before);
  EXPECT_TRUE(glgolden::FrameMatches("qzmodel-quad", Frame(), 320, 200));
  // Drawn again from its list, the picture is the same (the rasteriser may
  // place an edge pixel otherwise).
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The script sets no frame, so any pair of numbers picks its one frame, and the list made by the
  // first draw must be used again.
  model->DrawInterpolated(0, 3, 0.5f);
  EXPECT_EQ(model->displaylists[0], list);
  EXPECT_TRUE(glgolden::FrameMatches("qzmodel-quad", Frame(), 320, 200));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(QZModelGL, AFrameHandsBackTheGLStateItFound) {
  // The script leaves two projection pushes open, pops model-view matrices it never pushed, names
  // an invalid mode and primitive, never ends its triangles and finishes by asking for the texture
  // matrix. The caller's mode, depths and matrix must come back all the same, with no GL error
  // pending.
  auto model = Load(
      "model m; begin glMatrixMode(GL_PROJECTION); glPushMatrix; glPushMatrix; glMatrixMode(GL_MODELVIEW);"
      " glPopMatrix; glPopMatrix; glPushMatrix; glTranslatef(5, 0, 0); glMatrixMode(12345); glBegin(99);"
      " glVertex3f(0, 0, 0); glBegin(GL_TRIANGLES); glPushMatrix; glVertex3f(0, 0, 0); glMatrixMode(GL_TEXTURE); end.");
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A matrix other than the identity, so that a plain reset could not pass for a restore.
  glTranslatef(1, 2, 3);
  const TGLStateSnapshot before = TGLStateSnapshot::Take();
  model->DrawFrame(0);
  EXPECT_TRUE(TGLStateSnapshot::Take() == before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The first draw makes the display list and this one uses it, so both paths have to restore the
  // state.
  model->DrawFrame(0);
  EXPECT_TRUE(TGLStateSnapshot::Take() == before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(QZModelGL, TheTextureLayoutDrawsEachVertexAtItsTextureCoordinate) {
  // The four vertices share one point outside the depth range of the projection below, so only
  // their texture coordinates can give the quad an area.
  auto model = Load(
      "model m; begin glBegin(GL_QUADS); glTexCoord2f(0, 0); glVertex3f(9, 9, 9); glTexCoord2f(0.5, 0);"
      " glVertex3f(9, 9, 9); glTexCoord2f(0.5, 0.5); glVertex3f(9, 9, 9); glTexCoord2f(0, 0.5); glVertex3f(9, 9, 9);"
      " glEnd; end.");
  StartScene([] { glOrtho(0, 320, 0, 200, -1, 1); }, 0, 0, 0);
  glColor3f(1, 1, 1);
  model->loader.DrawFrameLayout(0, 320, 200);
  const std::vector<uint32_t> frame = Frame();
  // Texture t = 0 is the area's top row.
  EXPECT_EQ(frame[50 * 320 + 80] & 0xFFFFFF, 0xFFFFFFu);
  // Coordinates 0 to 0.5 cover x 0 to 160 and the top 100 rows: (80, 50) is inside, (80, 150)
  // below and (240, 50) to the right. The mask leaves the top byte out of the comparison.
  EXPECT_EQ(frame[150 * 320 + 80] & 0xFFFFFF, 0u);
  EXPECT_EQ(frame[50 * 320 + 240] & 0xFFFFFF, 0u);
}
