// The savegame records of the floor, ceiling, elevator and light thinkers:
// little-endian, field by field, the sector as its number. The first 12
// bytes are the thinker header: both links 0, the function slot 1 when the
// thinker has a running function (0 for a stopped ceiling mover).
#pragma once

#include <cstdint>

#include "world/p_ceilings.h"
#include "world/p_floor.h"
#include "world/p_lights.h"
#include "world/p_saverefs.h"

// Special-thinker classes and their record sizes.
constexpr uint8_t TC_CEILING = 0, TC_FLOOR = 2, TC_FLASH = 4, TC_STROBE = 5, TC_GLOW = 6, TC_FLICKER = 10,
                  TC_ELEVATOR = 12;
constexpr int32_t CEILING_RECORD_SIZE = 60;
constexpr int32_t FLOOR_RECORD_SIZE = 40;
constexpr int32_t FLASH_RECORD_SIZE = 36;
constexpr int32_t STROBE_RECORD_SIZE = 36;
constexpr int32_t GLOW_RECORD_SIZE = 28;
constexpr int32_t FLICKER_RECORD_SIZE = 28;
constexpr int32_t ELEVATOR_RECORD_SIZE = 36;

void P_WriteCeilingRecord(const ceiling_t& mover, uint8_t* out);
void P_WriteFloorRecord(const floormove_t& mover, uint8_t* out);
void P_WriteElevatorRecord(const elevator_t& elevator, uint8_t* out);
void P_WriteFlashRecord(const lightflash_t& light, uint8_t* out);
void P_WriteStrobeRecord(const strobe_t& light, uint8_t* out);
void P_WriteGlowRecord(const glow_t& light, uint8_t* out);
void P_WriteFlickerRecord(const fireflicker_t& light, uint8_t* out);

// Whether the sector number of a ceiling, floor or elevator record, or of a
// light's, is one there is.
bool P_MoverRecordFits(const uint8_t* in, const saverefs_t& refs);
bool P_LightRecordFits(const uint8_t* in, const saverefs_t& refs);
// Fill the record's fields (not its ring links or function); false, leaving
// the record unset, when the sector number is not one of the level's.
// `running` tells whether the saved function slot was set.
bool P_ReadCeilingRecord(const uint8_t* in, ceiling_t& mover, bool& running);
bool P_ReadFloorRecord(const uint8_t* in, floormove_t& mover);
bool P_ReadElevatorRecord(const uint8_t* in, elevator_t& elevator);
bool P_ReadFlashRecord(const uint8_t* in, lightflash_t& light);
bool P_ReadStrobeRecord(const uint8_t* in, strobe_t& light);
bool P_ReadGlowRecord(const uint8_t* in, glow_t& light);
bool P_ReadFlickerRecord(const uint8_t* in, fireflicker_t& light);
