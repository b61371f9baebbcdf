// The tangent table: single-precision steps as the original generator took them.
#include <cmath>
#include <numbers>

#include "Base/tables.h"

namespace {

fixed_t fineTangent[FINETANGENT_COUNT];

// Entries the original tables carry differently: {index, value}.
constexpr fixed_t kFineTangentExceptions[][2] = {
    {47, -1798063}, {156, -543354}, {3939, 543354}, {4048, 1798063},
};

void FillTangentTable() {
  for (int i = 0; i < FINETANGENT_COUNT; ++i) {
    const float a = static_cast<float>((i - 2047.5) * std::numbers::pi / 4096.0);
    const float t = static_cast<float>(65536.0 * std::tan(static_cast<double>(a)));
    fineTangent[i] = static_cast<fixed_t>(std::trunc(t));
  }
  for (const auto& e : kFineTangentExceptions) fineTangent[e[0]] = e[1];
}

struct TTangentFiller {
  TTangentFiller() { FillTangentTable(); }
} tangentFiller __attribute__((init_priority(200)));

}  // namespace

const fixed_t (&FineTangentTable)[FINETANGENT_COUNT] = fineTangent;
