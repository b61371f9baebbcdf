// The OpenGL frame's plane registry: a frame of n distinct flat looks, each
// asked for twice as a walk asks for floor and ceiling, at 100 and 10,000
// looks; against std::unordered_map over the same ten-field key.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "OPENGL/gl_planes.h"

namespace {

// Looks as a level gives them: a few pictures and lights, heights per sector.
std::vector<GLPlane> Looks(int32_t n) {
  std::vector<GLPlane> looks;
  for (int32_t i = 0; i < n; i++)
    looks.push_back({(i % 97) * 8 * 65536, 10 + i % 23, 96 + (i / 97) % 10 * 16, 0, 0, 0, -1,
                     i % 50 == 0 ? angle_t(0x1000'0000) : 0, i % 50 == 0 ? i : 0, 0});
  return looks;
}

struct TKeyEqual {
  bool operator()(const GLPlane& a, const GLPlane& b) const { return std::memcmp(&a, &b, sizeof(GLPlane)) == 0; }
};

struct TKeyHash {
  size_t operator()(const GLPlane& k) const { return R_PlaneHashGL(k); }
};

void BM_GLFindPlane(benchmark::State& state) {
  const std::vector<GLPlane> looks = Looks(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    R_ClearPlanesGL();
    for (int pass = 0; pass < 2; pass++)
      for (const GLPlane& k : looks)
        benchmark::DoNotOptimize(R_FindPlane(k.height, k.picture, k.light, k.xoffset, k.yoffset, k.flags, true,
                                             k.angle, k.originx, k.originy, k.slopekey));
  }
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_GLFindPlane)->Arg(100)->Arg(10000);

void BM_UnorderedMapPlanes(benchmark::State& state) {
  const std::vector<GLPlane> looks = Looks(static_cast<int32_t>(state.range(0)));
  std::unordered_map<GLPlane, int32_t, TKeyHash, TKeyEqual> planes;
  planes.reserve(looks.size());
  for (auto _ : state) {
    planes.clear();
    for (int pass = 0; pass < 2; pass++)
      for (const GLPlane& k : looks)
        benchmark::DoNotOptimize(planes.try_emplace(k, static_cast<int32_t>(planes.size())).first->second);
  }
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_UnorderedMapPlanes)->Arg(100)->Arg(10000);

}  // namespace
