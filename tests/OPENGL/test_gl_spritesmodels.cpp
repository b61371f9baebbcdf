// The model and voxel paths of the OpenGL sprites: the next model frame, the
// voxel turn, and, on a context, the models drawn through a recording model
// object (frames, factors and the GL state each draw meets) and the voxel
// definitions' loading.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_modeldefs.h"
#include "OPENGL/gl_models.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_voxelmodel.h"
#include "render_soft/core/r_voxeldefs.h"
#include "scripting/sc_statenames.h"
#include "model_fixture.h"
#include "sprite_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_mobjflags.h"
#include "world/p_ticker.h"

namespace {

// One draw of a model object and the GL state it met.
struct TModelCall {
  bool interpolated;
  int32_t frame, nextframe;
  float factor;
  GLint src, dst, equation, alphafunc, texture;
  GLfloat alpharef;
  GLfloat colour[4];
};

class TRecordingModel : public TBaseModel {
 public:
  explicit TRecordingModel(std::vector<TModelCall>* calls) : calls_(calls) {}
  void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) override {
    Record(true, frame, nextframe, factor);
  }
  void DrawFrame(int32_t frame) override { Record(false, frame, -1, 0); }

 private:
  void Record(bool interpolated, int32_t frame, int32_t nextframe, float factor) {
    TModelCall c{interpolated, frame, nextframe, factor, 0, 0, 0, 0, 0, 0, {}};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &c.texture);
    glGetIntegerv(GL_BLEND_SRC, &c.src);
    glGetIntegerv(GL_BLEND_DST, &c.dst);
    glGetIntegerv(GL_BLEND_EQUATION, &c.equation);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &c.alphafunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &c.alpharef);
    glGetFloatv(GL_CURRENT_COLOR, c.colour);
    calls_->push_back(c);
  }
  std::vector<TModelCall>* calls_;
};

// Model tables and state chains made in the test: state 2 shows model state
// 0 (model 0, frames 3 then 4), state 3 model state 1 (model 0, frame 7).
template <class Base>
class TModelTestOf : public TSpriteTestOf<Base> {
 protected:
  void SetUp() override {
    TSpriteTestOf<Base>::SetUp();
    modeldefs.resize(2);
    modeldefs[0].filename = "RECORDED.MD2";
    modeldefs[1].filename = "NOFILE.MD2";
    modelstates = {{0, -1, 3, 4, 2, 1.0f}, {0, -1, 7, 8, 3, 1.0f}, {1, -1, 0, 0, 4, 1.0f}};
    modeltextures.clear();
    this->Models(2).Add(0);
    this->Models(3).Add(1);
    states[2].nextstate = 3;
    states[2].tics = 4;
    states[3].nextstate = 3;
  }
  void TearDown() override {
    modeldefs.clear();
    modelstates.clear();
    modeltextures.clear();
    voxeldefs.clear();
    voxelmappings.clear();
    TSpriteTestOf<Base>::TearDown();
  }
  void UseRecorder(uint8_t kind) {
    modeldefs[0].model = std::make_unique<TModel>(std::make_unique<TRecordingModel>(&calls), kind);
  }

  std::vector<TModelCall> calls;

 private:
  TKeep<bool, bool, int32_t> keep_{paused, gl_smoothmodelmovement, leveltime};
};

using GLModelFrames = TModelTestOf<::testing::Test>;

TEST_F(GLModelFrames, TheNextFrameComesFromTheNextStatesEntryForTheModel) {
  mobj_t* mo = Thing(0, 0, SPRITE_BALL, 0, 2);
  EXPECT_EQ(glx_FindNextModelFrame(*mo, 0), 7);  // another state: its first frame
  mo->state = 3;
  EXPECT_EQ(glx_FindNextModelFrame(*mo, 0), 8);  // the same state: its next frame
  EXPECT_EQ(glx_FindNextModelFrame(*mo, 1), -1);  // no entry of that model
  states[3].nextstate = 0;
  EXPECT_EQ(glx_FindNextModelFrame(*mo, 0), -1);
}

TEST_F(GLModelFrames, ANextStateWithoutModelsWarnsOnlyForDevelopers) {
  mobj_t* mo = Thing(0, 0, SPRITE_BALL, 0, 2);
  states[2].nextstate = 5;
  TCapturePrint print;
  EXPECT_EQ(glx_FindNextModelFrame(*mo, 0), -1);
  EXPECT_EQ(print.Text(), "");
  devparm = true;
  EXPECT_EQ(glx_FindNextModelFrame(*mo, 0), -1);
  EXPECT_EQ(print.Text(),
            "I_Warning: glx_FindNextModelFrame(): Missing model information on state " + SC_StateName(5) + "\r\n");
}

TEST_F(GLModelFrames, TheFactorIsHowFarTheThingIsThroughItsStateTics) {
  mobj_t* mo = Thing(0, 0, SPRITE_BALL, 0, 2);
  const float cases[][2] = {{4, 0}, {3, 0.25f}, {1, 0.75f}, {0, 1}};
  for (const auto& c : cases) {
    mo->tics = static_cast<int32_t>(c[0]);
    EXPECT_FLOAT_EQ(glx_ModelFrameFactor(*mo), c[1]) << c[0];
  }
}

