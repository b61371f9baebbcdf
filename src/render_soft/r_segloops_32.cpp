// The 32-bit seg-loop members.
#include "render_soft/r_segloop.h"

template <>
std::array<TSegLoop, 64> segloop::DepthMembers<true>() {
  return DepthMembersOf<true>(std::make_integer_sequence<int32_t, 64>{});
}
