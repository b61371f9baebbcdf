// The counted objects behind reference cells: strings, arrays and records,
// and the executor's budget for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t PL_MaxObjectBytes = 16u * 1024 * 1024;
inline constexpr size_t PL_MaxHeapBytes = 64u * 1024 * 1024;

struct TPLObj {
  int32_t rc = 1;
  uint8_t kind = 0;  // TPLKind of the value
  size_t bytes = 0;  // what the budget counts for it
  std::string str;
  std::vector<uint64_t> cells;
  std::vector<TPLObj*> refs;
  TPLObj* prev = nullptr;  // the heap's list of every live object
  TPLObj* next = nullptr;
};

class TPLHeap {
 public:
  ~TPLHeap() { FreeAll(); }
  // Frees every object still alive, cycles that bad code built among them too.
  void FreeAll();
  TPLObj* New(uint8_t kind);
  TPLObj* NewString(std::string s);  // nullptr when over budget
  static void Retain(TPLObj* o) {
    if (o) ++o->rc;
  }
  void Release(TPLObj* o);
  // Stores `v` into `slot`, releasing what was there (v already retained).
  void Put(TPLObj*& slot, TPLObj* v) {
    TPLObj* old = slot;
    slot = v;
    Release(old);
  }
  // A private copy of a shared value, or the value itself when unshared.
  TPLObj* Unique(TPLObj*& slot);
  // Sets the budgeted size of `o`; false when a limit would be passed.
  bool Account(TPLObj* o, size_t bytes);
  size_t Used() const { return used_; }

 private:
  void Link(TPLObj* o);
  void Unlink(TPLObj* o);
  size_t used_ = 0;
  TPLObj* first_ = nullptr;
};
