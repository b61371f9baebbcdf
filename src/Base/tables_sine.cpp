// The sine tables, generated from their rules in double precision with the
// entries that the original tables carry differently patched in afterwards.
#include <cmath>
#include <numbers>

#include "Base/tables.h"

namespace {

fixed_t fineSine[FINESINE_COUNT];
fixed_t fineSine65536[FINESINE65536_COUNT];

// Entries the original tables carry differently: {index, value}.
constexpr fixed_t kFineSineExceptions[][2] = {
    {455, 22433},   {1080, 48305},  {2268, 64600},  {3212, 41088},  {3324, 36556},
    {3640, 22433},  {3822, 13646},  {4147, -2588},  {4551, -22433}, {4959, -40299},
    {5174, -48236}, {6722, -59189}, {7111, -48305}, {7140, -47307}, {7170, -46251},
    {7328, -40299}, {7396, -37550}, {7420, -36556}, {7947, -12217}, {8077, -5747},
    {8140, -2588},  {8262, 3542},   {8306, 5747},   {8821, 30427},  {8823, 30516},
    {8963, 36556},  {9055, 40299},  {9259, 47861},  {9272, 48305},  {9325, 50064},
    {9451, 53912},  {9465, 54309},  {10019, 64600},
};

void FillSineTables() {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (int i = 0; i < FINESINE_COUNT; ++i)
    fineSine[i] = static_cast<fixed_t>(std::trunc(65536.0 * std::sin((i + 0.5) * kTwoPi / 8192.0)));
  for (const auto& e : kFineSineExceptions) fineSine[e[0]] = e[1];

  // Plain rounding reaches 65536 near the peaks; users rely on |value| <= 65535.
  for (int i = 0; i < FINESINE65536_COUNT; ++i) {
    const double v = std::nearbyint(65536.0 * std::sin((i + 0.5) * kTwoPi / 65536.0));
    fineSine65536[i] = static_cast<fixed_t>(std::fmin(65535.0, std::fmax(-65535.0, v)));
  }
}

// Ahead of every ordinary static initialiser, so no user can read zeros.
struct TSineFiller {
  TSineFiller() { FillSineTables(); }
} sineFiller __attribute__((init_priority(200)));

}  // namespace

const fixed_t (&FineSineTable)[FINESINE_COUNT] = fineSine;
const fixed_t* const FineCosineTable = fineSine + 2048;
const fixed_t (&FineSineTable65536)[FINESINE65536_COUNT] = fineSine65536;
const fixed_t* const FineCosineTable65536 = fineSine65536 + 16384;
