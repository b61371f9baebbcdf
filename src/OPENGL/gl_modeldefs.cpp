/*
 * Keeps three tables linked by index: models, their textures, and draw records that name one of
 * each. The MODELDEF texts are preprocessed one at a time and parsed, and the register functions
 * append to the tables and answer an index. Each game state holds a list of indexes into
 * modelstates. Textures load either when registered or on first use, depending on
 * gl_precachemodeltextures. Shutdown deletes GL objects, so it must run while the context is
 * current.
 */
#include "OPENGL/gl_modeldefs.h"

#include <GL/gl.h>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/sc_preprocess.h"
#include "OPENGL/gl_models.h"
#include "OPENGL/gl_textures.h"
#include "resources/pak_manager.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/info_lookup.h"

std::vector<modeldef_t> modeldefs;
std::vector<modeltexture_t> modeltextures;
std::vector<modelstate_t> modelstates;

namespace {

// Setting the name back to 0 marks the texture as not loaded: a second delete does nothing, and
// SC_ModelTextureName loads it again when asked.
void DeleteTexture(modeltexture_t& texture) {
  if (texture.texture == 0) return;
  glDeleteTextures(1, &texture.texture);
  texture.texture = 0;
}

uint32_t LoadTexture(const std::string& name) { return glx_LoadExternalTexture(name, true, GL_REPEAT); }

}  // namespace

void SC_ParseModelDefinitions() {
  modeldefs.clear();
  modeltextures.clear();
  modelstates.clear();
  ConsolePrint("SC_ParseModelDefinitions: Parsing MODELDEF lumps.\r\n");
  SC_ParseModelDefLumps();
  C_AddCmd("modelmapping", SC_CmdModelMapping);
}

void SC_ParseModelDefLumps() {
  const name8_t modeldef = stringtochar8("MODELDEF");
  for (int32_t lump = 0; lump < W_NumLumps(); lump++)
    if (W_GetNameForNum(lump) == modeldef) SC_ParseModelDefText(W_TextLumpNum(lump));
  for (const char* name : {"MODELDEF", "MODELDEF.txt"})
    PAK_ForEachTextFile(name, [](const std::string& text) { SC_ParseModelDefText(text); });
}

void SC_ParseModelDefText(std::string_view text) {
  std::string expanded;
  SC_Preprocess(text, false, expanded);
  SC_ParseModelDefinition(expanded);
}

int32_t SC_RegisterModelDef(const modeldef_t& def) {
  for (size_t i = 0; i < modeldefs.size(); i++)
    if (modeldefs[i].filename == def.filename) return static_cast<int32_t>(i);
  // The reference points into the vector, so nothing may append to modeldefs while it is in use.
  modeldef_t& added = modeldefs.emplace_back();
  added.filename = def.filename;
  added.procname = def.procname;
  added.xoffset = def.xoffset;
  added.yoffset = def.yoffset;
  added.zoffset = def.zoffset;
  added.xscale = def.xscale;
  added.yscale = def.yscale;
  added.zscale = def.zscale;
  // A copy, because def keeps its own list. An empty list is stored as null, so TModel gets either
  // null or at least one name.
  if (def.mergelist && !def.mergelist->empty()) added.mergelist = std::make_unique<std::vector<std::string>>(*def.mergelist);
  // Appended first: a fatal model load leaves the table whole.
  added.model = std::make_unique<TModel>(added.filename, added.procname, added.xoffset, added.yoffset, added.zoffset,
                                         added.xscale, added.yscale, added.zscale, added.mergelist.get());
  return static_cast<int32_t>(modeldefs.size()) - 1;
}

int32_t SC_RegisterModelTexture(const std::string& name) {
  // Cut before the search, so names that differ only after the 64th character share one record,
  // and the shortened name is also the one loaded.
  const std::string key = name.substr(0, MODELDEF_NAMESIZE);
  for (size_t i = 0; i < modeltextures.size(); i++)
    if (modeltextures[i].name == key) return static_cast<int32_t>(i);
  modeltextures.push_back({key, gl_precachemodeltextures ? LoadTexture(key) : 0});
  return static_cast<int32_t>(modeltextures.size()) - 1;
}

void SC_RegisterModelState(const modelstate_t& record) {
  if (record.state < 0 || record.state >= numstates) return;
  modelstates.push_back(record);
  state_t& st = states[record.state];
  if (!st.models) st.models = new TDNumberList;
  // The index is taken after the push: the third record registered gets index 2.
  st.models->Add(static_cast<int32_t>(modelstates.size()) - 1);
}

uint32_t SC_ModelTextureName(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= modeltextures.size()) return 0;
  modeltexture_t& texture = modeltextures[static_cast<size_t>(index)];
  if (texture.texture == 0) texture.texture = LoadTexture(texture.name);
  return texture.texture;
}

void SC_ReleaseModelTextures() {
  // Precached textures stay over level changes. The others are dropped here and come back through
  // SC_ModelTextureName.
  if (gl_precachemodeltextures) return;
  for (modeltexture_t& texture : modeltextures) DeleteTexture(texture);
}

void SC_ShutDownModelDefinitions() {
  // Models first (with their merge lists): their display lists go while the
  // context still lives.
  modeldefs.clear();
  // Unlike SC_ReleaseModelTextures this ignores the precache setting, so precached textures are
  // deleted too.
  for (modeltexture_t& texture : modeltextures) DeleteTexture(texture);
  modeltextures.clear();
  modelstates.clear();
}

void SC_CmdModelMapping(const std::string&, const std::string&) {
  for (int32_t type = 0; type < nummobjtypes; type++) {
    const int32_t spawn = mobjinfo[type].SpawnState;
    // The range tests come first because they guard the read of states[spawn]. A spawn state of 0
    // counts as unmapped.
    const bool mapped = spawn > 0 && spawn < numstates && states[spawn].models && states[spawn].models->Count() > 0;
    ConsolePrintf(mapped ? "%s -> model mapped\r\n" : "%s -> model unmapped\r\n", Info_GetMobjName(type));
  }
}
