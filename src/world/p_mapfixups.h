// Fix-ups applied to a loaded map.
#pragma once

// Missing upper and lower textures of two-sided lines borrowed from the other
// side or from nearby lines.
void P_AdjustMissingTextures();
// Subsector flag SSF_BRIDGE where the subsector's real segs all lie on lines
// with the same sector on both sides.
void P_SetupBridges();
// Each sector's list of the sectors that depend on it: itself, the sectors
// whose 3D-floor control sector it is, the sectors whose slope follows it.
void P_SetupAffectees();

// Floor and ceiling planes from the slope markers P_LoadThings spawned.
void P_SetupEasySlopes();
