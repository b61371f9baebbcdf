// Expressions: values, conversions, operators and places.
#include <bit>
#include <cmath>

#include "scripting/lang/pl_builtins.h"
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

namespace {

// Inclusive bounds. Both ends are int64_t, so the unsigned 32-bit maximum 4294967295 can be stored
// beside negative lower bounds.
struct TRange {
  int64_t lo, hi;
};

// A base without its own case gets the full int64_t span, so FitsType accepts any value for it and
// Coerce treats a conversion to it from a narrower integer as needing no truncation.
TRange RangeOf(uint8_t base) {
  switch (base) {
    case PLB_Byte: return {0, 255};
    case PLB_ShortInt: return {-128, 127};
    case PLB_Word: return {0, 65535};
    case PLB_SmallInt: return {-32768, 32767};
    case PLB_LongWord: return {0, 0xFFFFFFFFll};
    case PLB_Integer: return {-0x80000000ll, 0x7FFFFFFFll};
    default: return {INT64_MIN, INT64_MAX};
  }
}

// Turns a compare-and-branch opcode into the one that stores the result in a cell. The default
// serves the X family by offset, so those six jump opcodes and their value opcodes must stay in
// the same order.
uint32_t ValueOp(uint32_t jop) {
  switch (jop) {
    case OP_JEQ_I: return OP_EQ_I;
    case OP_JNE_I: return OP_NE_I;
    case OP_JLT_I: return OP_LT_I;
    case OP_JLE_I: return OP_LE_I;
    case OP_JGT_I: return OP_GT_I;
    case OP_JGE_I: return OP_GE_I;
    case OP_JEQ_F: return OP_EQ_F;
    case OP_JNE_F: return OP_NE_F;
    case OP_JLT_F: return OP_LT_F;
    case OP_JLE_F: return OP_LE_F;
    case OP_JGT_F: return OP_GT_F;
    case OP_JGE_F: return OP_GE_F;
    default: return jop - OP_JEQ_X + OP_EQ_X;
  }
}

// Accepts integer jumps only: the default is the answer for OP_JGE_I, and any real-number jump
// would silently end there too. CondJump checks the opcode before calling.
uint32_t NegateIntJump(uint32_t jop) {
  switch (jop) {
    case OP_JEQ_I: return OP_JNE_I;
    case OP_JNE_I: return OP_JEQ_I;
    case OP_JLT_I: return OP_JGE_I;
    case OP_JLE_I: return OP_JGT_I;
    case OP_JGT_I: return OP_JLE_I;
    default: return OP_JLT_I;
  }
}

// A scalar constant keeps its payload in k either as the bits of a double or as a signed integer,
// and `real` says which reading applies.
double AsReal(const TPLVal& v, bool real) {
  return real ? std::bit_cast<double>(v.k) : static_cast<double>(static_cast<int64_t>(v.k));
}

}  // namespace

bool TImpl::FitsType(int64_t v, uint32_t type) const {
  TRange r = RangeOf(T(type).base);
  return v >= r.lo && v <= r.hi;
}

TPLVal TImpl::ConstInt(int64_t v, uint32_t type) {
  TPLVal r;
  r.isConst = true;
  r.type = type;
  r.k = static_cast<uint64_t>(v);
  return r;
}

// Keeps the value twice: x at full long double precision for wide uses, and k as the nearest
// double for code that reads only the 64-bit form.
TPLVal TImpl::ConstWide(long double v) {
  TPLVal r;
  r.isConst = true;
  r.type = tExtended;
  r.x = v;
  r.hasX = true;
  r.k = std::bit_cast<uint64_t>(static_cast<double>(v));
  return r;
}

// Falls back to the double in k when hasX is false, which is the state Coerce leaves after
// rounding a constant to a narrower real type.
long double TImpl::ConstReal(const TPLVal& v) const {
  if (!IsReal(v.type)) return static_cast<long double>(static_cast<int64_t>(v.k));
  return v.hasX ? v.x : static_cast<long double>(std::bit_cast<double>(v.k));
}

TPLVal TImpl::InSlot(uint32_t type, uint32_t slot) {
  TPLVal r;
  r.type = type;
  r.slot = slot;
  return r;
}

// Puts any form of value into a given slot. The nil and comparison tests come first because those
// values have no slot of their own to copy from. For a value already in another slot, a move is
// emitted only if Retarget returns false.
void TImpl::MaterializeInto(const TPLVal& v, uint32_t slot) {
  if (v.isNil) {
    Emit(OP_LDNIL, {slot});
  } else if (v.isCmp) {
    // A comparison with an immediate has no slot in v.b, and the value opcodes take two cells, so
    // the immediate is first loaded into a temporary.
    uint32_t b = v.b;
    if (v.bImm) Emit(OP_LDI, {b = TempCell(), static_cast<uint32_t>(v.imm)});
    Emit(ValueOp(v.cmpOp), {slot, v.a, b});
  } else if (v.isConst) {
    // Scalars are chosen by the bit pattern in k, reals included: 5 or 0.0 (all bits zero) fits 32
    // bits and uses OP_LDI, while 1.0 is 0x3FF0000000000000 and goes through ScalarConst.
    if (IsRef(v.type)) Emit(OP_LDS, {slot, StringConst(v.ks)});
    else if (IsWide(v.type)) Emit(OP_LDKX, {slot, WideConst(ConstReal(v))});
    else if (static_cast<int64_t>(v.k) >= INT32_MIN && static_cast<int64_t>(v.k) <= INT32_MAX)
      Emit(OP_LDI, {slot, static_cast<uint32_t>(v.k)});
    else Emit(OP_LDK, {slot, ScalarConst(v.k)});
  } else if (v.slot != slot && !Retarget(v, slot)) {
    Emit(IsRef(v.type) ? OP_MOVR : ScalarOp(v.type, OP_MOV, OP_MOVX), {slot, v.slot});
  }
}

