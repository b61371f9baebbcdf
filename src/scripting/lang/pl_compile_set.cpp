// Set types: "set of" an ordinal of at most 256 values, literals, the set
// operators, membership, and Include and Exclude. A constant set is its 32
// bytes of member bits.
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

namespace {

// Member v is bit v & 7 of byte v >> 3, with v from 0 to kSetBits - 1.
constexpr int64_t kSetBits = PL_SetBytes * 8;

// Value 10 sets bit 2 of byte 1. A value outside the set's range is dropped without an error, so
// callers that must report one check first.
void SetBit(std::string& bits, int64_t v) {
  if (v >= 0 && v < kSetBits) bits[static_cast<size_t>(v >> 3)] = static_cast<char>(bits[static_cast<size_t>(v >> 3)] | (1 << (v & 7)));
}

}  // namespace

// "set of T" after SET: the element's values must lie in 0..255.
uint32_t TImpl::ParseSetType() {
  ExpectKw("SET");
  ExpectKw("OF");
  size_t eat = Tok().offset;
  uint32_t elem;
  int64_t bits;
  // A type name followed by ".." is left to the other branch, where the name has to begin a
  // constant bound.
  if (Tok().kind == PT_Ident && namedTypes.count(Tok().text) && !IsSymAt(pos + 1, "..")) {
    elem = namedTypes[Tok().text];
    ++pos;
    const TPLType& e = T(elem);
    if (e.kind == PLK_Enum || e.kind == PLK_Bool) bits = e.length;
    else if (e.kind == PLK_Char || (e.kind == PLK_Int && e.base == PLB_Byte)) bits = kSetBits;
    else FailAt(eat, e.kind == PLK_Int ? PLW_Range : PLW_TypeMismatch);
  } else {
    TPLVal lo = ConstExpr();
    ExpectSym("..");
    TPLVal hi = ConstExpr();
    if (!IsOrdinal(lo.type) || !IsOrdinal(hi.type)) FailAt(eat, PLW_ConstExpected);
    int64_t l = static_cast<int64_t>(lo.k), h = static_cast<int64_t>(hi.k);
    if (l < 0 || h >= kSetBits || h < l) FailAt(eat, PLW_Range);
    // The low bound is checked but not kept: "set of 3..9" gets element type tByte and length 10,
    // since bits are counted from 0.
    elem = IsInteger(lo.type) ? tByte : lo.type;
    bits = h + 1;
  }
  TPLType t;
  t.kind = PLK_Set;
  t.base = PLB_Set;
  t.elem = elem;
  t.length = static_cast<int32_t>(bits);
  return AddType(t);
}

// Reuses an unnamed set type with the same element, so that repeated literals don't each add a
// type. The match ignores the length. PL_NoType is the element of the empty literal.
uint32_t TImpl::SetOf(uint32_t elem) {
  for (uint32_t i = 0; i < prog.types.size(); ++i)
    if (T(i).kind == PLK_Set && T(i).elem == elem && T(i).name.empty()) return i;
  TPLType t;
  t.kind = PLK_Set;
  t.base = PLB_Set;
  t.elem = elem;
  // PL_NoType is tested first because it names no type that T could look up.
  t.length = elem != PL_NoType && (T(elem).kind == PLK_Enum || T(elem).kind == PLK_Bool) ? T(elem).length : kSetBits;
  return AddType(t);
}

// Elements agree when both are the same enumeration, both chars, both
// Booleans or both integers; the empty literal agrees with every set.
bool TImpl::SetsAgree(uint32_t a, uint32_t b) const {
  uint32_t x = T(a).elem, y = T(b).elem;
  // The empty literal has no element type and equal elements need no more checks, so the kinds are
  // compared only for two different element types. That is why two enumerations reaching the last
  // line always disagree.
  if (x == PL_NoType || y == PL_NoType || x == y) return true;
  uint8_t kx = T(x).kind, ky = T(y).kind;
  return kx == ky && kx != PLK_Enum;
}

