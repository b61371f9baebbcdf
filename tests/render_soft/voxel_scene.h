// The voxel model of the voxel scenes: a 16-grid block at scale 2, banded
// light and dark from the top, a darker stripe down its front, the model of
// state 1's things.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_lists.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/r_voxelbuild.h"
#include "render_soft/r_voxelgrid.h"
#include "render_soft/r_voxelmodels.h"
#include "world/info.h"
#include "world/info_records.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

constexpr int32_t VOXELSCENE_STATE = 1;
constexpr fixed_t VOXELSCENE_EXTENT = 48 << 16;

inline std::unique_ptr<TVoxelModel> R_BandedVoxelModel() {
  TVoxelGrid grid(16);
  for (int32_t x = 2; x < 14; x++)
    for (int32_t z = 4; z < 12; z++)
      for (int32_t h = 0; h < 16; h++) {
        const uint32_t grey = (h / 4) % 2 ? 0xC0 : 0x70;
        grid.At(x, h, z) = (x == 7 || x == 8) && z == 4 ? 0x303030 : grey * 0x010101u;
      }
  VX_MarkEmptyColumns(grid);
  std::vector<uint32_t> palette(256);
  for (uint32_t i = 0; i < 256; i++) palette[i] = i * 0x010101u;
  // Its "found" line unprinted.
  const TPrintHook previous = PrintHook;
  PrintHook = [](const std::string&) {};
  auto model = std::make_unique<TVoxelModel>("absent.qzvox", 0, 2 * FRACUNIT, 0);
  PrintHook = previous;
  model->frames.push_back(VX_BuildVoxelFrame(grid, 2 * FRACUNIT, palette.data()));
  return model;
}

// The state's things draw voxel mapping 0 (the list freed with the tables).
inline void R_GiveStateVoxels(int32_t state, fixed_t extent) {
  auto* voxels = new TDNumberList;
  voxels->Add(0);
  states[state].voxels = voxels;
  states[state].voxelradius = extent;
}

// The model as the one voxel definition, drawn for state 1; spin in degrees
// a second for placed things.
inline void R_MapVoxelModel(TVoxelModel* model, int32_t spin = 0) {
  voxeldef_t def;
  def.model = model;
  def.placedspin = spin;
  voxeldefs = {def};
  voxelmappings = {{0, 0, VOXELSCENE_STATE}};
}

inline void R_UnmapVoxelModels() {
  voxeldefs.clear();
  voxelmappings.clear();
}

// The thing in state 1, turned to angle, between its sector's planes.
inline mobj_t* R_MakeVoxelThing(mobj_t* mo, angle_t angle) {
  mo->state = VOXELSCENE_STATE;
  mo->angle = angle;
  mo->ceilingz = mo->subsector->Sector->CeilingHeight;
  mo->floorz = mo->subsector->Sector->FloorHeight;
  return mo;
}

// The window scene's models, placed with the test's spawn(x, y): at three
// distances (three detail levels), a shadow and a translucent one, before and
// behind the window; drawn from (0, -200, 41) at ANG90.
template <typename Spawn>
void R_PlaceWindowVoxels(Spawn spawn) {
  R_MakeVoxelThing(spawn(-50, -120), 0);       // 80 ahead: the full level
  R_MakeVoxelThing(spawn(30, 120), ANG45);     // 320: step 2, behind the window
  R_MakeVoxelThing(spawn(100, 220), ANG90);    // 420: step 3
  R_MakeVoxelThing(spawn(-90, 60), ANG45)->flags |= MF_SHADOW;
  mobj_t* alpha = R_MakeVoxelThing(spawn(70, -60), 0);
  alpha->renderstyle = mrs_translucent;
  alpha->alpha = FRACUNIT / 2;
}
