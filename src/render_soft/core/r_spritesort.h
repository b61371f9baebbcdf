// Puts the frame's vissprites far to near (ascending key: the scale, plus 1
// for a dropped thing) with a method chosen by their number. Only pointers
// move. Equal keys keep a fixed order per method, which frames depend on.
#pragma once

#include <cstdint>

struct vissprite_t;

// The key every method but the merge sort orders by.
uint32_t R_VisSpriteSortKey(const vissprite_t* v);

// 2..32 exchange, 33..512 quick, 513..1024 merge, more bucket; fewer than 2
// stay as they are.
void R_SortVisSprites();
// Both work arrays to at least the vissprite count (count + 128), so that a
// sort on a background task never allocates.
void R_GrowVisSpriteArrays();
// Frees both work arrays: no arrays, capacities 0.
void R_FreeVisSpriteSortArrays();
// The capacities, in pointers.
int32_t R_VisSpriteWorkCapacity(int32_t array);

// The methods on any array of n pointers.
void R_ExchangeSortVisSprites(vissprite_t** v, int32_t n);
void R_QuickSortVisSprites(vissprite_t** v, int32_t n);
// By scale alone; stable.
void R_MergeSortVisSprites(vissprite_t** v, int32_t n);
// Stable; 11-bit digits, a third pass only for keys of 2^22 and above.
void R_BucketSortVisSprites(vissprite_t** v, int32_t n);
