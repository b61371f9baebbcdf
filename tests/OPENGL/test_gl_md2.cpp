// MD2 models: the reader's axes, placement and winding, the damaged-file
// checks, sequences, merging, display lists and interpolation, and a
// two-frame ship drawn at three factors against goldens.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "OPENGL/gl_md2model.h"
#include "OPENGL/gl_models.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/i_glvideo.h"
#include "gl_fixture.h"
#include "gl_golden.h"
#include "md2_writer.h"
#include "model_fixture.h"
#include "resources/png_codec.h"
#include "resources/t_manager.h"
#include "support/test_support.h"

namespace {

// Writes model bytes into an archive and lets the TMD2Model constructor find and read them by
// name, so each test covers the whole path from file to vertices. Load returns a model that is
// expected to work, and LoadFatal returns the message of one that must be refused. No OpenGL
// context is opened here, so these tests look at data and never draw.
class MD2Models : public ::testing::Test {
 protected:
  // The model from an archive entry of that name; the file name asked for is
  // name's last part.
  std::unique_ptr<TMD2Model> Load(const std::string& entry, const TMD2Writer& writer, float offset[3] = nullptr,
                                  float scale[3] = nullptr, const std::vector<std::string>* merge = nullptr) {
    files.Archive({{entry, writer.Bytes()}});
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole entry name is
    // kept.
    const std::string name = entry.substr(entry.find_last_of('/') + 1);
    const float none[3] = {0, 0, 0}, one[3] = {1, 1, 1};
    const float* o = offset ? offset : none;
    const float* s = scale ? scale : one;
    return std::make_unique<TMD2Model>(name, o[0], o[1], o[2], s[0], s[1], s[2], merge);
  }
  std::string LoadFatal(const std::string& bytes) {
    files.Archive({{"BAD.MD2", bytes}});
    return FatalOf([] { TMD2Model("BAD.MD2", 0, 0, 0, 1, 1, 1, nullptr); });
  }

