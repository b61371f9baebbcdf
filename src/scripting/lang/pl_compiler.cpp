// The compiler's driver, its tokens, frames and declarations.
#include "scripting/lang/pl_compiler.h"

#include <algorithm>
#include <cstring>

#include "scripting/lang/pl_compiler_impl.h"
#include "scripting/lang/pl_text.h"
#include "scripting/lang/pl_words.h"

// The state points back to its compiler for the options and the message list. Copying is deleted
// in the class, so that address stays good.
TPLCompiler::TPLCompiler() : impl_(std::make_unique<TImpl>()) { impl_->owner = this; }
TPLCompiler::~TPLCompiler() = default;

void TPLCompiler::AddMessage(TPLMessageKind kind, const std::string& text) {
  messages_.push_back({kind, "", 0, 0, text});
}

std::string TPLCompiler::MessageText() const {
  std::string s;
  for (const TPLMessage& m : messages_) s += m.ToString() + "\r\n";
  return s;
}

namespace {

// Runs `parse` over a host declaration text in place of the script's tokens.
template <class F>
bool WithTokens(TPLCompiler::TImpl& c, const std::string& text, F parse, std::string& error) {
  // The script's tokens are set aside and put back after the catch, so a declaration text can be
  // parsed in the middle of a script, and a failed parse still leaves the script at the token
  // where it stood.
  std::vector<TPLToken> saved = std::move(c.toks);
  size_t savedPos = c.pos;
  bool savedHost = c.hostMode;
  TPLRoutineState* savedCur = c.cur;
  c.toks = PL_Tokenize(text, true, c.Keywords());
  c.pos = 0;
  c.hostMode = true;
  // With no current routine, Find and DeclareSymbol work on the globals, so host names do not land
  // in a routine's locals.
  c.cur = nullptr;
  bool ok = true;
  try {
    parse();
  } catch (const TPLCompileError& e) {
    error = e.text;
    ok = false;
  }
  c.toks = std::move(saved);
  c.pos = savedPos;
  c.hostMode = savedHost;
  c.cur = savedCur;
  return ok;
}

}  // namespace

// Outside a compilation the text is just queued: true says nothing about its syntax, and a fault
// shows when Compile replays the queue. During a compilation it is parsed at once, and a token
// left over is an error.
bool TPLCompiler::Declare(const std::string& text) {
  if (!impl_->inCompile) {
    hostDecls_.push_back(text);
    return true;
  }
  std::string error;
  TImpl& c = *impl_;
  bool ok = WithTokens(c, text, [&] {
    c.ParseDeclarations(false);
    if (c.Tok().kind != PT_End) c.Fail(PLW_SyntaxError);
  }, error);
  if (!ok) AddMessage(TPLMessageKind::Error, error + " in '" + PL_Trim(text) + "'");
  return ok;
}

bool TPLCompiler::LastNative(TPLImport& out) const {
  if (impl_->natives.empty()) return false;
  out = impl_->ImportOf(impl_->natives.back());
  return true;
}

// The order matters: Reset empties the symbol tables, the queued host declarations fill them
// again, and then the script that uses them is parsed. The bytecode stays empty unless the run
// ends without an error.
bool TPLCompiler::Compile(const std::string& source, std::vector<uint8_t>& bytecode) {
  messages_.clear();
  usedUnits_.clear();
  bytecode.clear();
  TPLPreprocessor pp;
  for (const std::string& d : options.defines) pp.Define(d);
  pp.include = options.include;
  std::string text;
  TPLMessage err;
  auto report = [&](TPLSourcePos p, const std::string& msg) {
    if (options.lineInfo) options.lineInfo(p);
    messages_.push_back({TPLMessageKind::Error, p.file, p.row, p.col, msg});
  };
  if (!pp.Run(source, "", text, err)) {
    report({err.file, err.row, err.col}, err.text);
    return false;
  }
  TImpl& c = *impl_;
  c.Reset();
  c.pp = &pp;
  c.inCompile = true;
  bool ok = true;
  try {
    for (const std::string& d : hostDecls_) {
      std::string error;
      if (!WithTokens(c, d, [&] { c.ParseDeclarations(false); }, error)) throw TPLCompileError{0, error};
    }
    c.toks = PL_Tokenize(text, false, c.Keywords());
    c.pos = 0;
    c.ParseProgram();
  } catch (const TPLCompileError& e) {
    // An error with an empty text stops the compilation without a message of its own.
    if (!e.text.empty()) report(pp.Locate(e.offset), e.text);
    ok = false;
  }
  c.inCompile = false;
  c.pp = nullptr;
  // A callback can add an error through AddMessage without ending the parse, so the list decides
  // too. Warnings and hints do not hold back the bytecode.
  for (const TPLMessage& m : messages_)
    if (m.kind == TPLMessageKind::Error) ok = false;
  if (ok) bytecode = PL_WriteBytecode(c.prog);
  return ok;
}

