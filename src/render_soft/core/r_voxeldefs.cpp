/*
 * Holds the voxel definitions and links them to the states. Start-up empties the tables, then
 * sends each text through the preprocessor and the parser, which calls back into the add functions
 * here. A state's list holds indexes into voxelmappings, whose entries index voxeldefs; entries
 * are therefore just appended, and all three levels are emptied together. VX_ModelLoader must be
 * set before parsing, since models are made as definitions are added.
 */
#include "render_soft/core/r_voxeldefs.h"

#include <algorithm>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_lists.h"
#include "Base/m_strings.h"
#include "Base/sc_preprocess.h"
#include "render_soft/core/r_voxeldefparse.h"
#include "resources/pak_manager.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/info_lookup.h"

TVoxelModelLoader VX_ModelLoader;
std::vector<voxeldef_t> voxeldefs;
std::vector<voxelmapping_t> voxelmappings;
TDStringList voxelmappinglist;

namespace {

void FreeModels() {
  for (voxeldef_t& def : voxeldefs) {
    if (def.model && VX_ModelLoader.Destroy) VX_ModelLoader.Destroy(def.model);
    // Cleared so that a second pass can not destroy the model again.
    def.model = nullptr;
  }
}

// The states' lists hold indexes into the mapping table, so they go with it.
void ClearStateMappings() {
  for (int32_t s = 0; s < numstates; s++) {
    delete states[s].voxels;
    states[s].voxels = nullptr;
    // The extent came from the mappings just removed.
    states[s].voxelradius = 0;
  }
}

void EmptyTables() {
  // Must come before voxeldefs is cleared, as the records hold the sole pointers used to destroy
  // the models.
  FreeModels();
  ClearStateMappings();
  voxeldefs.clear();
  voxelmappings.clear();
  voxelmappinglist.Clear();
}

void AddMappingLine(const std::string& name, const std::string& file) {
  // The first file listed for a frame stays; later ones are ignored.
  if (voxelmappinglist.IndexOfName(name) < 0) voxelmappinglist.Add(name + "=" + file);
}

fixed_t ModelRadius(const voxeldef_t& def) {
  // Without a model or a Radius hook the voxel adds nothing to a state's extent.
  return def.model && VX_ModelLoader.Radius ? VX_ModelLoader.Radius(def.model) : 0;
}

}  // namespace

void SC_ParseVoxelDefinitions() {
  EmptyTables();
  ConsolePrint("SC_ParseVoxelDefinitions: Parsing VOXELDEF lumps.\r\n");
  SC_ParseVoxelDefinitionLumps();
  // Once, however often the renderer starts.
  if (!C_CmdExists("voxelmapping")) C_AddCmd("voxelmapping", VX_VoxelMappingCmd);
}

void SC_ParseVoxelDefinitionLumps() {
  const name8_t voxeldef = stringtochar8("VOXELDEF");
  // Goes through the whole directory because every lump of this name counts, not just one. The
  // order matters, as the first definition of a name is the one kept.
  for (int32_t lump = 0; lump < W_NumLumps(); lump++)
    if (W_GetNameForNum(lump) == voxeldef) SC_DoParseVoxelDefinition(W_TextLumpNum(lump));
  for (const char* name : {"VOXELDEF", "VOXELDEF.txt"})
    PAK_ForEachTextFile(name, [](const std::string& text) { SC_DoParseVoxelDefinition(text); });
  // Waits for all the texts, since any of them may add a mapping to any state.
  if (VX_ModelLoader.Radius) VX_ComputeVoxelExtents();
}

void SC_DoParseVoxelDefinition(std::string_view text) {
  std::string expanded;
  SC_Preprocess(text, false, expanded);
  SC_ParseVoxelDefinition(expanded);
}

int32_t VX_AddVoxelDefinition(const voxeldef_t& def) {
  // Cut before the search, so names that agree in their first 64 characters share one record.
  const std::string name = def.name.substr(0, VOXELDEF_NAMESIZE);
  // A repeated name returns the stored record, and the new values are not used.
  for (size_t i = 0; i < voxeldefs.size(); i++)
    if (voxeldefs[i].name == name) return static_cast<int32_t>(i);
  voxeldef_t stored = def;
  stored.name = name;
  stored.model = nullptr;
  // Appended first: a fatal unknown extension leaves the table whole.
  voxeldefs.push_back(stored);
  // This reference breaks if the table grows, so a loader hook must not add definitions itself.
  voxeldef_t& added = voxeldefs.back();
  if (VX_ModelLoader.CreateFromDefinition) added.model = VX_ModelLoader.CreateFromDefinition(added);
  else if (VX_ModelLoader.Create) added.model = VX_ModelLoader.Create(name, added.offset, added.scale, added.flags);
  return static_cast<int32_t>(voxeldefs.size()) - 1;
}

void VX_AddSpriteVoxelMapping(const std::string& sprite, const std::string& file) {
  if (sprite.size() == 4) {
    const std::string upper = UpperCaseAscii(file);
    for (char frame = 'A'; frame <= ']'; frame++) AddMappingLine(sprite + frame + "0", upper);
  } else if (sprite.size() == 5) {
    AddMappingLine(sprite + "0", file);
  } else if (sprite.size() == 6 && sprite.back() == '0') {
    AddMappingLine(sprite, file);
  }
}

void VX_AddVoxelStateMapping(const voxelmapping_t& mapping) {
  // The parser relies on this to drop a state block that named no voxel.
  if (mapping.voxel < 0 || mapping.state < 0 || mapping.state >= numstates) return;
  voxelmappings.push_back(mapping);
  state_t& st = states[mapping.state];
  if (!st.voxels) st.voxels = new TDNumberList;
  // The index of the entry just appended.
  st.voxels->Add(static_cast<int32_t>(voxelmappings.size()) - 1);
}

void VX_ComputeVoxelExtents() {
  for (int32_t s = 0; s < numstates; s++) {
    state_t& st = states[s];
    fixed_t largest = 0;
    // A state without mappings has no list; its largest stays 0 and so does its extent.
    for (int32_t i = 0; st.voxels && i < st.voxels->Count(); i++) {
      const int32_t voxel = voxelmappings[static_cast<size_t>(st.voxels->Get(i))].voxel;
      largest = std::max(largest, ModelRadius(voxeldefs[static_cast<size_t>(voxel)]));
    }
    // Models of radius 20 and 32 give the state 64.
    st.voxelradius = 2 * largest;
  }
}

void VX_ShutDownVoxelDefinitions() {
  // Clearing keeps the vectors' storage, so the calls below ask for it to be released.
  EmptyTables();
  voxeldefs.shrink_to_fit();
  voxelmappings.shrink_to_fit();
}

void VX_VoxelMappingCmd(const std::string&, const std::string&) {
  for (int32_t type = 0; type < nummobjtypes; type++) {
    const int32_t spawn = mobjinfo[type].SpawnState;
    // Looks at the spawn state alone: a type whose voxels are on its other states is listed as
    // unmapped, as is one whose spawn state is 0.
    const bool mapped = spawn > 0 && spawn < numstates && states[spawn].voxels && states[spawn].voxels->Count() > 0;
    ConsolePrintf(mapped ? "%s -> voxel mapped\r\n" : "%s -> voxel unmapped\r\n", Info_GetMobjName(type));
  }
}
