/*
 * Turns degrees into binary angles, where a full circle is 2^32 and overflow simply wraps round.
 */
#include "render_soft/core/r_voxelspin.h"

#include "Base/i_clock.h"
#include "Base/m_fixed.h"

namespace {

constexpr int32_t DEGREEUNITS = 11930464;
// 4294967295 / 360: the spin rounds from the exact value.
constexpr long double DEGREEUNITSEXACT = 11930464.708333L;

}  // namespace

angle_t R_VoxelAngleOffset(int32_t degrees) {
  // Unsigned arithmetic keeps negative degrees well defined: -90 wraps to about 270 degrees.
  return static_cast<angle_t>(static_cast<uint32_t>(degrees) * static_cast<uint32_t>(DEGREEUNITS));
}

angle_t R_VoxelSpinAngle(int32_t spin, int32_t tics, fixed_t fraction) {
  const long double t = (tics + fraction / 65536.0L) / TICRATE;
  return static_cast<angle_t>(static_cast<uint64_t>(M_RoundExtended(t * spin * DEGREEUNITSEXACT)));
}