void TPLCompiler::TImpl::Reset() {
  prog = TPLProgram();
  footprints.clear();
  toks.clear();
  pos = 0;
  globals.clear();
  namedTypes.clear();
  classes.clear();
  natives.clear();
  nativeImport.clear();
  defined.clear();
  routines.clear();
  cur = nullptr;
  depth = 0;
  hostMode = false;
  stringIndex.clear();
  constIndex.clear();
  wideIndex.clear();
  fileIndex.clear();
  AddBasicTypes();
  // Routine 0 is the main program, and DeclareSymbol relies on that index to send its names to the
  // globals.
  prog.routines.push_back(TPLRoutine());
  prog.routines[0].name = "!MAIN";
  defined.push_back(true);
}

uint32_t TPLCompiler::TImpl::AddType(TPLType t) {
  // The footprint is worked out from those of the types added earlier, and before the move empties
  // t. Both lists grow together, so one index serves both.
  footprints.push_back(PL_Footprint(t, footprints));
  prog.types.push_back(std::move(t));
  return static_cast<uint32_t>(prog.types.size() - 1);
}

void TPLCompiler::TImpl::AddBasicTypes() {
  auto basic = [&](const char* name, uint8_t kind, uint8_t base) {
    TPLType t;
    t.name = name;
    t.kind = kind;
    t.base = base;
    uint32_t i = AddType(t);
    namedTypes[PL_UpperCase(name)] = i;
    return i;
  };
  tInteger = basic("Integer", PLK_Int, PLB_Integer);
  tLongWord = basic("LongWord", PLK_Int, PLB_LongWord);
  tInt64 = basic("Int64", PLK_Int, PLB_Int64);
  tByte = basic("Byte", PLK_Int, PLB_Byte);
  tShortInt = basic("ShortInt", PLK_Int, PLB_ShortInt);
  tWord = basic("Word", PLK_Int, PLB_Word);
  tSmallInt = basic("SmallInt", PLK_Int, PLB_SmallInt);
  tBoolean = basic("Boolean", PLK_Bool, PLB_Byte);
  prog.types[tBoolean].length = 2;
  tChar = basic("Char", PLK_Char, PLB_Char);
  tSingle = basic("Single", PLK_Real, PLB_Single);
  tDouble = basic("Double", PLK_Real, PLB_Double);
  tExtended = basic("Extended", PLK_Real, PLB_Extended);
  tString = basic("string", PLK_String, PLB_String);
  tVoid = basic("", PLK_Void, 0);
  namedTypes.erase("");
  // Wide characters and strings hold 8-bit code units; the host sees them 16 bits wide.
  basic("WideChar", PLK_Char, PLB_WideChar);
  basic("WideString", PLK_String, PLB_WideString);
  basic("UnicodeString", PLK_String, PLB_UnicodeString);
  tCurrency = basic("Currency", PLK_Real, PLB_Currency);
  // What an "array of const" holds: each value with its base code.
  TPLType rec;
  rec.name = "TVarRec";
  rec.kind = PLK_Record;
  rec.base = PLB_Record;
  // The last number is the slot. Scalars take cells 0 to 2, while the string starts again at 0
  // because references are numbered apart; hence the 3 cells and 1 reference below, which must
  // follow a change to this list.
  rec.fields = {{"VTYPE", tByte, 0}, {"VINTEGER", tInt64, 1}, {"VEXTENDED", tDouble, 2}, {"VSTRING", tString, 0}};
  rec.cells = 3;
  rec.refs = 1;
  tVarRec = AddType(rec);
  namedTypes["TVARREC"] = tVarRec;
  tConstArray = ArrayOf(tVarRec);
  namedTypes["CARDINAL"] = tLongWord;
  namedTypes["LONGINT"] = tInteger;
  namedTypes["REAL"] = tDouble;
  namedTypes["ANSISTRING"] = tString;
  namedTypes["ANSICHAR"] = tChar;
  namedTypes["TDATETIME"] = tDouble;
  for (const char* b : {"FALSE", "TRUE"}) {
    TPLSymbol s;
    s.kind = PS_Const;
    s.type = tBoolean;
    s.value = b[0] == 'T';
    globals[b] = s;
  }
  TPLSymbol maxInt;
  maxInt.type = tInteger;
  maxInt.value = 0x7FFFFFFF;
  globals["MAXINT"] = maxInt;
  TPLSymbol pi;
  pi.type = tDouble;
  pi.value = 0x400921FB54442D18ull;
  pi.xvalue = 3.14159265358979323846264338327950288L;
  pi.hasX = true;
  globals["PI"] = pi;
}