// For a value already in a slot this returns that very slot, which may be a variable's own.
// Callers must treat it as read-only and put results in a fresh temporary, as Binary does.
uint32_t TImpl::Materialize(const TPLVal& v) {
  if (!v.isConst && !v.isCmp && !v.isNil) return v.slot;
  uint32_t s = Temp(v.type);
  MaterializeInto(v, s);
  return s;
}

// Converts a value to `type` or fails at source offset `at`. Constants are converted while
// compiling, conversions that leave the cell's contents unchanged just relabel the type, and the
// rest emit an instruction into a new temporary.
TPLVal TImpl::Coerce(TPLVal v, uint32_t type, size_t at) {
  if (v.type == type && !v.isNil) return v;
  const TPLType& to = T(type);
  const TPLType& from = T(v.type);
  // Nil has to be settled before the kinds are compared, because Factor gives it the placeholder
  // type tString. For a class it becomes the integer 0; arrays and strings keep isNil so that
  // OP_LDNIL is emitted later.
  if (v.isNil) {
    if (to.kind == PLK_Class) return ConstInt(0, type);
    if (to.kind != PLK_DynArray && to.kind != PLK_String) FailAt(at, PLW_TypeMismatch);
    v.type = type;
    return v;
  }
  if (to.kind == PLK_Class && from.kind == PLK_Class && IsDescendant(v.type, type)) {
    v.type = type;
    return v;
  }
  if (to.kind == PLK_Int && from.kind == PLK_Int) {
    if (v.isConst) {
      v.k = PL_Truncate(v.k, to.base);
      v.type = type;
      return v;
    }
    // Widening reuses the slot: Byte to Integer is 0..255 inside the Integer range. Integer to
    // Byte is not contained, nor is LongWord to Integer, since 4294967295 exceeds 2147483647, so
    // both emit OP_TRUNC.
    TRange a = RangeOf(from.base), b = RangeOf(to.base);
    if (a.lo >= b.lo && a.hi <= b.hi) return InSlot(type, Materialize(v));
    uint32_t t = TempCell();
    Emit(OP_TRUNC, {t, Materialize(v), to.base});
    return InSlot(type, t);
  }
  if (to.kind == PLK_Real && (from.kind == PLK_Int || from.kind == PLK_Real)) {
    if (v.isConst && to.IsWide()) return ConstWide(ConstReal(v));
    if (v.isConst) {
      double d = from.IsWide() ? static_cast<double>(v.x) : AsReal(v, from.kind == PLK_Real);
      // The long double copy is dropped because the value may be about to lose precision. If it
      // stayed, converting 0.1 to Single and then to Extended would bring back digits that Single
      // cannot hold.
      v.hasX = false;
      if (to.base == PLB_Single) d = static_cast<float>(d);
      if (to.base == PLB_Currency) d = PL_ToCurrency(d);
      v.k = std::bit_cast<uint64_t>(d);
      v.type = type;
      return v;
    }
    if (to.IsWide()) {
      uint32_t t = TempPair();
      Emit(from.kind == PLK_Int ? OP_I2X : OP_F2X, {t, Materialize(v)});
      return InSlot(type, t);
    }
    // Single and Currency values are held rounded to what they can store.
    uint32_t narrow = to.base == PLB_Single ? OP_F2S : to.base == PLB_Currency ? OP_F2C : OP_NOP;
    // An Extended value occupies a pair of cells, so it is first brought down to one double cell,
    // and only then rounded further for Single or Currency.
    if (from.IsWide()) {
      uint32_t t = TempCell();
      Emit(OP_X2F, {t, Materialize(v)});
      if (narrow != OP_NOP) Emit(narrow, {t, t});
      return InSlot(type, t);
    }
    if (from.kind == PLK_Int) {
      uint32_t t = TempCell();
      Emit(OP_I2F, {t, Materialize(v)});
      if (narrow != OP_NOP) Emit(narrow, {t, t});
      return InSlot(type, t);
    }
    // No rounding is needed when the target is neither Single nor Currency, or when the source was
    // already rounded the same way; the cell is then reused under the new type.
    if (narrow == OP_NOP || narrow == (from.base == PLB_Single ? OP_F2S : from.base == PLB_Currency ? OP_F2C : OP_NOP))
      return InSlot(type, Materialize(v));
    uint32_t t = TempCell();
    Emit(narrow, {t, Materialize(v)});
    return InSlot(type, t);
  }
  // A one-character string constant can stand for a Char. The cast through unsigned char keeps
  // byte 200 as 200 and not -56.
  if (to.kind == PLK_Char && from.kind == PLK_String && v.isConst && v.ks.size() == 1) {
    return ConstInt(static_cast<unsigned char>(v.ks[0]), type);
  }
  if (to.kind == PLK_String && from.kind == PLK_Char) {
    if (v.isConst) {
      TPLVal s;
      s.isConst = true;
      s.type = type;
      s.ks = std::string(1, static_cast<char>(v.k));
      return s;
    }
    uint32_t t = TempRef();
    Emit(OP_CH2S, {t, Materialize(v)});
    return InSlot(type, t);
  }
  if (from.kind == to.kind && (to.kind == PLK_String || to.kind == PLK_Bool || to.kind == PLK_Char || to.kind == PLK_Real)) {
    v.type = type;
    return v;
  }
  if (to.kind == PLK_Set && from.kind == PLK_Set && SetsAgree(v.type, type)) {
    v.type = type;
    return v;
  }
  if (to.kind == PLK_DynArray && from.kind == PLK_DynArray && from.elem == to.elem) {
    v.type = type;
    return v;
  }
  FailAt(at, PLW_TypeMismatch);
}

