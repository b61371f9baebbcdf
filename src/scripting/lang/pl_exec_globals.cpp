// The globals as the host reads them: type facts and the value's bytes.
#include <bit>
#include <cmath>
#include <cstring>

#include "scripting/lang/pl_exec.h"

// Reference fields and elements inside a record or array hold 8 zero bytes:
// the host sees no address.
void TPLExec::AppendBytes(uint32_t type, bool ref, const uint64_t* cells, const TPLObj* obj, std::vector<uint8_t>& out) const {
  const TPLType& t = program_.types[type];
  // Null cells stand for a nil record or array's contents and write as zeros, so the layout keeps
  // its size. kZero has two entries because a wide value reads two cells.
  if (!ref) {
    static const uint64_t kZero[2] = {};
    if (!cells) cells = kZero;
    if (t.IsWide()) {
      TPLExtendedBytes b = PL_XBytes(PL_LoadX(cells));
      out.insert(out.end(), b.begin(), b.end());
      return;
    }
    uint64_t cell = cells[0];
    uint32_t n = PL_ScalarBytes(t.base);
    if (t.base == PLB_Single) {
      // The cell holds a Single as a double's bits, so it is narrowed before writing: 1.5 becomes
      // 0x3FC00000 and goes out as 00 00 C0 3F.
      float f = static_cast<float>(std::bit_cast<double>(cell));
      cell = std::bit_cast<uint32_t>(f);
    }
    // Currency goes out as an integer count of ten-thousandths: 1.25 is written as 12500.
    if (t.base == PLB_Currency) cell = static_cast<uint64_t>(std::llrint(std::bit_cast<double>(cell) * 10000.0));
    for (uint32_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(cell >> (8 * i)));
    return;
  }
  if (t.kind == PLK_String) {
    bool wide = t.base == PLB_WideString || t.base == PLB_UnicodeString;
    // Characters go out without a length or terminator. A wide type gets a zero after each byte,
    // so "AB" becomes 41 00 42 00, and nil adds nothing.
    for (size_t i = 0; obj && i < obj->str.size(); ++i) {
      out.push_back(static_cast<uint8_t>(obj->str[i]));
      if (wide) out.push_back(0);
    }
    return;
  }
  if (t.kind == PLK_Set) {
    // The member bits the element type can reach.
    size_t n = (static_cast<size_t>(t.length) + 7) / 8;
    for (size_t i = 0; i < n; ++i) out.push_back(obj && obj->str.size() == PL_SetBytes ? static_cast<uint8_t>(obj->str[i]) : 0);
    return;
  }
  auto nested = [&](uint32_t sub, bool subRef, const uint64_t* c, const TPLObj* o) {
    const uint8_t k = program_.types[sub].kind;
    // Records, static arrays and sets are laid out in place by recursion. Other references end
    // here as zeros, which also stops types that reach themselves through a pointer.
    if (subRef && k != PLK_StaticArray && k != PLK_Record && k != PLK_Set) out.insert(out.end(), 8, 0);
    else AppendBytes(sub, subRef, c, o, out);
  };
  if (t.kind == PLK_Record) {
    for (const TPLField& f : t.fields) {
      bool fr = program_.types[f.type].IsRef();
      const TPLObj* sub = obj && fr && f.index < obj->refs.size() ? obj->refs[f.index] : nullptr;
      bool there = obj && !fr && f.index + program_.types[f.type].Cells() <= obj->cells.size();
      nested(f.type, fr, there ? &obj->cells[f.index] : nullptr, sub);
    }
    return;
  }
  bool er = program_.types[t.elem].IsRef();
  size_t w = er ? 1 : program_.types[t.elem].Cells();
  // A static array takes its count from the type, so a nil one still writes every element. A
  // dynamic array counts what it holds: 6 cells of a two-cell element give 3.
  size_t count = t.kind == PLK_StaticArray ? static_cast<size_t>(t.length) : obj ? (er ? obj->refs.size() : obj->cells.size() / w) : 0;
  for (size_t i = 0; i < count; ++i) {
    const TPLObj* sub = obj && er && i < obj->refs.size() ? obj->refs[i] : nullptr;
    bool there = obj && !er && (i + 1) * w <= obj->cells.size();
    nested(t.elem, er, there ? &obj->cells[i * w] : nullptr, sub);
  }
}

TPLGlobalInfo TPLExec::Global(size_t i) const {
  TPLGlobalInfo info;
  if (i >= program_.globals.size()) return info;
  const TPLGlobal& g = program_.globals[i];
  const TPLType& t = program_.types[g.type];
  info.name = g.name;
  info.typeName = t.name;
  info.base = t.base;
  uint32_t offset = 0;
  for (const TPLField& f : t.fields) {
    const TPLType& ft = program_.types[f.type];
    info.fields.push_back({f.name, ft.base, offset});
    std::vector<uint8_t> probe;
    // The field's size is found by writing its nil value to a scratch buffer and counting the
    // bytes.
    AppendBytes(f.type, ft.IsRef(), nullptr, nullptr, probe);
    // A nil string or dynamic array writes nothing at top level, so its 8 bytes are set here to
    // agree with the zeros a nested field gets.
    offset += ft.kind == PLK_String || ft.kind == PLK_DynArray ? 8 : static_cast<uint32_t>(probe.size());
  }
  if (t.elem != PL_NoType && t.kind != PLK_Class) {
    info.elemBase = program_.types[t.elem].base;
    info.elemSize = program_.types[t.elem].IsRef() ? 8 : PL_ScalarBytes(info.elemBase);
  }
  info.staticLength = t.kind == PLK_StaticArray ? t.length : 0;
  info.setSize = t.kind == PLK_Set ? (static_cast<uint32_t>(t.length) + 7) / 8 : 0;
  bool ref = t.IsRef();
  // g.index counts cells or reference slots depending on the type, so just the matching array may
  // be indexed.
  AppendBytes(g.type, ref, ref ? nullptr : &gcells_[g.index], ref ? grefs_[g.index] : nullptr, info.bytes);
  return info;
}
