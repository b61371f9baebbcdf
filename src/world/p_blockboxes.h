// The boxes of each blockmap cell's lines, packed in the cell's list order
// with the box around them all, so that a scan for the lines that meet a
// box reads no line record it passes over. Built with the blockmap.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_blockiter.h"

// Packs the boxes of the current blockmap's lists (level memory).
void P_BuildBlockLineBoxes();

// As P_IterateBlockLines, offering only the lines whose box meets box
// (16.16, BOXTOP .. BOXRIGHT) with an overlap of more than an edge: the
// movement check's own first test, which the others fail on every visit,
// so they are left unstamped.
bool P_IterateBlockLinesMeeting(int32_t column, int32_t row, const fixed_t* box, TBlockLineFunc func);
