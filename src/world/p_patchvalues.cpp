#include "world/p_patchvalues.h"

#include <cstring>

int32_t p_playerspawnarmor;
int32_t p_playerspawnshield;
int32_t p_playerspawnenergy;
int32_t maxammo[4];
int32_t pars[3][9];

void P_ResetPatchValues() {
  static const int32_t startpars[3][9] = {
      {182, 228, 228, 194, 228, 228, 228, 194, 167},
      {128, 225, 228, 155, 228, 228, 228, 155, 228},
      {228, 228, 228, 228, 228, 228, 228, 228, 218},
  };
  static const int32_t startammo[4] = {5000, 400, 1500, 50};
  p_playerspawnarmor = p_playerspawnshield = p_playerspawnenergy = 100;
  std::memcpy(maxammo, startammo, sizeof maxammo);
  std::memcpy(pars, startpars, sizeof pars);
}

namespace {

// The values stand before any patch file is read.
const bool patchvaluesset = (P_ResetPatchValues(), true);

}  // namespace
