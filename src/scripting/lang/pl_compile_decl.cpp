// Declarations: the program's shape, constants, types, variables, routines.
#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_text.h"
#include "scripting/lang/pl_words.h"

using TImpl = TPLCompiler::TImpl;

// Reads a program from its heading to the final return, filling the type table, the symbol tables
// and the routine list on the way. ParseProgram brings in the used units, then lets
// ParseDeclarations handle the sections before the main block, with ParseType serving all of them.
// Routine bodies are compiled as they are met: ParseRoutine points cur at a fresh state and
// restores it afterwards. Plain cells and reference slots are counted separately throughout, in
// globals, frames and records alike. Natives get an index but no body.
void TImpl::ParseProgram() {
  mainState = TPLRoutineState();
  mainState.index = 0;
  // Fills number 0 for the main program, so the entries ParseRoutine adds have the same index here
  // as in prog.routines.
  routines.push_back(TPLCallee());
  cur = &mainState;
  if (IsKw("UNIT")) Fail(PLW_NoUnits);
  if (AcceptKw(owner->options.heading.c_str())) {
    ExpectIdent();
    ExpectSym(";");
  }
  // SYSTEM comes first whether or not it is named; the loop below skips it so that it is not
  // brought in twice.
  std::vector<std::pair<std::string, size_t>> units = {{"SYSTEM", Tok().offset}};
  if (AcceptKw("USES")) {
    do {
      size_t at = Tok().offset;
      std::string name = ExpectIdent();
      if (name != "SYSTEM") units.push_back({name, at});
    } while (AcceptSym(","));
    ExpectSym(";");
  }
  for (const auto& [name, at] : units) {
    // Without a callback SYSTEM is the only unit that exists.
    bool ok = owner->options.uses ? owner->options.uses(name, *owner) : name == "SYSTEM";
    if (!ok) FailAt(at, PLW_UnknownUnit(name));
    // An error already in the message list stops the compile even when the callback returned true.
    for (const TPLMessage& m : owner->Messages())
      if (m.kind == TPLMessageKind::Error) FailAt(at, "");
    owner->usedUnits_.push_back(name);
  }
  // The uses callback is given the compiler and may declare things through it, so cur is set again
  // before the script's own declarations.
  cur = &mainState;
  ParseDeclarations(false);
  cur = &mainState;
  // The main block takes its temporaries from slot 0; global variables are numbered apart from
  // them.
  cur->cells = cur->refs = 0;
  if (AcceptKw("BEGIN")) {
    StatementList("END");
    // The text may stop right after the last statement or after END without the dot, and a script
    // with declarations only needs no BEGIN at all.
    if (Tok().kind != PT_End) {
      ExpectKw("END");
      if (Tok().kind != PT_End) ExpectSym(".");
    }
  } else if (Tok().kind != PT_End) {
    Fail("'BEGIN' expected");
  }
  CheckLabels();
  Emit(OP_RET, {});
  ThreadJumpsToReturns();
  // A routine announced with FORWARD whose body never came is reported here, once the whole text
  // has been read.
  for (size_t i = 0; i < defined.size(); ++i)
    if (!defined[i]) FailAt(Tok().offset, PLW_Unsatisfied + std::string(" '") + prog.routines[i].name + "'");
}

// Accepts sections in any order and number, and returns at the first token that starts none.
// Within a routine, a nested procedure or function is refused.
void TImpl::ParseDeclarations(bool inRoutine) {
  for (;;) {
    Enter();
    if (AcceptKw("CONST")) {
      ParseConstSection();
    } else if (AcceptKw("TYPE")) {
      ParseTypeSection();
    } else if (AcceptKw("VAR")) {
      ParseVarSection(inRoutine);
    } else if (!inRoutine && (IsKw("PROCEDURE") || IsKw("FUNCTION"))) {
      bool fn = IsKw("FUNCTION");
      ++pos;
      ParseRoutine(fn);
    } else if (IsKw("PROCEDURE") || IsKw("FUNCTION")) {
      Fail(PLW_NotSupported);
    } else if (IsKw("CLASS") || IsKw("CONSTRUCTOR") || IsKw("DESTRUCTOR")) {
      Fail(PLW_NoClasses);
    } else if (cur && AcceptKw("LABEL")) {
      ParseLabelSection();
    } else {
      Leave();
      return;
    }
    Leave();
  }
}

