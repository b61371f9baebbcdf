/*
 * Keeps the circular list of thinkers and walks it to run them. P_RemoveThinker just swaps the
 * function for a mark; P_RunThinkers unlinks and frees the record when it next comes to it, so a
 * pointer held by a running walk stays valid.
 */
#include "world/p_thinker.h"

#include "Base/z_zone.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_ticker.h"

thinker_t ThinkerRing = {&ThinkerRing, &ThinkerRing, nullptr};

void P_InitThinkers() {
  // Otherwise the index would still hold objects of the last level.
  if (MobjList) MobjList->Clear();
  ThinkerRing.prev = &ThinkerRing;
  ThinkerRing.next = &ThinkerRing;
}

void P_AddThinker(thinker_t* thinker) {
  thinker->prev = ThinkerRing.prev;
  ThinkerRing.prev->next = thinker;
  thinker->next = &ThinkerRing;
  ThinkerRing.prev = thinker;
  if (thinker->function == P_MobjThinker && MobjList) MobjList->Add(P_ThinkerMobj(thinker));
}

void P_RemoveThinker(thinker_t* thinker) {
  // Tested before the mark replaces the function, which is what identifies a map object.
  if (thinker->function == P_MobjThinker && MobjList) MobjList->Remove(P_ThinkerMobj(thinker));
  thinker->function = P_ThinkerRemovedMark;
}

void P_ThinkerRemovedMark(thinker_t*) {}

bool P_ThinksWhileFrozen(const thinker_t* thinker) {
  return thinker->function == P_MobjThinker && P_ThinkerMobj(thinker)->player != nullptr;
}

void P_RunThinkers() {
  thinker_t* current = ThinkerRing.next;
  while (current != &ThinkerRing) {
    if (current->function == P_ThinkerRemovedMark) {
      current->next->prev = current->prev;
      current->prev->next = current->next;
      // Read before Z_Free, after which current may not be touched.
      thinker_t* next = current->next;
      Z_Free(current);
      current = next;
      continue;
    }
    if (current->function && (!gamefreezed || P_ThinksWhileFrozen(current))) current->function(current);
    // Read after the call: thinkers spawned by it joined at the end and run too.
    current = current->next;
  }
}
