// The MODELDEF language against a small state and type table: the values of
// model and state blocks, the first-definition rule, the warnings, the
// sources, "modelmapping", and the model textures' life across levels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/sc_tokens.h"
#include "OPENGL/gl_md2model.h"
#include "OPENGL/gl_modeldefs.h"
#include "OPENGL/gl_models.h"
#include "gl_fixture.h"
#include "md2_writer.h"
#include "model_fixture.h"
#include "resources/t_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "scripting/sc_statenames.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/named_types.h"

namespace {

// States 0..4: S_NULL, S_SHIP, S_SHIP2, S_CRATE (also S_BOX), S_BARREL.
class ModelDefinitions : public ::testing::Test {
 protected:
  // The globals are pointed at this fixture's small tables. keep is a member and so is constructed
  // before this runs, while the globals still have their earlier values.
  void SetUp() override {
    for (state_t& s : table) s = {};
    states = table;
    numstates = 5;
    StateNames = std::make_unique<TTokenList>();
    // A name's position in the list is its state number, so the order must match the table.
    // "S_CRATE, S_BOX" is one entry with two names, and both mean state 3.
    for (const char* name : {"S_NULL", "S_SHIP", "S_SHIP2", "S_CRATE, S_BOX", "S_BARREL"}) StateNames->Add(name);
    // The number beside each type is its spawn state, which modelmapping looks up: Ship has
    // S_SHIP, Crate has S_CRATE and Nothing has state 0.
    InstallNamedTypes(types, {{"Ship", 1}, {"Crate", 3}, {"Nothing", 0}});
    gl_precachemodeltextures = false;
    devparm = false;
    std::vector<pakfix::TItem> models;
    for (const char* name : {"M.MD2", "A.MD2", "B.MD2", "C.MD2"}) models.push_back({name, OneTriangle().Bytes()});
    files.Archive(models);
  }
  void TearDown() override {
    // Shutting down empties the definition tables but leaves the lists hanging on the states, so
    // the loop below deletes them.
    SC_ShutDownModelDefinitions();
    for (state_t& s : table) {
      delete s.models;
      s.models = nullptr;
    }
    StateNames.reset();
    devparm = false;
    // SC_ParseModelDefinitions registers the modelmapping command, which must not remain for the
    // next test.
    C_ResetCmds();
  }
  // What was printed, the models' "Found" lines left out.
  std::string Parse(const std::string& text) {
    TCapturePrint print;
    SC_ParseModelDefinition(text);
    std::string out = print.Text();
    // Each round removes one whole line, from the marker through its line feed, and searches again
    // from the start of the shortened text.
    for (size_t at; (at = out.find("  Found external model")) != std::string::npos;)
      out.erase(at, out.find('\n', at) + 1 - at);
    return out;
  }
  // A state without a list gives an empty vector, the same as an empty list. A test that cares
  // about the difference looks at the pointer itself.
  std::vector<int32_t> ListOf(int32_t state) const {
    std::vector<int32_t> out;
    const TDNumberList* list = states[state].models;
    for (int32_t i = 0; list && i < list->Count(); i++) out.push_back(list->Get(i));
    return out;
  }
  // Every state record as {model, texture, first, next, state}.
  static std::vector<std::vector<int32_t>> Records() {
    // Transparency is not part of the record here and is checked separately. A value of -1 means
    // that the block didn't set it.
    std::vector<std::vector<int32_t>> out;
    for (const modelstate_t& r : modelstates) out.push_back({r.modelidx, r.textureidx, r.startframe, r.nextframe, r.state});
    return out;
  }

