// The VOXELDEF language, its sources, the state mappings, the extents and
// the "voxelmapping" listing, against a small state table and a recording
// model loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "Base/m_lists.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_voxeldefparse.h"
#include "render_soft/core/r_voxeldefs.h"
#include "resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/named_types.h"

// What the recording loader makes: the core only holds the pointer.
class TVoxelModel {
 public:
  std::string name;
  fixed_t radius;
};

namespace {

// Names in the order the loader was asked for them. SetUp empties it, but
// VX_ShutDownVoxelDefinitions does not, so a test that shuts down between cases and checks this
// list must clear it itself.
std::vector<std::string> created;

// Ignores scale, offset and the last argument, so the radius depends on the name alone: "AB" gives
// 2.0 and "ABCD" 4.0 in 16.16 fixed point. Each model is heap-allocated and has to come back
// through FreeModel.
TVoxelModel* RecordModel(const std::string& name, fixed_t, fixed_t, int32_t) {
  created.push_back(name);
  // The radius is read from the name's length so extents can be checked.
  return new TVoxelModel{name, static_cast<fixed_t>(name.size()) << FRACBITS};
}
void FreeModel(TVoxelModel* model) { delete model; }
fixed_t RadiusOf(const TVoxelModel* model) { return model->radius; }

// Six states over two sprites stand in for the game's tables, so the expected state numbers can be
// worked out by hand. The sprite name SHIP covers states 0 and 3, and TNT1 covers 1, 2, 4 and 5.
class VoxelDefinitions : public ::testing::Test {
 protected:
  void SetUp() override {
    // States 0..5: SHIP A, TNT1 A, TNT1 B, SHIP B, TNT1 A, TNT1 B.
    const int32_t sprites[6] = {0, 1, 1, 0, 1, 1};
    // State 4 carries the 0x8000 flag on top of frame 0. TNT1A must still match it, which shows
    // that frames are compared without that bit.
    const int32_t frames[6] = {0, 0, 1, 1, 0 | 0x8000, 1};
    for (int32_t i = 0; i < 6; i++) {
      table[i] = {};
      table[i].sprite = sprites[i];
      table[i].frame = frames[i];
    }
    states = table;
    numstates = 6;
    sprnames = names;
    numsprites = 2;
    // The numbers are spawn states: Ship starts in state 0, Crate in 2 (TNT1 B) and Barrel in 3
    // (SHIP B). The voxelmapping test relies on them.
    InstallNamedTypes(types, {{"Ship", 0}, {"Crate", 2}, {"Barrel", 3}});
    created.clear();
    VX_ModelLoader = {RecordModel, FreeModel, RadiusOf};
    devparm = false;
  }
  void TearDown() override {
    // Runs while VX_ModelLoader still holds FreeModel; clearing the loader first would leave no
    // deleter for the models RecordModel made.
    VX_ShutDownVoxelDefinitions();
    VX_ModelLoader = {};
    devparm = false;
    C_ResetCmds();
  }

  // The warnings and listing printed while the text is parsed.
  std::string Parse(const std::string& text) {
    TCapturePrint print;
    SC_ParseVoxelDefinition(text);
    return print.Text();
  }
  // Gives indexes into voxelmappings, not voxel numbers. A state without mappings has a null list
  // and yields an empty vector.
  std::vector<int32_t> MappingsOf(int32_t state) const {
    std::vector<int32_t> out;
    const TDNumberList* list = states[state].voxels;
    for (int32_t i = 0; list && i < list->Count(); i++) out.push_back(list->Get(i));
    return out;
  }
  // Every mapping as {voxel, frame, state}.
  static std::vector<std::vector<int32_t>> Mappings() {
    std::vector<std::vector<int32_t>> out;
    for (const voxelmapping_t& m : voxelmappings) out.push_back({m.voxel, m.frame, m.state});
    return out;
  }