void TImpl::ParseConstSection() {
  if (Tok().kind != PT_Ident) Fail(PLW_IdentExpected);
  while (Tok().kind == PT_Ident) {
    size_t at = Tok().offset;
    std::string name = ExpectIdent();
    uint32_t type = PL_NoType;
    if (AcceptSym(":")) type = ParseType();
    ExpectSym("=");
    TPLVal v = ConstExpr();
    // A typed constant is converted to its declared type, while an untyped one keeps the type of
    // its expression.
    if (type != PL_NoType) v = Coerce(v, type, at);
    TPLSymbol s;
    s.kind = PS_Const;
    s.type = v.type;
    s.value = v.k;
    s.text = v.ks;
    // A typed real constant holds what its type can; an untyped one the literal.
    s.hasX = v.hasX && (type == PL_NoType || IsWide(type));
    s.xvalue = v.x;
    // Declared after its expression has been read, so a constant cannot refer to itself.
    DeclareSymbol(name, s, at);
    ExpectSym(";");
  }
}

void TImpl::ParseTypeSection() {
  if (Tok().kind != PT_Ident) Fail(PLW_IdentExpected);
  while (Tok().kind == PT_Ident) {
    size_t at = Tok().offset;
    std::string name = ExpectIdent();
    std::string spelling = TokAt(pos - 1).spelling;
    ExpectSym("=");
    // Only host declarations can introduce classes; in a script the word reaches ParseType, which
    // rejects it.
    if (hostMode && IsKw("CLASS")) {
      ParseClassType(name, spelling, at);
      ExpectSym(";");
      continue;
    }
    size_t before = prog.types.size();
    uint32_t t = ParseType();
    if (namedTypes.count(name) || globals.count(name)) FailAt(at, PLW_Duplicate(name));
    // Only a type created by this declaration gets the name. For an alias such as "TCount =
    // Integer", ParseType returns an older number and Integer keeps its own name.
    if (t >= before) prog.types[t].name = name;
    namedTypes[name] = t;
    ExpectSym(";");
  }
}

void TImpl::ParseVarSection(bool local) {
  if (Tok().kind != PT_Ident) Fail(PLW_IdentExpected);
  while (Tok().kind == PT_Ident) {
    std::vector<std::pair<std::string, size_t>> names;
    do {
      size_t at = Tok().offset;
      names.push_back({ExpectIdent(), at});
    } while (AcceptSym(","));
    ExpectSym(":");
    uint32_t type = ParseType();
    for (const auto& [name, at] : names) {
      TPLSymbol s;
      s.type = type;
      if (local) {
        s.kind = PS_Local;
        // A local takes the next slot of the current routine's frame, directly after parameters
        // and result.
        s.index = Temp(type);
        s.declaredAt = at;
      } else {
        s.kind = PS_Global;
        // A reference type uses one slot in its own numbering, while other types advance the cell
        // count by their size. The limit below applies to the sum of both.
        s.index = IsRef(type) ? prog.globalRefs++ : prog.globalCells;
        if (!IsRef(type)) prog.globalCells += T(type).Cells();
        if (prog.globalCells + prog.globalRefs > PL_MaxFrameCells) FailAt(at, PLW_FrameTooLarge);
        prog.globals.push_back({name, type, s.index});
      }
      DeclareSymbol(name, s, at);
    }
    ExpectSym(";");
  }
}

void TImpl::ParseParams(std::vector<TPLParam>& params) {
  // A missing list and an empty "()" both leave params unchanged.
  if (!AcceptSym("(")) return;
  if (AcceptSym(")")) return;
  ParseParamList(params, ")");
}

void TImpl::ParseParamList(std::vector<TPLParam>& params, const char* close) {
  do {
    // The mode word covers every name up to the colon, so in "var a, b: Integer; c: Integer" a and
    // b are by reference and c is by value.
    uint8_t mode = AcceptKw("VAR") ? PLM_Var : AcceptKw("OUT") ? PLM_Out : AcceptKw("CONST") ? PLM_Const : PLM_Value;
    std::vector<std::string> names;
    do names.push_back(ExpectIdent());
    while (AcceptSym(","));
    ExpectSym(":");
    uint32_t type = ParseType();
    for (const std::string& n : names) params.push_back({n, type, mode});
  } while (AcceptSym(";"));
  ExpectSym(close);
}

