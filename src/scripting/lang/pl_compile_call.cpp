// Designators, casts, calls through a window and the built-ins the compiler
// expands itself.
#include <bit>

#include "scripting/lang/pl_builtins.h"
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/lang/pl_text.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

// Turns parsed names, casts and calls into typed values, emitting code only where a value is not
// constant. Designator is the way in: it finds what a name stands for, then follows its suffixes,
// and it hands calls to CallRoutine and leftover names to Builtin. CallRoutine compiles the
// arguments, and EmitCall then lays them out as the start of the callee's frame. The methods share
// the token position and the current routine's cell and ref counters, so temporaries that must be
// neighbours have to be reserved one right after another.
TPLVal TImpl::Cast(TPLVal v, uint32_t type, size_t at) {
  const TPLType& to = T(type);
  if (to.kind == PLK_Class) return ObjectCast(v, type, at);
  // An object is first reduced to its 32-bit value, so the ordinal branch below can treat it as a
  // LongWord.
  if (T(v.type).kind == PLK_Class && IsOrdinal(type)) v = ObjectValue(v, at);
  if (IsOrdinal(type) && IsOrdinal(v.type)) {
    // Booleans, characters and enums are cut to a byte; only integer types have a base of their
    // own. Byte(300) therefore gives 300 - 256 = 44.
    uint8_t base = to.kind == PLK_Int ? to.base : uint8_t{PLB_Byte};
    if (v.isConst) return ConstInt(static_cast<int64_t>(PL_Truncate(v.k, base)), type);
    uint32_t t = TempCell();
    Emit(OP_TRUNC, {t, Materialize(v), base});
    // After the cut, any non-zero byte is turned into 1, so the Boolean in the cell is 0 or 1.
    if (to.kind == PLK_Bool) Emit(OP_NE_I, {t, t, Materialize(ConstInt(0, tInteger))});
    return InSlot(type, t);
  }
  return Coerce(v, type, at);
}

// Maps a declared native to its number in the program's import list, adding it the first time a
// call to it is compiled. Until then nativeImport holds -1, so natives that are declared but not
// called stay out of the list.
uint32_t TImpl::NativeImport(uint32_t declared) {
  if (nativeImport[declared] >= 0) return static_cast<uint32_t>(nativeImport[declared]);
  prog.natives.push_back(ImportOf(natives[declared]));
  nativeImport[declared] = static_cast<int64_t>(prog.natives.size() - 1);
  return static_cast<uint32_t>(nativeImport[declared]);
}

// Builds the signature as one letter per parameter, a colon and the result letter. Var and out
// parameters become capitals by subtracting 32, which needs the letters to be lower case: a single
// var parameter with letter i and no result gives "I:v".
TPLImport TImpl::ImportOf(const TPLCallee& n) const {
  TPLImport imp;
  imp.name = n.name;
  for (const TPLParam& p : n.params) {
    char l = PL_SignatureLetter(T(p.type));
    imp.signature += p.mode >= PLM_Var ? static_cast<char>(l - 32) : l;
  }
  imp.signature += ':';
  imp.signature += n.result == PL_NoType ? 'v' : PL_SignatureLetter(T(n.result));
  if (n.library.empty()) return imp;
  imp.library = n.library;
  imp.proc = n.proc;
  imp.flags = n.flags;
  for (const TPLParam& p : n.params) imp.bases.push_back(T(p.type).base);
  // bases has one entry more than there are parameters; the last is the result's, or 0 without
  // one.
  imp.bases.push_back(n.result == PL_NoType ? 0 : T(n.result).base);
  return imp;
}

