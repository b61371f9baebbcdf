// The model definitions (MODELDEF): the model files, their textures and the
// states they are drawn for. Indexes stay valid while the tables live.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

void SC_ParseModelDefinitions();
void SC_ShutDownModelDefinitions();
// The model textures of the level left, unless they are precached.
void SC_ReleaseModelTextures();
