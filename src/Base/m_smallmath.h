// Small helpers: the integer stack, fixed-point bounding boxes, single-precision
// vectors and the name-hash hint table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Base/d_types.h"

class TIntegerStack {
 public:
  void Push(int32_t value);
  // Moves the last value into value and returns true; false (value untouched) when empty.
  bool Pop(int32_t& value);
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  void Clear() { values_.clear(); }

 private:
  std::vector<int32_t> values_;
};

// The global stack; popping it empty is a developer error.
void M_PushValue(int32_t value);
int32_t M_PopValue();
void M_ResetGlobalStack();

// Top (largest y), bottom (smallest y), left (smallest x), right (largest x).
enum { BOXTOP, BOXBOTTOM, BOXLEFT, BOXRIGHT };
struct bbox_t {
  fixed_t box[4];
};
void M_BoxReset(bbox_t& box);
void M_BoxAddPoint(bbox_t& box, fixed_t x, fixed_t y);

struct vec2_t {
  float x, y;
};
struct vec3_t {
  float x, y, z;
};
void Vec3CrossProduct(const vec3_t& a, const vec3_t& b, vec3_t& out);
float Vec3Length(const vec3_t& v);
// Scales v to unit length in place and returns the former length; a zero vector stays.
float Vec3Normalize(vec3_t& v);
float Vec2Dot(const vec2_t& a, const vec2_t& b);
void Vec2Subtract(const vec2_t& a, const vec2_t& b, vec2_t& out);
void Vec2Scale(const vec2_t& v, vec2_t& out, float s);
float Vec2Length(const vec2_t& v);
float Vec2Normalize(vec2_t& v);
// The mirror image of v across a line of the given direction, with v's length.
void Vec2Reflect(const vec2_t& v, const vec2_t& direction, vec2_t& out);

// sin / cos with both taken as singles; 0 where the cosine is 0 (and for an
// argument beyond 2^63, whose sine and cosine count as 0).
long double Tangent(long double x);

// 65536 integers addressed by a 16-bit name hash. It keeps no names: a value
// read back is only a hint the caller must check.
class TSDBMHash {
 public:
  TSDBMHash();
  static int32_t Hash(std::string_view name);
  int32_t Get(std::string_view name) const;
  void Set(std::string_view name, int32_t value);
  void Clear();

 private:
  std::vector<int32_t> table_;
};

int32_t M_HashGetValue(std::string_view name);
void M_HashSetValue(std::string_view name, int32_t value);
void M_ResetHashValues();