TEST_F(GLModelFrames, VoxelsSpinWithLevelTimeLessTheirAngleOffset) {
  mobj_t* mo = Thing(0, 0);
  voxeldef_t def;
  def.placedspin = 90;
  def.droppedspin = -180;
  paused = true;  // no fraction of a tic
  leveltime = 35;
  EXPECT_EQ(glx_VoxelModelAngle(*mo, def), 0x40000000u);
  def.droppedspin = -90;
  mo->flags = MF_DROPPED;
  EXPECT_EQ(glx_VoxelModelAngle(*mo, def), 0xC0000000u);
  mo->flags = 0;
  def.placedspin = 0;
  def.angleoffset = 90;
  EXPECT_EQ(glx_VoxelModelAngle(*mo, def), static_cast<uint32_t>(0u - 90u * 11930464u));
  // One tic at 90 degrees a second: 4294967295 / 140 rounded, halves to even.
  def.angleoffset = 0;
  def.placedspin = 90;
  leveltime = 1;
  EXPECT_EQ(glx_VoxelModelAngle(*mo, def), 30678338u);
}

class GLModelDraws : public TModelTestOf<GLContextTest> {
 protected:
  // The ball at distance x in state `state` as a sprite record, drawn.
  void Draw(int32_t x, int32_t state = 2, uint32_t flags = 0, uint8_t style = mrs_normal) {
    glx_SpriteCount = glx_DrawItemCount = 0;
    mobj_t* mo = Thing(x, 0, SPRITE_BALL, 0, state);
    mo->flags = flags;
    mo->renderstyle = style;
    mo->alpha = 0x8000;
    mo->tics = 3;
    glx_AddSprite(Projected(mo));
    ASSERT_EQ(glx_SpriteCount, 1);
    glx_DrawSprite(0);
  }
};

TEST_F(GLModelDraws, NearModelsInterpolateTowardsTheNextStatesFrame) {
  UseRecorder(MODEL_MD2);
  Draw(100);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].interpolated);
  EXPECT_EQ(calls[0].frame, 3);
  EXPECT_EQ(calls[0].nextframe, 7);
  EXPECT_FLOAT_EQ(calls[0].factor, 0.25f);  // 3 of the state's 4 tics left
}

struct TFrameRule {
  const char* what;
  uint8_t kind;
  int32_t distance;
  bool paused, smooth;
  bool interpolated;
  int32_t frame;
};

TEST_F(GLModelDraws, PauseDistanceAndKindDecideBetweenInterpolatedAndSingleFrames) {
  const TFrameRule rules[] = {
      {"md2 far", MODEL_MD2, 600, false, true, false, 3},
      {"md2 paused", MODEL_MD2, 100, true, true, false, 3},
      {"md2 not smooth", MODEL_MD2, 100, false, false, false, 3},
      {"dll far", MODEL_DLL, 600, false, true, true, 3},
      {"dll paused", MODEL_DLL, 100, true, true, false, 3},
      {"script paused", MODEL_SCRIPT, 100, true, true, false, 5},  // its last frame
      {"commands paused", MODEL_COMMANDS, 100, true, false, false, 5},
      {"script far, not smooth", MODEL_SCRIPT, 600, false, false, true, 3},
  };
  for (const TFrameRule& r : rules) {
    calls.clear();
    UseRecorder(r.kind);
    modeldefs[0].model->lastframe = 5;
    paused = r.paused;
    gl_smoothmodelmovement = r.smooth;
    Draw(r.distance);
    ASSERT_EQ(calls.size(), 1u) << r.what;
    EXPECT_EQ(calls[0].interpolated, r.interpolated) << r.what;
    EXPECT_EQ(calls[0].frame, r.frame) << r.what;
  }
}

struct TStyleState {
  const char* what;
  uint32_t flags;
  uint8_t style;
  GLint src, dst, equation;
  GLfloat alpharef;
  GLfloat alpha;  // of the colour
};