// Picks the type in which both operands are computed. Any Extended gives Extended, then any real
// gives Double; otherwise the result is Integer, LongWord or Int64.
uint32_t TImpl::ArithClass(uint32_t a, uint32_t b, const TPLVal& va, const TPLVal& vb) const {
  if (IsWide(a) || IsWide(b)) return tExtended;
  if (IsReal(a) || IsReal(b)) return tDouble;
  // A lone constant takes the other operand's type if it fits there. LongWord + 1 therefore stays
  // LongWord, while LongWord + (-1) does not fit and is computed in Int64. Without this step every
  // LongWord expression with a small literal would widen.
  if (va.isConst && !vb.isConst && FitsType(static_cast<int64_t>(va.k), b)) a = b;
  if (vb.isConst && !va.isConst && FitsType(static_cast<int64_t>(vb.k), a)) b = a;
  uint8_t x = T(a).base, y = T(b).base;
  if (x == PLB_Int64 || y == PLB_Int64) return tInt64;
  auto isSigned = [](uint8_t base) { return base == PLB_Integer || base == PLB_ShortInt || base == PLB_SmallInt; };
  // Neither 32-bit type covers both ranges when LongWord meets a signed type, so that mix moves to
  // Int64. Smaller unsigned types fit inside LongWord and leave it as it is.
  if (x == PLB_LongWord || y == PLB_LongWord) return isSigned(x) || isSigned(y) ? tInt64 : tLongWord;
  return tInteger;
}

// Types and emits one arithmetic, logical or concatenating operator, folding it when both sides
// are constant. Each branch brings the operands to a common type first, so folded and emitted
// forms work on the same representation.
TPLVal TImpl::Binary(const std::string& op, TPLVal a, TPLVal b, size_t at) {
  if (T(a.type).kind == PLK_Set || T(b.type).kind == PLK_Set) return SetBinary(op, a, b, at);
  const TPLType& ta = T(a.type);
  const TPLType& tb = T(b.type);
  bool stringy = (ta.kind == PLK_String || ta.kind == PLK_Char) && (tb.kind == PLK_String || tb.kind == PLK_Char);
  // Both sides become strings even when both are Char, so 'a' + 'b' gives the string 'ab' and not
  // a sum of codes.
  if (op == "+" && stringy && (ta.kind == PLK_String || tb.kind == PLK_String || true)) {
    a = Coerce(a, tString, at);
    b = Coerce(b, tString, at);
    if (a.isConst && b.isConst) {
      a.ks += b.ks;
      return a;
    }
    uint32_t t = TempRef();
    // Elements of a braced list are evaluated left to right, so the loads for a and then b are
    // emitted before this instruction. The same holds for the other Emit calls that materialize
    // their operands in place.
    Emit(OP_CAT, {t, Materialize(a), Materialize(b)});
    return InSlot(tString, t);
  }
  bool numeric = (ta.kind == PLK_Int || ta.kind == PLK_Real) && (tb.kind == PLK_Int || tb.kind == PLK_Real);
  bool logical = (op == "AND" || op == "OR" || op == "XOR");
  // This form evaluates both sides. Term and Simple handle AND and OR with a Bool on the left
  // themselves, by jumping, so of their operators only XOR reaches this branch.
  if (logical && ta.kind == PLK_Bool && tb.kind == PLK_Bool) {
    if (a.isConst && b.isConst) return ConstInt(op == "AND" ? (a.k & b.k) : op == "OR" ? (a.k | b.k) : (a.k ^ b.k), tBoolean);
    uint32_t t = TempCell();
    Emit(op == "AND" ? OP_AND : op == "OR" ? OP_OR : OP_XOR, {t, Materialize(a), Materialize(b)});
    return InSlot(tBoolean, t);
  }
  if (!numeric) FailAt(at, PLW_TypeMismatch);
  if (op == "/" && (IsWide(a.type) || IsWide(b.type))) {
    a = Coerce(a, tExtended, at);
    b = Coerce(b, tExtended, at);
    if (a.isConst && b.isConst) return ConstWide(ConstReal(a) / ConstReal(b));
    uint32_t t = TempPair();
    Emit(OP_DIV_X, {t, Materialize(a), Materialize(b)});
    return InSlot(tExtended, t);
  }
  // Division with a slash yields a real even for two integers. For the constants 1 / 3, k gets the
  // double quotient and x the long double one, so a later conversion to Extended keeps the extra
  // digits.
  if (op == "/") {
    a = Coerce(a, tDouble, at);
    b = Coerce(b, tDouble, at);
    if (a.isConst && b.isConst) {
      // Folded in double for a Double, and in Extended for an Extended.
      a.x = ConstReal(a) / ConstReal(b);
      a.hasX = true;
      a.k = std::bit_cast<uint64_t>(std::bit_cast<double>(a.k) / std::bit_cast<double>(b.k));
      return a;
    }
    uint32_t t = TempCell();
    Emit(OP_DIV_F, {t, Materialize(a), Materialize(b)});
    return InSlot(tDouble, t);
  }
  bool intOnly = op == "DIV" || op == "MOD" || logical || op == "SHL" || op == "SHR";
  if (intOnly && (ta.kind != PLK_Int || tb.kind != PLK_Int)) FailAt(at, PLW_TypeMismatch);
  uint32_t cls;
  // A shift takes its type from the left operand alone. The count is converted to Int64 so that no
  // bits of it are lost before masking, and a constant above 2147483647 on the left is shifted in
  // Int64.
  if (op == "SHL" || op == "SHR") {
    uint8_t base = ta.base;
    cls = base == PLB_Int64 ? tInt64 : base == PLB_LongWord ? tLongWord : tInteger;
    if (a.isConst && base != PLB_Int64 && static_cast<int64_t>(a.k) > INT32_MAX) cls = tInt64;
    a = Coerce(a, cls, at);
    b = Coerce(b, tInt64, at);
  } else {
    cls = ArithClass(a.type, b.type, a, b);
    a = Coerce(a, cls, at);
    b = Coerce(b, cls, at);
  }
  uint8_t base = T(cls).base;
  // Also used as an offset from the I32 opcode below, so the I32, U32 and I64 shift opcodes must
  // be consecutive in that order.
  int w = base == PLB_Int64 ? 2 : base == PLB_LongWord ? 1 : 0;  // I32, U32, I64
  if (cls == tExtended) {
    if (a.isConst && b.isConst) {
      long double x = ConstReal(a), y = ConstReal(b);
      return ConstWide(op == "+" ? x + y : op == "-" ? x - y : x * y);
    }
    uint32_t t = TempPair();
    Emit(op == "+" ? OP_ADD_X : op == "-" ? OP_SUB_X : OP_MUL_X, {t, Materialize(a), Materialize(b)});
    return InSlot(cls, t);
  }
  if (cls == tDouble) {
    if (a.isConst && b.isConst) {
      double x = std::bit_cast<double>(a.k), y = std::bit_cast<double>(b.k);
      long double wx = ConstReal(a), wy = ConstReal(b);
      a.x = op == "+" ? wx + wy : op == "-" ? wx - wy : wx * wy;
      a.hasX = true;
      a.k = std::bit_cast<uint64_t>(op == "+" ? x + y : op == "-" ? x - y : x * y);
      return a;
    }
    uint32_t t = TempCell();
    Emit(op == "+" ? OP_ADD_F : op == "-" ? OP_SUB_F : OP_MUL_F, {t, Materialize(a), Materialize(b)});
    return InSlot(cls, t);
  }
  if (a.isConst && b.isConst) {
    // Folding runs on unsigned 64-bit values, where wraparound is defined in C++, and PL_Truncate
    // then cuts the result to the operation's base. Signed addition or multiplication here could
    // overflow, which is undefined. A constant zero divisor is reported before the division can
    // run. Divisor -1 is handled apart because the lowest int64_t divided by -1 overflows. Shift
    // counts are masked: 1 SHL 33 in Integer shifts by 1 and gives 2. SHR brings in zeros, so -1
    // SHR 28 in Integer is 15.
    uint64_t x = a.k, y = b.k, v;
    if ((op == "DIV" || op == "MOD") && y == 0) FailAt(at, PLW_DivByZero);
    if (op == "+") v = x + y;
    else if (op == "-") v = x - y;
    else if (op == "*") v = x * y;
    else if (op == "DIV") v = static_cast<int64_t>(y) == -1 ? 0 - x : w == 1 ? (x & 0xFFFFFFFF) / (y & 0xFFFFFFFF) : static_cast<uint64_t>(static_cast<int64_t>(x) / static_cast<int64_t>(y));
    else if (op == "MOD") v = static_cast<int64_t>(y) == -1 ? 0 : w == 1 ? (x & 0xFFFFFFFF) % (y & 0xFFFFFFFF) : static_cast<uint64_t>(static_cast<int64_t>(x) % static_cast<int64_t>(y));
    else if (op == "AND") v = x & y;
    else if (op == "OR") v = x | y;
    else if (op == "XOR") v = x ^ y;
    else if (op == "SHL") v = w == 2 ? x << (y & 63) : x << (y & 31);
    else v = w == 2 ? x >> (y & 63) : (x & 0xFFFFFFFF) >> (y & 31);
    return ConstInt(static_cast<int64_t>(PL_Truncate(v, base)), cls);
  }
  static const std::pair<const char*, uint32_t> kOps[] = {
      {"+", OP_ADD_I32}, {"-", OP_SUB_I32}, {"*", OP_MUL_I32}, {"DIV", OP_DIV_I32}, {"MOD", OP_MOD_I32}};
  uint32_t opcode = 0;
  // One offset per width is applied to every operator, so the five opcodes must be laid out
  // identically in the I32, U32 and I64 groups.
  for (const auto& [name, first] : kOps)
    if (op == name) opcode = first + (w == 0 ? 0 : w == 1 ? (OP_ADD_U32 - OP_ADD_I32) : (OP_ADD_I64 - OP_ADD_I32));
  if (op == "AND") opcode = OP_AND;
  if (op == "OR") opcode = OP_OR;
  if (op == "XOR") opcode = OP_XOR;
  if (op == "SHL") opcode = OP_SHL_I32 + w;
  if (op == "SHR") opcode = OP_SHR_I32 + w;
  uint32_t t = TempCell();
  // A small constant on the right travels inside the instruction, and x - 5 becomes an add of -5.
  // The limits are symmetric, so the negated constant also fits 32 bits. Unsigned 32-bit
  // arithmetic is excluded and takes the general form.
  if ((op == "+" || op == "-") && b.isConst && w != 1 && static_cast<int64_t>(b.k) >= -0x40000000 && static_cast<int64_t>(b.k) <= 0x40000000) {
    int64_t d = static_cast<int64_t>(b.k);
    Emit(w == 0 ? OP_ADDI_I32 : OP_ADDI_I64, {t, Materialize(a), static_cast<uint32_t>(op == "+" ? d : -d)});
  } else {
    Emit(opcode, {t, Materialize(a), Materialize(b)});
  }
  return InSlot(cls, t);
}

