// The savegame records of scrollers, friction and pushers: little-endian,
// field by field at fixed offsets. The first 12 bytes are the thinker header:
// both links 0, the function slot 1. A pusher's source is not written: the
// reader finds it again in the pusher's sector.
#pragma once

#include <cstdint>

#include "world/p_saverefs.h"
#include "world/p_scroll.h"

// Special-thinker classes and their record sizes.
constexpr uint8_t TC_SCROLL = 7, TC_FRICTION = 8, TC_PUSHER = 9;
constexpr int32_t SCROLL_RECORD_SIZE = 48;
constexpr int32_t FRICTION_RECORD_SIZE = 24;
constexpr int32_t PUSHER_RECORD_SIZE = 48;

void P_WriteScrollRecord(const scroll_t& scroller, uint8_t* out);
void P_WriteFrictionRecord(const friction_t& friction, uint8_t* out);
void P_WritePusherRecord(const pusher_t& pusher, uint8_t* out);

// Whether a record's kind is known and its side, sector and control numbers
// are ones there are.
bool P_ScrollRecordFits(const uint8_t* in, const saverefs_t& refs);
bool P_FrictionRecordFits(const uint8_t* in, const saverefs_t& refs);
bool P_PusherRecordFits(const uint8_t* in, const saverefs_t& refs);
// Fill the record's fields (not its ring links or function); false, leaving
// the record unset, when a side, sector or control number is not one of the
// level's.
bool P_ReadScrollRecord(const uint8_t* in, scroll_t& scroller);
bool P_ReadFrictionRecord(const uint8_t* in, friction_t& friction);
bool P_ReadPusherRecord(const uint8_t* in, pusher_t& pusher);
