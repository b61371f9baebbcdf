/*
 * Turns the global variables of the map program into a block of bytes and back, and connects that
 * block to the saved game. The block holds its size, the number of globals and then the bare
 * values in slot order, without names or types, so the program that loads it must declare the same
 * globals. TSaver and TLoader walk the same type table in step, and a change to the layout in one
 * needs the same change in the other. Loading writes into the live variables as it goes, so after
 * a false result the earlier ones already have their saved values.
 */
#include "scripting/ps_serializer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "world/p_saveblocks.h"

namespace {

// Lowest byte first on every machine: Put(out, 0x1234, 2) appends 34 12. `bytes` may be 8 at most,
// as a larger shift of a 64-bit value is undefined.
void Put(std::vector<uint8_t>& out, uint64_t v, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool IsWide(uint8_t base) { return base == PLB_WideString || base == PLB_UnicodeString; }

// Bytes of a scalar base type in the block; 0 for one that is not stored.
uint32_t StoredBytes(uint8_t base) {
  switch (base) {
    case PLB_Byte: case PLB_ShortInt: case PLB_Char: return 1;
    case PLB_Word: case PLB_SmallInt: case PLB_WideChar: return 2;
    case PLB_LongWord: case PLB_Integer: case PLB_Single: return 4;
    case PLB_Double: case PLB_Int64: case PLB_Currency: return 8;
    case PLB_Extended: return 10;
    default: return 0;
  }
}

// One value's bytes from its cells (scalars; nullptr reads as zero) or its
// object (references).
class TSaver {
 public:
  TSaver(const TPLProgram& program, std::vector<uint8_t>& out) : program_(program), out_(out) {}

  // A nil object does not shorten the output: a nil string is written as length 0, and a nil
  // record still writes its field count and a zero or empty value for every field.
  void Value(uint32_t type, const uint64_t* cell, const TPLObj* obj) {
    const TPLType& t = program_.types[type];
    switch (t.kind) {
      case PLK_String: {
        const std::string empty;
        const std::string& s = obj ? obj->str : empty;
        // The length counts characters, not bytes. "AB" as a WideString becomes 02 00 00 00 41 00
        // 42 00, each character widened with a zero byte.
        Put(out_, s.size(), 4);
        for (char c : s) Put(out_, static_cast<uint8_t>(c), IsWide(t.base) ? 2 : 1);
        return;
      }
      case PLK_Set: {
        // One bit per possible member, rounded up to bytes: a length of 10 gives (10 + 7) / 8 = 2.
        // Bytes the object lacks are written as zero.
        const uint32_t n = (static_cast<uint32_t>(t.length) + 7) / 8;
        Put(out_, n, 4);
        for (uint32_t i = 0; i < n; ++i)
          out_.push_back(obj && i < obj->str.size() ? static_cast<uint8_t>(obj->str[i]) : 0);
        return;
      }
      case PLK_Record:
        Put(out_, t.fields.size(), 4);
        for (const TPLField& f : t.fields) Element(f.type, obj, f.index);
        return;
      case PLK_DynArray:
      case PLK_StaticArray: {
        const TPLType& e = program_.types[t.elem];
        const bool ref = e.IsRef();
        // Cells per element, needed for both the count and the position. A dynamic array of
        // Extended with 6 cells has 6 / 2 = 3 elements, at cells 0, 2 and 4. A static array takes
        // its count from the type, so it is the same for a nil object.
        const size_t w = ref ? 1 : e.Cells();
        const size_t count = t.kind == PLK_StaticArray ? static_cast<size_t>(t.length)
                             : obj                      ? (ref ? obj->refs.size() : obj->cells.size() / w)
                                                        : 0;
        Put(out_, count, 4);
        for (size_t i = 0; i < count; ++i) Element(t.elem, obj, i * w);
        return;
      }
      default: Scalar(t, cell);
    }
  }

 private:
  // `index` counts cells: an Extended takes two.
  void Element(uint32_t type, const TPLObj* obj, size_t index) {
    // References and scalars lie in two separate vectors of the object, and the type decides which
    // one `index` refers to. A position outside the vector is saved as nil or zero.
    const TPLType& t = program_.types[type];
    if (t.IsRef()) Value(type, nullptr, obj && index < obj->refs.size() ? obj->refs[index] : nullptr);
    else Value(type, obj && index + t.Cells() <= obj->cells.size() ? &obj->cells[index] : nullptr, nullptr);
  }

  void Scalar(const TPLType& t, const uint64_t* cells) {
    // Two cells, because an Extended reads both.
    static const uint64_t kZero[2] = {};
    if (!cells) cells = kZero;
    if (t.IsWide()) {
      const TPLExtendedBytes raw = PL_XBytes(PL_LoadX(cells));
      out_.insert(out_.end(), raw.begin(), raw.end());
      return;
    }
    const uint64_t cell = cells[0];
    const double real = std::bit_cast<double>(cell);
    // Cells hold a Single as a double, so it is narrowed to its four bytes here and widened again
    // on loading.
    if (t.base == PLB_Single) return Put(out_, std::bit_cast<uint32_t>(static_cast<float>(real)), 4);
    // Stored as a whole number of ten-thousandths: 12.34 becomes 123400. Rounding is needed since
    // the product of doubles can fall just below the whole number.
    if (t.base == PLB_Currency) return Put(out_, static_cast<uint64_t>(std::llrint(real * 10000.0)), 8);
    // A type for which StoredBytes returns 0 adds nothing, and the loader likewise reads nothing
    // for it.
    Put(out_, cell, StoredBytes(t.base));
  }

  const TPLProgram& program_;
  std::vector<uint8_t>& out_;
};

// The mirror of TSaver, over a block of known size.
class TLoader {
 public:
  // `pos` must not be greater than `end`: the bytes left are computed as an unsigned difference,
  // which would wrap to a huge number.
  TLoader(TPLExec& exec, const uint8_t* data, size_t end, size_t pos)
      : program_(exec.Program()), heap_(exec.Heap()), data_(data), end_(end), pos_(pos) {}

  size_t Pos() const { return pos_; }
  // False once a value ran past the block.
  bool Whole() const { return !overrun_; }

  // False means either that the data ran out or that a saved count does not fit the type; Whole()
  // tells the two apart.
  bool Value(uint32_t type, uint64_t* cell, TPLObj** ref) {
    const TPLType& t = program_.types[type];
    switch (t.kind) {
      case PLK_String: return String(t, *ref);
      case PLK_Set: return Set(t, *ref);
      case PLK_Record: return Record(t, *ref);
      case PLK_DynArray:
      case PLK_StaticArray: return Array(t, *ref);
      default: return Scalar(t, cell);
    }
  }

 private:
  // The flag stays set, so every later Take fails as well and a caller may test it once after
  // several reads.
  bool Overrun() {
    overrun_ = true;
    return false;
  }
  bool Take(void* out, size_t n) {
    // Compares with the bytes left instead of adding n to the position, so a huge n cannot
    // overflow the sum.
    if (overrun_ || n > end_ - pos_) return Overrun();
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  // Returns 0 when the bytes are missing, which looks like a stored 0; callers have to check
  // overrun_ before they trust the value. At most 8 bytes fit.
  uint64_t Get(uint32_t bytes) {
    uint8_t raw[8] = {};
    if (!Take(raw, bytes)) return 0;
    uint64_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(raw[i]) << (8 * i);
    return v;
  }
  // A saved count that at least fits the bytes left, or a failed read.
  bool Count(int64_t& n) {
    // Read as signed, so FF FF FF FF becomes -1 and is refused below instead of being used as a
    // size.
    n = static_cast<int32_t>(Get(4));
    if (overrun_) return false;
    return n >= 0 && static_cast<uint64_t>(n) <= end_ - pos_ ? true : Overrun();
  }
  bool Fail(const char* what, const TPLType& t) {
    I_Warning("TScriptSerializer.LoadVariable(): %s \"%s\" element count does not match saved count\r\n", what,
              UpperCaseAscii(t.name));
    return false;
  }
  // The object in `slot` made private, created with the type's shape when nil.
  TPLObj* Writable(const TPLType& t, TPLObj*& slot) {
    if (!slot) {
      TPLObj* o = heap_.New(t.kind);
      if (t.kind == PLK_Record) o->cells.resize(t.cells), o->refs.resize(t.refs);
      if (t.kind == PLK_StaticArray) {
        const TPLType& e = program_.types[t.elem];
        if (e.IsRef()) o->refs.resize(static_cast<size_t>(t.length));
        else o->cells.resize(static_cast<size_t>(t.length) * e.Cells());
      }
      heap_.Put(slot, o);
    }
    // Objects can be shared between variables; without a private one, filling this variable would
    // change the others too.
    return heap_.Unique(slot);
  }
  // `index` counts cells: an Extended takes two.
  bool Element(uint32_t type, TPLObj* obj, size_t index) {
    const TPLType& t = program_.types[type];
    if (t.IsRef()) return index < obj->refs.size() && Value(type, nullptr, &obj->refs[index]);
    return index + t.Cells() <= obj->cells.size() && Value(type, &obj->cells[index], nullptr);
  }

  bool String(const TPLType& t, TPLObj*& slot) {
    int64_t n = 0;
    if (!Count(n)) return false;
    const uint32_t unit = IsWide(t.base) ? 2 : 1;
    // Count allowed for one byte per character, but a wide string needs two: 5 characters take 10
    // bytes. Checking before the string is made avoids a useless allocation.
    if (static_cast<uint64_t>(n) * unit > end_ - pos_) return Overrun();
    std::string s(static_cast<size_t>(n), '\0');
    for (char& c : s) {
      const uint64_t u = Get(unit);
      // Strings are held with one byte per character, so a wide character above 255 cannot be kept
      // and becomes a question mark.
      c = static_cast<char>(u > 0xFF ? '?' : u);
    }
    // An empty string is represented by a nil slot, which TSaver writes as length 0 again.
    TPLObj* o = nullptr;
    if (n > 0 && !(o = heap_.NewString(std::move(s)))) return Overrun();
    heap_.Put(slot, o);
    return true;
  }
  bool Set(const TPLType& t, TPLObj*& slot) {
    int64_t n = 0;
    if (!Count(n)) return false;
    if (n != (t.length + 7) / 8) return Fail("Set", t);
    std::string bits(PL_SetBytes, '\0');
    if (!Take(bits.data(), static_cast<size_t>(n))) return false;
    TPLObj* o = heap_.NewString(std::move(bits));
    if (!o) return Overrun();
    // A set keeps its bits in the string storage of its object, so it is made as a string and then
    // given its real kind.
    o->kind = PLK_Set;
    heap_.Put(slot, o);
    return true;
  }
  bool Record(const TPLType& t, TPLObj*& slot) {
    int64_t n = 0;
    if (!Count(n)) return false;
    if (n != static_cast<int64_t>(t.fields.size())) return Fail("Record", t);
    TPLObj* o = Writable(t, slot);
    if (!o) return Overrun();
    for (const TPLField& f : t.fields)
      if (!Element(f.type, o, f.index)) return false;
    return true;
  }
  bool Array(const TPLType& t, TPLObj*& slot) {
    int64_t n = 0;
    if (!Count(n)) return false;
    if (t.kind == PLK_StaticArray && n != t.length) return Fail("Array", t);
    const bool ref = program_.types[t.elem].IsRef();
    TPLObj* o;
    if (t.kind == PLK_DynArray) {
      if (n == 0) {
        heap_.Put(slot, nullptr);
        return true;
      }
      // A dynamic array is always built anew, since its saved length may differ from the present
      // one; a static array is filled in place.
      o = heap_.New(PLK_DynArray);
      const size_t each = ref ? 8 : PL_ScalarBytes(program_.types[t.elem].base);
      // The heap is asked before the vectors grow, so a count that exceeds its limit is turned
      // down without using the memory. The object is in no slot yet and must be released by hand.
      if (!heap_.Account(o, static_cast<size_t>(n) * each)) {
        heap_.Release(o);
        return Overrun();
      }
      if (ref) o->refs.resize(static_cast<size_t>(n), nullptr);
      else o->cells.resize(static_cast<size_t>(n) * program_.types[t.elem].Cells(), 0);
      // Stored before the elements are read, so that the slot owns the array even if one of them
      // fails.
      heap_.Put(slot, o);
    } else {
      o = Writable(t, slot);
      if (!o) return Overrun();
    }
    const size_t w = ref ? 1 : program_.types[t.elem].Cells();
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
      if (!Element(t.elem, o, i * w)) return false;
    return true;
  }
  bool Scalar(const TPLType& t, uint64_t* cells) {
    const uint8_t base = t.base;
    uint64_t& cell = cells[0];
    if (t.IsWide()) {
      TPLExtendedBytes raw = {};
      Take(raw.data(), raw.size());
      PL_StoreX(cells, PL_XFromBytes(raw));
    } else if (base == PLB_Single) {
      const uint64_t raw = Get(4);
      cell = std::bit_cast<uint64_t>(static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(raw))));
    } else if (base == PLB_Double) {
      cell = Get(8);
    } else if (base == PLB_Currency) {
      // Reverses the scaling in TSaver: 123400 / 10000.0 gives 12.34.
      cell = std::bit_cast<uint64_t>(static_cast<double>(static_cast<int64_t>(Get(8))) / 10000.0);
    } else if (const uint32_t n = StoredBytes(base)) {
      cell = PL_Truncate(Get(n), base);  // sign-extends the signed types
    }
    return !overrun_;
  }

  const TPLProgram& program_;
  TPLHeap& heap_;
  const uint8_t* data_;
  size_t end_;
  size_t pos_;
  bool overrun_ = false;
};

constexpr const char* kSizeWarning = "TScriptSerializer.LoadFromStream(): Invalid stream size\r\n";

int32_t Get32(const uint8_t* p) {
  // Each byte is made unsigned before the shift, because shifting a high top byte as int would
  // reach the sign bit.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

TPLExec* MapExec() { return psmanager ? &psmanager->MapExec.Exec : nullptr; }

// Puts a second size before the block, so a reader can take it whole without knowing the
// variables. With no manager the file gets 8, then the block's own 4 and 0, twelve bytes in all.
void WriteBlock(TSaveWriter& out) {
  std::vector<uint8_t> block;
  PS_MapScriptSave(block);
  out.Put32(static_cast<int32_t>(block.size()));
  out.PutBytes(block.data(), block.size());
}

// The stored size and the bytes it covers; false when they pass the file.
bool ReadBlock(TSaveReader& in, std::vector<uint8_t>& block) {
  const int32_t size = in.Get32();
  if (size < 0 || static_cast<size_t>(size) > in.Left()) {
    // ReadMapScript has no result to return, so the bad size is passed on through the reader by
    // asking it to skip one byte more than it has.
    in.Skip(in.Left() + 1);
    return false;
  }
  block.resize(static_cast<size_t>(size));
  return in.GetBytes(block.data(), block.size());
}

void ReadMapScript(TSaveReader& in, int32_t) {
  std::vector<uint8_t> block;
  // The whole block is taken from the file before it is interpreted, so the reader stands behind
  // it even if the variables do not match.
  if (ReadBlock(in, block)) PS_MapScriptLoad(block.data(), block.size());
}

// Tests only that the block lies within the file; no variable is touched, and a wrong variable
// count is not noticed until loading.
bool CheckMapScript(TSaveReader& in, int32_t, const std::string&) {
  std::vector<uint8_t> block;
  return ReadBlock(in, block);
}

}  // namespace

void TScriptSerializer::SaveToStream(std::vector<uint8_t>& out) const {
  // `out` may already hold other data, so the size is later written relative to this position.
  const size_t start = out.size();
  Put(out, 0, 4);
  Put(out, exec_.GlobalCount(), 4);
  TSaver saver(exec_.Program(), out);
  for (size_t i = 0; i < exec_.GlobalCount(); ++i) {
    const TPLExec::TGlobalSlot slot = exec_.GlobalSlot(i);
    saver.Value(slot.type, slot.cell, slot.ref ? *slot.ref : nullptr);
  }
  // The size leaves out its own four bytes. For a single Integer it is 4 for the count plus 4 for
  // the value, 8, while 12 bytes were appended.
  const uint32_t blocksize = static_cast<uint32_t>(out.size() - start - 4);
  for (int i = 0; i < 4; ++i) out[start + static_cast<size_t>(i)] = static_cast<uint8_t>(blocksize >> (8 * i));
}

bool TScriptSerializer::LoadFromStream(const uint8_t* data, size_t size) {
  if (size < 8) {
    I_Warning(kSizeWarning);
    return false;
  }
  const int32_t blocksize = Get32(data);
  const int32_t saved = Get32(data + 4);
  const int32_t count = static_cast<int32_t>(exec_.GlobalCount());
  if (saved != count) {
    I_Warning("TScriptSerializer.LoadFromStream(): Variable count (%d) does not match saved variables count (%d)\r\n",
              count, saved);
    return false;
  }
  // The values may use the block as its size says, never past the data.
  const size_t end = blocksize < 4 ? 8 : std::min(size, static_cast<size_t>(blocksize) + 4);
  TLoader loader(exec_, data, end, 8);
  for (size_t i = 0; i < exec_.GlobalCount(); ++i) {
    TPLExec::TGlobalSlot slot = exec_.GlobalSlot(i);
    if (loader.Value(slot.type, slot.cell, slot.ref)) continue;
    // A count mismatch has already given its own warning in TLoader, so only running out of data
    // is reported here.
    if (!loader.Whole()) I_Warning(kSizeWarning);
    return false;
  }
  // Unread bytes are an error as well. With one Integer and a size of 8 the loader ends at 12 = 8
  // + 4 and passes; a size of 10 would need 14 and fails, although the variable has been set by
  // then.
  if (blocksize < 4 || loader.Pos() != static_cast<size_t>(blocksize) + 4) {
    I_Warning(kSizeWarning);
    return false;
  }
  return true;
}

// Does a complete save into a scratch buffer and measures it, because strings and dynamic arrays
// have no fixed size.
int32_t TScriptSerializer::SaveSize() const {
  std::vector<uint8_t> block;
  SaveToStream(block);
  return static_cast<int32_t>(block.size());
}

int32_t PS_MapScriptSaveSize() {
  std::vector<uint8_t> block;
  PS_MapScriptSave(block);
  return static_cast<int32_t>(block.size());
}

void PS_MapScriptSave(std::vector<uint8_t>& out) {
  if (TPLExec* exec = MapExec()) return TScriptSerializer(*exec).SaveToStream(out);
  // The same form as a program without globals: size 4, which covers just the count, and count 0.
  Put(out, 4, 4);
  Put(out, 0, 4);
}

bool PS_MapScriptLoad(const uint8_t* data, size_t size) {
  TPLExec* exec = MapExec();
  return exec && TScriptSerializer(*exec).LoadFromStream(data, size);
}

void PS_RegisterMapScriptBlock() { P_SetSaveBlock(SB_MAPSCRIPT, WriteBlock, ReadMapScript, CheckMapScript); }

void PS_UnregisterMapScriptBlock() { P_SetSaveBlock(SB_MAPSCRIPT, nullptr, nullptr, nullptr); }