// Usually returns a pending comparison, not a stored Bool: the operands sit in cells, but the
// compare itself is emitted later, by CondJump as a single branch or by MaterializeInto as a 0/1
// value.
TPLVal TImpl::Relation(const std::string& op, TPLVal a, TPLVal b, size_t at) {
  static const char* const kNames[] = {"=", "<>", "<", "<=", ">", ">="};
  // The index k is the contract here: the jump opcodes of each family and the result tables below
  // follow the order of kNames. The loop has no end test, so op must be one of these six; Expr
  // checks that before calling.
  uint32_t k = 0;
  while (op != kNames[k]) ++k;
  const TPLType& ta = T(a.type);
  const TPLType& tb = T(b.type);
  if (ta.kind == PLK_Set || tb.kind == PLK_Set) return SetRelation(k, a, b, at);
  TPLVal r;
  r.type = tBoolean;
  r.isCmp = true;
  if (ta.kind == PLK_Class || tb.kind == PLK_Class) {
    // Objects are equal when their values are.
    if (k > 1) FailAt(at, PLW_TypeMismatch);
    a = ObjectValue(a, at);
    b = ObjectValue(b, at);
    // The inner test says whether the values are equal, and comparing it with k == 0 flips the
    // answer for "<>".
    if (a.isConst && b.isConst) return ConstInt((a.k == b.k) == (k == 0), tBoolean);
    r.cmpOp = OP_JEQ_I + k;
    r.a = Materialize(a);
    r.b = Materialize(b);
    return r;
  }
  // Text comparison is used when at least one side is a String, except for a one-character
  // constant against a Char. That pair falls through to the Char branch and is compared by code,
  // with no temporary string.
  if ((ta.kind == PLK_String || ta.kind == PLK_Char) && (tb.kind == PLK_String || tb.kind == PLK_Char) &&
      (ta.kind == PLK_String || tb.kind == PLK_String) && !(a.isConst && a.ks.size() == 1 && tb.kind == PLK_Char) &&
      !(b.isConst && b.ks.size() == 1 && ta.kind == PLK_Char)) {
    a = Coerce(a, tString, at);
    b = Coerce(b, tString, at);
    // OP_SCMP reduces the two strings to one ordering number, which is then compared with 0 by the
    // requested operator, so a < b becomes "result < 0".
    uint32_t t = TempCell();
    Emit(OP_SCMP, {t, Materialize(a), Materialize(b)});
    r.cmpOp = OP_JEQ_I + k;
    r.a = t;
    r.b = Materialize(ConstInt(0, tInteger));
    return r;
  }
  bool real = (ta.kind == PLK_Real || tb.kind == PLK_Real);
  bool wide = ta.IsWide() || tb.IsWide();
  if (wide) {
    a = Coerce(a, tExtended, at);
    b = Coerce(b, tExtended, at);
  } else if (real) {
    a = Coerce(a, tDouble, at);
    b = Coerce(b, tDouble, at);
  } else if (ta.kind == PLK_Char || tb.kind == PLK_Char) {
    a = Coerce(a, tChar, at);
    b = Coerce(b, tChar, at);
  } else if (!(IsOrdinal(a.type) && IsOrdinal(b.type) && (ta.kind == tb.kind) && (ta.kind != PLK_Enum || a.type == b.type))) {
    if (!((a.isNil || b.isNil) && (IsRef(a.type) || IsRef(b.type))) || k > 1) FailAt(at, PLW_TypeMismatch);
    FailAt(at, PLW_NotSupported);
  }
  if (a.isConst && b.isConst) {
    bool v;
    if (wide) {
      long double x = ConstReal(a), y = ConstReal(b);
      bool table[] = {x == y, x != y, x < y, x <= y, x > y, x >= y};
      v = table[k];
    } else if (real) {
      double x = std::bit_cast<double>(a.k), y = std::bit_cast<double>(b.k);
      bool table[] = {x == y, x != y, x < y, x <= y, x > y, x >= y};
      v = table[k];
    } else {
      int64_t x = static_cast<int64_t>(a.k), y = static_cast<int64_t>(b.k);
      bool table[] = {x == y, x != y, x < y, x <= y, x > y, x >= y};
      v = table[k];
    }
    return ConstInt(v, tBoolean);
  }
  r.cmpOp = (wide ? OP_JEQ_X : real ? OP_JEQ_F : OP_JEQ_I) + k;
  r.a = Materialize(a);
  // Only integer-like comparisons have an immediate form, and only for the right side. A constant
  // outside the Integer range gets a cell of its own.
  if (!real && b.isConst && FitsType(static_cast<int64_t>(b.k), tInteger)) {
    r.bImm = true;
    r.imm = static_cast<int32_t>(b.k);
  } else {
    r.b = Materialize(b);
  }
  return r;
}

