// A fixed point that sounds come from: a sector's, or a copy of a removed
// map object's last position that its sounds finish at.
#pragma once

#include "Base/m_fixed.h"

struct soundorigin_t {
  fixed_t x;
  fixed_t y;
  fixed_t z;
};