// "[a, b..c]": constant members fold into the bits, others are added at run time.
TPLVal TImpl::SetLiteral() {
  ExpectSym("[");
  std::string bits(PL_SetBytes, '\0');
  uint32_t elem = PL_NoType;
  std::vector<std::pair<TPLVal, TPLVal>> dynamic;
  // Parses one member. The first member fixes the element type, with any integer counting as
  // tByte, and later ones must agree with it. The value comes back as tInt64, so members of every
  // ordinal type go through the same code below.
  auto element = [&](size_t at) {
    TPLVal v = Expr();
    if (!IsOrdinal(v.type)) FailAt(at, PLW_TypeMismatch);
    uint32_t as = T(v.type).kind == PLK_Int ? tByte : v.type;
    if (elem == PL_NoType) elem = as;
    else if (!(elem == as || (T(elem).kind == T(as).kind && T(as).kind != PLK_Enum))) FailAt(at, PLW_TypeMismatch);
    // Integers go through Coerce; for the other ordinals only the type is relabelled and the value
    // stays as it is.
    if (T(v.type).kind == PLK_Int) v = Coerce(v, tInt64, at);
    else v.type = tInt64;
    return v;
  };
  if (!IsSym("]")) {
    do {
      size_t at = Tok().offset;
      TPLVal lo = element(at);
      // A single member is treated as a range whose two bounds are the same value.
      TPLVal hi = lo;
      if (AcceptSym("..")) hi = element(Tok().offset);
      if (lo.isConst && hi.isConst) {
        // Constant ranges are clipped, not rejected: [-3..2] sets 0, 1 and 2, [250..300] sets 250
        // to 255, and [5..3] sets nothing.
        int64_t first = static_cast<int64_t>(lo.k) < 0 ? 0 : static_cast<int64_t>(lo.k);
        for (int64_t v = first; v <= static_cast<int64_t>(hi.k) && v < kSetBits; ++v) SetBit(bits, v);
      } else {
        // One bound known only at run time sends the whole range here. Both bounds are put in
        // slots now, so members are evaluated in source order before the set itself is built.
        dynamic.push_back({InSlot(tInt64, Materialize(lo)), InSlot(tInt64, Materialize(hi))});
      }
    } while (AcceptSym(","));
  }
  ExpectSym("]");
  TPLVal r;
  r.isConst = true;
  r.type = SetOf(elem);
  r.ks = bits;
  if (dynamic.empty()) return r;
  uint32_t t = TempRef();
  // The temporary starts out with the constant members and the rest are added to it. In [1, x,
  // 4..6] byte 0 starts as 114 (2 + 16 + 32 + 64), then x is included.
  MaterializeInto(r, t);
  for (const auto& [lo, hi] : dynamic) {
    // Equal slots mean that both bounds are one value, so a single include is enough.
    if (lo.slot == hi.slot) Emit(OP_SETINCL, {t, lo.slot});
    else Emit(OP_SETRNG, {t, lo.slot, hi.slot});
  }
  return InSlot(r.type, t);
}

// Union (+), difference (-) and intersection (*).
TPLVal TImpl::SetBinary(const std::string& op, TPLVal a, TPLVal b, size_t at) {
  if (T(a.type).kind != PLK_Set || T(b.type).kind != PLK_Set || !SetsAgree(a.type, b.type)) FailAt(at, PLW_TypeMismatch);
  // The same number selects the folding below and is an operand of OP_SETOP, so the two must keep
  // the same meaning for it.
  uint32_t kind = op == "+" ? 0 : op == "-" ? 1 : op == "*" ? 2 : 3;
  if (kind == 3) FailAt(at, PLW_TypeMismatch);
  // An empty literal on the left has no element type, so the result takes the type of the right
  // operand.
  uint32_t type = T(a.type).elem == PL_NoType ? b.type : a.type;
  if (a.isConst && b.isConst) {
    for (size_t i = 0; i < PL_SetBytes; ++i) {
      unsigned x = static_cast<unsigned char>(a.ks[i]), y = static_cast<unsigned char>(b.ks[i]);
      // {0, 1, 2} is 7 and {1} is 2, so their difference is 7 & ~2 = 5, which is {0, 2}.
      a.ks[i] = static_cast<char>(kind == 0 ? x | y : kind == 1 ? x & ~y : x & y);
    }
    a.type = type;
    return a;
  }
  uint32_t t = TempRef();
  Emit(OP_SETOP, {t, Materialize(a), Materialize(b), kind});
  return InSlot(type, t);
}