// One label of a case or a set list, a value or a range: a jump to `hits`
// when the ordinal in cell x matches.
void TImpl::LabelTest(uint32_t x, uint32_t type, bool constant, std::vector<size_t>& hits, size_t at) {
  // Integer labels are compared as Int64 so they are not cut to the selector's type. With a Byte
  // selector, label 300 would otherwise turn into 44 and match wrongly.
  uint32_t as = T(type).kind == PLK_Int ? tInt64 : type;
  TPLVal lo = Coerce(constant ? ConstExpr() : Expr(), as, at);
  if (AcceptSym("..")) {
    TPLVal hi = Coerce(constant ? ConstExpr() : Expr(), as, at);
    // For 2..5, x = 1 takes the first jump and skips the upper test, x = 4 passes it and jumps to
    // the hit, and x = 7 falls through both. Both bounds are parsed before either jump, so any
    // code they need runs first.
    size_t below = CmpJump(OP_JLT_I, x, lo);
    hits.push_back(CmpJump(OP_JLE_I, x, hi));
    Patch(below, Here());
  } else {
    hits.push_back(CmpJump(OP_JEQ_I, x, lo));
  }
}

// An integer compare-and-branch of cell a with b, by immediate when b is a
// small constant; returns the target word.
size_t TImpl::CmpJump(uint32_t jop, uint32_t a, const TPLVal& b) {
  if (b.isConst && FitsType(static_cast<int64_t>(b.k), tInteger)) return EmitJump(jop - OP_JEQ_I + OP_JEQI, {a, static_cast<uint32_t>(b.k)});
  return EmitJump(jop, {a, Materialize(b)});
}

// x in [a, b..c]: the list becomes comparisons.
TPLVal TImpl::SetMembership(TPLVal a, size_t at) {
  ExpectSym("[");
  if (!IsOrdinal(a.type)) FailAt(at, PLW_TypeMismatch);
  uint32_t t = TempCell();
  uint32_t x = Materialize(a);
  // The result starts as 1. A matching label jumps past the later load of 0 and leaves it; with no
  // match, control falls into that load. An empty list has no jumps, so the answer is 0.
  Emit(OP_LDI, {t, 1});
  std::vector<size_t> hits;
  if (!IsSym("]")) {
    do {
      LabelTest(x, a.type, false, hits, at);
    } while (AcceptSym(","));
  }
  ExpectSym("]");
  Emit(OP_LDI, {t, 0});
  PatchAll(hits, Here());
  return InSlot(tBoolean, t);
}

