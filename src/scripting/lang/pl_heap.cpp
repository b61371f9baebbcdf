/*
 * Keeps every object on a doubly linked list and its budgeted bytes in one running total. Objects
 * start with one reference; the last release drops their children, gives back their bytes and
 * unlinks them, while the final sweep deletes whatever the list still holds.
 */
#include "scripting/lang/pl_heap.h"

#include "scripting/lang/pl_program.h"

void TPLHeap::Link(TPLObj* o) {
  o->prev = nullptr;
  o->next = first_;
  if (first_) first_->prev = o;
  first_ = o;
}

void TPLHeap::Unlink(TPLObj* o) {
  if (o->prev) o->prev->next = o->next;
  else first_ = o->next;
  if (o->next) o->next->prev = o->prev;
}

void TPLHeap::FreeAll() {
  while (first_) {
    TPLObj* o = first_;
    first_ = o->next;
    // Children are not released here, since they are on the list themselves.
    delete o;
  }
  used_ = 0;
}

TPLObj* TPLHeap::New(uint8_t kind) {
  TPLObj* o = new TPLObj;
  o->kind = kind;
  Link(o);
  return o;
}

TPLObj* TPLHeap::NewString(std::string s) {
  TPLObj* o = New(PLK_String);
  if (!Account(o, s.size())) {
    Release(o);
    return nullptr;
  }
  o->str = std::move(s);
  return o;
}

void TPLHeap::Release(TPLObj* o) {
  if (!o || --o->rc > 0) return;
  for (TPLObj* r : o->refs) Release(r);
  used_ -= o->bytes;
  Unlink(o);
  delete o;
}

TPLObj* TPLHeap::Unique(TPLObj*& slot) {
  TPLObj* o = slot;
  if (!o || o->rc == 1) return o;
  if (used_ + o->bytes > PL_MaxHeapBytes) return nullptr;
  TPLObj* copy = new TPLObj(*o);
  copy->rc = 1;
  // The copy took over the original's list pointers; Link replaces them.
  Link(copy);
  used_ += copy->bytes;
  for (TPLObj* r : copy->refs) Retain(r);
  Put(slot, copy);
  return copy;
}

bool TPLHeap::Account(TPLObj* o, size_t bytes) {
  size_t old = o ? o->bytes : 0;
  if (bytes > PL_MaxObjectBytes || used_ - old + bytes > PL_MaxHeapBytes) return false;
  used_ = used_ - old + bytes;
  if (o) o->bytes = bytes;
  return true;
}
