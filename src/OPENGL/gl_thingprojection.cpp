/*
 * Projects map things into view space and turns those that pass culling into pool records for the
 * sprite code. R_ClearVisSpritesGL must run before a view's things so that the pool is reused from
 * its start. R_ProjectSpriteGL then culls a thing, picks its frame and rotation, takes a record
 * and passes it to glx_AddSprite at once. Culling is relaxed for steep views and for things whose
 * state lists lights, models or voxels.
 */
#include "OPENGL/gl_thingprojection.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_sprites.h"
#include "OPENGL/gl_things.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_spriterotation.h"
#include "render_soft/core/r_spritepick.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_view.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_setup.h"

int32_t GLVisSpriteCount = 0;

namespace {

constexpr int32_t POOLGROWTH = 128;
constexpr fixed_t MINZ = 4 * FRACUNIT;
// Below it the view looks nearly level: plain sprites can be culled.
constexpr int32_t STEEPLOOKBUCKET = 35;

std::vector<GLVisSprite> pool;


int32_t RotationSlot(const spriteframedef_t& frame, const mobj_t& thing) {
  const int32_t slot = R_SpriteRotationSlot(frame.rotate, R_PointToAngle(thing.x, thing.y) - thing.angle);
  if (slot >= 0) return slot;
  R_WarnFunnyRotations(thing.type);
  return 0;
}

int32_t ScreenColumn(fixed_t x, fixed_t xscale) { return M_AddWrap(FixedMulFloor(x, xscale), centerxfrac) >> FRACBITS; }

}  // namespace

void R_InstallSpriteSystemGL(bool on) { P_LevelSetupHooks.InitSpriteSystem = on ? R_InitSpriteSystem : nullptr; }

void R_ShutDownSpritesGL() {
  std::vector<GLVisSprite>().swap(pool);
  GLVisSpriteCount = 0;
  SpriteMissingFrameNames.reset();
  SpriteFunnyRotationNames.reset();
}

void R_ClearVisSpritesGL() { GLVisSpriteCount = 0; }

GLVisSprite* R_NewVisSpriteGL() {
  // Growing may move the whole pool, so a pointer from an earlier call must not be kept.
  if (static_cast<size_t>(GLVisSpriteCount) >= pool.size()) pool.resize(pool.size() + POOLGROWTH);
  GLVisSprite* record = &pool[static_cast<size_t>(GLVisSpriteCount++)];
  *record = {};
  return record;
}

void R_ProjectSpriteGL(mobj_t* thing) {
  if (viewplayer && thing == viewplayer->mo && !chasecamera) return;
  // The sector walk and the nearby-block walk can both reach a thing; this mark lets only the
  // first of them project it in a frame.
  if (thing->spriteframe == renderframe) return;
  thing->spriteframe = renderframe;
  if (thing->flags2_ex & MF2_EX_DONTDRAW) return;
  const state_t* found = R_StateOf(thing->state);
  if (!found) return;
  const state_t& state = *found;

  const fixed_t dx = M_Low32(int64_t{thing->x} - viewx);
  const fixed_t dy = M_Low32(int64_t{thing->y} - viewy);
  const fixed_t tz = M_AddWrap(FixedMulFloor(dx, viewcosine), FixedMulFloor(dy, viewsine));
  const bool model =
      (R_StateListUsed(state.voxels) && gl_drawvoxels) || (R_StateListUsed(state.models) && gl_drawmodels);
  // This looks at the state's lists alone, whereas model also needs the drawing options: a thing
  // with a voxel list while voxels are switched off can be neither.
  const bool strict = viewlookbucket < STEEPLOOKBUCKET && !R_StateListUsed(state.dlights) &&
                      !R_StateListUsed(state.models) && !R_StateListUsed(state.voxels);
  if (strict && tz < MINZ) return;
  // Without strict, tz can be zero or negative here; a thing not drawn as a model needs a positive
  // scale to go on.
  const fixed_t xscale = FixedDivChecked(projection, tz);
  if (!model && xscale <= 0) return;
  const fixed_t tx = M_Low32(int64_t{FixedMulFloor(dx, viewsine)} - FixedMulFloor(dy, viewcosine));
  // Drops what lies more than four times as far sideways as ahead: at a depth of 100 units, beyond
  // 400 to either side. The 64-bit product cannot overflow.
  if (strict && std::llabs(int64_t{tx}) > 4 * int64_t{tz}) return;

  const spriteframedef_t* frame = R_PickSpriteFrame(*thing, true);
  if (!frame) return;
  const int32_t slot = RotationSlot(*frame, *thing);
  const int32_t lump = frame->lump[slot];
  if (lump < 0 || lump >= static_cast<int32_t>(SpriteLumpWidth.size())) return;

  const size_t l = static_cast<size_t>(lump);
  const fixed_t tx1 = M_Low32(int64_t{tx} - FixedMulFloor(SpriteLumpOffset[l], thing->scale));
  const int32_t x1 = ScreenColumn(tx1, xscale);
  if (strict && !model && x1 > viewwidth) return;
  // The right edge is exclusive, hence the - 1: edges at columns 100 and 120 give x1 = 100 and x2
  // = 119. Edges in the same column give x2 < x1, and a plain sprite is then dropped.
  const int32_t x2 = ScreenColumn(M_AddWrap(tx1, FixedMulFloor(SpriteLumpWidth[l], thing->scale)), xscale) - 1;
  if (strict && !model && x2 < 0) return;
  if (!model && x2 < x1) return;

  GLVisSprite* v = R_NewVisSpriteGL();
  v->flags = thing->flags;
  v->flags_ex = thing->flags_ex | static_cast<uint32_t>(state.flags_ex & 0x3F);
  v->thing = thing;
  v->scale = FixedDivChecked(projectiony, tz);
  v->thingscale = thing->scale;
  // Two mirrorings cancel: a flipped thing showing a flipped frame is drawn unmirrored.
  v->flip = ((thing->flags3_ex & MF3_EX_FLIPSPRITE) != 0) != (frame->flip[slot] != 0) ? 1 : 0;
  v->lump = lump;
  glx_AddSprite(*v);
}