// =, <>, <= (subset) and >= (superset); k indexes that order of the six relations.
TPLVal TImpl::SetRelation(uint32_t k, TPLVal a, TPLVal b, size_t at) {
  if (T(a.type).kind != PLK_Set || T(b.type).kind != PLK_Set || !SetsAgree(a.type, b.type) || k == 2 || k == 4)
    FailAt(at, PLW_TypeMismatch);
  // k 2 and 4, the strict < and >, were refused above; the other four are renumbered 0 to 3 for
  // OP_SETCMP and the folding.
  uint32_t kind = k == 0 ? 0 : k == 1 ? 1 : k == 3 ? 2 : 3;
  if (a.isConst && b.isConst) {
    bool equal = a.ks == b.ks, sub = true, super = true;
    for (size_t i = 0; i < PL_SetBytes; ++i) {
      unsigned x = static_cast<unsigned char>(a.ks[i]), y = static_cast<unsigned char>(b.ks[i]);
      // A subset has no bit that the other side lacks: for bytes 1 and 5, 1 & ~5 is 0 but 5 & ~1
      // is 4, so sub holds and super does not.
      sub = sub && (x & ~y) == 0;
      super = super && (y & ~x) == 0;
    }
    return ConstInt(kind == 0 ? equal : kind == 1 ? !equal : kind == 2 ? sub : super, tBoolean);
  }
  uint32_t t = TempCell();
  Emit(OP_SETCMP, {t, Materialize(a), Materialize(b), kind});
  return InSlot(tBoolean, t);
}

// A literal after "in" that no set operator follows becomes comparisons.
bool TImpl::LoneSetLiteral() const {
  if (!IsSym("[")) return false;
  size_t i = pos;
  // Only looks ahead, leaving pos alone. Depth counting skips nested brackets, so i stops on the
  // bracket that closes the first one, or at the end of the tokens.
  for (int depth = 0; !EndsAt(i); ++i) {
    if (IsSymAt(i, "[")) ++depth;
    else if (IsSymAt(i, "]") && --depth == 0) break;
  }
  return !IsSymAt(i + 1, "+") && !IsSymAt(i + 1, "-") && !IsSymAt(i + 1, "*");
}

// "x in S" for a set value S.
TPLVal TImpl::SetIn(TPLVal x, size_t at) {
  TPLVal s = Simple();
  if (!IsOrdinal(x.type) || T(s.type).kind != PLK_Set) FailAt(at, PLW_TypeMismatch);
  uint32_t elem = T(s.type).elem;
  // The empty set takes an x of any ordinal type.
  if (elem != PL_NoType && !(elem == x.type || (T(elem).kind == T(x.type).kind && T(elem).kind != PLK_Enum))) FailAt(at, PLW_TypeMismatch);
  if (T(x.type).kind == PLK_Int) x = Coerce(x, tInt64, at);
  if (x.isConst && s.isConst) {
    int64_t v = static_cast<int64_t>(x.k);
    // The range test must come before the index into ks; a constant x such as 300 is simply not a
    // member.
    return ConstInt(v >= 0 && v < kSetBits && (static_cast<unsigned char>(s.ks[static_cast<size_t>(v >> 3)]) >> (v & 7) & 1), tBoolean);
  }
  uint32_t t = TempCell();
  Emit(OP_SETIN, {t, Materialize(x), Materialize(s)});
  return InSlot(tBoolean, t);
}

// Include(S, x) and Exclude(S, x).
void TImpl::SetInclude(bool include, size_t at) {
  ExpectSym("(");
  if (Tok().kind != PT_Ident) Fail(PLW_VariableExpected);
  TPLPlace p;
  Designator(true, &p, false);
  ExpectSym(",");
  size_t xat = Tok().offset;
  TPLVal x = Expr();
  ExpectSym(")");
  if (T(p.type).kind != PLK_Set || !IsOrdinal(x.type)) FailAt(at, PLW_TypeMismatch);
  uint32_t elem = T(p.type).elem;
  if (!(elem == x.type || (T(elem).kind == T(x.type).kind && T(elem).kind != PLK_Enum))) FailAt(xat, PLW_TypeMismatch);
  x = T(x.type).kind == PLK_Int ? Coerce(x, tInt64, xat) : InSlot(tInt64, Materialize(x));
  // A local set is changed in its own slot. Any other place is read into a slot, changed there and
  // written back below; without that write the change would be lost.
  uint32_t s = p.kind == TPLPlace::Local ? p.slot : Materialize(Read(p));
  Emit(include ? OP_SETINCL : OP_SETEXCL, {s, Materialize(x)});
  if (p.kind != TPLPlace::Local) Write(p, InSlot(p.type, s), at);
}