  // Declared ahead of the tables, so it is initialized first and destroyed after them.
  TKeep<state_t*, int32_t, mobjinfo_t*, int32_t, bool> keep{states, numstates, mobjinfo, nummobjtypes,
                                                            gl_precachemodeltextures};
  state_t table[5];
  mobjinfo_t types[3];
  TModelFiles files;
};

TEST_F(ModelDefinitions, AModelBlockThenAStateBlockBindTheModelToTheState) {
  EXPECT_EQ(Parse("MODELDEF m.md2 SCALE 2\nSTATE S_SHIP { FRAME 3 MODEL m.md2 }"), "");
  ASSERT_EQ(modeldefs.size(), 1u);
  const modeldef_t& def = modeldefs[0];
  EXPECT_EQ(def.filename, "M.MD2");
  EXPECT_EQ(std::vector<float>({def.xscale, def.yscale, def.zscale}), std::vector<float>({2, 2, 2}));
  EXPECT_EQ(def.mergelist, nullptr);
  ASSERT_NE(def.model, nullptr);
  EXPECT_EQ(def.model->modelkind, MODEL_MD2);
  // FRAME alone sets both frames, so 3 appears twice. The model is index 0 in modeldefs, and -1
  // means no texture.
  EXPECT_EQ(Records(), (std::vector<std::vector<int32_t>>{{0, -1, 3, 3, 1}}));
  EXPECT_EQ(modelstates[0].transparency, 1.0f);
  // The list holds indices into modelstates, not into modeldefs.
  EXPECT_EQ(ListOf(1), std::vector<int32_t>{0});
  // A state no block names gets no list at all, not an empty one.
  EXPECT_EQ(states[0].models, nullptr);
}

TEST_F(ModelDefinitions, ModelBlockValuesGoToTheirFields) {
  const struct {
    const char* text;
    // A plain OFFSET moves z only, while SCALE sets all three axes. Values apply in the order
    // written, so SCALE 3 XSCALE 0.5 gives 0.5, 3, 3, and scaley 3 followed by ysCale 5 leaves 5.
    // Both word orders, as in XOFFSET and OFFSETX, mean the same field.
    std::vector<float> values;  // x, y, z offset; x, y, z scale
    // The procedure name keeps its case, unlike file names, and is cut at 48 characters: the last
    // case gives 50 and loses the final "9F".
    const char* proc;
  } cases[] = {
      {"MODELDEF m.md2 OFFSET 5", {0, 0, 5, 1, 1, 1}, ""},
      {"MODELDEF m.md2 YOFFSET 5", {0, 5, 0, 1, 1, 1}, ""},
      {"modeldefinition m.md2 offsetx 1.5 offsety 2 zoffset 3", {1.5, 2, 3, 1, 1, 1}, ""},
      {"MODELDEF m.md2 OFFSETZ 4 SCALE 3 XSCALE 0.5", {0, 0, 4, 0.5, 3, 3}, ""},
      {"MODELDEF m.md2 scalex 2 scaley 3 scalez 4 ysCale 5 zscale 6", {0, 0, 0, 2, 5, 6}, ""},
      {"MODELDEF m.md2 PROC SpinMe", {0, 0, 0, 1, 1, 1}, "SpinMe"},
      {"MODELDEF m.md2 PROC \"A23456789B123456789C123456789D123456789E123456789F\"", {0, 0, 0, 1, 1, 1},
       "A23456789B123456789C123456789D123456789E12345678"},
  };
  for (const auto& c : cases) {
    // All cases define the same file and the first definition wins, so without emptying the tables
    // each later case would see the values of the first.
    SC_ShutDownModelDefinitions();
    EXPECT_EQ(Parse(c.text), "") << c.text;
    ASSERT_EQ(modeldefs.size(), 1u) << c.text;
    const modeldef_t& d = modeldefs[0];
    EXPECT_EQ(std::vector<float>({d.xoffset, d.yoffset, d.zoffset, d.xscale, d.yscale, d.zscale}), c.values) << c.text;
    EXPECT_EQ(d.procname, c.proc) << c.text;
  }
}

TEST_F(ModelDefinitions, FrameMergeNamesAreUpperCasedAndTheirFramesAppended) {
  EXPECT_EQ(Parse("MODELDEF m.md2 FRAMEMERGE a.md2 framemerge B.md2"), "");
  ASSERT_EQ(modeldefs.size(), 1u);
  ASSERT_NE(modeldefs[0].mergelist, nullptr);
  EXPECT_EQ(*modeldefs[0].mergelist, (std::vector<std::string>{"A.MD2", "B.MD2"}));
  // The cast gives null for any other model class, so the check below also proves the type.
  auto* md2 = dynamic_cast<TMD2Model*>(modeldefs[0].model->model.get());
  ASSERT_NE(md2, nullptr);
  // The three files are identical, so each adds one frame: the model's own and one for each merged
  // file.
  EXPECT_EQ(md2->FrameCount(), 3);
}

// Frame keywords work in either order: FRAME2 7 followed by FRAME 3 gives 3 and 7, so FRAME
// doesn't overwrite a next frame already set. ENDFRAME and NEXTFRAME both set that next frame.
// State names ignore case, and s_box reaches state 3 through its second name.
TEST_F(ModelDefinitions, StateBlockValuesFramesTexturesAndTransparency) {
  EXPECT_EQ(Parse("STATE S_SHIP FRAME2 7 FRAME 3 MODEL a.md2\n"
                  "STATE s_box STARTFRAME 4 ENDFRAME 9 TEXTURE skin.png TRANSPARENCY 0.5\n"
                  "STATE S_SHIP2 FRAME1 2 NEXTFRAME 1 TEXTURE SKIN.PNG MODEL A.MD2 texture other"),
            "");
  EXPECT_EQ(Records(), (std::vector<std::vector<int32_t>>{{0, -1, 3, 7, 1}, {-1, 0, 4, 9, 3}, {0, 1, 2, 1, 2}}));
  EXPECT_EQ(modelstates[1].transparency, 0.5f);
  // skin.png and SKIN.PNG are one entry. The third block names two textures: both are registered,
  // but its record keeps the last, index 1.
  ASSERT_EQ(modeltextures.size(), 2u);
  EXPECT_EQ(modeltextures[0].name, "SKIN.PNG");
  EXPECT_EQ(modeltextures[1].name, "OTHER");
  EXPECT_EQ(modeltextures[0].texture, 0u) << "not precached";
}

TEST_F(ModelDefinitions, TheFirstDefinitionOfAFileWins) {
  TCapturePrint print;
  // Parse isn't used here because it removes the "Found" lines that are counted below.
  SC_ParseModelDefinition("MODELDEF m.md2 SCALE 2\nMODELDEF M.MD2 SCALE 3 OFFSET 1\n"
                          "STATE S_SHIP MODEL b.md2\nMODELDEF b.md2 SCALE 4\nSTATE S_CRATE MODEL m.md2");
  ASSERT_EQ(modeldefs.size(), 2u);
  EXPECT_EQ(modeldefs[0].xscale, 2.0f);
  // The later block is ignored as a whole: neither its scale nor its offset reaches the
  // definition.
  EXPECT_EQ(modeldefs[0].zoffset, 0.0f);
  EXPECT_EQ(modeldefs[1].filename, "B.MD2");
  EXPECT_EQ(modeldefs[1].xscale, 1.0f) << "defined by the state block first";
  // S_SHIP was given b.md2, which is index 1, and S_CRATE the first model. Without frame keywords
  // both frames stay -1.
  EXPECT_EQ(Records(), (std::vector<std::vector<int32_t>>{{1, -1, -1, -1, 1}, {0, -1, -1, -1, 3}}));
  // Each file was read once.
  size_t found = 0;
  for (size_t at = 0; (at = print.Text().find("Found external model", at)) != std::string::npos; at++) found++;
  EXPECT_EQ(found, 2u);
}

TEST_F(ModelDefinitions, WarningsNameTheTokenStateAndLine) {
  EXPECT_EQ(Parse("bogus\nSTATE S_NOWHERE FRAME 1\n"),
            "I_Warning: SC_ParseModelDefinition(): Unknown token \"BOGUS\" at line 1\r\n"
            "I_Warning: SC_ParseModelDefinition(): Unknown state \"S_NOWHERE\" at line 2\r\n");
  // The unknown name only costs a warning: the block is still read, and its FRAME 1 lands in a
  // record for state 0.
  EXPECT_EQ(Records(), (std::vector<std::vector<int32_t>>{{-1, -1, 1, 1, 0}})) << "bound to state 0";
  EXPECT_EQ(ListOf(0), std::vector<int32_t>{0});
  SC_ShutDownModelDefinitions();

  // A keyword of the other block kind ends the block and is unknown on top.
  EXPECT_EQ(Parse("MODELDEF m.md2 SCALE 2\nTEXTURE skin\nSTATE S_SHIP MODEL m.md2 SCALE 3"),
            "I_Warning: SC_ParseModelDefinition(): Unknown token \"TEXTURE\" at line 2\r\n"
            "I_Warning: SC_ParseModelDefinition(): Unknown token \"SKIN\" at line 2\r\n"
            "I_Warning: SC_ParseModelDefinition(): Unknown token \"SCALE\" at line 3\r\n"
            "I_Warning: SC_ParseModelDefinition(): Unknown token \"3\" at line 3\r\n");
  EXPECT_EQ(modeldefs.size(), 1u);
  // The misplaced TEXTURE registers nothing, though its name was read.
  EXPECT_EQ(modeltextures.size(), 0u);
}

TEST_F(ModelDefinitions, ABlockWithoutItsNameAtTheEndOfTheText) {
  // A model block: the warning, and no nameless model (it would stop the program).
  EXPECT_EQ(Parse("MODELDEF m.md2\n\nMODELDEF"),
            "I_Warning: SC_ParseModelDefinition(): Token expected at line 3\r\n");
  EXPECT_EQ(modeldefs.size(), 1u);
  // A state block: a record for state 0 without a model.
  EXPECT_EQ(Parse("STATE"), "I_Warning: SC_ParseModelDefinition(): Token expected at line 1\r\n");
  // No state block came before in this test, so this is the first record. It has state 0 and all
  // other values unset.
  EXPECT_EQ(Records(), (std::vector<std::vector<int32_t>>{{-1, -1, -1, -1, 0}}));
  // The text ends inside blocks: both are committed.
  SC_ShutDownModelDefinitions();
  EXPECT_EQ(Parse("MODELDEF a.md2 SCALE 2"), "");
  EXPECT_EQ(modeldefs.size(), 1u);
  // a.md2 is still defined from the text before, so the record refers to index 0 and no second
  // definition is made.
  EXPECT_EQ(Parse("STATE S_BARREL MODEL a.md2 FRAME 2"), "");
  EXPECT_EQ(Records(), (std::vector<std::vector<int32_t>>{{0, -1, 2, 2, 4}}));
}

TEST_F(ModelDefinitions, AnUnknownModelTypeIsFatal) {
  // The type is taken from the extension in upper case, and a name without one gives an empty
  // type. Model and state blocks both end here, since either can be the first to load a file.
  EXPECT_EQ(FatalOf([] { SC_ParseModelDefinition("MODELDEF ship.obj"); }),
            "TModel.Create(): Invalid model type \".OBJ\"");
  EXPECT_EQ(FatalOf([] { SC_ParseModelDefinition("STATE S_SHIP MODEL noext"); }),
            "TModel.Create(): Invalid model type \"\"");
}

TEST_F(ModelDefinitions, DevparmListsTheTextFirst) {
  devparm = true;
  // The listing numbers lines from 1 with six digits and includes the comment line, which the
  // parser itself passes over.
  EXPECT_EQ(Parse("// models\r\nSTATE S_SHIP\r\n"),
            "--------\r\nSC_ParseModelDefinition(): Parsing MODELDEF lump:\r\n000001: // models\r\n"
            "000002: STATE S_SHIP\r\n--------\r\n");
}

TEST_F(ModelDefinitions, ModelMappingListsEveryTypeInTableOrder) {
  // S_NULL gets a model on purpose: the type Nothing spawns in state 0 and must still be reported
  // as unmapped.
  Parse("STATE S_CRATE MODEL m.md2\nSTATE S_NULL MODEL m.md2");
  TCapturePrint print;
  SC_CmdModelMapping("", "");
  // Spawn state 0 never counts, even with models.
  EXPECT_EQ(print.Text(), "Ship -> model unmapped\r\nCrate -> model mapped\r\nNothing -> model unmapped\r\n");
}

TEST_F(ModelDefinitions, ShutDownEmptiesTheTablesAndLeavesTheStatesLists) {
  Parse("STATE S_SHIP MODEL m.md2 TEXTURE skin");
  SC_ShutDownModelDefinitions();
  EXPECT_TRUE(modeldefs.empty());
  EXPECT_TRUE(modeltextures.empty());
  EXPECT_TRUE(modelstates.empty());
  // The index is still there although the record it pointed to is gone. Whoever owns the states
  // has to delete the lists.
  EXPECT_EQ(ListOf(1), std::vector<int32_t>{0});
}

class ModelDefinitionSources : public ModelDefinitions {
 protected:
  // The WAD directory is cleared after the base setup, so only lumps a test adds itself are
  // parsed.
  void SetUp() override {
    ModelDefinitions::SetUp();
    W_ShutDown();
  }
  void TearDown() override {
    W_ShutDown();
    ModelDefinitions::TearDown();
  }
};

TEST_F(ModelDefinitionSources, LumpsInOrderThenArchiveFilesThenTextFiles) {
  TWadWriter wad;
  // Both MODELDEF lumps are read, not just the last of that name. The lump between them has
  // another name, so its frame 9 must not show up.
  wad.AddString("MODELDEF", "STATE S_SHIP FRAME 1");
  wad.AddString("OTHER", "STATE S_SHIP FRAME 9");
  wad.AddString("MODELDEF", "STATE S_SHIP FRAME 2");
  const std::string wadpath = files.Dir().File("models.wad");
  ASSERT_TRUE(wad.SaveToFile(wadpath));
  TDStringList wads;
  wads.Add(wadpath);
  {
    // The capture ends with this block, keeping the loading messages out of the exact comparison
    // below.
    TCapturePrint quiet;
    W_InitMultipleFiles(wads);
  }
  // The text file comes first in the archive, yet its frame 4 is expected last: the bare name is
  // read before the .txt whatever their order inside.
  files.Archive({{"MODELDEF.txt", "STATE S_SHIP FRAME 4"}, {"MODELDEF", "STATE S_SHIP FRAME 3"}});
  TCapturePrint print;
  SC_ParseModelDefinitions();
  EXPECT_EQ(print.Text(), "SC_ParseModelDefinitions: Parsing MODELDEF lumps.\r\n");
  std::vector<int32_t> frames;
  for (const modelstate_t& r : modelstates) frames.push_back(r.startframe);
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4}));
  // Several blocks for one state add up: the list gets all four records in parsing order.
  EXPECT_EQ(ListOf(1), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(C_CmdExists("modelmapping"));
}