// Builds a callee from the built-in's signature string, so built-ins go through the same argument
// code as other routines. For "sI:b" the loop yields a string by value and an Int64 by reference,
// and the letter after the colon makes the result Boolean.
TPLCallee TImpl::BuiltinCallee(uint32_t id) {
  const TPLBuiltinInfo& info = PL_BuiltinInfo(id);
  TPLCallee c;
  c.op = OP_BUILTIN;
  c.index = id;
  c.name = info.name;
  const char* s = info.signature;
  for (; *s != ':'; ++s) {
    char l = *s;
    uint32_t t = (l == 's' || l == 'S') ? tString : (l == 'f' || l == 'F') ? tDouble : (l | 32) == 'x' ? tExtended : tInt64;
    c.params.push_back({"", t, static_cast<uint8_t>(l >= 'A' && l <= 'Z' ? PLM_Var : PLM_Value)});
  }
  char r = s[1];
  if (r == 's') c.result = tString;
  else if (r == 'f') c.result = tDouble;
  else if (r == 'x') c.result = tExtended;
  else if (r == 'b') c.result = tBoolean;
  else if (r == 'i')
    c.result = (id == PLF_Round || id == PLF_Trunc || id == PLF_RoundX || id == PLF_TruncX || id == PLF_DateTimeToUnix || id == PLF_AbsI) ? tInt64 : tInteger;
  return c;
}

// A method's object comes as `self`, its first argument.
TPLVal TImpl::CallRoutine(const TPLCallee& callee, bool statement, const TPLVal* self) {
  // The token just consumed is the routine's name, so errors about the whole call point there.
  size_t at = TokAt(pos - 1).offset;
  std::vector<TPLVal> args;
  // Runs parallel to the parameters. Entries for value arguments keep their default and are not
  // used.
  std::vector<TPLPlace> places(callee.params.size());
  if (self) args.push_back(*self);
  bool builtin = callee.op == OP_BUILTIN;
  if (AcceptSym("(") && !AcceptSym(")")) {
    do {
      size_t i = args.size();
      size_t aat = Tok().offset;
      if (i >= callee.params.size()) FailAt(aat, PLW_ParamCount);
      const TPLParam& p = callee.params[i];
      if (p.mode >= PLM_Var) {
        if (Tok().kind != PT_Ident) FailAt(aat, PLW_VariableExpected);
        Designator(true, &places[i], false);
        // A property anywhere in the chain rules the argument out, because a property is reached
        // through accessor calls and has no storage to point at.
        for (const TPLPlace* q = &places[i]; q; q = q->base.empty() ? nullptr : &q->base[0])
          if (q->kind == TPLPlace::Prop) FailAt(aat, PLW_VariableExpected);
        // Var arguments are matched by type number, not converted. Built-ins accept any type of
        // the same kind, and two dynamic arrays match when their element types do.
        bool same = places[i].type == p.type ||
                    (builtin && T(places[i].type).kind == T(p.type).kind) ||
                    (T(places[i].type).kind == PLK_DynArray && T(p.type).kind == PLK_DynArray && T(places[i].type).elem == T(p.type).elem);
        if (!same) FailAt(aat, PLW_TypeMismatch);
        if (builtin || !Addressable(places[i])) {
          // Copied in and out: built-ins see values, and so does a callee
          // handed a temporary.
          uint32_t t = Temp(p.type);
          MaterializeInto(Coerce(Read(places[i]), p.type, aat), t);
          args.push_back(InSlot(p.type, t));
        } else if (places[i].kind == TPLPlace::Field || places[i].kind == TPLPlace::Elem || places[i].kind == TPLPlace::Char) {
          // The pointer is made here, outside the callee's frame, and then
          // travels like a var parameter's own.
          TPLPlace d;
          d.kind = TPLPlace::Deref;
          d.type = places[i].type;
          d.slot = TempCell();
          EmitAddress(places[i], d.slot);
          // Replacing the place by its pointer fixes the address before later arguments are
          // compiled, and keeps the index expression from being evaluated again in EmitCall.
          places[i] = d;
          args.push_back(InSlot(p.type, d.slot));
        } else {
          // EmitCall takes the address from places here; this entry only keeps args in step with
          // the parameters.
          args.push_back(InSlot(p.type, places[i].slot));
        }
      } else {
        TPLVal a = T(p.type).kind == PLK_DynArray && IsSym("[") ? ArrayLiteral(p.type) : Expr();
        // A built-in's Int64 parameter takes any ordinal. A character, Boolean or enum is
        // relabelled Integer first so that Coerce treats it as a number.
        if (builtin && p.type == tInt64 && IsOrdinal(a.type)) a.type = T(a.type).kind == PLK_Int ? a.type : tInteger;
        args.push_back(Coerce(a, p.type, aat));
      }
    } while (AcceptSym(","));
    ExpectSym(")");
  }
  // For a method both sides include the object, since SELF is a declared parameter.
  if (args.size() != callee.params.size()) FailAt(at, PLW_ParamCount);
  if (!statement && callee.result == PL_NoType) FailAt(at, PLW_NoResult);
  return EmitCall(callee, args, places, at);
}