const TPLToken& TPLCompiler::TImpl::TokAt(size_t i) const {
  static const TPLToken kNone;
  return toks.empty() ? kNone : toks[std::min(i, toks.size() - 1)];
}

bool TPLCompiler::TImpl::AcceptSym(const char* s) {
  if (!IsSym(s)) return false;
  ++pos;
  return true;
}

bool TPLCompiler::TImpl::AcceptKw(const char* s) {
  if (!IsKw(s)) return false;
  ++pos;
  return true;
}

void TPLCompiler::TImpl::ExpectSym(const char* s) {
  if (!AcceptSym(s)) Fail(std::string("'") + s + "' expected");
}

void TPLCompiler::TImpl::ExpectKw(const char* s) {
  if (!AcceptKw(s)) Fail("'" + PL_UpperCase(s) + "' expected");
}

std::string TPLCompiler::TImpl::ExpectIdent() {
  if (Tok().kind != PT_Ident) Fail(PLW_IdentExpected);
  return TokAt(pos++).text;
}

// A bad character ends the token list, so whatever was expected there, its message wins.
void TPLCompiler::TImpl::Fail(const std::string& text) const { FailAt(Tok().offset, Tok().kind == PT_Bad ? PLW_BadCharacter : text); }

void TPLCompiler::TImpl::FailAt(size_t offset, const std::string& text) const { throw TPLCompileError{offset, text}; }

void TPLCompiler::TImpl::Note(TPLMessageKind kind, size_t offset, const std::string& text) {
  TPLSourcePos p = pp ? pp->Locate(offset) : TPLSourcePos();
  if (owner->options.lineInfo) owner->options.lineInfo(p);
  owner->messages_.push_back({kind, p.file, p.row, p.col, text});
}

// At a routine's end: locals never named, and a result never given.
void TPLCompiler::TImpl::NoteRoutine(const std::string& name, size_t at) {
  // The map yields locals by name, so they are sorted by position: A declared at 90 and B at 40
  // are reported as B, then A. Names with declaredAt 0 are left out.
  std::vector<std::pair<size_t, std::string>> unused;
  for (const auto& [n, sym] : cur->locals)
    if (sym.kind == PS_Local && sym.declaredAt && !sym.used) unused.push_back({sym.declaredAt, n});
  std::sort(unused.begin(), unused.end());
  if (cur->resultType != PL_NoType && !cur->resultSet) Note(TPLMessageKind::Warning, at, PLW_ResultUnset(name));
  for (const auto& [where, n] : unused) Note(TPLMessageKind::Hint, where, PLW_NeverUsed(n));
}

void TPLCompiler::TImpl::Enter() {
  // Depth 256 still passes and 257 fails. After a failure the count stays raised until Reset.
  if (++depth > PL_MaxNesting) Fail(PLW_TooDeep);
}

uint32_t TPLCompiler::TImpl::TempCell() {
  uint32_t s = cur->cells++;
  NoteFrame();
  return s;
}

