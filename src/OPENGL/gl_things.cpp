/*
 * Feeds map things to R_ProjectSpriteGL by two routes: all things of a given sector, and things
 * with models or voxels in the blockmap cells around the viewer, whether or not their sector was
 * added.
 */
#include "OPENGL/gl_things.h"

#include "Base/m_lists.h"
#include "render_soft/core/r_view.h"
#include "world/info.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_thinglists.h"

namespace {

constexpr int64_t NEARVIEW = int64_t{384} << 16;

bool ProjectIfModelOrVoxel(mobj_t* thing) {
  if (const state_t* state = R_StateOf(thing->state))
    if (R_StateListUsed(state->voxels) || R_StateListUsed(state->models)) R_ProjectSpriteGL(thing);
  return true;
}

}  // namespace

void R_AddSectorSprites(sector_t* sector) {
  // The visitcount stamp makes a sector met again in the same pass cost nothing more.
  if (sector->validcount == visitcount) return;
  sector->validcount = visitcount;
  P_VisitSectorThings(sector, [](mobj_t* thing) {
    R_ProjectSpriteGL(thing);
    return false;
  });
}

void R_AddNearbyThings() {
  // The sums are 64-bit because adding 384 units to a view near the coordinate limit would
  // overflow 32 bits.
  const int32_t top = P_BlockMapY64(int64_t{viewy} + NEARVIEW - BlockMapOrgY);
  const int32_t bottom = P_BlockMapY64(int64_t{viewy} - NEARVIEW - BlockMapOrgY);
  const int32_t right = P_BlockMapX64(int64_t{viewx} + NEARVIEW - BlockMapOrgX);
  const int32_t left = P_BlockMapX64(int64_t{viewx} - NEARVIEW - BlockMapOrgX);
  for (int32_t row = bottom; row <= top; row++)
    for (int32_t column = left; column <= right; column++) P_IterateBlockThings(column, row, ProjectIfModelOrVoxel);
}