// A variable, or a field, element or character of one, that a var
// parameter can point at.
bool TImpl::Addressable(const TPLPlace& p) const {
  switch (p.kind) {
    case TPLPlace::Local:
    case TPLPlace::Global:
    case TPLPlace::Deref: return true;
    case TPLPlace::Field:
    case TPLPlace::Elem:
    // A part is addressable only if its outermost container is, so a field of a function's result
    // or of a property is not.
    case TPLPlace::Char: return Addressable(p.base[0]);
    default: return false;
  }
}

// Leaves a pointer to the place in `cell`, working from the outermost container inwards. Types for
// which IsRef holds are numbered apart from plain cells, so they need instructions of their own.
// Locals and temporaries share the default case.
void TImpl::EmitAddress(const TPLPlace& p, uint32_t cell) {
  bool ref = IsRef(p.type);
  switch (p.kind) {
    case TPLPlace::Deref: Emit(OP_MOV, {cell, p.slot}); return;
    case TPLPlace::Global: Emit(ref ? OP_ADDRGR : OP_ADDRG, {cell, p.slot}); return;
    case TPLPlace::Field:
    case TPLPlace::Elem:
    case TPLPlace::Char: break;
    default: Emit(ref ? OP_ADDRR : OP_ADDRC, {cell, p.slot}); return;
  }
  const TPLPlace& base = p.base[0];
  uint32_t container = TempCell();
  EmitAddress(base, container);
  uint32_t pair = TempCell();
  // Reserves the second cell of the pair. Only the first cell's number is put in the instruction,
  // so nothing may be allocated between these two calls.
  TempCell();
  // A field's number serves as its index, which lets records and arrays share the same
  // instructions.
  uint32_t index = Materialize(p.kind == TPLPlace::Field ? ConstInt(p.slot, tInteger) : p.index);
  uint32_t op = p.kind == TPLPlace::Char ? OP_ADDRCH : ref ? OP_ADDRE_R : OP_ADDRE_S;
  Emit(op, {cell, pair, container, index, base.type});
}

// Copies evaluated arguments into a new block of slots and emits the call. The block starts at
// cell a and ref b, and ParseRoutine gives parameters and result the same order from 0, so the two
// must be changed together. For (x: Integer; var y: Integer): Integer, x is at a, the pointer to y
// at a+1 and the result at a+2. Arguments must be evaluated beforehand, or their temporaries would
// fall inside the block.
TPLVal TImpl::EmitCall(const TPLCallee& callee, std::vector<TPLVal>& args, std::vector<TPLPlace>& places, size_t at) {
  uint32_t a = cur->cells, b = cur->refs;
  std::vector<uint32_t> slots;
  auto byRef = [&](size_t i) { return callee.op != OP_BUILTIN && callee.params[i].mode >= PLM_Var; };
  // All parameter slots and the result slot are reserved before any is filled, so temporaries
  // needed while filling them land above the block.
  for (size_t i = 0; i < callee.params.size(); ++i) slots.push_back(byRef(i) ? TempCell() : Temp(callee.params[i].type));
  uint32_t res = callee.result != PL_NoType ? Temp(callee.result) : 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!byRef(i)) {
      MaterializeInto(args[i], slots[i]);
    } else if (Addressable(places[i])) {
      EmitAddress(places[i], slots[i]);
    } else {
      // The argument is a copy in a temporary; the callee gets that temporary's address and the
      // copy is written back after the call.
      TPLPlace t;
      t.type = args[i].type;
      t.slot = args[i].slot;
      EmitAddress(t, slots[i]);
    }
  }
  uint32_t index = callee.op == OP_NATIVE ? NativeImport(callee.index) : callee.index;
  Emit(callee.op, {index, a, b});
  // Only copied arguments are written back: a built-in's new value is in its call slot, a
  // by-reference copy's in the temporary. Places passed by address were changed through the
  // pointer.
  for (size_t i = 0; i < args.size(); ++i)
    if (callee.params[i].mode >= PLM_Var && !(byRef(i) && Addressable(places[i])))
      Write(places[i], InSlot(callee.params[i].type, byRef(i) ? args[i].slot : slots[i]), at);
  if (callee.result == PL_NoType) return InSlot(tVoid, 0);
  // A native gives an object's value; the object's class is the declared one.
  if (callee.op == OP_NATIVE && T(callee.result).kind == PLK_Class) Emit(OP_MKOBJ, {res, res, callee.result});
  return InSlot(callee.result, res);
}