uint32_t TPLCompiler::TImpl::TempPair() {
  uint32_t s = cur->cells;
  cur->cells += 2;
  NoteFrame();
  return s;
}

uint32_t TPLCompiler::TImpl::TempRef() {
  uint32_t s = cur->refs++;
  NoteFrame();
  return s;
}

void TPLCompiler::TImpl::NoteFrame() {
  // cur counts the cells in use now, the routine the highest count so far, so a later fall does
  // not shrink the frame. The sum below is made in 64 bits so that large counts cannot wrap under
  // the limit.
  TPLRoutine& r = prog.routines[cur->index];
  if (cur->cells > r.cells) r.cells = cur->cells;
  if (cur->refs > r.refs) r.refs = cur->refs;
  if (static_cast<uint64_t>(r.cells) + r.refs > PL_MaxFrameCells) Fail(PLW_FrameTooLarge);
}

namespace {

// Opcodes whose first operand is the cell they write and nothing more (not
// one they change in place).
bool IsProducer(uint32_t op) {
  // What is not listed counts as a producer, so a new opcode that writes no cell, or changes one
  // in place, must be added here; otherwise Retarget could overwrite its first operand. The range
  // tests rely on the order of the jump opcodes.
  switch (op) {
    case OP_STG: case OP_STGR: case OP_JMP: case OP_JZ: case OP_JNZ: case OP_FORUP: case OP_FORDN: case OP_CALL:
    case OP_NATIVE: case OP_BUILTIN: case OP_RET: case OP_SETCHR: case OP_SETF_S: case OP_SETF_R: case OP_SETE_S:
    case OP_SETE_R: case OP_SETLEN: case OP_RAISE: case OP_RERAISE: case OP_NOP: case OP_SETINCL: case OP_SETEXCL:
    case OP_SETRNG: case OP_STP: case OP_STPR: case OP_STGX: case OP_SETF_X: case OP_SETE_X: case OP_STPX: return false;
    default: return (op < OP_JEQ_I || op > OP_JGE_F) && (op < OP_JEQI || op > OP_JGEI) && (op < OP_JEQ_X || op > OP_JGE_X);
  }
}

}  // namespace

// Lets the last instruction write slot directly instead of a temporary, so on true no move is
// needed. A jump landing here rules it out, because another path may have left its value in the
// old cell.
bool TPLCompiler::TImpl::Retarget(const TPLVal& v, uint32_t slot) {
  if (producerPc == SIZE_MAX || labelAt == Here()) return false;
  const char* kinds = PL_OpOperands(Code()[producerPc]);
  size_t n = std::strlen(kinds);
  // The producer must end exactly here and write v's cell. With producerPc 10 and three operands,
  // Here() is 14; if word 11 is v.slot, that word becomes slot.
  if (producerPc + 1 + n != Here() || Code()[producerPc + 1] != v.slot) return false;
  // A reference cell and a scalar cell of the same index are different places.
  if ((kinds[0] == 'r') != IsRef(v.type) || (kinds[0] == 'x') != IsWide(v.type)) return false;
  // A cell below the statement's first temporary can belong to a variable or a value still wanted,
  // so its write must stay.
  if (v.slot < (IsRef(v.type) ? stmtRefs : stmtCells)) return false;
  Code()[producerPc + 1] = slot;
  return true;
}

void TPLCompiler::TImpl::Emit(uint32_t op, std::initializer_list<uint32_t> operands) {
  producerPc = IsProducer(op) ? Here() : SIZE_MAX;
  Code().push_back(op);
  Code().insert(Code().end(), operands.begin(), operands.end());
}

size_t TPLCompiler::TImpl::EmitJump(uint32_t op, std::initializer_list<uint32_t> operands) {
  // The target is the last word, after the operands, and holds 0 until Patch fills it. The result
  // is an index because the code vector moves as it grows.
  Emit(op, operands);
  Code().push_back(0);
  return Code().size() - 1;
}

