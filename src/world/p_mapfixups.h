// Fix-ups applied to a loaded map.
#pragma once

#include <cstdint>

// Missing upper and lower textures of two-sided lines borrowed from the other
// side or from nearby lines.
void P_AdjustMissingTextures();
constexpr int32_t SSF_BRIDGE = 0x2;
// Subsector flag SSF_BRIDGE where the subsector's real segs all lie on lines
// with the same sector on both sides.
void P_SetupBridges();
// Each sector's list of the sectors that depend on it: itself, the sectors
// whose 3D-floor control sector it is, the sectors whose slope follows it.
void P_SetupAffectees();

// Editor numbers of the marker things. Markers are known by the editor number
// of their spawn record; the marker's angle field is a height in map units.
constexpr int16_t EASYSLOPE_FLOORUP = 1250;    // own sector's floor, floor + angle
constexpr int16_t EASYSLOPE_FLOORDOWN = 1251;  // floor - angle
constexpr int16_t EASYSLOPE_CEILUP = 1252;     // own sector's ceiling
constexpr int16_t EASYSLOPE_CEILDOWN = 1253;
constexpr int16_t EASYSLOPE_VERTEXFLOORUP = 1254;  // triangular sectors at the nearest vertex
constexpr int16_t EASYSLOPE_VERTEXFLOORDOWN = 1255;
constexpr int16_t EASYSLOPE_VERTEXCEILUP = 1256;
constexpr int16_t EASYSLOPE_VERTEXCEILDOWN = 1257;
constexpr int16_t EASYANGLE_FLOOR = 1258;    // the sector's floor flat rotation and origin
constexpr int16_t EASYANGLE_CEILING = 1259;  // the ceiling's

// Floor and ceiling planes from the slope markers P_LoadThings spawned: three
// markers of one sector slope its plane through their nearest vertices; a
// vertex marker slopes every triangular sector at its vertex.
void P_SetupEasySlopes();
// Flat rotations from the angle markers.
void P_AdjustEasyAngle();
