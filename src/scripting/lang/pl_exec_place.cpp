// Var parameters: reading and writing the variable, field, element or string
// character a pointer cell names.
#include "scripting/lang/pl_exec.h"

namespace {

inline uint64_t U32(uint64_t v) { return v & 0xFFFFFFFFu; }
inline uint64_t KindOf(uint64_t p) { return p & ~0xFFFFFFFFull; }

// Fields of fields nest no deeper than the syntax does; a pointer chain
// longer than that is broken bytecode pointing at itself.
constexpr int kMaxPlaceDepth = 256;

// The cells or reference slots a record or static array holds before it is
// made: nil reads as zero and nil.
uint64_t NilSize(const TPLProgram& p, const TPLType& t, bool ref) {
  if (t.kind == PLK_Record) return ref ? t.refs : t.cells;
  if (t.kind != PLK_StaticArray || t.elem >= p.types.size() || t.length < 0) return 0;
  return p.types[t.elem].IsRef() == ref ? static_cast<uint64_t>(t.length) : 0;
}

}  // namespace

bool TPLExec::WritableValue(TPLObj*& slot, const TPLType& t) {
  if (t.kind == PLK_DynArray) return true;
  if (!slot && (t.kind == PLK_Record || t.kind == PLK_StaticArray)) {
    TPLObj* n = heap_.New(t.kind);
    n->cells.resize(NilSize(program_, t, false));
    n->refs.resize(NilSize(program_, t, true));
    heap_.Put(slot, n);
  }
  return !slot || heap_.Unique(slot);
}

bool TPLExec::Element(uint64_t p, bool write, int depth, TPLObj*& obj, const TPLType*& type, uint64_t& index) {
  uint64_t k = U32(p);
  if (depth >= kMaxPlaceDepth || k + 1 >= cells_.size() || cells_[k + 1] >> 32 >= program_.types.size()) {
    SetError(PLE_Invalid, "Invalid bytecode");
    return false;
  }
  type = &program_.types[cells_[k + 1] >> 32];
  index = U32(cells_[k + 1]);
  TPLObj** slot = RefAt(cells_[k], write, depth + 1);
  if (!slot) return false;
  if (write && !WritableValue(*slot, *type)) {
    SetError(PLE_OutOfMemory, "Out of memory");
    return false;
  }
  obj = *slot;
  return true;
}

TPLObj** TPLExec::RefAt(uint64_t p, bool write, int depth) {
  uint64_t i = U32(p);
  switch (KindOf(p)) {
    case PL_PtrFrameRef:
      if (i < refs_.size()) return &refs_[i];
      break;
    case PL_PtrGlobalRef:
      if (i < grefs_.size()) return &grefs_[i];
      break;
    case PL_PtrElemRef: {
      TPLObj* o;
      const TPLType* t;
      uint64_t index;
      if (!Element(p, write, depth, o, t, index)) return nullptr;
      if (o && index < o->refs.size()) return &o->refs[index];
      if (!o && !write && index < NilSize(program_, *t, true)) return &nilRef_;
      SetError(PLE_Range, "Index out of range");
      return nullptr;
    }
    default: break;
  }
  SetError(PLE_Invalid, "Invalid bytecode");
  return nullptr;
}

uint64_t* TPLExec::ElemCell(uint64_t p, bool write) {
  TPLObj* o;
  const TPLType* t;
  uint64_t index;
  if (!Element(p, write, 0, o, t, index)) return nullptr;
  if (o && index < o->cells.size()) return &o->cells[index];
  if (!o && !write && index < NilSize(program_, *t, false)) return &zeroCell_;
  SetError(PLE_Range, "Index out of range");
  return nullptr;
}

char* TPLExec::CharAt(uint64_t p, bool write) {
  TPLObj* o;
  const TPLType* t;
  uint64_t index;
  if (!Element(p, write, 0, o, t, index)) return nullptr;
  if (o && index >= 1 && index <= o->str.size()) return &o->str[index - 1];
  SetError(PLE_Range, "Index out of range");
  return nullptr;
}

bool TPLExec::LoadCell(uint64_t p, uint64_t& v) {
  uint64_t i = U32(p);
  switch (KindOf(p)) {
    case PL_PtrFrameCell:
      if (i >= cells_.size()) break;
      v = cells_[i];
      return true;
    case PL_PtrGlobalCell:
      if (i >= gcells_.size()) break;
      v = gcells_[i];
      return true;
    case PL_PtrElemCell: {
      const uint64_t* c = ElemCell(p, false);
      if (c) v = *c;
      return c != nullptr;
    }
    case PL_PtrChar: {
      const char* ch = CharAt(p, false);
      if (ch) v = static_cast<unsigned char>(*ch);
      return ch != nullptr;
    }
    default: break;
  }
  SetError(PLE_Invalid, "Invalid bytecode");
  return false;
}

bool TPLExec::StoreCell(uint64_t p, uint64_t v) {
  uint64_t i = U32(p);
  switch (KindOf(p)) {
    case PL_PtrFrameCell:
      if (i >= cells_.size()) break;
      cells_[i] = v;
      return true;
    case PL_PtrGlobalCell:
      if (i >= gcells_.size()) break;
      gcells_[i] = v;
      return true;
    case PL_PtrElemCell: {
      uint64_t* c = ElemCell(p, true);
      if (c) *c = v;
      return c != nullptr;
    }
    case PL_PtrChar: {
      char* ch = CharAt(p, true);
      if (ch) *ch = static_cast<char>(v);
      return ch != nullptr;
    }
    default: break;
  }
  SetError(PLE_Invalid, "Invalid bytecode");
  return false;
}
