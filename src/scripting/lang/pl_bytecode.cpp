/*
 * Turns a compiled program into a flat byte image and back, and refuses an image whose contents
 * don't hold together. Writing goes through one byte buffer; reading takes the sections in the
 * same order through a bounds-checked reader. Only when all bytes have been read are the types,
 * globals, routines and library imports checked, since those checks index the finished tables.
 * Types are checked before the things that refer to them. The write and read sides must change
 * together, along with the version number.
 */
#include <algorithm>
#include <cstring>

#include "scripting/lang/pl_builtins.h"
#include "scripting/lang/pl_opcodes.h"
#include "scripting/lang/pl_program.h"

namespace {

// 2: the Extended constants follow the scalar ones; code of version 1 is
// refused rather than misread.
constexpr uint32_t kVersion = 2;

// Appends values to a growing buffer, low byte first whatever the host's byte order; 0x01020304
// becomes 04 03 02 01. Strings are a 32-bit length followed by the bytes, with no terminator.
class TWriter {
 public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void Str(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
};

// Reads what TWriter wrote. A failure sticks: once ok is false, every later read gives zero or an
// empty string and the position stays put. Callers can therefore read a whole section and test ok
// afterwards.
class TReader {
 public:
  TReader(const uint8_t* d, size_t n) : data_(d), size_(n) {}
  bool ok = true;
  uint8_t U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }
  uint64_t U64() {
    // The low half is read in a statement of its own, because the operands of | have no fixed
    // order of evaluation and the two reads must not swap.
    uint64_t lo = U32();
    return lo | (static_cast<uint64_t>(U32()) << 32);
  }
  std::string Str() {
    uint32_t n = U32();
    // The length is checked against the remaining bytes before the string is built, so a huge
    // length costs no memory.
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  // A count of items each at least `minBytes` long: never more than the rest holds.
  uint32_t Count(size_t minBytes) {
    uint32_t n = U32();
    // Guards the resize calls that use the result. With 40 bytes left and items of at least 12, a
    // count of 3 passes and 4 fails. The product is taken in 64 bits so that it can't wrap to a
    // small number.
    if (ok && static_cast<uint64_t>(n) * minBytes > size_ - pos_) ok = false;
    return ok ? n : 0;
  }
  bool AtEnd() const { return pos_ == size_; }

 private:
  bool Need(size_t n) {
    // The subtraction can't wrap, since the position moves forward only after this test has
    // passed. Comparing the remainder also avoids adding n to the position, which could overflow.
    if (!ok || size_ - pos_ < n) ok = false;
    return ok;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A library import's bases fit its signature, its types fit a library call
// and its arguments fit the registers.
bool VerifyLibraryImport(const TPLImport& n) {
  size_t colon = n.signature.find(':');
  // There is one base per parameter plus one for the result, and exactly one letter after the
  // colon. For "if:i" the colon is at 2, so three bases and a signature of four characters are
  // needed.
  if (colon == std::string::npos || n.bases.size() != colon + 1 || colon + 2 != n.signature.size()) return false;
  if (n.proc.empty() || n.flags > (PL_DelayLoad | PL_AlteredSearchPath)) return false;
  size_t ints = 0, reals = 0;
  // The pass at the colon's own index handles the result: it takes the letter after the colon and
  // the last base.
  for (size_t i = 0; i <= colon; ++i) {
    bool result = i == colon;
    char l = n.signature[result ? colon + 1 : i];
    uint8_t mode = l >= 'A' && l <= 'Z' ? PLM_Var : PLM_Value;
    uint8_t b = n.bases[i];
    if (!PL_LibraryTypeFits(b, mode, result)) return false;
    // The letter is derived afresh from the base and compared with the signature's, so the two
    // descriptions of a parameter can't disagree. Setting bit 32 folds an upper-case var letter to
    // lower case first.
    char want = b == 0 ? 'v' : b == PLB_String ? 's' : (b == PLB_Single || b == PLB_Double) ? 'f' : 'i';
    if ((l | 32) != want) return false;
    if (result) break;
    // A real passed by value counts against the real registers. A var real counts with the
    // integers, as do strings and all other arguments.
    if (want == 'f' && mode == PLM_Value) ++reals;
    else ++ints;
  }
  return ints <= PL_LibraryIntArgs && reals <= PL_LibraryRealArgs;
}

// The field order here is the file format and is mirrored line by line in ReadRoutine.
void WriteRoutine(TWriter& w, const TPLRoutine& r) {
  w.Str(r.name);
  w.U32(static_cast<uint32_t>(r.params.size()));
  for (const TPLParam& p : r.params) {
    w.Str(p.name);
    w.U32(p.type);
    w.U8(p.mode);
  }
  w.U32(r.result);
  w.U32(r.cells);
  w.U32(r.refs);
  w.U32(r.paramCells);
  w.U32(r.paramRefs);
  w.U32(r.zeroCells);
  w.U32(static_cast<uint32_t>(r.code.size()));
  for (uint32_t word : r.code) w.U32(word);
  w.U32(static_cast<uint32_t>(r.handlers.size()));
  for (const TPLHandler& h : r.handlers) {
    w.U32(h.start);
    w.U32(h.end);
    w.U32(h.target);
  }
  w.U32(static_cast<uint32_t>(r.lines.size()));
  for (const TPLLine& l : r.lines) {
    w.U32(l.pc);
    w.U32(l.file);
    w.U32(static_cast<uint32_t>(l.row));
    w.U32(static_cast<uint32_t>(l.col));
  }
}

bool ReadRoutine(TReader& rd, TPLRoutine& r) {
  r.name = rd.Str();
  // 9 is the smallest parameter: an empty name's length (4), the type (4) and the mode (1). Such
  // minimums must follow any change to the item's layout, or valid images could be refused.
  uint32_t np = rd.Count(9);
  r.params.resize(np);
  for (TPLParam& p : r.params) {
    p.name = rd.Str();
    p.type = rd.U32();
    p.mode = rd.U8();
  }
  r.result = rd.U32();
  r.cells = rd.U32();
  r.refs = rd.U32();
  r.paramCells = rd.U32();
  r.paramRefs = rd.U32();
  r.zeroCells = rd.U32();
  r.code.resize(rd.Count(4));
  for (uint32_t& word : r.code) word = rd.U32();
  r.handlers.resize(rd.Count(12));
  for (TPLHandler& h : r.handlers) {
    h.start = rd.U32();
    h.end = rd.U32();
    h.target = rd.U32();
  }
  r.lines.resize(rd.Count(16));
  for (TPLLine& l : r.lines) {
    l.pc = rd.U32();
    l.file = rd.U32();
    l.row = static_cast<int32_t>(rd.U32());
    l.col = static_cast<int32_t>(rd.U32());
  }
  return rd.ok;
}

// Checks one type against those before it; self is its own index. Types are checked in ascending
// order, so whatever a field refers to has already passed.
bool VerifyType(const TPLProgram& p, const TPLType& t, size_t self) {
  size_t n = p.types.size();
  // Only a real is ever Extended, in two cells.
  if (t.kind >= PLK_Count || (t.base == PLB_Extended && t.kind != PLK_Real)) return false;
  // Element and parent types come first, so layouts never loop; whatever the
  // kind, the host reads the element type of every type that names one.
  bool array = t.kind == PLK_DynArray || t.kind == PLK_StaticArray;
  // An array must name an element type. Other kinds may leave it out, but if one is given it must
  // lie before this type.
  if (t.elem == PL_NoType ? array : t.elem >= self) return false;
  if (t.kind == PLK_Set && (t.length < 0 || t.length > static_cast<int32_t>(PL_SetBytes * 8))) return false;
  if (t.kind == PLK_StaticArray && (t.length < 0 || t.length > (1 << 22))) return false;
  if (t.kind == PLK_Record) {
    // Fields are packed in order, with separate counters for plain cells and refs, and each index
    // must equal its counter. A one-cell field, a ref, a two-cell field and another one-cell field
    // have the indices 0, 0, 1 and 3, for totals of 4 cells and 1 ref.
    uint32_t cells = 0, refs = 0;
    for (const TPLField& f : t.fields) {
      if (f.type >= self) return false;
      const TPLType& ft = p.types[f.type];
      uint32_t& slot = ft.IsRef() ? refs : cells;
      if (f.index != slot) return false;
      slot += ft.IsRef() ? 1 : ft.Cells();
    }
    if (cells != t.cells || refs != t.refs) return false;
  }
  return self < n;
}

// Checks the frame sizes, then walks the code once, testing each operand by its kind, and settles
// jumps and handlers at the end.
bool VerifyRoutine(const TPLProgram& p, const TPLRoutine& r) {
  if (static_cast<uint64_t>(r.cells) + r.refs > PL_MaxFrameCells) return false;
  // The parameters lie within the frame, and zeroCells lies between the parameter cells and all
  // cells.
  if (r.paramCells > r.cells || r.paramRefs > r.refs || r.zeroCells < r.paramCells || r.zeroCells > r.cells) return false;
  for (const TPLParam& q : r.params)
    if (q.type >= p.types.size() || q.mode > PLM_Out) return false;
  if (r.result != PL_NoType && r.result >= p.types.size()) return false;
  // Marks the words where an instruction begins, as opposed to operands. Jump and handler targets
  // are tested against it.
  std::vector<bool> start(r.code.size() + 1, false);
  std::vector<uint32_t> jumps;
  size_t pc = 0, last = 0;
  while (pc < r.code.size()) {
    start[pc] = true;
    last = pc;
    const char* kinds = PL_OpOperands(r.code[pc]);
    if (!kinds) return false;
    size_t n = std::strlen(kinds);
    // The operands must all be present before they are read. Since pc is below the code size, the
    // subtraction can't wrap.
    if (n > r.code.size() - pc - 1) return false;
    for (size_t i = 0; i < n; ++i) {
      uint32_t v = r.code[pc + 1 + i];
      bool fits = true;
      switch (kinds[i]) {
        case 's': fits = v < r.cells; break;
        case 'p':
        // These operands cover two neighbouring cells, so the second must fit too: with 4 cells, 2
        // is accepted and 3 is not. Widening first keeps the largest 32-bit value from wrapping to
        // 0.
        case 'x': fits = static_cast<uint64_t>(v) + 1 < r.cells; break;
        case 'w': fits = static_cast<uint64_t>(v) + 1 < p.globalCells; break;
        case 'e': fits = v < p.wideConstants.size(); break;
        case 'r': fits = v < r.refs; break;
        case 'g': fits = v < p.globalCells; break;
        case 'h': fits = v < p.globalRefs; break;
        case 'k': fits = v < p.constants.size(); break;
        case 'q': fits = v < p.strings.size(); break;
        // Targets are only gathered here, because a forward jump points at code the walk hasn't
        // marked yet.
        case 'j': jumps.push_back(v); break;
        case 'f': fits = v < p.routines.size(); break;
        case 'n': fits = v < p.natives.size(); break;
        case 'b': fits = v < PL_BuiltinCount(); break;
        case 't': fits = v < p.types.size(); break;
        default: break;
      }
      if (!fits) return false;
    }
    // A call window starts inside the frame.
    uint32_t op = r.code[pc];
    // Reading the words at pc + 2 and pc + 3 relies on PL_OpOperands listing at least three
    // operands for these opcodes, as only the listed ones were checked to exist.
    if ((op == OP_CALL || op == OP_NATIVE || op == OP_BUILTIN) && (r.code[pc + 2] > r.cells || r.code[pc + 3] > r.refs))
      return false;
    pc += 1 + n;
  }
  for (uint32_t j : jumps)
    if (j >= r.code.size() || !start[j]) return false;
  // The protected range is half open, so its end may equal the code size, but the target must be a
  // real instruction.
  for (const TPLHandler& h : r.handlers)
    if (h.start > h.end || h.end > r.code.size() || h.target >= r.code.size() || !start[h.target]) return false;
  // The last instruction, not an operand that looks like one, never falls through.
  return !r.code.empty() && (r.code[last] == OP_RET || r.code[last] == OP_RERAISE);
}

}  // namespace

// Base 0 means no value and fits only as a result. A string may be passed in but not returned, and
// the comparison with PLM_Const depends on the order of the mode enum. The numeric and character
// bases listed fit in every mode.
bool PL_LibraryTypeFits(uint8_t base, uint8_t mode, bool result) {
  switch (base) {
    case 0: return result;
    case PLB_String: return !result && mode <= PLM_Const;
    case PLB_Byte:
    case PLB_ShortInt:
    case PLB_Word:
    case PLB_SmallInt:
    case PLB_LongWord:
    case PLB_Integer:
    case PLB_Int64:
    case PLB_Char:
    case PLB_WideChar:
    case PLB_Single:
    case PLB_Double: return true;
    default: return false;
  }
}

// Counts the elements a type unfolds to, using the footprints of the types before it. An array of
// 3 records with 4 plain fields each counts 12. Sums are capped at one above the limit on every
// step, so they can't overflow and an oversized type still shows as too big. A negative length
// counts as 0.
uint64_t PL_Footprint(const TPLType& t, const std::vector<uint64_t>& earlier) {
  auto of = [&](uint32_t type) { return type < earlier.size() ? earlier[type] : 1; };
  uint64_t n = 1;
  if (t.kind == PLK_StaticArray) n = static_cast<uint64_t>(std::max(t.length, 0)) * of(t.elem);
  if (t.kind == PLK_Record) {
    n = 0;
    for (const TPLField& f : t.fields) n = std::min(n + of(f.type), PL_MaxFootprint + 1);
  }
  return std::min(n, PL_MaxFootprint + 1);
}

// The order of the tests matters: wide comes before real, and string and class before the general
// ref test, so that the more specific letter wins.
char PL_SignatureLetter(const TPLType& type) {
  if (type.IsWide()) return 'x';
  if (type.kind == PLK_Real) return 'f';
  if (type.kind == PLK_String) return 's';
  if (type.kind == PLK_Class) return 'o';
  if (type.IsRef()) return 'a';
  return 'i';
}

std::vector<uint8_t> PL_WriteBytecode(const TPLProgram& p) {
  TWriter w;
  w.out = {'M', 'X', 'B', 'C'};
  w.U32(kVersion);
  w.U32(static_cast<uint32_t>(p.types.size()));
  for (const TPLType& t : p.types) {
    w.Str(t.name);
    w.U8(t.kind);
    w.U8(t.base);
    w.U32(t.elem);
    w.U32(static_cast<uint32_t>(t.low));
    w.U32(static_cast<uint32_t>(t.length));
    w.U32(t.cells);
    w.U32(t.refs);
    w.U32(static_cast<uint32_t>(t.fields.size()));
    for (const TPLField& f : t.fields) {
      w.Str(f.name);
      w.U32(f.type);
      w.U32(f.index);
    }
  }
  w.U32(static_cast<uint32_t>(p.constants.size()));
  for (uint64_t k : p.constants) w.U64(k);
  w.U32(static_cast<uint32_t>(p.wideConstants.size()));
  for (const TPLExtendedBytes& x : p.wideConstants)
    for (uint8_t b : x) w.U8(b);
  w.U32(static_cast<uint32_t>(p.strings.size()));
  for (const std::string& s : p.strings) w.Str(s);
  w.U32(p.globalCells);
  w.U32(p.globalRefs);
  w.U32(static_cast<uint32_t>(p.globals.size()));
  for (const TPLGlobal& g : p.globals) {
    w.Str(g.name);
    w.U32(g.type);
    w.U32(g.index);
  }
  w.U32(static_cast<uint32_t>(p.routines.size()));
  for (const TPLRoutine& r : p.routines) WriteRoutine(w, r);
  w.U32(static_cast<uint32_t>(p.natives.size()));
  for (const TPLImport& n : p.natives) {
    w.Str(n.name);
    w.Str(n.signature);
    w.Str(n.library);
    // An import without a library ends after its three strings. The reader makes the same test on
    // the same field, which is what keeps the two in step.
    if (n.library.empty()) continue;
    w.Str(n.proc);
    w.U8(n.flags);
    w.U32(static_cast<uint32_t>(n.bases.size()));
    for (uint8_t b : n.bases) w.U8(b);
  }
  w.U32(static_cast<uint32_t>(p.files.size()));
  for (const std::string& f : p.files) w.Str(f);
  w.U32(p.main);
  return w.out;
}

bool PL_ReadBytecode(const uint8_t* data, size_t size, TPLProgram& p) {
  // The target is emptied first and then filled as reading goes on, so after a false result it may
  // hold a partial program and must not be used.
  p = TPLProgram();
  if (size < 8 || std::memcmp(data, "MXBC", 4) != 0) return false;
  TReader rd(data + 4, size - 4);
  if (rd.U32() != kVersion) return false;
  // 30 is a type with an empty name and no fields: seven 32-bit values including the name length
  // and field count, and two bytes.
  p.types.resize(rd.Count(30));
  for (TPLType& t : p.types) {
    t.name = rd.Str();
    t.kind = rd.U8();
    t.base = rd.U8();
    t.elem = rd.U32();
    t.low = static_cast<int32_t>(rd.U32());
    t.length = static_cast<int32_t>(rd.U32());
    t.cells = rd.U32();
    t.refs = rd.U32();
    t.fields.resize(rd.Count(12));
    for (TPLField& f : t.fields) {
      f.name = rd.Str();
      f.type = rd.U32();
      f.index = rd.U32();
    }
  }
  p.constants.resize(rd.Count(8));
  for (uint64_t& k : p.constants) k = rd.U64();
  p.wideConstants.resize(rd.Count(PL_ExtendedBytes));
  for (TPLExtendedBytes& x : p.wideConstants)
    for (uint8_t& b : x) b = rd.U8();
  p.strings.resize(rd.Count(4));
  for (std::string& s : p.strings) s = rd.Str();
  p.globalCells = rd.U32();
  p.globalRefs = rd.U32();
  p.globals.resize(rd.Count(12));
  for (TPLGlobal& g : p.globals) {
    g.name = rd.Str();
    g.type = rd.U32();
    g.index = rd.U32();
  }
  // 44 is an empty routine: eleven 32-bit values, made up of the name length, four counts and six
  // frame and result fields.
  p.routines.resize(rd.Count(44));
  for (TPLRoutine& r : p.routines)
    if (!ReadRoutine(rd, r)) return false;
  p.natives.resize(rd.Count(12));
  for (TPLImport& n : p.natives) {
    n.name = rd.Str();
    n.signature = rd.Str();
    n.library = rd.Str();
    if (n.library.empty()) continue;
    n.proc = rd.Str();
    n.flags = rd.U8();
    n.bases.resize(rd.Count(1));
    for (uint8_t& b : n.bases) b = rd.U8();
  }
  p.files.resize(rd.Count(4));
  for (std::string& f : p.files) f = rd.Str();
  p.main = rd.U32();
  // The one place where read failures in most sections come to light. Leftover bytes are refused
  // too, and the main index is tested here because it is used as a subscript below.
  if (!rd.ok || !rd.AtEnd() || p.main >= p.routines.size()) return false;
  if (p.globalCells > PL_MaxFrameCells || p.globalRefs > PL_MaxFrameCells) return false;
  std::vector<uint64_t> footprints;
  for (size_t i = 0; i < p.types.size(); ++i) {
    if (!VerifyType(p, p.types[i], i)) return false;
    // The list grows in step with the loop, so entry i is the footprint of type i when later types
    // look it up.
    footprints.push_back(PL_Footprint(p.types[i], footprints));
    if (footprints.back() > PL_MaxFootprint) return false;
  }
  for (const TPLGlobal& g : p.globals) {
    if (g.type >= p.types.size()) return false;
    const TPLType& t = p.types[g.type];
    // A global takes one ref slot or as many cells as its type needs, and the whole span must end
    // within the matching global area.
    if (static_cast<uint64_t>(g.index) + (t.IsRef() ? 1 : t.Cells()) > (t.IsRef() ? p.globalRefs : p.globalCells)) return false;
  }
  for (const TPLRoutine& r : p.routines)
    if (!VerifyRoutine(p, r)) return false;
  for (const TPLImport& n : p.natives)
    if (!n.library.empty() && !VerifyLibraryImport(n)) return false;
  // The main routine may not take parameters.
  if (!p.routines[p.main].params.empty()) return false;
  return true;
}
