/*
 * Hands out object keys from one counter and finds objects by key, either through the buckets of
 * TMobjList or by walking the thinker ring.
 */
#include "world/p_mobjkeys.h"

#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"

TMobjList* MobjList = nullptr;

namespace {

uint32_t keycounter = 1;

}  // namespace

void TMobjList::Clear() {
  for (TSmartPointerList& bucket : buckets_) bucket.Clear();
}

void TMobjList::Add(mobj_t* mo) { buckets_[mo->key & (NUMBUCKETS - 1)].Add(mo); }

bool TMobjList::Remove(mobj_t* mo) { return buckets_[mo->key & (NUMBUCKETS - 1)].Remove(mo); }

mobj_t* TMobjList::FindMobjFromKey(uint32_t key) {
  TSmartPointerList& bucket = buckets_[key & (NUMBUCKETS - 1)];
  for (int32_t i = 0; i < bucket.Count(); i++) {
    mobj_t* mo = static_cast<mobj_t*>(bucket.Item(i));
    if (mo->key == key) {
      bucket.MoveTowardFront(i);
      return mo;
    }
  }
  return nullptr;
}

uint32_t P_NewMobjKey() {
  // The counter can stand out of range here: noting key 0x7FFFFFFE leaves it at 0x7FFFFFFF, and
  // P_SetMobjKeyCounter stores whatever it is given.
  if (keycounter == 0 || keycounter > MOBJ_KEY_LAST) keycounter = 1;
  const uint32_t result = keycounter;
  if (++keycounter > MOBJ_KEY_LAST) keycounter = 1;
  return result;
}

void P_NoteMobjKey(mobj_t* mo) {
  if (!mo || mo->key < keycounter) return;
  // With the counter at 5, a stored key 9 moves it to 10, while a key of 0x7FFFFFFF or more is
  // replaced.
  if (mo->key < 0x7FFFFFFFu) keycounter = mo->key + 1;
  else mo->key = P_NewMobjKey();
}

mobj_t* P_FindMobjFromKey(uint32_t key) {
  if (key == 0) return nullptr;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker && P_ThinkerMobj(t)->key == key) return P_ThinkerMobj(t);
  return nullptr;
}

uint32_t P_MobjKeyCounter() { return keycounter; }

void P_SetMobjKeyCounter(uint32_t counter) { keycounter = counter; }

void P_ResetMobjKeys() { keycounter = 1; }
