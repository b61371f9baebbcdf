// The 8-bit seg-loop members.
#include "render_soft/r_segloop.h"

template <>
std::array<TSegLoop, 64> segloop::DepthMembers<false>() {
  return DepthMembersOf<false>(std::make_integer_sequence<int32_t, 64>{});
}