// Emits a jump taken when v equals jumpWhen and appends its word to `patches` for the caller to
// fill in. A constant that never triggers the jump adds nothing, so callers cannot count on an
// entry.
void TImpl::CondJump(const TPLVal& v, bool jumpWhen, std::vector<size_t>& patches, size_t at) {
  if (T(v.type).kind != PLK_Bool) FailAt(at, PLW_TypeMismatch);
  if (v.isConst) {
    if ((v.k != 0) == jumpWhen) patches.push_back(EmitJump(OP_JMP, {}));
    return;
  }
  // Real comparisons are not inverted, because with a NaN both x < y and x >= y are false. To jump
  // on false they are stored as a Bool and tested with OP_JZ. The check relies on the integer
  // jumps being numbered below OP_JEQ_F.
  if (v.isCmp && (jumpWhen || v.cmpOp < OP_JEQ_F)) {
    uint32_t op = jumpWhen ? v.cmpOp : NegateIntJump(v.cmpOp);
    patches.push_back(v.bImm ? EmitJump(op - OP_JEQ_I + OP_JEQI, {v.a, static_cast<uint32_t>(v.imm)}) : EmitJump(op, {v.a, v.b}));
    return;
  }
  patches.push_back(EmitJump(jumpWhen ? OP_JNZ : OP_JZ, {Materialize(v)}));
}

// Being marked constant is not enough: the routine's code must also have the same length as
// before. With no current routine there is no code to measure, hence the tests of cur.
TPLVal TImpl::ConstExpr(uint32_t* type) {
  size_t at = Tok().offset;
  size_t codeSize = cur ? Here() : 0;
  TPLVal v = Expr();
  if (!v.isConst || (cur && Here() != codeSize)) FailAt(at, PLW_ConstExpected);
  if (type) *type = v.type;
  return v;
}

// The loosest level of the grammar: relations and IN, applied left to right over Simple. Because
// AND and OR bind tighter, a < 1 AND b reads as a < (1 AND b) unless parenthesized.
TPLVal TImpl::Expr() {
  Enter();
  TPLVal a = Simple();
  while (Tok().kind == PT_Symbol || IsKw("IN")) {
    size_t at = Tok().offset;
    if (AcceptKw("IN")) {
      // A literal list written directly after IN is tested label by label without building a set;
      // any other right side goes to SetIn as a set value.
      a = LoneSetLiteral() ? SetMembership(a, at) : SetIn(a, at);
      continue;
    }
    const std::string& s = Tok().text;
    if (s != "=" && s != "<>" && s != "<" && s != "<=" && s != ">" && s != ">=") break;
    std::string op = s;
    ++pos;
    a = Relation(op, a, Simple(), at);
  }
  Leave();
  return a;
}

// A constant left side of and/or: a decided result drops the right side's code.
TPLVal TImpl::ShortCircuitConst(const TPLVal& a, bool decided, bool term, size_t at) {
  size_t mark = Here();
  std::vector<TPLLine>& lines = prog.routines[cur->index].lines;
  size_t lineMark = lines.size();
  TPLVal b = term ? Term() : Factor();
  if (T(b.type).kind != PLK_Bool) FailAt(at, PLW_TypeMismatch);
  if (!decided) return b;
  Code().resize(mark);
  // The line table has to shrink together with the code, or its last entries would describe words
  // that no longer exist.
  lines.resize(lineMark);
  return a;
}

// The middle level: +, -, OR and XOR over Term, left to right.
TPLVal TImpl::Simple() {
  TPLVal a = Term();
  for (;;) {
    size_t at = Tok().offset;
    if (AcceptKw("OR")) {
      if (T(a.type).kind == PLK_Bool && a.isConst) {
        a = ShortCircuitConst(a, a.k == 1, true, at);
      } else if (T(a.type).kind == PLK_Bool) {
        // The left side is stored in t before the right side is parsed, so that the right side's
        // code lies after the jump and can be skipped. If t is true, control goes to `done` with t
        // unchanged; otherwise the right side overwrites t. Both paths leave the answer in the
        // same cell.
        uint32_t t = TempCell();
        MaterializeInto(a, t);
        size_t done = EmitJump(OP_JNZ, {t});
        TPLVal b = Term();
        if (T(b.type).kind != PLK_Bool) FailAt(at, PLW_TypeMismatch);
        MaterializeInto(b, t);
        Patch(done, Here());
        a = InSlot(tBoolean, t);
      } else {
        a = Binary("OR", a, Term(), at);
      }
    } else if (IsSym("+") || IsSym("-") || IsKw("XOR")) {
      std::string op = Tok().text;
      ++pos;
      a = Binary(op, a, Term(), at);
    } else {
      return a;
    }
  }
}

// The tighter level: *, /, DIV, MOD, AND and the shifts over Factor. AND mirrors OR in Simple, but
// skips the right side when the left is false.
TPLVal TImpl::Term() {
  TPLVal a = Factor();
  for (;;) {
    size_t at = Tok().offset;
    if (AcceptKw("AND")) {
      if (T(a.type).kind == PLK_Bool && a.isConst) {
        a = ShortCircuitConst(a, a.k == 0, false, at);
      } else if (T(a.type).kind == PLK_Bool) {
        uint32_t t = TempCell();
        MaterializeInto(a, t);
        size_t done = EmitJump(OP_JZ, {t});
        TPLVal b = Factor();
        if (T(b.type).kind != PLK_Bool) FailAt(at, PLW_TypeMismatch);
        MaterializeInto(b, t);
        Patch(done, Here());
        a = InSlot(tBoolean, t);
      } else {
        a = Binary("AND", a, Factor(), at);
      }
    } else if (IsSym("*") || IsSym("/") || IsKw("DIV") || IsKw("MOD") || IsKw("SHL") || IsKw("SHR")) {
      std::string op = Tok().text;
      ++pos;
      a = Binary(op, a, Factor(), at);
    } else {
      return a;
    }
  }
}