// Finds the type of the first argument by compiling it and then taking the code back, for
// built-ins whose variant depends on that type. Token position, code, line entries and both slot
// counters are restored together, so the real compile starts from the same state.
uint32_t TImpl::PeekArgType() {
  if (!cur) Fail(PLW_ConstExpected);
  size_t save = pos, mark = Here();
  std::vector<TPLLine>& lines = prog.routines[cur->index].lines;
  size_t lineMark = lines.size();
  uint32_t cells = cur->cells, refs = cur->refs;
  ExpectSym("(");
  uint32_t type = Expr().type;
  pos = save;
  Code().resize(mark);
  lines.resize(lineMark);
  cur->cells = cells;
  cur->refs = refs;
  // The remembered instruction may have just been cut off, so it must not be used for a later
  // rewrite.
  producerPc = SIZE_MAX;
  return type;
}

// Expands built-ins that need special parsing or typing, then tries the built-in table. `handled`
// comes back false for an unknown name and leaves the error to the caller.
TPLVal TImpl::Builtin(const std::string& name, size_t at, bool& handled) {
  handled = true;
  auto one = [&] {
    ExpectSym("(");
    TPLVal v = Expr();
    ExpectSym(")");
    return v;
  };
  auto placeArg = [&](TPLPlace& p) {
    if (Tok().kind != PT_Ident) Fail(PLW_VariableExpected);
    Designator(true, &p, false);
  };
  if (name == "LENGTH" || name == "HIGH" || name == "LOW") {
    ExpectSym("(");
    uint32_t type;
    TPLVal v;
    // A type name is accepted without evaluating anything, as in High(Byte), which gives 255.
    if (Tok().kind == PT_Ident && namedTypes.count(Tok().text)) {
      type = namedTypes[Tok().text];
      ++pos;
    } else {
      v = Expr();
      type = v.type;
    }
    ExpectSym(")");
    const TPLType& t = T(type);
    if (t.kind == PLK_StaticArray) {
      // For array[3..7] the length is 5, Low is 3 and High is 3 + 5 - 1 = 7, all known while
      // compiling.
      int64_t r = name == "LENGTH" ? t.length : name == "LOW" ? t.low : t.low + t.length - 1;
      return ConstInt(r, tInteger);
    }
    if (name != "LENGTH" && t.kind == PLK_Int) {
      static const std::pair<uint8_t, std::pair<int64_t, int64_t>> kRanges[] = {
          {PLB_Byte, {0, 255}}, {PLB_ShortInt, {-128, 127}}, {PLB_Word, {0, 65535}}, {PLB_SmallInt, {-32768, 32767}},
          {PLB_LongWord, {0, 0xFFFFFFFFll}}, {PLB_Integer, {-0x80000000ll, 0x7FFFFFFF}}, {PLB_Int64, {INT64_MIN, INT64_MAX}}};
      for (const auto& [base, range] : kRanges)
        if (base == t.base) return ConstInt(name == "LOW" ? range.first : range.second, type);
    }
    // Enum values start at 0, so High is the length less one: 2 for an enum of three values.
    if (name != "LENGTH" && (t.kind == PLK_Enum || t.kind == PLK_Bool || t.kind == PLK_Char))
      return ConstInt(name == "LOW" ? 0 : (t.kind == PLK_Char ? 255 : t.length - 1), type);
    if (t.kind == PLK_String || t.kind == PLK_DynArray) {
      // Strings count from 1 and dynamic arrays from 0. High of a string is therefore its length,
      // and only the array case below subtracts 1, giving -1 for an empty array.
      if (name == "LOW") return ConstInt(t.kind == PLK_String ? 1 : 0, tInteger);
      if (v.isConst) return ConstInt(static_cast<int64_t>(v.ks.size()), tInteger);
      uint32_t s = TempCell();
      Emit(OP_LEN, {s, Materialize(v)});
      // An Extended element takes two cells.
      if (t.kind == PLK_DynArray && IsWide(t.elem)) Emit(OP_SHR_I64, {s, s, Materialize(ConstInt(1, tInt64))});
      if (name == "HIGH" && t.kind == PLK_DynArray) Emit(OP_ADDI_I32, {s, s, static_cast<uint32_t>(-1)});
      return InSlot(tInteger, s);
    }
    if (t.kind == PLK_Char && name == "LENGTH") return ConstInt(1, tInteger);
    FailAt(at, PLW_TypeMismatch);
  }
  if (name == "SETLENGTH") {
    ExpectSym("(");
    TPLPlace p;
    placeArg(p);
    ExpectSym(",");
    size_t nat = Tok().offset;
    TPLVal n = Coerce(Expr(), tInt64, nat);
    ExpectSym(")");
    if (T(p.type).kind != PLK_String && T(p.type).kind != PLK_DynArray) FailAt(at, PLW_TypeMismatch);
    // A local is resized in its own slot. Anything else is read into a slot, resized there and
    // written back.
    uint32_t s = p.kind == TPLPlace::Local ? p.slot : Materialize(Read(p));
    Emit(OP_SETLEN, {s, Materialize(n), p.type});
    if (p.kind != TPLPlace::Local) Write(p, InSlot(p.type, s), at);
    return InSlot(tVoid, 0);
  }
  if (name == "INC" || name == "DEC") {
    ExpectSym("(");
    TPLPlace p;
    placeArg(p);
    TPLVal d = ConstInt(1, tInteger);
    if (AcceptSym(",")) d = Expr();
    ExpectSym(")");
    if (!IsOrdinal(p.type)) FailAt(at, PLW_TypeMismatch);
    TPLVal cur = Read(p);
    // The sum is done on an Integer, and Cast brings it back to the variable's type. Inc on a Byte
    // holding 255 computes 256 and stores 0.
    if (T(p.type).kind != PLK_Int) cur.type = tInteger;
    TPLVal r = Binary(name == "INC" ? "+" : "-", cur, d, at);
    Write(p, Cast(r, p.type, at), at);
    return InSlot(tVoid, 0);
  }
  if (name == "SUCC" || name == "PRED") {
    TPLVal v = one();
    uint32_t type = v.type;
    if (!IsOrdinal(type)) FailAt(at, PLW_TypeMismatch);
    if (T(type).kind != PLK_Int) v.type = tInteger;
    return Cast(Binary(name == "SUCC" ? "+" : "-", v, ConstInt(1, tInteger), at), type, at);
  }
  if (name == "ORD") {
    TPLVal v = one();
    if (!IsOrdinal(v.type)) FailAt(at, PLW_TypeMismatch);
    // Only the type label changes; no code is needed, as the value is already the ordinal number.
    if (T(v.type).kind != PLK_Int) v.type = tInteger;
    return v;
  }
  if (name == "CHR") {
    TPLVal v = one();
    if (!IsInteger(v.type)) FailAt(at, PLW_TypeMismatch);
    return Cast(v, tChar, at);
  }
  if (name == "SQR") {
    TPLVal v = one();
    // Fixes the value in a slot first, so the operand is evaluated once even though it is used
    // twice.
    if (!v.isConst) v = InSlot(v.type, Materialize(v));
    return Binary("*", v, v, at);
  }
  if (name == "ABS") {
    // The integer, Double and Extended variants are different built-ins, so the type must be known
    // before the argument is compiled for good.
    uint32_t type = PeekArgType();
    bool real = IsReal(type);
    if (!real && !IsInteger(type)) FailAt(at, PLW_TypeMismatch);
    TPLVal r = CallRoutine(BuiltinCallee(IsWide(type) ? PLF_AbsX : real ? PLF_AbsF : PLF_AbsI), false);
    // The integer variant returns Int64. It is narrowed to Integer except for Int64 and LongWord
    // arguments, whose results may not fit in one.
    return real ? r : Cast(r, T(type).base == PLB_Int64 || T(type).base == PLB_LongWord ? tInt64 : tInteger, at);
  }
  if (name == "INCLUDE" || name == "EXCLUDE") {
    SetInclude(name == "INCLUDE", at);
    return InSlot(tVoid, 0);
  }
  if (name == "ASSIGNED") {
    TPLVal v = one();
    TPLVal none;
    none.isNil = true;
    none.type = tString;
    if (T(v.type).kind == PLK_Class) return Relation("<>", v, none, at);
    if (T(v.type).kind != PLK_DynArray && T(v.type).kind != PLK_String) FailAt(at, PLW_TypeMismatch);
    // For strings and arrays, being assigned means having a length other than 0, so an empty
    // string counts as unassigned.
    uint32_t n = TempCell();
    Emit(OP_LEN, {n, Materialize(v)});
    return Relation("<>", InSlot(tInteger, n), ConstInt(0, tInteger), at);
  }
  if (name == "RAISEEXCEPTION") {
    // The two-argument form carries an error kind first; the text is what counts.
    ExpectSym("(");
    size_t mat = Tok().offset;
    TPLVal msg = Expr();
    if (AcceptSym(",")) {
      mat = Tok().offset;
      msg = Expr();
    }
    ExpectSym(")");
    // The arguments are already parsed here, so EmitCall is used directly; CallRoutine would look
    // for the parenthesis again.
    std::vector<TPLVal> args = {Coerce(msg, tString, mat)};
    std::vector<TPLPlace> places(1);
    return EmitCall(BuiltinCallee(PLF_RaiseException), args, places, at);
  }
  uint32_t id = PL_FindBuiltin(name.c_str());
  if (id != PLF_COUNT && PL_WideBuiltin(id) != PLF_COUNT && IsSym("(") && IsWide(PeekArgType())) id = PL_WideBuiltin(id);
  // Passing true for statement lets a built-in without a result through; Designator checks for
  // that once it knows how the call is used.
  if (id != PLF_COUNT) return CallRoutine(BuiltinCallee(id), true);
  handled = false;
  return {};
}

