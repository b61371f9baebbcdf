// VOXELDEF texts read into the OpenGL build's records: float scales and
// offsets, spins, REPLACE SPRITE and its mapping lines, and the warnings,
// with every named file made into a model (missing files draw nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "OPENGL/gl_voxelmodel.h"
#include "render_soft/core/r_voxeldefparse.h"
#include "render_soft/core/r_voxeldefs.h"
#include "resources/pak_manager.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"

namespace {

class GLVoxelDefinitions : public ::testing::Test {
 protected:
  void SetUp() override {
    // States 0..3: SHIP A, TNT1 A, TNT1 B, SHIP B.
    const int32_t sprites[4] = {0, 1, 1, 0};
    const int32_t frames[4] = {0, 0, 1, 1};
    for (int32_t i = 0; i < 4; i++) {
      table[i] = {};
      table[i].sprite = sprites[i];
      table[i].frame = frames[i];
    }
    states = table;
    numstates = 4;
    sprnames = names;
    numsprites = 2;
    PAK_InitFileSystem();
    glx_InstallVoxelModelLoader();
  }
  void TearDown() override {
    VX_ShutDownVoxelDefinitions();
    VX_ModelLoader = {};
    PAK_ShutDown();
  }

  std::string Parse(const std::string& text) {
    TCapturePrint print;
    SC_ParseVoxelDefinition(text);
    return print.Text();
  }
  static std::vector<std::vector<int32_t>> Mappings() {
    std::vector<std::vector<int32_t>> out;
    for (const voxelmapping_t& m : voxelmappings) out.push_back({m.voxel, m.frame, m.state});
    return out;
  }

  TKeep<state_t*, int32_t, uint32_t*, int32_t> keep{states, numstates, sprnames, numsprites};
  state_t table[4];
  uint32_t names[3] = {Info_PackSpriteName("SHIP"), Info_PackSpriteName("TNT1"), 0};
};

struct TRecord {
  std::string name;
  float scale, offset;
  int32_t angleoffset, droppedspin, placedspin;
};

TEST_F(GLVoxelDefinitions, RecordsKeepTheWrittenFloatsAndSpins) {
  const struct {
    std::string text;
    std::vector<TRecord> records;
    std::vector<std::vector<int32_t>> mappings;
    std::string printed;
  } cases[] = {
      {"VOXELDEF a.kvx SCALE 0.001 REPLACE SPRITE SHIP", {{"A.KVX", 0.01f, 0, 0, 0, 0}}, {{0, 0, 0}, {0, 0, 3}},
       "  Found external voxel A.KVX\r\n"},
      // After REPLACE the entry is stored: later values come too late.
      {"VOXELDEF a REPLACE SPRITE SHIP SCALE 5 OFFSET 3 SPIN 9", {{"A", 1, 0, 0, 0, 0}}, {{0, 0, 0}, {0, 0, 3}},
       "  Found external voxel A\r\n"},
      {"VOXELDEF a SCALE = 2 OFFSET 1.5 ANGLEOFFSET 90 DROPPEDSPIN 10 PLACEDSPIN 20", {{"A", 2, 1.5f, 90, 10, 20}}, {},
       "  Found external voxel A\r\n"},
      {"VOXELDEF a SPIN 30", {{"A", 1, 0, 0, 30, 30}}, {}, "  Found external voxel A\r\n"},
      // The second definition of a file reuses the first entry and its model.
      {"VOXELDEF a SCALE 2\nVOXELDEF a SCALE 3", {{"A", 2, 0, 0, 0, 0}}, {}, "  Found external voxel A\r\n"},
      // Names match case and all: the short form keeps the case as written.
      {"VOXELDEF a.kvx\nSHIP a.kvx SCALE 4", {{"A.KVX", 1, 0, 0, 0, 0}, {"a.kvx", 4, 0, 0, 0, 0}},
       {{1, 0, 0}, {1, 0, 3}}, "  Found external voxel A.KVX\r\n  Found external voxel a.kvx\r\n"},
      {"VOXELDEF a\nREPLACE SPRITE ZZZZ", {{"A", 1, 0, 0, 0, 0}}, {},
       "  Found external voxel A\r\nI_Warning: SC_ParseVoxelDefinition(): Can not find sprite ZZZZ at line 2\r\n"},
      {"STATE S_NOWHERE FRAME 0 VOXEL c", {{"C", 1, 0, 0, 0, 0}}, {{0, 0, 0}},
       "I_Warning: SC_ParseVoxelDefinition(): Unknown state \"S_NOWHERE\" at line 1\r\n"
       "  Found external voxel C\r\n"},
      // A state block ended by another keyword before its VOXEL maps nothing.
      {"STATE S_NULL VOXELDEF b", {{"B", 1, 0, 0, 0, 0}}, {}, "  Found external voxel B\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.text), c.printed) << c.text;
    ASSERT_EQ(voxeldefs.size(), c.records.size()) << c.text;
    for (size_t i = 0; i < c.records.size(); i++) {
      const voxeldef_t& d = voxeldefs[i];
      const TRecord& r = c.records[i];
      EXPECT_EQ(d.name, r.name) << c.text;
      EXPECT_FLOAT_EQ(d.floatscale, r.scale) << c.text;
      EXPECT_FLOAT_EQ(d.floatoffset, r.offset) << c.text;
      EXPECT_EQ(d.angleoffset, r.angleoffset) << c.text;
      EXPECT_EQ(d.droppedspin, r.droppedspin) << c.text;
      EXPECT_EQ(d.placedspin, r.placedspin) << c.text;
      ASSERT_NE(d.model, nullptr);
      EXPECT_EQ(d.model->lists, std::vector<int32_t>{-1}) << "no such file: the model draws nothing";
    }
    EXPECT_EQ(Mappings(), c.mappings) << c.text;
    VX_ShutDownVoxelDefinitions();
  }
}

TEST_F(GLVoxelDefinitions, ReplaceSpriteListsEveryFrameOnce) {
  Parse("VOXELDEF a.kvx REPLACE SPRITE SHIP\nVOXELDEF b REPLACE SPRITE SHIP");
  ASSERT_EQ(voxelmappinglist.Count(), 29);
  EXPECT_EQ(voxelmappinglist.Get(0), "SHIPA0=A.KVX");
  EXPECT_EQ(voxelmappinglist.Get(28), "SHIP]0=A.KVX");
  VX_AddSpriteVoxelMapping("TNT1B", "c.vox");
  VX_AddSpriteVoxelMapping("TNT1C0", "d.vox");
  VX_AddSpriteVoxelMapping("TNT1B0", "e.vox");  // already listed
  VX_AddSpriteVoxelMapping("TNT1C1", "f.vox");  // six characters end in 0
  ASSERT_EQ(voxelmappinglist.Count(), 31);
  EXPECT_EQ(voxelmappinglist.Get(29), "TNT1B0=c.vox");
  EXPECT_EQ(voxelmappinglist.Get(30), "TNT1C0=d.vox");
  VX_ShutDownVoxelDefinitions();
  EXPECT_EQ(voxelmappinglist.Count(), 0);
}

TEST_F(GLVoxelDefinitions, StartUpSaysWhatItReadsAndOffersTheListing) {
  TCapturePrint print;
  SC_ParseVoxelDefinitions();
  EXPECT_EQ(print.Text(), "SC_ParseVoxelDefinitions: Parsing VOXELDEF lumps.\r\n");
  EXPECT_TRUE(C_CmdExists("voxelmapping"));
}

}  // namespace