  TCapturePrint print;
  TModelFiles files;
};

TEST_F(MD2Models, ReadsCornersReversedAsGlAxesWithPlacementOverOneHundredTwentyEight) {
  TMD2Writer w = OneTriangle();
  w.frames[0].scale = {2, 3, 4};
  w.frames[0].translate = {10, 20, 30};
  // Divided by 128 the offsets are 1, 2 and 3 for x, y and z, all different, so a swapped axis
  // cannot pass.
  float offset[3] = {128, 256, 384}, scale[3] = {1, 2, 4};
  auto model = Load("MODELS/TRI.MD2", w, offset, scale);
  EXPECT_NE(print.Text().find("  Found external model TRI.MD2\r\n"), std::string::npos);
  ASSERT_EQ(model->FrameCount(), 1);
  ASSERT_EQ(model->VertexCount(), 3);
  // File vertex (x, y, z) -> mx = (x*2+10)/128*1 + 1, my = (y*3+20)/128*2 + 2,
  // mz = (z*4+30)/128*4 + 3, stored (my, mz, mx); corners 2, 1, 0.
  auto expect = [](float x, float y, float z) {
    return std::vector<float>{(y * 3 + 20) * (2.0f / 128) + 2, (z * 4 + 30) * (4.0f / 128) + 3,
                              (x * 2 + 10) * (1.0f / 128) + 1};
  };
  std::vector<float> want;
  // The last corner comes first. For (7, 8, 9) it is y: 44 * 2 / 128 + 2 = 2.6875, z: 66 * 4 / 128
  // + 3 = 5.0625, x: 24 / 128 + 1 = 1.1875, stored in that order.
  for (const auto& v : {expect(7, 8, 9), expect(4, 5, 6), expect(1, 2, 3)}) want.insert(want.end(), v.begin(), v.end());
  const float* got = model->FrameVertices(0);
  EXPECT_EQ(std::vector<float>(got, got + 9), want);
  EXPECT_EQ(model->TexCoords(), (std::vector<float>{0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f}));
  // A frame number outside the model gives null, so callers have to check before reading.
  EXPECT_EQ(model->FrameVertices(1), nullptr);
  EXPECT_EQ(model->FrameVertices(-1), nullptr);
}

TEST_F(MD2Models, XOffsetMovesAlongGlZAndZOffsetRaises) {
  float xoffset[3] = {128, 0, 0}, zoffset[3] = {0, 0, 128};
  auto plain = Load("PLAIN.MD2", OneTriangle());
  auto along = Load("ALONG.MD2", OneTriangle(), xoffset);
  auto up = Load("UP.MD2", OneTriangle(), zoffset);
  // Nine floats are three vertices of (y, z, x) in file axes. Index i % 3 == 2 is thus OpenGL's z
  // and i % 3 == 1 its height, and an offset of 128 moves either by exactly 1.
  for (int32_t i = 0; i < 9; i++) {
    EXPECT_FLOAT_EQ(along->FrameVertices(0)[i], plain->FrameVertices(0)[i] + (i % 3 == 2 ? 1.0f : 0.0f)) << i;
    EXPECT_FLOAT_EQ(up->FrameVertices(0)[i], plain->FrameVertices(0)[i] + (i % 3 == 1 ? 1.0f : 0.0f)) << i;
  }
}

TEST_F(MD2Models, MissingWrongMagicAndDamagedFilesAreFatal) {
  EXPECT_EQ(FatalOf([] { TMD2Model("NOWHERE.MD2", 0, 0, 0, 1, 1, 1, nullptr); }),
            "TMD2Model.Create(): Can not find model NOWHERE.MD2!");
  std::string bytes = OneTriangle().Bytes();
  bytes.replace(0, 4, "ABCD");
  // The four bytes are read as a little-endian signed integer: "ABCD" is 0x44434241, or
  // 1145258561, and four FF bytes are -1.
  EXPECT_EQ(LoadFatal(bytes), "TMD2Model.Create(): Invalid MD2 model magic (1145258561)!");
  bytes.replace(0, 4, "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(LoadFatal(bytes), "TMD2Model.Create(): Invalid MD2 model magic (-1)!");

  const std::string damaged = "TMD2Model.Create(): Damaged model BAD.MD2!";
  struct TCase {
    const char* what;
    void (*spoil)(TMD2Writer&);
  };
  // The triangle has three vertices and three texture coordinates, so index 3 is the first one out
  // of range. In a triangle's six numbers the first three index vertices and the last three
  // texture coordinates.
  const TCase cases[] = {
      {"vertex index", [](TMD2Writer& w) { w.triangles[0][1] = 3; }},
      {"negative vertex index", [](TMD2Writer& w) { w.triangles[0][0] = -1; }},
      {"texture-coordinate index", [](TMD2Writer& w) { w.triangles[0][5] = 3; }},
      {"skin width", [](TMD2Writer& w) { w.skinwidth = 0; }},
      {"skin height", [](TMD2Writer& w) { w.skinheight = 0; }},
      {"frame size", [](TMD2Writer& w) { w.extraframebytes = -1; }},
  };
  for (const TCase& c : cases) {
    TMD2Writer w = OneTriangle();
    // The writer is spoilt before it produces its bytes, so one field is wrong and the rest of the
    // file stays as written.
    c.spoil(w);
    EXPECT_EQ(LoadFatal(w.Bytes()), damaged) << c.what;
  }
  const std::string good = OneTriangle({"a1", "a2"}).Bytes();
  // Two frames are written, so the missing byte belongs to the last one and the first is still
  // whole.
  EXPECT_EQ(LoadFatal(good.substr(0, good.size() - 1)), damaged) << "a frame cut short";
  EXPECT_EQ(LoadFatal(good.substr(0, 40)), damaged) << "a header cut short";
  std::string counts = good;
  // The low byte of a little-endian count: 127 frames are claimed where the file has 2.
  counts[40] = '\x7F';  // frame count beyond the file
  EXPECT_EQ(LoadFatal(counts), damaged);
  counts = good;
  // This is the largest 32-bit signed value. At 12 bytes a triangle the size no longer fits in 32
  // bits, so a check done in that width could wrap and pass.
  counts.replace(32, 4, "\xFF\xFF\xFF\x7F");  // triangle count
  EXPECT_EQ(LoadFatal(counts), damaged);
  counts = good;
  // The length has to be given, because the text starts with a zero byte and would otherwise count
  // as empty.
  counts.replace(48, 4, "\x00\x00\x00\x80", 4);  // negative texture-coordinate offset
  EXPECT_EQ(LoadFatal(counts), damaged);
  // No frames, and a vertex count (with a frame size to match) no file holds:
  // refused before anything is sized by it.
  counts = good;
  // The frame size is 0x40000028: 40 bytes of frame header plus 4 for each of the 0x10000000
  // vertices set next. The two agree, and with no frames nothing is missing from the file, so only
  // a limit on the vertex count itself can refuse it.
  counts.replace(16, 4, "\x28\x00\x00\x40", 4);
  counts.replace(24, 4, "\x00\x00\x00\x10", 4);
  counts.replace(40, 4, "\x00\x00\x00\x00", 4);
  EXPECT_EQ(LoadFatal(counts), damaged);
}

TEST_F(MD2Models, FrameNamesGroupIntoSequences) {
  std::vector<std::string> names;
  // The numbers run from one digit into two, and all twelve frames must still form a single
  // sequence.
  for (int32_t i = 1; i <= 12; i++) names.push_back("walk" + std::to_string(i));
  names.insert(names.end(), {"pain100", " STAND\t", "RUN1", "POSE123", "x"});
  auto model = Load("SEQ.MD2", OneTriangle(names));
  // The names are trimmed and put in upper case, then lose their last character and one more if
  // that is a digit. So "walk12" gives WALK, "pain100" keeps a digit as PAIN1, " STAND\t" loses
  // its D, and "x" has nothing left.
  const std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> want = {
      {"WALK", {0, 11}}, {"PAIN1", {12, 12}}, {"STAN", {13, 13}}, {"RUN", {14, 14}}, {"POSE1", {15, 15}},
      {"", {16, 16}}};
  for (size_t i = 0; i < want.size(); i++) {
    const int32_t index = static_cast<int32_t>(i);
    EXPECT_EQ(model->GetSequenceName(index), want[i].first);
    EXPECT_EQ(model->GetFirstFrame(index), want[i].second.first) << want[i].first;
    EXPECT_EQ(model->GetLastFrame(index), want[i].second.second) << want[i].first;
  }
  EXPECT_EQ(model->IndexOfSequence("pain1"), 1);
  EXPECT_EQ(model->GetFirstFrameByName("Walk"), 0);
  EXPECT_EQ(model->GetLastFrameByName("walk"), 11);
  EXPECT_EQ(model->GetFirstFrameByName("fly"), -1);
  // An index past the end gives the same empty name as the valid sequence 5. Only the frame
  // numbers, -1 here, tell the two apart.
  EXPECT_EQ(model->GetSequenceName(6), "");
  EXPECT_EQ(model->GetFirstFrame(-1), -1);
  EXPECT_EQ(model->GetLastFrame(6), -1);
}

TEST_F(MD2Models, MergingAppendsFramesAndSequencesNumberedFromTheOldCount) {
  files.Archive({{"EXTRA.MD2", OneTriangle({"fly1", "walk1", "fly2"}).Bytes()}});
  const std::vector<std::string> merge = {"EXTRA.MD2"};
  auto model = Load("BASE.MD2", OneTriangle({"walk1", "walk2"}), nullptr, nullptr, &merge);
  ASSERT_EQ(model->FrameCount(), 5);
  EXPECT_EQ(model->GetSequenceName(1), "FLY");
  EXPECT_EQ(model->GetFirstFrame(1), 2);
  // The merged frames fly1, walk1 and fly2 become 2, 3 and 4. FLY is found again at fly2 and
  // stretched to 4, so its range also covers the walk frame between them.
  EXPECT_EQ(model->GetLastFrame(1), 4);
  EXPECT_EQ(model->GetFirstFrame(2), 3) << "the merged WALK has an entry of its own";
  EXPECT_EQ(model->GetFirstFrameByName("walk"), 0) << "lookups find the first";
  // Merged frame 2 is the other's frame 0, as high as the model's own frame 0.
  EXPECT_FLOAT_EQ(model->FrameVertices(2)[1], model->FrameVertices(0)[1]);
  EXPECT_FLOAT_EQ(model->FrameVertices(3)[1], model->FrameVertices(1)[1]);
  // Merging compiles no display list; 0 means that the frame has none yet.
  EXPECT_EQ(model->DisplayList(4), 0u);

  TMD2Writer two = OneTriangle();
  // A second triangle makes six corners against the base model's three. Frames of different vertex
  // counts cannot be blended, so the merge is fatal.
  two.triangles.push_back({0, 2, 1, 0, 2, 1});
  files.Archive({{"TWO.MD2", two.Bytes()}});
  const std::vector<std::string> bad = {"TWO.MD2"};
  files.Archive({{"ONE.MD2", OneTriangle().Bytes()}});
  EXPECT_EQ(FatalOf([&] { TMD2Model("ONE.MD2", 0, 0, 0, 1, 1, 1, &bad); }),
            "TMD2Model.MergeFrames(): Can not merge model \"TWO.MD2\" into model \"ONE.MD2\"");

  class TOther : public TBaseModel {
    void DrawInterpolated(int32_t, int32_t, float) override {}
    void DrawFrame(int32_t) override {}
  } other;
  // A model of another class is turned down with false instead of a fatal error, and the frames
  // already merged stay as they were.
  EXPECT_FALSE(model->MergeFrames(&other));
  EXPECT_EQ(model->FrameCount(), 5);
}

// A model class that records what it was asked to draw.
class TRecordingModel : public TBaseModel {
 public:
  void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) override {
    calls.push_back({frame, nextframe, factor});
  }
  // DrawFrame has neither a next frame nor a factor. The -2 marks such a call and cannot be
  // mistaken for the -1 that DrawInterpolated may be given as its next frame.
  void DrawFrame(int32_t frame) override { calls.push_back({frame, -2, -1}); }
  struct TCall {
    int32_t frame, next;
    float factor;
    bool operator==(const TCall&) const = default;
  };
  std::vector<TCall> calls;
};

TEST(Models, LastFrameIsTheNearerFrameRoundedHalvesToEven) {
  auto object = std::make_unique<TRecordingModel>();
  // The pointer is taken before the move, since the model owns the object afterwards. It is valid
  // for as long as the model lives.
  TRecordingModel* recorder = object.get();
  TModel model(std::move(object), MODEL_MD2);
  EXPECT_EQ(model.lastframe, 0);
  // The position is 2.5, which goes to the even 2; the next one, 3.5, goes to 4.
  EXPECT_EQ(model.DrawInterpolated(2, 3, 0.5f), 2);
  EXPECT_EQ(model.DrawInterpolated(3, 4, 0.5f), 4);
  EXPECT_EQ(model.DrawInterpolated(2, 3, 0.51f), 3);
  EXPECT_EQ(model.DrawInterpolated(0, 10, 0.3f), 3);
  // As a float INT32_MAX becomes 2147483648, which no int32_t can hold, so arithmetic in that type
  // would break the conversion back.
  EXPECT_EQ(model.DrawInterpolated(INT32_MAX, INT32_MAX, 0.5f), INT32_MAX) << "no overflow";
  EXPECT_EQ(model.DrawInterpolated(INT32_MIN, 0, 0.0f), INT32_MIN);
  model.DrawFrame(7);
  EXPECT_EQ(model.lastframe, 7);
  // The rounding affects only lastframe and the returned number; the model class receives the
  // frames and the factor unchanged.
  EXPECT_EQ(recorder->calls, (std::vector<TRecordingModel::TCall>{
                                 {2, 3, 0.5f},
                                 {3, 4, 0.5f},
                                 {2, 3, 0.51f},
                                 {0, 10, 0.3f},
                                 {INT32_MAX, INT32_MAX, 0.5f},
                                 {INT32_MIN, 0, 0.0f},
                                 {7, -2, -1}}));
}

TEST(Models, TheExtensionChoosesTheModelClass) {
  TModelFiles files;
  files.Archive({{"SHIP.MD2", OneTriangle().Bytes()}});
  TCapturePrint quiet;
  // The name is in lower case while the archive entry is in upper case, so neither the lookup nor
  // the choice by extension may depend on case.
  TModel md2("ship.md2", "", 0, 0, 0, 1, 1, 1, nullptr);
  EXPECT_EQ(md2.modelkind, MODEL_MD2);
  EXPECT_NE(dynamic_cast<TMD2Model*>(md2.model.get()), nullptr);
  EXPECT_EQ(FatalOf([] { TModel("SHIP.OBJ", "", 0, 0, 0, 1, 1, 1, nullptr); }),
            "TModel.Create(): Invalid model type \".OBJ\"");
  EXPECT_EQ(FatalOf([] { TModel("", "", 0, 0, 0, 1, 1, 1, nullptr); }), "TModel.Create(): Invalid model type \"\"");
}

// Draws the two-frame ship in a real OpenGL context and judges it by the pixels read back. SetUp
// opens the context before the archive is made, and a test then loads the model, calls
// BeginModelScene for a black picture, draws, and reads the result with Frame. Display list names
// belong to the context, so the model has to be gone before the context is torn down.
class MD2Drawing : public GLContextTest {
 protected:
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    files = std::make_unique<TModelFiles>();
    files->Archive({{"MODELS/SHIP.MD2", Ship().Bytes()}});
  }
  void TearDown() override {
    model.reset();
    files.reset();
    GLContextTest::TearDown();
  }
  // Half a GL unit long, nose at the right.
  void LoadShip() {
    TCapturePrint quiet;
    model = std::make_unique<TMD2Model>("SHIP.MD2", 0, 0, 0, 1, 1, 1, nullptr);
  }
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels(320 * 200);
    I_ReadScreen32TopDown(pixels.data());
    return pixels;
  }
  static int64_t Lit(const std::vector<uint32_t>& pixels) {
    int64_t n = 0;
    // The top byte is masked off, so only colour makes a pixel count as lit.
    for (uint32_t p : pixels) n += (p & 0xFFFFFF) != 0;
    return n;
  }

  std::unique_ptr<TModelFiles> files;
  std::unique_ptr<TMD2Model> model;
};