// Both lists grow together, as they share one index. The -1 means no import yet; NativeImport
// replaces it when a call is compiled.
uint32_t TImpl::AddNative(const TPLCallee& sig) {
  uint32_t index = static_cast<uint32_t>(natives.size());
  natives.push_back(sig);
  natives.back().op = OP_NATIVE;
  natives.back().index = index;
  nativeImport.push_back(-1);
  return index;
}

// 'proc@library [convention] [delayload] [loadwithalteredsearchpath]': every
// convention binds as the platform's one.
void TImpl::ParseLibraryImport(TPLCallee& sig, size_t at) {
  std::string text = Tok().text;
  size_t atSign = text.find('@');
  sig.proc = text.substr(0, atSign);
  std::vector<std::string> words;
  std::string word;
  for (char ch : text.substr(atSign + 1) + ' ') {
    if (ch != ' ') {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (sig.proc.empty() || words.empty()) FailAt(at, PLW_BadExternal);
  sig.library = words[0];
  for (size_t i = 1; i < words.size(); ++i) {
    std::string w = PL_UpperCase(words[i]);
    if (w == "DELAYLOAD") sig.flags |= PL_DelayLoad;
    else if (w == "LOADWITHALTEREDSEARCHPATH") sig.flags |= PL_AlteredSearchPath;
    else if (w != "STDCALL" && w != "CDECL" && w != "REGISTER" && w != "PASCAL") FailAt(at, PLW_BadExternal);
  }
  size_t ints = 0, reals = 0;
  for (const TPLParam& p : sig.params) {
    const TPLType& t = T(p.type);
    if (!PL_LibraryTypeFits(t.base, p.mode, false)) FailAt(at, PLW_LibraryType);
    // Integer and real arguments have separate limits. A real passed by reference counts as an
    // integer, since an address is what is passed.
    ++(t.kind == PLK_Real && p.mode <= PLM_Const ? reals : ints);
  }
  if (sig.result != PL_NoType && !PL_LibraryTypeFits(T(sig.result).base, PLM_Value, true)) FailAt(at, PLW_LibraryType);
  if (ints > PL_LibraryIntArgs || reals > PL_LibraryRealArgs) FailAt(at, PLW_ParamCount);
}

void TImpl::ParseRoutine(bool isFunction) {
  size_t at = Tok().offset;
  std::string name = ExpectIdent();
  TPLCallee sig;
  sig.name = name;
  ParseParams(sig.params);
  // A host procedure may name a result: it is called as a function.
  if (isFunction || (hostMode && IsSym(":"))) {
    ExpectSym(":");
    sig.result = ParseType();
  }
  ExpectSym(";");
  bool forward = false, external = false;
  for (;;) {
    if (AcceptKw("FORWARD")) {
      forward = true;
    } else if (AcceptKw("EXTERNAL")) {
      external = true;
      // Only a string with an "@" names a library. Other text after EXTERNAL is skipped up to the
      // semicolon, leaving a native without a library.
      if (Tok().kind == PT_String && Tok().text.find('@') != std::string::npos) ParseLibraryImport(sig, at);
      while (!EndsAt(pos) && !IsSym(";")) ++pos;
    } else if (AcceptKw("EXPORT")) {
    } else if (Tok().kind == PT_Ident && (Tok().text == "STDCALL" || Tok().text == "REGISTER" || Tok().text == "CDECL" ||
                                          Tok().text == "PASCAL" || Tok().text == "OVERLOAD")) {
      ++pos;
    } else {
      break;
    }
    ExpectSym(";");
  }
  if (hostMode || external) {
    TPLSymbol s;
    s.kind = PS_Native;
    // A native has no body here, so it is registered by name and calls go through its index.
    s.index = AddNative(sig);
    globals[name] = s;  // a later host declaration replaces an earlier one
    return;
  }
  const TPLSymbol* old = Find(name);
  uint32_t index;
  if (old && old->kind == PS_Routine && !defined[old->index]) {
    // The body reuses the forward declaration's number, so calls already compiled to it stay
    // valid.
    index = old->index;
  } else {
    index = static_cast<uint32_t>(prog.routines.size());
    TPLRoutine r;
    r.name = name;
    r.params = sig.params;
    r.result = sig.result;
    // prog.routines, routines and defined are extended together, because one index is used for all
    // three.
    prog.routines.push_back(r);
    sig.op = OP_CALL;
    sig.index = index;
    routines.push_back(sig);
    defined.push_back(false);
    TPLSymbol s;
    s.kind = PS_Routine;
    s.index = index;
    DeclareSymbol(name, s, at);
    if (owner->options.exportCheck) {
      TPLExportInfo info;
      info.name = name;
      info.resultBase = sig.result == PL_NoType ? 0 : T(sig.result).base;
      for (const TPLParam& p : sig.params) {
        info.modes.push_back(p.mode);
        info.bases.push_back(T(p.type).base);
      }
      info.pos = pp ? pp->Locate(at) : TPLSourcePos();
      if (owner->options.lineInfo) owner->options.lineInfo(info.pos);
      // The message count shows whether the callback gave its own reason; the standard refusal
      // text is used only if it did not.
      size_t before = owner->Messages().size();
      if (!owner->options.exportCheck(info, *owner))
        FailAt(at, owner->Messages().size() > before ? "" : PLW_ExportRefused(name));
    }
  }
  if (forward) return;
  defined[index] = true;
  TPLRoutineState state;
  state.index = index;
  TPLRoutineState* outer = cur;
  // A fresh state starts its slot numbering at 0, so parameters and result get the offsets that
  // EmitCall lays out relative to the call block.
  cur = &state;
  TPLRoutine& r = prog.routines[index];
  for (const TPLParam& p : r.params) {
    TPLSymbol s;
    s.kind = PS_Local;
    s.type = p.type;
    s.byRef = p.mode >= PLM_Var;
    // A by-reference parameter takes one plain cell for its pointer, whatever its type, so a var
    // string uses a cell and not a reference slot.
    s.index = s.byRef ? TempCell() : Temp(p.type);
    if (state.locals.count(p.name)) FailAt(at, PLW_Duplicate(p.name));
    state.locals[p.name] = s;
  }
  // Taken before the result gets its slot, so the counts cover parameters alone.
  prog.routines[index].paramCells = state.cells;
  prog.routines[index].paramRefs = state.refs;
  if (sig.result != PL_NoType) {
    state.resultType = sig.result;
    // The result must directly follow the parameters, since that is where the caller's block
    // expects it.
    state.resultSlot = Temp(sig.result);
    TPLSymbol s;
    s.kind = PS_Result;
    s.type = sig.result;
    s.index = state.resultSlot;
    state.locals["RESULT"] = s;
  }
  ParseDeclarations(true);
  ExpectKw("BEGIN");
  uint32_t baseCells = state.cells, baseRefs = state.refs;
  // Covers the cells of parameters, result and locals; temporaries of the body are numbered from
  // here on.
  prog.routines[index].zeroCells = baseCells;
  state.cells = baseCells;
  state.refs = baseRefs;
  StatementList("END");
  ExpectKw("END");
  ExpectSym(";");
  CheckLabels();
  NoteRoutine(name, at);
  // Every recorded exit is aimed at the next instruction, so the return has to be emitted straight
  // after this.
  PatchAll(state.exits, Here());
  Emit(OP_RET, {});
  ThreadJumpsToReturns();
  cur = outer;
}

uint32_t TImpl::ParseType() {
  Enter();
  size_t at = Tok().offset;
  uint32_t result;
  if (AcceptKw("ARRAY")) {
    if (AcceptSym("[")) {
      std::vector<std::pair<int64_t, int64_t>> ranges;
      do {
        TPLVal lo = ConstExpr();
        ExpectSym("..");
        TPLVal hi = ConstExpr();
        if (!IsOrdinal(lo.type) || !IsOrdinal(hi.type)) FailAt(at, PLW_ConstExpected);
        int64_t l = static_cast<int64_t>(lo.k), h = static_cast<int64_t>(hi.k);
        // Subtracting as unsigned avoids overflow with bounds far apart. A dimension may have at
        // most 4194304 elements, that is, h - l up to 4194303.
        if (h < l || static_cast<uint64_t>(h) - static_cast<uint64_t>(l) >= (1u << 22)) FailAt(at, PLW_Range);
        ranges.push_back({l, h});
      } while (AcceptSym(","));
      ExpectSym("]");
      ExpectKw("OF");
      result = ParseType();
      // Builds from the last range outwards, so array[0..1, 0..2] becomes an array of 2 whose
      // elements are arrays of 3.
      for (size_t i = ranges.size(); i-- > 0;) {
        TPLType t;
        t.kind = PLK_StaticArray;
        t.base = PLB_StaticArray;
        t.elem = result;
        t.low = static_cast<int32_t>(ranges[i].first);
        t.length = static_cast<int32_t>(ranges[i].second - ranges[i].first + 1);
        result = AddType(t);
      }
    } else {
      ExpectKw("OF");
      result = AcceptKw("CONST") ? tConstArray : ArrayOf(ParseType());
    }
  } else if (AcceptKw("RECORD")) {
    TPLType t;
    t.kind = PLK_Record;
    t.base = PLB_Record;
    while (!IsKw("END")) {
      std::vector<std::string> names;
      do {
        size_t fat = Tok().offset;
        std::string n = ExpectIdent();
        for (const TPLField& f : t.fields)
          if (f.name == n) FailAt(fat, PLW_Duplicate(n));
        names.push_back(n);
      } while (AcceptSym(","));
      ExpectSym(":");
      uint32_t ft = ParseType();
      for (const std::string& n : names) {
        // Each field is numbered within its own group. With an Integer, a string and another
        // Integer, the integers get cells 0 and 1 and the string gets reference 0.
        t.fields.push_back({n, ft, IsRef(ft) ? t.refs++ : t.cells});
        if (!IsRef(ft)) t.cells += T(ft).Cells();
      }
      if (!AcceptSym(";")) break;
    }
    ExpectKw("END");
    result = AddType(t);
  } else if (AcceptSym("(")) {
    TPLType t;
    t.kind = PLK_Enum;
    t.base = PLB_Byte;
    // The type is added before its values because each constant needs its number; the length is
    // filled in once they are counted.
    result = AddType(t);
    int64_t n = 0;
    do {
      size_t eat = Tok().offset;
      std::string name = ExpectIdent();
      TPLSymbol s;
      s.kind = PS_Const;
      s.type = result;
      s.value = static_cast<uint64_t>(n++);
      DeclareSymbol(name, s, eat);
    } while (AcceptSym(","));
    ExpectSym(")");
    // Values run from 0 and are stored in a byte, so 256 is the limit.
    if (n > 256) FailAt(at, PLW_Range);
    prog.types[result].length = static_cast<int32_t>(n);
  } else if (IsKw("SET")) {
    result = ParseSetType();
  } else if (IsKw("CLASS")) {
    Fail(PLW_NoClasses);
  } else if (IsKw("PROCEDURE") || IsKw("FUNCTION")) {
    Fail(PLW_NotSupported);
  } else if (Tok().kind == PT_Ident && namedTypes.count(Tok().text) && !IsSymAt(pos + 1, "..")) {
    result = namedTypes[Tok().text];
    ++pos;
    // A string's length limit is parsed and dropped; the type remains the plain string.
    if (result == tString && AcceptSym("[")) {
      ConstExpr();
      ExpectSym("]");
    }
  } else {
    TPLVal lo = ConstExpr();
    ExpectSym("..");
    TPLVal hi = ConstExpr();
    if (!IsOrdinal(lo.type) || !IsOrdinal(hi.type)) FailAt(at, PLW_ConstExpected);
    // A subrange is represented by its base type and its bounds are not kept: 1..10 becomes
    // Integer, and a range of enum values becomes that enum.
    result = IsInteger(lo.type) ? tInteger : lo.type;
  }
  // Static arrays and records too large for the host to spell out.
  if (footprints[result] > PL_MaxFootprint) FailAt(at, PLW_Range);
  Leave();
  return result;
}