TEST_F(ModelDefinitionSources, IncludedTextsAreParsedInPlace) {
  files.Archive({{"SHIPS.TXT", "STATE S_SHIP FRAME 2"}});
  // The included frame 2 falls between 1 and 3, so the include is expanded where it stands and not
  // put off to the end.
  SC_ParseModelDefText("STATE S_SHIP FRAME 1\n#INCLUDE SHIPS.TXT\nSTATE S_SHIP FRAME 3");
  std::vector<int32_t> frames;
  for (const modelstate_t& r : modelstates) frames.push_back(r.startframe);
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3}));
}

// The skins' GL names over level changes, with and without precaching.
class ModelTextures : public GLContextTest {
 protected:
  // The context is opened before anything that makes textures, because GL calls need a current
  // one.
  void SetUp() override {
    GLContextTest::SetUp();
    Open();
    T_Init();
    files = std::make_unique<TModelFiles>();
    // An 8 × 8 one-colour TGA: 18-byte header, then BGR pixels.
    std::string tga(18, '\0');
    // Byte 2 is the image type, uncompressed true colour. Bytes 12 and 14 are the low bytes of
    // width and height, 16 is the bits per pixel. With 64 pixels of 3 bytes the file has 18 + 192
    // = 210 bytes.
    tga[2] = 2;
    tga[12] = 8;
    tga[14] = 8;
    tga[16] = 24;
    for (int i = 0; i < 64; i++) tga += std::string("\x10\x80\xF0", 3);
    files->Archive({{"SKIN.TGA", tga}});
  }
  void TearDown() override {
    // Shutting down deletes the GL textures, so it has to come while the context still exists.
    SC_ShutDownModelDefinitions();
    files.reset();
    T_ShutDown();
    GLContextTest::TearDown();
  }
  std::unique_ptr<TModelFiles> files;
  TKeep<bool> keep{gl_precachemodeltextures};
};