TEST_F(MD2Drawing, WholeFramesGoThroughDisplayListsAndBlendsThroughImmediateMode) {
  LoadShip();
  glDisable(GL_TEXTURE_2D);
  BeginModelScene();
  model->DrawInterpolated(0, 1, 0.5f);
  // Half way between two frames the vertices differ from both, so neither frame gets a list.
  EXPECT_EQ(model->DisplayList(0), 0u);
  EXPECT_EQ(model->DisplayList(1), 0u);
  const int64_t blended = Lit(Frame());
  EXPECT_GT(blended, 2000);

  // So close to 0 the blend counts as frame 0 itself, which is compiled on this first use; at
  // 0.995 the same happens for frame 1.
  model->DrawInterpolated(0, 1, 0.005f);
  EXPECT_NE(model->DisplayList(0), 0u);
  EXPECT_TRUE(glIsList(model->DisplayList(0)));
  EXPECT_EQ(model->DisplayList(1), 0u);
  model->DrawInterpolated(0, 1, 0.995f);
  EXPECT_NE(model->DisplayList(1), 0u);
  model->DrawInterpolated(1, -1, 0.5f);  // the frame alone, from its list
  model->DrawFrame(1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // A frame outside the model draws nothing and compiles nothing.
  BeginModelScene();
  model->DrawFrame(2);
  model->DrawFrame(-1);
  // A valid next frame does not help when the first is out of range, whereas above a next frame of
  // -1 drew the first alone.
  model->DrawInterpolated(-1, 0, 0.5f);
  model->DrawInterpolated(5, 6, 0.5f);
  EXPECT_EQ(Lit(Frame()), 0);
  EXPECT_EQ(model->DisplayList(2), 0u);

  // The list replays the same frame as the first, compiling draw.
  BeginModelScene();
  model->DrawFrame(0);
  const std::vector<uint32_t> replayed = Frame();
  const uint32_t list = model->DisplayList(0);
  // Drawn over itself without clearing, the frame must leave each pixel as it was, and the
  // unchanged list name shows that nothing was compiled anew.
  model->DrawFrame(0);
  EXPECT_EQ(model->DisplayList(0), list);
  EXPECT_EQ(Frame(), replayed);
}

TEST_F(MD2Drawing, TheShipAtFactorsZeroHalfAndOneMatchesTheGoldens) {
  T_Init();
  files->Archive({{"SKIN.PNG", SkinPNG(files->Dir().File("skin.png"))}});
  std::unique_ptr<TModel> ship;
  {
    TCapturePrint quiet;
    ship = std::make_unique<TModel>("ship.md2", "", 0, 0, 0, 1, 1, 1, nullptr);
  }
  const uint32_t skin = glx_LoadExternalTexture("SKIN.PNG", false, GL_REPEAT);
  ASSERT_NE(skin, 0u);
  for (const auto& [factor, golden] : {std::pair{0.0f, "md2-f0"}, {0.5f, "md2-f05"}, {1.0f, "md2-f1"}}) {
    BeginModelScene();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skin);
    // The factor 0.5 lies exactly between frames 0 and 1 and rounds to the even 0, so only the
    // factor 1 reports frame 1.
    EXPECT_EQ(ship->DrawInterpolated(0, 1, factor), factor < 0.75f ? 0 : 1);
    EXPECT_TRUE(glgolden::FrameMatches(golden, Frame(), 320, 200)) << factor;
  }
  // The model and the skin are released while the context is still open and before the texture
  // manager shuts down.
  ship.reset();
  glDeleteTextures(1, &skin);
  T_ShutDown();
}

}  // namespace