TEST_F(GLModelDraws, EachStyleSetsItsBlendAndEveryDrawRestoresTheDefaults) {
  const float light = glx_LightBrightness(160);
  const TStyleState cases[] = {
      {"fuzz", MF_SHADOW, mrs_normal, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 0.1f, 0.33f},
      {"translucent", 0, mrs_translucent, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 0.01f, 0.5f},
      {"additive", 0, mrs_add, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD, 0.01f, 0.5f},
      {"subtractive", 0, mrs_subtract, GL_SRC_ALPHA, GL_ONE, GL_FUNC_REVERSE_SUBTRACT, 0.01f, 0.5f},
      {"plain", 0, mrs_normal, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, 0.5f, 1},
  };
  for (const TStyleState& c : cases) {
    calls.clear();
    UseRecorder(MODEL_MD2);
    Draw(100, 2, c.flags, c.style);
    ASSERT_EQ(calls.size(), 1u) << c.what;
    EXPECT_EQ(calls[0].src, c.src) << c.what;
    EXPECT_EQ(calls[0].dst, c.dst) << c.what;
    EXPECT_EQ(calls[0].equation, c.equation) << c.what;
    EXPECT_FLOAT_EQ(calls[0].alpharef, c.alpharef) << c.what;
    EXPECT_NEAR(calls[0].colour[3], c.alpha, 1e-6) << c.what;
    if (c.flags != MF_SHADOW) EXPECT_NEAR(calls[0].colour[0], light, 1e-6) << c.what;
    ExpectDefaultSpriteState();
  }
  // A model state's own transparency on a plain thing.
  calls.clear();
  modelstates[0].transparency = 0.25f;
  Draw(100);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0].colour[3], 0.25f);
  EXPECT_FLOAT_EQ(calls[0].alpharef, 0.01f);
  ExpectDefaultSpriteState();
}

TEST_F(GLModelDraws, AModelDrawnOffOrWithoutModelsIsTheSprite) {
  UseRecorder(MODEL_MD2);
  gl_drawmodels = false;
  Draw(100);
  EXPECT_TRUE(calls.empty());
  gl_drawmodels = true;
  Draw(100, 1);  // a state without models
  EXPECT_TRUE(calls.empty());
  modelstates[0].startframe = -1;  // a model state without a first frame
  Draw(100);
  EXPECT_TRUE(calls.empty());
}

// A definition whose model is not made yet makes it on first draw; a file
// that is not there stops the program through the model class.
TEST_F(GLModelDraws, AModelIsMadeOnFirstDrawAndAMissingFileIsFatal) {
  TCapturePrint print;
  modelstates[0].modelidx = 1;
  EXPECT_EQ(FatalOf([this] { Draw(100); }), "TMD2Model.Create(): Can not find model NOFILE.MD2!");
  // The program would have stopped: undo the draw's placement by hand.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glColor3f(1, 1, 1);
  // A model state of no model draws nothing and says nothing.
  print.Clear();
  modelstates[0].modelidx = -1;
  Draw(100);
  EXPECT_EQ(print.Text(), "");
  ExpectDefaultSpriteState();
}

TEST_F(GLModelDraws, TheSkinIsBoundOrNoTextureForAStateWithout) {
  UseRecorder(MODEL_MD2);
  GLuint name = 0;
  glGenTextures(1, &name);
  modeltextures.push_back({"SKIN.PNG", name});
  Draw(100);
  modelstates[0].textureidx = 0;
  Draw(100);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].texture, 0);
  EXPECT_EQ(calls[1].texture, static_cast<GLint>(name));
  glDeleteTextures(1, &name);
}

TEST_F(GLModelDraws, AMissingSkinIsADeveloperError) {
  UseRecorder(MODEL_MD2);
  modeltextures.push_back({"NOSKIN.PNG", 0});
  modelstates[0].textureidx = 0;
  try {
    Draw(100);
    ADD_FAILURE() << "no error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("glx_DrawModel(): Can not load texture NOSKIN.PNG\r\n"), std::string::npos);
  }
  glPopMatrix();  // the error left the draw half way
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  devparm = true;
  calls.clear();
  TCapturePrint print;
  Draw(100);
  EXPECT_EQ(print.Text(), "I_Warning: glx_DrawModel(): Can not load texture NOSKIN.PNG\r\n");
  EXPECT_EQ(calls.size(), 1u);  // drawn untextured
}

int32_t voxelloads = 0;
TVoxelModel* voxelstandin = nullptr;
TVoxelModel* FakeVoxelModel(const std::string&, fixed_t, fixed_t, int32_t) {
  voxelloads++;
  return voxelstandin;
}

TEST_F(GLModelDraws, VoxelModelsLoadOnFirstDrawOrWarnEachTime) {
  voxeldefs.resize(1);
  voxeldefs[0].name = "BALL.KVX";
  voxelmappings = {{0, 0, 4}};
  Voxels(4).Add(0);
  TCapturePrint print;
  Draw(100, 4);
  Draw(100, 4);
  const std::string line = "I_Warning: glx_DrawVoxel(): Can not load voxel BALL.KVX\r\n";
  EXPECT_EQ(print.Text(), line + line);
  ExpectDefaultSpriteState();

  TKeep<TVoxelModelLoader> keep(VX_ModelLoader);
  VX_ModelLoader.Create = FakeVoxelModel;
  // A model whose file is missing: it draws nothing.
  TVoxelModel standin("MISSING.QZVOX", 0, 1);
  voxelstandin = &standin;
  voxelloads = 0;
  print.Clear();
  Draw(100, 4, 0, mrs_subtract);
  Draw(100, 4);
  EXPECT_EQ(voxelloads, 1);
  EXPECT_EQ(voxeldefs[0].model, &standin);
  EXPECT_EQ(print.Text(), "");
  ExpectDefaultSpriteState();
  voxeldefs[0].model = nullptr;
}

}  // namespace