TEST_F(ModelTextures, WithoutPrecachingASkinLoadsOnFirstUseAndGoesAtTheNextLevel) {
  gl_precachemodeltextures = false;
  const int32_t index = SC_RegisterModelTexture("SKIN.TGA");
  // Registering only notes the name; the GL texture is made on the first call for it.
  EXPECT_EQ(modeltextures[0].texture, 0u);
  const uint32_t name = SC_ModelTextureName(index);
  ASSERT_NE(name, 0u);
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(SC_ModelTextureName(index), name) << "loaded once";
  SC_ReleaseModelTextures();
  // The release clears the stored name and deletes the texture but keeps the entry, so the index
  // stays valid.
  EXPECT_EQ(modeltextures[0].texture, 0u);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_NE(SC_ModelTextureName(index), 0u) << "loaded again on the next use";
  // Only index 0 exists at this point, so -1 and 1 lie just outside and give 0. The last check
  // then registers a second entry whose file can't be found, and that gives 0 as well.
  EXPECT_EQ(SC_ModelTextureName(-1), 0u);
  EXPECT_EQ(SC_ModelTextureName(1), 0u);
  EXPECT_EQ(SC_ModelTextureName(SC_RegisterModelTexture("NOWHERE")), 0u);
}

TEST_F(ModelTextures, WithPrecachingASkinLoadsAtOnceAndStaysUntilShutDown) {
  gl_precachemodeltextures = true;
  {
    TCapturePrint quiet;
    SC_RegisterModelTexture("SKIN.TGA");
  }
  // The name is read now because the shutdown below empties modeltextures, and it is needed after
  // that to ask GL about the texture.
  const uint32_t name = modeltextures[0].texture;
  ASSERT_NE(name, 0u);
  SC_ReleaseModelTextures();
  // The flag that made the texture load at once also keeps it over the release between levels.
  // Only the shutdown deletes it.
  EXPECT_EQ(modeltextures[0].texture, name);
  EXPECT_TRUE(glIsTexture(name));
  SC_ShutDownModelDefinitions();
  EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
