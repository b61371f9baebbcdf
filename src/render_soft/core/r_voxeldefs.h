// Voxel definitions: the voxel files named by VOXELDEF texts and the states
// they are drawn for. Read once at renderer start-up; the tables live until
// the renderer shuts down, and an entry's index is its identity.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/d_types.h"
#include "Base/m_stringlist.h"

// The loaded model; each program's renderer has its own.
class TVoxelModel;

constexpr size_t VOXELDEF_NAMESIZE = 64;
constexpr int32_t VOXELDEF_CLIPPED = 1;  // flags bit
constexpr fixed_t VOXELDEF_MINSCALE = 655;  // 0.01
constexpr float VOXELDEF_MINFLOATSCALE = 0.01f;

struct voxeldef_t {
  std::string name;  // compared exactly
  fixed_t offset = 0;  // the written value x 128
  fixed_t scale = FRACUNIT;
  int32_t angleoffset = 0;  // degrees
  int32_t droppedspin = 0;  // degrees per second
  int32_t placedspin = 0;
  int32_t flags = 0;
  TVoxelModel* model = nullptr;  // owned through VX_ModelLoader
  // The OpenGL build's record: the written values as floats.
  float floatoffset = 0.0f;  // map units
  float floatscale = 1.0f;  // at least VOXELDEF_MINFLOATSCALE
};

struct voxelmapping_t {
  int32_t voxel;  // index into voxeldefs, -1 none
  int32_t frame;  // index into the model's frames
  int32_t state;
};

// How the definitions reach the renderer's models: the renderer installs it
// before the definitions are parsed. Unset, definitions carry no model.
struct TVoxelModelLoader {
  TVoxelModel* (*Create)(const std::string& name, fixed_t offset, fixed_t scale, int32_t flags) = nullptr;
  void (*Destroy)(TVoxelModel* model) = nullptr;
  fixed_t (*Radius)(const TVoxelModel* model) = nullptr;
  // Takes the place of Create when set: the model made from the whole record.
  TVoxelModel* (*CreateFromDefinition)(const voxeldef_t& def) = nullptr;
};
extern TVoxelModelLoader VX_ModelLoader;

extern std::vector<voxeldef_t> voxeldefs;
extern std::vector<voxelmapping_t> voxelmappings;
// Lines "sprite frame=file" of the REPLACE SPRITE definitions, in order.
extern TDStringList voxelmappinglist;

// Empties both tables, reads every VOXELDEF text and registers "voxelmapping".
void SC_ParseVoxelDefinitions();
// The lumps "VOXELDEF" in directory order, then the archive files "VOXELDEF"
// and "VOXELDEF.txt"; then, when the models have a radius, every state's
// voxel extent.
void SC_ParseVoxelDefinitionLumps();
// One text through the include preprocessor and the parser.
void SC_DoParseVoxelDefinition(std::string_view text);

// The index of the stored definition of that exact name, else of the record
// appended (its model loaded at once).
int32_t VX_AddVoxelDefinition(const voxeldef_t& def);
// Lists the frames a sprite name stands for, each once: four characters all
// 29 letters A to ] ("SPRA0=FILE", the file upper-cased), five that frame
// ("SPRAB0=file"), six ending in '0' itself ("SPRAB0=file").
void VX_AddSpriteVoxelMapping(const std::string& sprite, const std::string& file);
// Ignored for a negative voxel or a state outside the table; otherwise
// appended and listed on its state.
void VX_AddVoxelStateMapping(const voxelmapping_t& mapping);
// Twice the largest model radius reached by each state's mappings.
void VX_ComputeVoxelExtents();
// Frees every model, both tables, the states' mapping lists and the
// sprite mapping lines.
void VX_ShutDownVoxelDefinitions();

// The handler of "voxelmapping".
void VX_VoxelMappingCmd(const std::string& parm1, const std::string& parm2);
