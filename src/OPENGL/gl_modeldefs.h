// The model definitions (MODELDEF): the model files, their textures and the
// states they are drawn for. Indexes stay valid while the tables live.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TModel;

struct modeldef_t {
  std::string filename;  // upper-cased, at most 64 characters
  std::string procname;  // case kept, at most 48 characters
  float xoffset = 0, yoffset = 0, zoffset = 0;  // map units
  float xscale = 1, yscale = 1, zscale = 1;
  std::unique_ptr<std::vector<std::string>> mergelist;  // nil: none named
  std::unique_ptr<TModel> model;
};

struct modeltexture_t {
  std::string name;  // upper-cased, at most 64 characters
  uint32_t texture = 0;  // GL name; 0 not loaded yet
};

struct modelstate_t {
  int32_t modelidx = -1;    // into modeldefs; -1 none
  int32_t textureidx = -1;  // into modeltextures; -1 draws untextured
  int32_t startframe = -1;
  int32_t nextframe = -1;
  int32_t state = 0;
  float transparency = 1.0f;
};

extern std::vector<modeldef_t> modeldefs;
extern std::vector<modeltexture_t> modeltextures;
extern std::vector<modelstate_t> modelstates;

constexpr size_t MODELDEF_NAMESIZE = 64;
constexpr size_t MODELDEF_PROCSIZE = 48;

// Empties the tables, reads every MODELDEF source and registers
// "modelmapping". Once, at renderer start-up.
void SC_ParseModelDefinitions();
// The lumps named MODELDEF in lump order, then the archive files MODELDEF
// and MODELDEF.txt.
void SC_ParseModelDefLumps();
// One text, includes expanded.
void SC_ParseModelDefText(std::string_view text);
// One text as it is.
void SC_ParseModelDefinition(std::string_view text);

// The first record of that file name wins: an equal name answers its index
// and the new values are dropped. A new record creates its model.
int32_t SC_RegisterModelDef(const modeldef_t& def);
// The record of that texture name, made (and loaded when precaching) on
// first mention.
int32_t SC_RegisterModelTexture(const std::string& name);
// Appends the record and hangs its index on its state; a record outside the
// state table is dropped.
void SC_RegisterModelState(const modelstate_t& record);
// The texture's GL name, loaded on first use; 0 for -1 or a picture that
// cannot be found.
uint32_t SC_ModelTextureName(int32_t index);

void SC_ShutDownModelDefinitions();
// The model textures of the level left, unless they are precached.
void SC_ReleaseModelTextures();
// "modelmapping": every type, mapped when its spawn state has models.
void SC_CmdModelMapping(const std::string&, const std::string&);
