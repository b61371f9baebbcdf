// Object keys: every map object carries a unique 31-bit key (1 to 0x7FFFFFFE,
// 0 for none) so that scripts, level actions and savegames refer to it without
// a pointer; TMobjList finds the live ones by key.
#pragma once

#include <cstdint>

#include "world/p_smartlist.h"

struct mobj_t;

constexpr uint32_t MOBJ_KEY_LAST = 0x7FFFFFFE;

// The live map objects in 8192 buckets by key AND 0x1FFF.
class TMobjList {
 public:
  static constexpr int32_t NUMBUCKETS = 8192;

  void Clear();
  // No check for doubles.
  void Add(mobj_t* mo);
  bool Remove(mobj_t* mo);
  // A hit moves halfway to the front of its bucket, so frequent lookups stay
  // quick.
  mobj_t* FindMobjFromKey(uint32_t key);

  const TSmartPointerList& Bucket(uint32_t key) const { return buckets_[key & (NUMBUCKETS - 1)]; }

 private:
  TSmartPointerList buckets_[NUMBUCKETS];
};

// The index; created by MObj_Init, freed by MObj_ShutDown.
extern TMobjList* MobjList;

// The next key; the counter is never reset between levels.
uint32_t P_NewMobjKey();
// After a map object was read from a savegame: moves the counter above its
// key, or gives it a fresh key when the stored one is out of range.
void P_NoteMobjKey(mobj_t* mo);
// Walks the thinker ring: the first live map object with the key; nil for 0.
mobj_t* P_FindMobjFromKey(uint32_t key);

// The next key to give and setting it: a run that goes on from a world read
// back puts the counter back as it was.
uint32_t P_MobjKeyCounter();
void P_SetMobjKeyCounter(uint32_t counter);

// Back to 1, as at program start: for runs that must repeat exactly.
void P_ResetMobjKeys();
