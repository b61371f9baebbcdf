// The legacy zone's internals shared by the zone manager and its commands.
#pragma once

#include <vector>

#include "Base/z_zone.h"

// Lays out the 65536-byte block with one free block; frees an earlier one first.
void Z_InitLegacyZone();
void Z_FreeLegacyZone();
// The blocks in list order; empty before Z_Init.
std::vector<legacyblock_t*> Z_LegacyBlockList();
// True for the block whose next link is the list head.
bool Z_LegacyIsLast(const legacyblock_t* block);
