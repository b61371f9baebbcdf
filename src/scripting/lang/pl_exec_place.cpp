// Var parameters: reading and writing the variable, field, element or string
// character a pointer cell names.
#include "scripting/lang/pl_exec.h"

namespace {

// A pointer cell keeps its kind in the high 32 bits and an index in the low 32.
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
  const TPLType& e = p.types[t.elem];
  // An array's elements are either all cells or all references, so asking for the other sort gives
  // 0.
  if (e.IsRef() != ref) return 0;
  // Four elements of two cells each give 8 cells and 0 reference slots.
  return static_cast<uint64_t>(t.length) * (ref ? 1 : e.Cells());
}

}  // namespace

bool TPLExec::WritableValue(TPLObj*& slot, const TPLType& t) {
  // Dynamic arrays are left shared: a write through one variable shows in the others that hold the
  // same array.
  if (t.kind == PLK_DynArray) return true;
  // A nil record or static array gets its zeroed storage on first write. A nil string stays nil,
  // and the caller's index check then refuses the write.
  if (!slot && (t.kind == PLK_Record || t.kind == PLK_StaticArray)) {
    TPLObj* n = heap_.New(t.kind);
    n->cells.resize(NilSize(program_, t, false));
    n->refs.resize(NilSize(program_, t, true));
    heap_.Put(slot, n);
  }
  return !slot || heap_.Unique(slot);
}

// The pointer's low half names a pair of cells: the first holds a pointer to the container's slot,
// the second the container's type above the index. RefAt finds the slot and may come back here for
// a container inside another. Success can still leave obj null, so callers must handle nil.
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
  // RefAt has already made the outer containers private, so this slot lies in the private copy.
  // Working from the inside out would leave the write in a copy that gets dropped.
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
      // A nil container reads as nil elements within its declared size. The shared nilRef_ is
      // handed out for reading alone.
      if (!o && !write && index < NilSize(program_, *t, true)) return &nilRef_;
      SetError(PLE_Range, "Index out of range");
      return nullptr;
    }
    default: break;
  }
  SetError(PLE_Invalid, "Invalid bytecode");
  return nullptr;
}

uint64_t* TPLExec::ElemCell(uint64_t p, bool write, uint32_t width) {
  TPLObj* o;
  const TPLType* t;
  uint64_t index;
  if (!Element(p, write, 0, o, t, index)) return nullptr;
  // A record's field index counts cells already; an array's counts elements.
  if (t->kind != PLK_Record && t->elem < program_.types.size()) index *= program_.types[t->elem].Cells();
  // The index comes from 32 bits, so this sum cannot wrap in 64, and a two-cell value must fit
  // whole.
  if (o && index + width <= o->cells.size()) return &o->cells[index];
  // Reading a nil record or static array gives zeros inside its declared size and a range error
  // beyond it.
  if (!o && !write && index + width <= NilSize(program_, *t, false)) return zeroCells_;
  SetError(PLE_Range, "Index out of range");
  return nullptr;
}

char* TPLExec::CharAt(uint64_t p, bool write) {
  TPLObj* o;
  const TPLType* t;
  uint64_t index;
  if (!Element(p, write, 0, o, t, index)) return nullptr;
  // String positions start at 1, so index 0 fails like one past the end, and a nil string has no
  // valid position.
  if (o && index >= 1 && index <= o->str.size()) return &o->str[index - 1];
  SetError(PLE_Range, "Index out of range");
  return nullptr;
}

// Frame and global places are checked against the whole storage, and width is 2 for an Extended. A
// failure here means bad bytecode, while an element out of bounds is reported by ElemCell as a
// range error.
uint64_t* TPLExec::CellsAt(uint64_t p, bool write, uint32_t width) {
  uint64_t i = U32(p);
  switch (KindOf(p)) {
    case PL_PtrFrameCell:
      if (i + width <= cells_.size()) return &cells_[i];
      break;
    case PL_PtrGlobalCell:
      if (i + width <= gcells_.size()) return &gcells_[i];
      break;
    case PL_PtrElemCell: return ElemCell(p, write, width);
    default: break;
  }
  SetError(PLE_Invalid, "Invalid bytecode");
  return nullptr;
}

bool TPLExec::LoadWide(uint64_t p, uint64_t* v) {
  // Looking up for a read creates no container and copies none.
  const uint64_t* c = CellsAt(p, false, 2);
  if (c) PL_CopyX(v, c);
  return c != nullptr;
}

bool TPLExec::StoreWide(uint64_t p, const uint64_t* v) {
  // Finding the place may make containers private; the value stays where it is.
  uint64_t* c = CellsAt(p, true, 2);
  if (c) PL_CopyX(c, v);
  return c != nullptr;
}

bool TPLExec::LoadCell(uint64_t p, uint64_t& v) {
  if (KindOf(p) == PL_PtrChar) {
    const char* ch = CharAt(p, false);
    // Going through unsigned char keeps a byte such as 0xE9 at 233 instead of a negative number.
    if (ch) v = static_cast<unsigned char>(*ch);
    return ch != nullptr;
  }
  const uint64_t* c = CellsAt(p, false, 1);
  if (c) v = *c;
  return c != nullptr;
}

bool TPLExec::StoreCell(uint64_t p, uint64_t v) {
  if (KindOf(p) == PL_PtrChar) {
    char* ch = CharAt(p, true);
    // Only the low 8 bits of the cell are kept.
    if (ch) *ch = static_cast<char>(v);
    return ch != nullptr;
  }
  uint64_t* c = CellsAt(p, true, 1);
  if (c) *c = v;
  return c != nullptr;
}
