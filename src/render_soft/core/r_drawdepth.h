// The colour depth of the drawer slots: 1 once the slots hold the 32-bit
// drawers, 0 for the 8-bit ones. Drawing code tests this, not detaillevel.
#pragma once

#include <cstdint>

extern uint8_t DrawersAre32Bit;