// Parses a name with all its suffixes. A place is built up without reading it, so the caller can
// assign to it or pass it by reference; it goes to `out` if given, otherwise its value is read at
// the end. Anything that is not a place comes back as a value.
TPLVal TImpl::Designator(bool wantPlace, TPLPlace* out, bool statement) {
  size_t at = Tok().offset;
  bool keyword = Tok().kind == PT_Keyword;
  std::string name = Tok().text;
  ++pos;
  TPLPlace p;
  bool havePlace = false;
  TPLVal v;
  const TPLSymbol* sym = keyword ? nullptr : Find(name);
  if (sym) sym->used = true;
  if (sym && sym->kind == PS_Result) cur->resultSet = true;
  // Members opened by a surrounding `with` are tried before the symbol found above, so they hide
  // variables of the same name.
  if (!keyword && WithMember(name, p, v, havePlace, statement, at)) {
  } else if (!sym) {
    auto type = namedTypes.find(name);
    // The dot is tested last, so without one no token is consumed and the next branch can still
    // read the name as a cast.
    if (!keyword && type != namedTypes.end() && T(type->second).kind == PLK_Class && AcceptSym(".")) {
      size_t mat = Tok().offset;
      std::string member = ExpectIdent();
      const TPLMember* m = FindMember(type->second, member);
      if (!m || m->kind != TPLMember::Constructor) FailAt(mat, PLW_UnknownIdent(member));
      v = CallRoutine(natives[m->native], statement);
    } else if (!keyword && type != namedTypes.end()) {
      ExpectSym("(");
      size_t vat = Tok().offset;
      TPLVal a = Expr();
      ExpectSym(")");
      v = Cast(a, type->second, vat);
    } else {
      bool handled = false;
      v = Builtin(name, at, handled);
      if (!handled) FailAt(at, PLW_UnknownIdent(name));
      if (!statement && v.type == tVoid) FailAt(at, PLW_NoResult);
    }
  } else {
    switch (sym->kind) {
      case PS_Const:
        v.isConst = true;
        v.type = sym->type;
        v.k = sym->value;
        v.ks = sym->text;
        v.x = sym->xvalue;
        // Marks an Extended constant as carrying its wide value even when the symbol itself has no
        // such mark.
        v.hasX = sym->hasX || IsWide(sym->type);
        break;
      case PS_Global:
        p.kind = TPLPlace::Global;
        p.type = sym->type;
        p.slot = sym->index;
        havePlace = true;
        break;
      case PS_Local:
      case PS_Result:
        // A by-reference parameter's slot holds a pointer, so reads and writes have to go through
        // it.
        p.kind = sym->byRef ? TPLPlace::Deref : TPLPlace::Local;
        p.type = sym->type;
        p.slot = sym->index;
        havePlace = true;
        break;
      case PS_Routine:
        // Inside a function its own name is the result variable unless "(" follows, so in F := F(n
        // - 1) the left side is the result and the right side a recursive call.
        if (cur && cur->index == sym->index && cur->resultType != PL_NoType && !IsSym("(")) {
          cur->resultSet = true;
          p.kind = TPLPlace::Local;
          p.type = cur->resultType;
          p.slot = cur->resultSlot;
          havePlace = true;
        } else {
          v = CallRoutine(routines[sym->index], statement);
        }
        break;
      case PS_Native: v = CallRoutine(natives[sym->index], statement); break;
      default: FailAt(at, PLW_SyntaxError);
    }
  }
  while (IsSym(".") || IsSym("[")) {
    if (!havePlace) {
      if (v.type == tVoid) FailAt(at, PLW_NoResult);
      // A plain value is put in a slot so that suffixes can apply to it, as in indexing a
      // function's result.
      p.kind = TPLPlace::Temp;
      p.type = v.type;
      p.slot = Materialize(v);
      havePlace = true;
    }
    size_t sat = Tok().offset;
    if (T(p.type).kind == PLK_Class) {
      const TPLMember* m = NextMember(p.type);
      v = UseMember(p, m, havePlace, statement, sat);
      continue;
    }
    if (AcceptSym(".")) {
      const TPLType& t = T(p.type);
      if (t.kind != PLK_Record) FailAt(sat, PLW_TypeMismatch);
      std::string field = ExpectIdent();
      const TPLField* f = nullptr;
      for (const TPLField& x : t.fields)
        if (x.name == field) f = &x;
      if (!f) FailAt(sat + 1, PLW_UnknownIdent(field));
      TPLPlace q;
      q.kind = TPLPlace::Field;
      q.type = f->type;
      q.slot = f->index;
      // Each new place keeps its container as base. For r.items[2] the element's base is the
      // field, whose base is the variable.
      q.base.push_back(p);
      p = std::move(q);
      continue;
    }
    ++pos;
    // A comma steps into the next dimension, so a[i, j] compiles like a[i][j].
    do {
      size_t iat = Tok().offset;
      // A copy, so it stays valid while the index expression is compiled and p is replaced.
      const TPLType t = T(p.type);
      TPLVal i = Expr();
      if (!IsOrdinal(i.type)) FailAt(iat, PLW_TypeMismatch);
      if (T(i.type).kind != PLK_Int) i.type = tInteger;
      TPLPlace q;
      q.base.push_back(p);
      if (t.kind == PLK_String) {
        q.kind = TPLPlace::Char;
        q.type = tChar;
        q.index = Coerce(i, tInt64, iat);
      } else if (t.kind == PLK_DynArray || t.kind == PLK_StaticArray) {
        q.kind = TPLPlace::Elem;
        q.type = t.elem;
        // Elements are numbered from 0, so the lower bound is subtracted: in array[3..7] index 5
        // means element 2. String indexes are passed on unshifted.
        if (t.kind == PLK_StaticArray && t.low != 0) i = Binary("-", Coerce(i, tInt64, iat), ConstInt(t.low, tInt64), iat);
        q.index = Coerce(i, tInt64, iat);
      } else {
        FailAt(sat, PLW_TypeMismatch);
      }
      p = std::move(q);
    } while (AcceptSym(","));
    ExpectSym("]");
  }
  // Tells the caller which of the two outcomes it got, since the returned value is empty when the
  // place went to `out`.
  gotPlace = havePlace;
  if (out && havePlace) {
    *out = p;
    return {};
  }
  if (wantPlace) FailAt(at, PLW_VariableExpected);
  return havePlace ? Read(p) : v;
}
