// Whether vanilla-format demos may play: definition texts can switch it off.
#pragma once

// False at start; set by the preprocessor's VANILLA_DEMO_OFF lines, read by
// the demo player.
extern bool VanillaDemoDisabled;