// The tightest level: literals, parentheses, prefix operators and designators. NOT and the sign
// take just one Factor, so -a * b is (-a) * b and NOT x = y compares NOT x with y.
TPLVal TImpl::Factor() {
  Enter();
  size_t at = Tok().offset;
  const TPLToken& k = Tok();
  TPLVal v;
  if (k.kind == PT_Int) {
    int64_t n = static_cast<int64_t>(k.intValue);
    // A literal is Integer if it fits and Int64 otherwise, so 3000000000 is Int64 and not
    // LongWord.
    v = ConstInt(n, FitsType(n, tInteger) ? tInteger : tInt64);
    ++pos;
  } else if (k.kind == PT_Real) {
    v.isConst = true;
    v.type = tDouble;
    v.k = std::bit_cast<uint64_t>(k.realValue);
    // The literal is typed Double but keeps its long double value, which Coerce uses if the
    // expression ends up as Extended.
    v.x = k.realExact;
    v.hasX = true;
    ++pos;
  } else if (k.kind == PT_String) {
    v.isConst = true;
    // A one-character literal is a Char constant, yet its text is also stored in ks, which
    // Relation looks at to recognize it. ks is set last because assigning ConstInt replaces the
    // whole value.
    if (k.text.size() == 1) {
      v = ConstInt(static_cast<unsigned char>(k.text[0]), tChar);
    } else {
      v.type = tString;
    }
    v.ks = k.text;
    ++pos;
  } else if (AcceptSym("(")) {
    v = Expr();
    ExpectSym(")");
  } else if (AcceptKw("NOT")) {
    TPLVal a = Factor();
    const TPLType& t = T(a.type);
    if (t.kind == PLK_Bool) {
      if (a.isConst) v = ConstInt(!a.k, tBoolean);
      else {
        v = InSlot(tBoolean, TempCell());
        Emit(OP_NOT_B, {v.slot, Materialize(a)});
      }
    } else if (t.kind == PLK_Int) {
      // Types narrower than 32 bits are inverted as Integer, so NOT of the Byte 5 is -6 and not
      // 250. The emitted form below follows the same rule.
      if (a.isConst) v = ConstInt(static_cast<int64_t>(PL_Truncate(~a.k, t.base == PLB_Int64 || t.base == PLB_LongWord ? t.base : uint8_t{PLB_Integer})), t.base == PLB_Int64 || t.base == PLB_LongWord ? a.type : tInteger);
      else {
        v = InSlot(t.base == PLB_LongWord ? tLongWord : t.base == PLB_Int64 ? tInt64 : tInteger, TempCell());
        Emit(t.base == PLB_LongWord ? OP_NOT_U32 : OP_NOT_I, {v.slot, Materialize(a)});
        if (t.base != PLB_LongWord && t.base != PLB_Int64 && t.base != PLB_Integer) Emit(OP_TRUNC, {v.slot, v.slot, PLB_Integer});
      }
    } else {
      FailAt(at, PLW_TypeMismatch);
    }
  } else if (IsSym("-") || IsSym("+")) {
    bool neg = IsSym("-");
    ++pos;
    TPLVal a = Factor();
    const TPLType& t = T(a.type);
    if (t.kind != PLK_Int && t.kind != PLK_Real) FailAt(at, PLW_TypeMismatch);
    if (!neg) {
      v = a;
    } else if (t.kind == PLK_Real) {
      if (a.isConst) {
        v = a;
        // Both copies of a real constant change sign together, otherwise Double and Extended uses
        // would disagree.
        v.k = std::bit_cast<uint64_t>(-std::bit_cast<double>(a.k));
        v.x = -a.x;
      } else {
        v = InSlot(a.type, Temp(a.type));
        Emit(ScalarOp(a.type, OP_NEG_F, OP_NEG_X), {v.slot, Materialize(a)});
      }
    } else {
      // LongWord is negated in Int64, since -3000000000 has no 32-bit form. For constants the
      // value decides: 2147483648 is read as Int64, but its negation fits and becomes Integer.
      bool wide = t.base == PLB_Int64 || t.base == PLB_LongWord;
      if (a.isConst) {
        int64_t n = static_cast<int64_t>(0 - a.k);
        v = ConstInt(n, FitsType(n, tInteger) ? tInteger : tInt64);
      } else {
        v = InSlot(wide ? tInt64 : tInteger, TempCell());
        Emit(wide ? OP_NEG_I64 : OP_NEG_I32, {v.slot, Materialize(a)});
      }
    }
  } else if (AcceptKw("NIL")) {
    // The String type is only a placeholder. Code that receives the value has to look at isNil
    // before trusting the type.
    v.isNil = true;
    v.type = tString;
  } else if (IsSym("[")) {
    v = SetLiteral();
  } else if (k.kind == PT_Ident || IsKw("CHR") || IsKw("ORD")) {
    v = Designator(false, nullptr, false);
  } else if (k.kind == PT_Keyword) {
    Fail(PLW_ReservedWord);
  } else {
    Fail(PLW_SyntaxError);
  }
  Leave();
  return v;
}

// Emits the loads that bring a place's value into a slot. Nested places recurse through base[0],
// so a.b[i] reads a, then b, then the element. A Local or Temp emits nothing and yields its own
// slot, not a copy.
TPLVal TImpl::Read(const TPLPlace& p) {
  switch (p.kind) {
    case TPLPlace::Local:
    case TPLPlace::Temp: return InSlot(p.type, p.slot);
    case TPLPlace::Global: {
      uint32_t t = Temp(p.type);
      Emit(IsRef(p.type) ? OP_LDGR : ScalarOp(p.type, OP_LDG, OP_LDGX), {t, p.slot});
      return InSlot(p.type, t);
    }
    case TPLPlace::Field: {
      uint32_t b = Materialize(Read(p.base[0]));
      uint32_t t = Temp(p.type);
      Emit(IsRef(p.type) ? OP_GETF_R : ScalarOp(p.type, OP_GETF_S, OP_GETF_X), {t, b, p.slot});
      return InSlot(p.type, t);
    }
    case TPLPlace::Elem: {
      uint32_t b = Materialize(Read(p.base[0]));
      uint32_t i = Materialize(p.index);
      uint32_t t = Temp(p.type);
      Emit(IsRef(p.type) ? OP_GETE_R : ScalarOp(p.type, OP_GETE_S, OP_GETE_X), {t, b, i, p.base[0].type});
      return InSlot(p.type, t);
    }
    case TPLPlace::Char: {
      uint32_t b = Materialize(Read(p.base[0]));
      uint32_t i = Materialize(p.index);
      uint32_t t = TempCell();
      Emit(OP_GETCHR, {t, b, i});
      return InSlot(tChar, t);
    }
    case TPLPlace::Deref: {
      uint32_t t = Temp(p.type);
      Emit(IsRef(p.type) ? OP_LDPR : ScalarOp(p.type, OP_LDP, OP_LDPX), {t, p.slot});
      return InSlot(p.type, t);
    }
    case TPLPlace::Prop: {
      // A negative getter index means the property has none; otherwise the getter is called like
      // any native routine, with one default place per argument.
      if (p.member->getter < 0) FailAt(p.at, PLW_WriteOnly);
      std::vector<TPLVal> args = p.args;
      std::vector<TPLPlace> places(args.size());
      return EmitCall(natives[p.member->getter], args, places, p.at);
    }
  }
  return {};
}

