// The savegame records of doors and platforms: little-endian, field by field,
// the sector and the door's line as their numbers (-1 for no line). The first
// 12 bytes are the thinker header: both links 0, the function slot 1 when
// the thinker has a running function (0 for a stopped platform).
#pragma once

#include <cstdint>

#include "world/p_doors.h"
#include "world/p_plats.h"
#include "world/p_saverefs.h"

// Special-thinker classes and their record sizes.
constexpr uint8_t TC_DOOR = 1, TC_PLAT = 3;
constexpr int32_t DOOR_RECORD_SIZE = 44;
constexpr int32_t PLAT_RECORD_SIZE = 48;

void P_WriteDoorRecord(const vldoor_t& door, uint8_t* out);
void P_WritePlatRecord(const plat_t& platform, uint8_t* out);

// Whether the sector number, and the door's line number other than -1, are
// ones there are.
bool P_DoorRecordFits(const uint8_t* in, const saverefs_t& refs);
bool P_PlatRecordFits(const uint8_t* in, const saverefs_t& refs);
// Fill the record's fields (not its ring links or function); false, leaving
// the record unset, when the sector number, or the door's line number other
// than -1, is not one of the level's. `running` tells whether the saved
// function slot was set.
bool P_ReadDoorRecord(const uint8_t* in, vldoor_t& door);
bool P_ReadPlatRecord(const uint8_t* in, plat_t& platform, bool& running);