// A jump onto a return returns at once.
void TPLCompiler::TImpl::ThreadJumpsToReturns() {
  std::vector<uint32_t>& code = Code();
  // Steps by whole instructions, as an operand may equal an opcode's number. A jump at 10 to a
  // return at 40 turns words 10 and 11 into return and no-op, so the length stays and other
  // targets hold.
  for (size_t pc = 0; pc < code.size(); pc += 1 + std::strlen(PL_OpOperands(code[pc]))) {
    if (code[pc] != OP_JMP || code[pc + 1] >= code.size() || code[code[pc + 1]] != OP_RET) continue;
    code[pc] = OP_RET;
    code[pc + 1] = OP_NOP;
  }
}

void TPLCompiler::TImpl::PatchAll(std::vector<size_t>& words, size_t target) {
  for (size_t w : words) Patch(w, target);
  words.clear();
}

void TPLCompiler::TImpl::Line(size_t offset) {
  TPLSourcePos p = pp ? pp->Locate(offset) : TPLSourcePos();
  if (owner->options.lineInfo) owner->options.lineInfo(p);
  auto it = fileIndex.find(p.file);
  if (it == fileIndex.end()) {
    it = fileIndex.emplace(p.file, static_cast<uint32_t>(prog.files.size())).first;
    prog.files.push_back(p.file);
  }
  std::vector<TPLLine>& lines = prog.routines[cur->index].lines;
  TPLLine l{static_cast<uint32_t>(Here()), it->second, p.row, p.col};
  // If no code came since the last entry, that entry covers nothing and is replaced.
  if (!lines.empty() && lines.back().pc == l.pc) lines.back() = l;
  else lines.push_back(l);
}

uint32_t TPLCompiler::TImpl::StringConst(const std::string& s) {
  auto it = stringIndex.find(s);
  if (it != stringIndex.end()) return it->second;
  prog.strings.push_back(s);
  return stringIndex[s] = static_cast<uint32_t>(prog.strings.size() - 1);
}

// Constants are shared by bit pattern: an integer and a double with the same 64 bits use one
// entry.
uint32_t TPLCompiler::TImpl::ScalarConst(uint64_t v) {
  auto it = constIndex.find(v);
  if (it != constIndex.end()) return it->second;
  prog.constants.push_back(v);
  return constIndex[v] = static_cast<uint32_t>(prog.constants.size() - 1);
}

uint32_t TPLCompiler::TImpl::WideConst(long double v) {
  TPLExtendedBytes b = PL_XBytes(v);
  auto it = wideIndex.find(b);
  if (it != wideIndex.end()) return it->second;
  prog.wideConstants.push_back(b);
  return wideIndex[b] = static_cast<uint32_t>(prog.wideConstants.size() - 1);
}

bool TPLCompiler::TImpl::IsOrdinal(uint32_t t) const {
  uint8_t k = T(t).kind;
  return k == PLK_Int || k == PLK_Bool || k == PLK_Enum || k == PLK_Char;
}

// Locals hide globals. The pointer is into a map, so later insertions leave it valid, and the
// mutable used flag can be set through it.
const TPLSymbol* TPLCompiler::TImpl::Find(const std::string& name) const {
  if (cur) {
    auto it = cur->locals.find(name);
    if (it != cur->locals.end()) return &it->second;
  }
  auto it = globals.find(name);
  return it == globals.end() ? nullptr : &it->second;
}

void TPLCompiler::TImpl::DeclareSymbol(const std::string& name, const TPLSymbol& sym, size_t offset) {
  // The main program and host declarations declare globals. The duplicate test looks at this scope
  // and the type names, so a local may hide a global but not a type.
  std::map<std::string, TPLSymbol>& scope = cur && cur->index != 0 ? cur->locals : globals;
  if (scope.count(name) || namedTypes.count(name)) FailAt(offset, PLW_Duplicate(name));
  scope[name] = sym;
}

uint32_t TPLCompiler::TImpl::ArrayOf(uint32_t elem) {
  // An unnamed array of the same element is reused, so two such declarations yield one type index;
  // named array types stay distinct.
  for (uint32_t i = 0; i < prog.types.size(); ++i)
    if (T(i).kind == PLK_DynArray && T(i).elem == elem && T(i).name.empty()) return i;
  TPLType t;
  t.kind = PLK_DynArray;
  t.base = PLB_DynArray;
  t.elem = elem;
  return AddType(t);
}
