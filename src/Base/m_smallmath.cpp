/*
 * Provides independent helpers for integer stacks, bounding boxes, float vectors, name hints and a
 * tangent. The vector products are summed in long double and rounded to single at chosen points,
 * so moving a cast can change the last bits of a result. The global stack and the hint table are
 * single instances shared by all callers, and each has its own reset function.
 */
#include "Base/m_smallmath.h"

#include <algorithm>
#include <cmath>

#include "Base/i_error.h"
#include "Base/m_transcend.h"

namespace {

TIntegerStack globalStack;
TSDBMHash nameHints;

using ext = long double;

// Sum of two products taken in extended precision, rounded to single.
float Products(float a, float b, float c, float d) {
  return static_cast<float>(static_cast<ext>(a) * b + static_cast<ext>(c) * d);
}

// sqrt of a sum of squares that was rounded to single first.
float RootOf(float sumOfSquares) { return std::sqrt(sumOfSquares); }

}  // namespace

void TIntegerStack::Push(int32_t value) { values_.push_back(value); }

bool TIntegerStack::Pop(int32_t& value) {
  if (values_.empty()) return false;
  value = values_.back();
  values_.pop_back();
  return true;
}

void M_PushValue(int32_t value) { globalStack.Push(value); }

int32_t M_PopValue() {
  int32_t value = 0;
  if (globalStack.Pop(value)) return value;
  // A developer error: with -devparm it warns and gives 0.
  I_DevParmError("M_PopValue(): Global Stack is empty!\r\n");
  return 0;
}

void M_ResetGlobalStack() { globalStack.Clear(); }

void M_BoxReset(bbox_t& box) {
  // The edges start reversed, so the first point added replaces all four. This is also why
  // M_BoxAddPoint tests every edge separately, without else. A box without points has its left
  // edge beyond its right one.
  box.box[BOXTOP] = INT32_MIN;
  box.box[BOXRIGHT] = INT32_MIN;
  box.box[BOXBOTTOM] = INT32_MAX;
  box.box[BOXLEFT] = INT32_MAX;
}

void M_BoxAddPoint(bbox_t& box, fixed_t x, fixed_t y) {
  if (x < box.box[BOXLEFT]) box.box[BOXLEFT] = x;
  if (x > box.box[BOXRIGHT]) box.box[BOXRIGHT] = x;
  if (y < box.box[BOXBOTTOM]) box.box[BOXBOTTOM] = y;
  if (y > box.box[BOXTOP]) box.box[BOXTOP] = y;
}

void Vec3CrossProduct(const vec3_t& a, const vec3_t& b, vec3_t& out) {
  // The minus sign goes on a factor because Products only adds.
  const vec3_t r = {Products(a.y, b.z, -a.z, b.y), Products(a.z, b.x, -a.x, b.z),
                    Products(a.x, b.y, -a.y, b.x)};
  out = r;  // out may alias a or b
}

float Vec3Length(const vec3_t& v) {
  const ext sum = static_cast<ext>(v.x) * v.x + static_cast<ext>(v.y) * v.y +
                  static_cast<ext>(v.z) * v.z;
  return RootOf(static_cast<float>(sum));
}

float Vec3Normalize(vec3_t& v) {
  const float length = Vec3Length(v);
  // Skips the division for a zero vector. Components as small as 1e-30 count as zero too, since
  // their squares vanish when the sum is rounded to single.
  if (length > 0) {
    const float inverse = 1.0f / length;
    v.x *= inverse;
    v.y *= inverse;
    v.z *= inverse;
  }
  return length;
}

float Vec2Dot(const vec2_t& a, const vec2_t& b) { return Products(a.x, b.x, a.y, b.y); }

void Vec2Subtract(const vec2_t& a, const vec2_t& b, vec2_t& out) {
  out = {a.x - b.x, a.y - b.y};
}

void Vec2Scale(const vec2_t& v, vec2_t& out, float s) { out = {v.x * s, v.y * s}; }

float Vec2Length(const vec2_t& v) { return RootOf(Vec2Dot(v, v)); }

float Vec2Normalize(vec2_t& v) {
  const float length = Vec2Length(v);
  if (length > 0) {
    const float inverse = 1.0f / length;
    v.x *= inverse;
    v.y *= inverse;
  }
  return length;
}

// Subtracts twice the part of v along the line's normal. For v = (3, -4) and direction (1, 0) the
// normal is (0, 1), the part removed is (0, -8) and the result is (3, 4). A zero direction leaves
// the normal zero, so v keeps its heading.
void Vec2Reflect(const vec2_t& v, const vec2_t& direction, vec2_t& out) {
  vec2_t normal = {-direction.y, direction.x};
  Vec2Normalize(normal);
  vec2_t along;
  Vec2Scale(normal, along, 2.0f * Vec2Dot(v, normal));
  vec2_t r;
  Vec2Subtract(v, along, r);
  // Rescaling to this length removes the rounding drift of the steps above. It is taken before out
  // is written, so out may be v itself.
  const float length = Vec2Length(v);
  Vec2Normalize(r);
  Vec2Scale(r, out, length);
}

TSDBMHash::TSDBMHash() : table_(65536, 0) {}

int32_t TSDBMHash::Hash(std::string_view name) {
  uint32_t h = 0;
  // Equals h * 65599 + c with 32-bit wrapping: "a" gives 97 and "ab" gives 6209 after the mask.
  // Letter case counts, and the unsigned type keeps bytes above 127 positive.
  for (unsigned char c : name) h = c + (h << 6) + (h << 16) - h;
  return static_cast<int32_t>(h & 0xFFFF);
}

int32_t TSDBMHash::Get(std::string_view name) const { return table_[Hash(name)]; }

// Names with the same hash share a slot, so the later value replaces the earlier one.
void TSDBMHash::Set(std::string_view name, int32_t value) { table_[Hash(name)] = value; }

void TSDBMHash::Clear() { std::fill(table_.begin(), table_.end(), 0); }

int32_t M_HashGetValue(std::string_view name) { return nameHints.Get(name); }

void M_HashSetValue(std::string_view name, int32_t value) { nameHints.Set(name, value); }

void M_ResetHashValues() { nameHints.Clear(); }

long double Tangent(long double x) {
  constexpr long double kTrigRange = 9223372036854775808.0L;  // 2^63
  // The negated comparison also catches NaN, which fails every ordering test.
  if (!(fabsl(x) < kTrigRange)) return 0;
  long double sine, cosine;
  M_SinCosX(x, sine, cosine);
  const float c = static_cast<float>(cosine);
  // The test uses the rounded cosine because that is the divisor.
  if (c == 0.0f) return 0;
  return static_cast<long double>(static_cast<float>(sine)) / c;
}
