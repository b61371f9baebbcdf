// The level actions that change the map: sector movers, wall and flat
// pictures, scrolling, light effects and secret sectors. Each runs one tic of
// its kind on the action (number in the level's table) and keeps its working
// values in the record.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_gamelumps.h"
#include "world/p_maprecords.h"

// False when the ship of a player in the game is at least as high as the gap
// between the new floor and ceiling and stands in the sector at its centre or
// at one of its four corners (x ± radius, y ± radius).
bool TZ_CheckActionRoom(const sector_t* sector, fixed_t floor, fixed_t ceiling);

// Sectors (tz_sectoractions.cpp).
void TZ_ActMovePlane(int32_t number, tarnoaction_t& action);         // kind 1
void TZ_ActSoundMover(int32_t number, tarnoaction_t& action);        // kind 13
void TZ_ActSecretSectors(int32_t number, tarnoaction_t& action);     // kind 39
void TZ_ActScrollFloor(int32_t number, tarnoaction_t& action);       // kind 42

// Pictures (tz_pictureactions.cpp).
void TZ_ActScrollWall(int32_t number, tarnoaction_t& action);        // kind 0
void TZ_ActSetWallTexture(int32_t number, tarnoaction_t& action);    // kind 2
void TZ_ActSetFlat(int32_t number, tarnoaction_t& action);           // kind 3
void TZ_ActSwapWallTextures(int32_t number, tarnoaction_t& action);  // kind 4
void TZ_ActSwapFlat(int32_t number, tarnoaction_t& action);          // kind 5
void TZ_ActCyclePictures(int32_t number, tarnoaction_t& action);     // kind 6

// Lights (tz_lightactions.cpp).
void TZ_ActBlinkLight(int32_t number, tarnoaction_t& action);        // kind 7
void TZ_ActSetLight8(int32_t number, tarnoaction_t& action);         // kind 8
void TZ_ActSetLight9(int32_t number, tarnoaction_t& action);         // kind 9
void TZ_ActGlowLight(int32_t number, tarnoaction_t& action);         // kind 10
void TZ_ActFlickerLight(int32_t number, tarnoaction_t& action);      // kind 15
void TZ_ActChaseLights(int32_t number, tarnoaction_t& action);       // kind 31
void TZ_ActGlowLights(int32_t number, tarnoaction_t& action);        // kind 32
void TZ_ActFlickerLights(int32_t number, tarnoaction_t& action);     // kind 33
void TZ_ActSetLight36(int32_t number, tarnoaction_t& action);        // kind 36
void TZ_ActRunningLight(int32_t number, tarnoaction_t& action);      // kind 37
void TZ_ActPeriodicRunningLight(int32_t number, tarnoaction_t& action);  // kind 43
