// The model and voxel paths of a sprite record: the thing's models or voxel
// meshes placed at it and turned like it, in the sprite's style.
#include <GL/gl.h>

#include <string>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "OPENGL/gl_modeldefs.h"
#include "OPENGL/gl_models.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_sprites.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_voxels.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/core/r_voxelspin.h"
#include "scripting/sc_statenames.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_ticker.h"

namespace {

constexpr fixed_t SMOOTHDISTANCE = 0x2000000;  // 512 map units



// The thing's angle as the models take it: degrees, 0 facing the map's y axis.
float ModelYaw(const mobj_t& thing) { return static_cast<float>(thing.angle * 360.0 / 4294967295.0 - 90.0); }

// Undoes what the style set beyond the blend function, which the sprite's
// closing step resets.
void RestoreStyle(const GLSprite& r, float transparency) {
  // glx_EndSpriteDraw resets the alpha test for blended sprites only, so a threshold lowered just
  // for a model state's transparency has to be put back here. It also keeps one list entry's style
  // from reaching the next.
  if ((r.flags & GLSF_BLENDED) || transparency < 0.9999f) glAlphaFunc(GL_GEQUAL, 0.5f);
  if ((r.flags & GLSF_SUBTRACT) && GLProcs.glBlendEquation) GLProcs.glBlendEquation(GL_FUNC_ADD);
}

void BindModelTexture(const modelstate_t& m) {
  // An index outside the table draws the model untextured. A texture that fails to load is
  // reported and also ends up as name 0.
  if (m.textureidx < 0 || static_cast<size_t>(m.textureidx) >= modeltextures.size()) {
    GLProcs.glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  const uint32_t texture = SC_ModelTextureName(m.textureidx);
  if (texture == 0)
    I_DevParmError("glx_DrawModel(): Can not load texture %s\r\n",
                   modeltextures[static_cast<size_t>(m.textureidx)].name);
  GLProcs.glBindTexture(GL_TEXTURE_2D, texture);
}

// Draws a model that is already loaded, at its start frame or blended toward the next state's
// frame. Script and command models blend at every distance and hold their last drawn frame while
// paused. The others blend only with gl_smoothmodelmovement on, unpaused and nearer than
// SMOOTHDISTANCE, except that MODEL_DLL has no distance limit.
void DrawExisting(const GLSprite& r, const modelstate_t& m, TModel& model) {
  const mobj_t& thing = *r.thing;
  bool interpolate;
  if (model.modelkind == MODEL_SCRIPT || model.modelkind == MODEL_COMMANDS) {
    if (paused) {
      model.DrawFrame(model.lastframe);
      return;
    }
    interpolate = true;
  } else {
    interpolate = gl_smoothmodelmovement && !paused && (r.distance < SMOOTHDISTANCE || model.modelkind == MODEL_DLL);
  }
  if (interpolate)
    model.DrawInterpolated(m.startframe, glx_FindNextModelFrame(thing, m.modelidx), glx_ModelFrameFactor(thing));
  else
    model.DrawFrame(m.startframe);
}

template <class Draw>
void DrawPlaced(const GLSprite& r, const TDNumberList& list, Draw draw) {
  // All entries of the list share one pushed matrix. The halo comes before them because it leaves
  // the blend function and alpha test at their defaults, which would undo a style set earlier.
  glx_BeginSpriteDraw(r);
  glRotatef(ModelYaw(*r.thing), 0, 1, 0);
  glx_DrawSpriteHalo(r);
  for (int32_t i = 0; i < list.Count(); i++) draw(r, list.Get(i));
  glx_EndSpriteDraw(r);
}

}  // namespace

float glx_ModelFrameFactor(const mobj_t& thing) {
  const state_t* state = R_StateOf(thing.state);
  // A state of zero tics has no progress to measure and would divide by zero below.
  if (!state || state->tics == 0) return 0;
  const float fraction = static_cast<float>(R_InterpolationFraction()) / 65536.0f;
  // The tics left are reduced by the part of the current tic already gone: with 3 of 4 tics left
  // and a fraction of 0.5 the result is 1 - 2.5 / 4 = 0.375.
  return 1.0f - (static_cast<float>(thing.tics) - fraction) / static_cast<float>(state->tics);
}

uint32_t glx_VoxelModelAngle(const mobj_t& thing, const voxeldef_t& def) {
  const int32_t spin = (thing.flags & MF_DROPPED) ? def.droppedspin : def.placedspin;
  // While paused the fraction is 0, so a spinning voxel stands still between tics. A def without
  // spin keeps only its angle offset.
  const angle_t angle = spin ? R_VoxelSpinAngle(spin, leveltime, paused ? 0 : R_InterpolationFraction()) : 0;
  return angle - R_VoxelAngleOffset(def.angleoffset);
}

int32_t glx_FindNextModelFrame(const mobj_t& thing, int32_t model) {
  const state_t* current = R_StateOf(thing.state);
  if (!current) return -1;
  const int32_t next = current->nextstate;
  // State 0 and negative numbers count as no next state.
  const state_t* state = next >= 1 ? R_StateOf(next) : nullptr;
  if (!state) return -1;
  if (!R_StateListUsed(state->models)) {
    I_DevParmWarning("glx_FindNextModelFrame(): Missing model information on state %s\r\n", SC_StateName(next));
    return -1;
  }
  for (int32_t i = 0; i < state->models->Count(); i++) {
    const int32_t entry = state->models->Get(i);
    // Entries that point outside modelstates are skipped, so a bad one does not hide a later
    // match.
    if (entry < 0 || static_cast<size_t>(entry) >= modelstates.size()) continue;
    const modelstate_t& m = modelstates[static_cast<size_t>(entry)];
    // A state that follows itself would blend from its start frame to the same frame, so its
    // record's nextframe is used instead. The first entry with the same model decides.
    if (m.modelidx == model) return next == thing.state ? m.nextframe : m.startframe;
  }
  return -1;
}

void glx_DrawModel(const GLSprite& r, int32_t index) {
  // A bad index returns before any OpenGL state is touched, so RestoreStyle is needed only on the
  // path that set a style.
  if (index < 0 || static_cast<size_t>(index) >= modelstates.size()) return;
  const modelstate_t& m = modelstates[static_cast<size_t>(index)];
  // A state without a model or first frame (-1) draws nothing.
  if (m.modelidx < 0 || static_cast<size_t>(m.modelidx) >= modeldefs.size() || m.startframe < 0) return;
  glx_SetSpriteStyle(r, m.transparency);
  // The model's texture is bound past the texture store, whose memo would otherwise skip a later
  // bind that is in fact needed.
  glx_ForgetBoundTexture();
  BindModelTexture(m);
  modeldef_t& def = modeldefs[static_cast<size_t>(m.modelidx)];
  if (def.model) {
    DrawExisting(r, m, *def.model);
  } else {
    // Every model class stops the program on a file it cannot use.
    def.model = std::make_unique<TModel>(def.filename, def.procname, def.xoffset, def.yoffset, def.zoffset, def.xscale,
                                         def.yscale, def.zscale, def.mergelist.get());
    // The model is created on its first draw and shows the plain start frame then; blending starts
    // with the next draw through DrawExisting.
    def.model->DrawFrame(m.startframe);
  }
  RestoreStyle(r, m.transparency);
}

void glx_DrawVoxel(const GLSprite& r, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= voxelmappings.size()) return;
  const voxelmapping_t& v = voxelmappings[static_cast<size_t>(index)];
  if (v.voxel < 0 || static_cast<size_t>(v.voxel) >= voxeldefs.size()) return;
  voxeldef_t& def = voxeldefs[static_cast<size_t>(v.voxel)];
  // Voxels have no transparency of their own, so 1 leaves the look to the sprite's style bits
  // alone.
  glx_SetSpriteStyle(r, 1.0f);
  glx_ForgetBoundTexture();
  // The mesh is created on first use and kept in the def. With no Create function set, or when it
  // returns nothing, the warning below appears on each draw.
  if (!def.model && VX_ModelLoader.Create)
    def.model = VX_ModelLoader.Create(def.name, def.offset, def.scale, def.flags);
  if (def.model) glx_DrawVoxelModel(def.model, v.frame, glx_VoxelModelAngle(*r.thing, def));
  else I_Warning("glx_DrawVoxel(): Can not load voxel %s\r\n", def.name);
  RestoreStyle(r, 1.0f);
}

// The list is dereferenced unchecked: glx_DrawSprite calls this only after R_StateListUsed
// accepted it. The same holds for the voxel list.
void glx_DrawSpriteModels(const GLSprite& r) { DrawPlaced(r, *r.models, glx_DrawModel); }

void glx_DrawSpriteVoxels(const GLSprite& r) { DrawPlaced(r, *r.voxels, glx_DrawVoxel); }