  // Takes the table globals while the fixture is being constructed, before SetUp points states and
  // sprnames at the arrays below.
  TKeep<state_t*, int32_t, uint32_t*, int32_t, mobjinfo_t*, int32_t> keep{states,     numstates, sprnames,
                                                                          numsprites, mobjinfo,  nummobjtypes};
  state_t table[6];
  // The closing 0 lies past the two sprites that numsprites counts.
  uint32_t names[3] = {Info_PackSpriteName("SHIP"), Info_PackSpriteName("TNT1"), 0};
  mobjinfo_t types[3];
};

// SCALE is 16.16 with a floor: 0.001 comes out as 655, which is 0.01 x 65536 cut to an integer,
// and not as 65. OFFSET is also multiplied by 128, so 1.5 becomes 1.5 x 128 x 65536 = 12582912.
// SPIN fills both spin fields, and the equals sign is optional.
TEST_F(VoxelDefinitions, ValuesAreStoredInTheirFixedPointForms) {
  const struct {
    const char* text;
    voxeldef_t def;
  } cases[] = {
      {"VOXELDEF a.kvx SCALE 0.001", {"A.KVX", 0, 655}},
      {"VOXELDEF a.kvx SCALE = 2", {"A.KVX", 0, 131072}},
      {"voxeldefinition a.kvx OFFSET 1.5", {"A.KVX", 12582912, FRACUNIT}},
      {"VOXELDEF a.kvx SPIN 90", {"A.KVX", 0, FRACUNIT, 0, 90, 90}},
      {"VOXELDEF a.kvx DROPPEDSPIN 5 PLACEDSPIN = 7 ANGLEOFFSET 45 CLIPPED",
       {"A.KVX", 0, FRACUNIT, 45, 5, 7, VOXELDEF_CLIPPED}},
      // The short form keeps the file name's case.
      {"ship Ship.Kvx scale 0.5 spin 3", {"Ship.Kvx", 0, 32768, 0, 3, 3}},
  };
  for (const auto& c : cases) {
    VX_ShutDownVoxelDefinitions();
    EXPECT_EQ(Parse(c.text), "") << c.text;
    // Stops the test here when nothing was stored, since voxeldefs[0] below would be out of range.
    ASSERT_EQ(voxeldefs.size(), 1u) << c.text;
    const voxeldef_t& d = voxeldefs[0];
    EXPECT_EQ(d.name, c.def.name) << c.text;
    EXPECT_EQ(d.offset, c.def.offset) << c.text;
    EXPECT_EQ(d.scale, c.def.scale) << c.text;
    EXPECT_EQ(d.angleoffset, c.def.angleoffset) << c.text;
    EXPECT_EQ(d.droppedspin, c.def.droppedspin) << c.text;
    EXPECT_EQ(d.placedspin, c.def.placedspin) << c.text;
    EXPECT_EQ(d.flags, c.def.flags) << c.text;
    // Parsing a definition loads its model exactly once, under the stored name: upper case after
    // VOXELDEF, as typed in the short form.
    EXPECT_EQ(created, std::vector<std::string>{c.def.name}) << c.text;
    created.clear();
  }
}

// Mappings are {voxel, frame, state}. In the first case the second block's SCALE is dropped with
// its definition, yet its REPLACE still adds states 2 and 5 to voxel 0. A failed REPLACE keeps the
// definition but maps nothing, while an unknown state name warns and maps state 0.
TEST_F(VoxelDefinitions, BlocksMapTheirStatesAndWarnAboutWhatIsMissing) {
  using M = std::vector<std::vector<int32_t>>;
  const struct {
    const char* text;
    std::vector<std::string> defs;
    M mappings;
    const char* printed;
  } cases[] = {
      // The second block of a name is dropped; REPLACE stores at once, so
      // the OFFSET after it comes too late.
      {"VOXELDEF a REPLACE SPRITE SHIPA OFFSET 3\nVOXELDEF A SCALE 4 REPLACE SPRITE TNT1B",
       {"A"},
       {{0, 0, 0}, {0, 0, 2}, {0, 0, 5}},
       ""},
      {"VOXELDEF a REPLACE tnt1", {"A"}, {}, "I_Warning: SC_ParseVoxelDefinition(): \"SPRITE\" expected at line 1\r\n"},
      {"VOXELDEF a\nREPLACES SPRITE ZZZZ", {"A"}, {},
       "I_Warning: SC_ParseVoxelDefinition(): Can not find sprite ZZZZ at line 2\r\n"},
      {"VOXELDEF a REPLACING", {"A"}, {}, "I_Warning: SC_ParseVoxelDefinition(): Token expected at line 1\r\n"},
      {"SHIP a.kvx\n\nVOXELDEF", {"a.kvx"}, {{0, 0, 0}, {0, 0, 3}},
       "I_Warning: SC_ParseVoxelDefinition(): Token expected at line 3\r\n"},
      // A state block needs a VOXEL clause to store anything.
      {"STATE S_PUNCH FRAME 2", {}, {}, ""},
      {"STATE s_lightdone VOXEL b.vox FRAME 2\nSTATE S_NULL VOXEL B.VOX", {"B.VOX"}, {{0, 2, 1}, {0, 0, 0}}, ""},
      {"STATE S_NOWHERE VOXEL c", {"C"}, {{0, 0, 0}},
       "I_Warning: SC_ParseVoxelDefinition(): Unknown state \"S_NOWHERE\" at line 1\r\n"},
      // Only the unknown token is skipped.
      {"zzzzz TNT1A a.kvx", {"a.kvx"}, {{0, 0, 1}, {0, 0, 4}},
       "I_Warning: SC_ParseVoxelDefinition(): Unknown token \"ZZZZZ\" at line 1\r\n"},
      // Four characters: every frame; five: one frame.
      {"TNT1 a.kvx\nTNT1B b.kvx", {"a.kvx", "b.kvx"}, {{0, 0, 1}, {0, 0, 2}, {0, 0, 4}, {0, 0, 5}, {1, 0, 2}, {1, 0, 5}},
       ""},
      // Two definitions may name one file in different cases.
      {"SHIPA a.kvx SHIPB A.KVX", {"a.kvx", "A.KVX"}, {{0, 0, 0}, {1, 0, 3}}, ""},
  };
  for (const auto& c : cases) {
    VX_ShutDownVoxelDefinitions();
    // The whole output is compared, so an empty expectation also proves that no warning was
    // printed.
    EXPECT_EQ(Parse(c.text), c.printed) << c.text;
    std::vector<std::string> defs;
    for (const voxeldef_t& d : voxeldefs) defs.push_back(d.name);
    EXPECT_EQ(defs, c.defs) << c.text;
    EXPECT_EQ(Mappings(), c.mappings) << c.text;
  }
}

TEST_F(VoxelDefinitions, StatesListTheirMappingsAndExtentsFollowTheLargestRadius) {
  // Radii by name length: "AB" 2, "ABCD" 4.
  Parse("VOXELDEF AB REPLACE SPRITE SHIPA\nVOXELDEF ABCD REPLACE SPRITE SHIP\nSTATE S_NULL VOXEL AB");
  // SHIPA stores mapping 0 for state 0, SHIP stores 1 and 2 for states 0 and 3, and the STATE
  // block stores 3 for state 0 again. Repeated mappings of one state are all kept, in the order
  // they were read.
  EXPECT_EQ(MappingsOf(0), (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(MappingsOf(3), (std::vector<int32_t>{2}));
  EXPECT_EQ(states[1].voxels, nullptr);
  VX_ComputeVoxelExtents();
  // The extent is twice the largest radius among the state's voxels: state 0 has radii 2 and 4, so
  // 2 x 4 = 8. State 3 has only "ABCD" and gets the same.
  EXPECT_EQ(states[0].voxelradius, 8 << FRACBITS);
  EXPECT_EQ(states[3].voxelradius, 8 << FRACBITS);
  EXPECT_EQ(states[1].voxelradius, 0);
  // Out-of-table states and missing voxels store nothing.
  const size_t count = voxelmappings.size();
  // State 6 equals numstates, the first index past the table. The last call pairs voxel -1 with
  // the valid state 1, so only the voxel can be the cause of its rejection.
  VX_AddVoxelStateMapping({0, 0, 6});
  VX_AddVoxelStateMapping({0, 0, -1});
  VX_AddVoxelStateMapping({-1, 0, 1});
  EXPECT_EQ(voxelmappings.size(), count);
  VX_ShutDownVoxelDefinitions();
  // Shutting down also resets the fields kept in the state table itself, so no state is left with
  // a list or radius from the old definitions.
  EXPECT_EQ(states[0].voxels, nullptr);
  EXPECT_EQ(states[0].voxelradius, 0);
  EXPECT_TRUE(voxeldefs.empty());
}

TEST_F(VoxelDefinitions, DevparmListsTheTextFirst) {
  devparm = true;
  // The listing numbers lines from 1 with six digits and includes the comment line, which the
  // parser itself skips.
  EXPECT_EQ(Parse("// voxels\r\nSHIP a.kvx\r\n"),
            "--------\r\nSC_ParseVoxelDefinition(): Parsing VOXELDEF lump:\r\n000001: // voxels\r\n"
            "000002: SHIP a.kvx\r\n--------\r\n");
}

TEST_F(VoxelDefinitions, VoxelMappingListsEveryTypeInTableOrder) {
  // The ship's spawn state is 0, which never counts.
  Parse("SHIP a.kvx");
  TCapturePrint print;
  VX_VoxelMappingCmd("", "");
  EXPECT_EQ(print.Text(), "Ship -> voxel unmapped\r\nCrate -> voxel unmapped\r\nBarrel -> voxel mapped\r\n");
}

// Adds empty WAD and PAK file systems to the state table, so that definitions can be read from
// real files in a temporary folder.
class VoxelDefinitionSources : public VoxelDefinitions {
 protected:
  void SetUp() override {
    VoxelDefinitions::SetUp();
    Z_Init();
    W_ShutDown();
    PAK_ShutDown();
    PAK_InitFileSystem();
  }
  void TearDown() override {
    // The file systems are closed before the base fixture drops the definitions and commands, the
    // reverse of SetUp.
    W_ShutDown();
    PAK_ShutDown();
    VoxelDefinitions::TearDown();
  }
  TTempDir dir;
};

TEST_F(VoxelDefinitionSources, LumpsInOrderThenArchiveFilesThenTextFiles) {
  TWadWriter wad;
  // Both lumps of this name must be read, not just the last one, and the text in OTHER must be
  // ignored.
  wad.AddString("VOXELDEF", "VOXELDEF first");
  wad.AddString("OTHER", "VOXELDEF never");
  wad.AddString("VOXELDEF", "VOXELDEF second REPLACE SPRITE SHIPB");
  const std::string wadpath = dir.File("voxels.wad");
  ASSERT_TRUE(wad.SaveToFile(wadpath));
  TDStringList files;
  files.Add(wadpath);
  {
    // Swallows what loading the files prints, so the capture further down holds only the parser's
    // own message.
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
    const std::string pak = dir.File("voxels.pak");
    // VOXELDEF.txt is packed first but expected last, so the reading order cannot come from the
    // order inside the archive.
    pakfix::WriteFile(pak, pakfix::PackBytes({{"VOXELDEF.txt", "VOXELDEF fourth"}, {"VOXELDEF", "VOXELDEF third"}}));
    ASSERT_TRUE(PAK_AddFile(pak));
  }
  TCapturePrint print;
  SC_ParseVoxelDefinitions();
  EXPECT_EQ(print.Text(), "SC_ParseVoxelDefinitions: Parsing VOXELDEF lumps.\r\n");
  EXPECT_EQ(created, (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "FOURTH"}));
  EXPECT_TRUE(C_CmdExists("voxelmapping"));
  // The extents are set once everything is read: "SECOND" has radius 6.
  EXPECT_EQ(states[3].voxelradius, 12 << FRACBITS);
}

}  // namespace
