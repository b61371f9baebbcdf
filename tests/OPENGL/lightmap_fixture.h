// The lightmap's grid allocated without a context, the frame's light list
// filled by hand, and a counting stand-in for the 3D-texture uploads that
// keeps what each one sent.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_lightmapgrid.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_scene.h"
#include "render_soft/core/r_lightdefs.h"
#include "support/test_support.h"
#include "world/p_level.h"
#include "world/p_ticker.h"

// One recorded upload; for a whole texture the offsets are 0.
struct TLightmapUpload {
  bool whole;  // glTexImage3D
  GLint x, y, z;
  GLsizei width, height, depth;
  std::vector<uint8_t> bytes;
};

// The two texture upload entries of GLProcs point at recorders here, so a test can compare what
// was sent without a context. Lights go into the global list through Add, and Splat then works
// them into the grid.
class TLightmapTest : public ::testing::Test {
 protected:
  // Static because the recorders are called as plain functions without an object; SetUp empties it
  // for the next test.
  static inline std::vector<TLightmapUpload> uploads;

  void SetUp() override {
    uploads.clear();
    GLProcs.glTexImage3D = Whole;
    GLProcs.glTexSubImage3D = Part;
    // No subsectors or nodes, so the tests start without level geometry.
    Subsectors = nullptr;
    NumSubsectors = 0;
    NumNodes = 0;
    Nodes = nullptr;
    leveltime = 1;
    Camera(20.05f, 4.0f, 20.05f, 0, 0);
    gl_lightinstancecount = 0;
    // With the origin at 0, cell indexes turn directly into coordinates: X(8) is 1.0.
    glx_Lightmap.ox = glx_Lightmap.oy = glx_Lightmap.oz = 0;
    glx_Lightmap.lastbuild = 0;
    glx_AllocateLightmap(glx_Lightmap);
  }
  void TearDown() override {
    glx_FreeLightmap(glx_Lightmap);
    // Swapping with an empty vector also gives up the storage, which clear() would keep.
    std::vector<GLLightInstance>().swap(gl_lightinstances);
    gl_lightinstancecount = 0;
  }

  static void Camera(float x, float y, float z, float pitch, float yaw) {
    const float record[6] = {x, y, z, pitch, yaw, 0};
    std::copy(record, record + 6, glx_CameraRecord);
  }
  static void AddLight(const lightvalues_t* light, float x, float y, float z) {
    Add({light, nullptr, 0, x, y, z});
  }
  static void AddShadow(const GLShadowStyle* shadow, float x, float y, float z) {
    Add({nullptr, shadow, 0, x, y, z});
  }
  static void Add(const GLLightInstance& in) {
    // The count, not the vector's size, says how many lights are live. The first light makes room
    // for 32 and the 33rd for 64. The argument must not refer to an element of this vector, as
    // growing can move it.
    if (gl_lightinstances.size() <= size_t(gl_lightinstancecount)) gl_lightinstances.resize(gl_lightinstancecount + 32);
    gl_lightinstances[gl_lightinstancecount++] = in;
  }
  // The cell at (ox + i/8, oy + j/8, oz + k/8).
  static const GLLightmapCell& Cell(int32_t i, int32_t j, int32_t k) {
    return glx_Lightmap.grid[glx_LightmapCell(i, j, k)];
  }
  // A point at that cell's corner.
  static float X(int32_t i) { return glx_Lightmap.ox + static_cast<float>(i) / 8; }
  static float Y(int32_t j) { return glx_Lightmap.oy + static_cast<float>(j) / 8; }
  static float Z(int32_t k) { return glx_Lightmap.oz + static_cast<float>(k) / 8; }
  // A splat as within a build: the dirty list and the size to clear start empty.
  static void Splat() {
    // The grid's cells are not cleared here, so a second call starts from what the first one left.
    glx_Lightmap.dirty.clear();
    glx_Lightmap.bytestoclear = 0;
    glx_SplatLightInstances(glx_Lightmap, gl_lightinstances.data(), gl_lightinstancecount);
  }

 private:
  // Parameter order and calling convention must match glTexImage3D, as GL code calls this through
  // the pointer.
  static void APIENTRY Whole(GLenum, GLint, GLint, GLsizei w, GLsizei h, GLsizei d, GLint, GLenum, GLenum,
                             const void* data) {
    Record(true, 0, 0, 0, w, h, d, data);
  }
  static void APIENTRY Part(GLenum, GLint, GLint x, GLint y, GLint z, GLsizei w, GLsizei h, GLsizei d, GLenum,
                            GLenum, const void* data) {
    Record(false, x, y, z, w, h, d, data);
  }
  static void Record(bool whole, GLint x, GLint y, GLint z, GLsizei w, GLsizei h, GLsizei d, const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The bytes are copied because the caller may reuse its buffer after the call. Four tightly
    // packed bytes per texel are assumed, so a 2 x 3 x 4 part reads 96 bytes, and data must point
    // to that many.
    uploads.push_back({whole, x, y, z, w, h, d, std::vector<uint8_t>(bytes, bytes + size_t(w) * h * d * 4)});
  }

  // Initialised when the test object is built, so it takes the globals' values before SetUp
  // replaces them.
  TKeep<TGLProcs, subsector_t*, int32_t, int32_t, node_t*, int32_t> keep_{GLProcs,  Subsectors, NumSubsectors,
                                                                         NumNodes, Nodes,      leveltime};
};