// Stores into a place after converting to its type. Plain variables, pointers and properties
// finish in the switch; fields, elements and characters continue below it, since they change part
// of a base value.
void TImpl::Write(const TPLPlace& p, const TPLVal& value, size_t at) {
  TPLVal v = Coerce(value, p.type, at);
  switch (p.kind) {
    case TPLPlace::Local:
    case TPLPlace::Temp: MaterializeInto(v, p.slot); return;
    case TPLPlace::Global: Emit(IsRef(p.type) ? OP_STGR : ScalarOp(p.type, OP_STG, OP_STGX), {p.slot, Materialize(v)}); return;
    case TPLPlace::Deref: Emit(IsRef(p.type) ? OP_STPR : ScalarOp(p.type, OP_STP, OP_STPX), {p.slot, Materialize(v)}); return;
    case TPLPlace::Prop: {
      if (p.member->setter < 0) FailAt(at, PLW_ReadOnly);
      std::vector<TPLVal> args = p.args;
      // The new value goes last, after the property's index arguments.
      args.push_back(v);
      std::vector<TPLPlace> places(args.size());
      EmitCall(natives[p.member->setter], args, places, at);
      return;
    }
    default: break;
  }
  const TPLPlace& base = p.base[0];
  // A local base is changed in place through its own slot. Any other base is first read into a
  // slot, changed there and stored back at the end.
  uint32_t b = base.kind == TPLPlace::Local ? base.slot : Materialize(Read(base));
  uint32_t s = Materialize(v);
  if (p.kind == TPLPlace::Field) {
    Emit(IsRef(p.type) ? OP_SETF_R : ScalarOp(p.type, OP_SETF_S, OP_SETF_X), {b, p.slot, s, base.type});
  } else if (p.kind == TPLPlace::Elem) {
    Emit(IsRef(p.type) ? OP_SETE_R : ScalarOp(p.type, OP_SETE_S, OP_SETE_X), {b, Materialize(p.index), s, base.type});
    // A dynamic array is held by reference, so the element store is already visible through the
    // base and no write-back follows.
    if (T(base.type).kind == PLK_DynArray) return;
  } else {
    Emit(OP_SETCHR, {b, Materialize(p.index), s});
  }
  // Works outward one level at a time: for a field of a global record, the record is loaded, the
  // field set, and the record stored to the global. For a Temp base the slot is already the right
  // one, so the recursive call emits no move.
  if (base.kind != TPLPlace::Local) Write(base, InSlot(base.type, b), at);
}

// "[a, b, c]" passed for an open array: a new array of the parameter's type.
TPLVal TImpl::ArrayLiteral(uint32_t arrayType) {
  ExpectSym("[");
  uint32_t elem = T(arrayType).elem;
  // All items are evaluated into slots first, because the array's length is known only once the
  // closing bracket is reached.
  std::vector<uint32_t> items;
  if (!IsSym("]")) {
    do {
      size_t at = Tok().offset;
      TPLVal v = Expr();
      items.push_back(elem == tVarRec ? VarRecOf(v, at).slot : Materialize(Coerce(v, elem, at)));
    } while (AcceptSym(","));
  }
  ExpectSym("]");
  // Temporaries keep what earlier statements left in them: start from nil.
  uint32_t t = TempRef();
  Emit(OP_LDNIL, {t});
  // An empty list still emits this with length 0. The array type goes along as the last operand,
  // as it does for each element store.
  Emit(OP_SETLEN, {t, Materialize(ConstInt(static_cast<int64_t>(items.size()), tInt64)), arrayType});
  for (size_t i = 0; i < items.size(); ++i)
    Emit(IsRef(elem) ? OP_SETE_R : ScalarOp(elem, OP_SETE_S, OP_SETE_X), {t, Materialize(ConstInt(static_cast<int64_t>(i), tInt64)), items[i], arrayType});
  return InSlot(arrayType, t);
}

// One element of an array of const: the value's base code and the value in
// the field its kind reads.
TPLVal TImpl::VarRecOf(const TPLVal& v, size_t at) {
  // Scalar and reference fields are numbered separately, so scalar field 0 (the base code) and
  // reference field 0 (the string) are different fields. Ordinals and objects use scalar 1, reals
  // scalar 2.
  uint8_t kind = T(v.type).kind;
  uint32_t rec = TempRef();
  Emit(OP_LDNIL, {rec});
  // The code is taken from the value's own type before any conversion, so a Single is still tagged
  // as Single though its value is stored as a Double.
  Emit(OP_SETF_S, {rec, 0, Materialize(ConstInt(T(v.type).base, tInteger)), tVarRec});
  if (kind == PLK_Real) {
    Emit(OP_SETF_S, {rec, 2, Materialize(Coerce(v, tDouble, at)), tVarRec});
  } else if (kind == PLK_String) {
    Emit(OP_SETF_R, {rec, 0, Materialize(v), tVarRec});
  } else if (kind == PLK_Class) {
    Emit(OP_SETF_S, {rec, 1, Materialize(ObjectValue(v, at)), tVarRec});
  } else if (IsOrdinal(v.type)) {
    Emit(OP_SETF_S, {rec, 1, Materialize(v), tVarRec});
  } else {
    FailAt(at, PLW_TypeMismatch);
  }
  return InSlot(tVarRec, rec);
}
