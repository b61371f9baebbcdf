// The compiler's inner state, shared by its declaration, statement and
// expression parts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_lexer.h"
#include "scripting/lang/pl_opcodes.h"
#include "scripting/lang/pl_program.h"

// Ends a compilation at its first error.
struct TPLCompileError {
  size_t offset;
  std::string text;
};

enum TPLSymKind { PS_Const, PS_Type, PS_Global, PS_Local, PS_Routine, PS_Native, PS_Result };

struct TPLSymbol {
  TPLSymKind kind = PS_Const;
  uint32_t type = 0;
  uint32_t index = 0;  // slot, routine or native
  uint64_t value = 0;  // constants
  long double xvalue = 0;  // real constants known in Extended precision
  bool hasX = false;
  std::string text;    // string constants
  size_t declaredAt = 0;      // declared variables, for the hint
  mutable bool used = false;  // named anywhere after its declaration
  bool byRef = false;         // a var or out parameter: its cell says where the variable is
};

// A value during expression compilation: a constant or a frame cell.
struct TPLVal {
  uint32_t type = 0;
  bool isConst = false;
  uint64_t k = 0;
  std::string ks;
  // A real constant known in Extended precision (an Extended one always).
  long double x = 0;
  bool hasX = false;
  uint32_t slot = 0;  // cell or reference slot by the type
  // A comparison not yet made: op is a J* opcode taking a, b.
  bool isCmp = false;
  uint32_t cmpOp = 0, a = 0, b = 0;
  bool bImm = false;  // b is the immediate `imm`, not a cell
  int32_t imm = 0;
  bool isNil = false;
};

// A member of an imported class: a method, a constructor or a property, each
// reached through natives named after the declaring class.
struct TPLMember {
  enum { Method, Constructor, Property } kind = Method;
  uint32_t native = 0;              // method, constructor: declared native
  int64_t getter = -1, setter = -1;  // property: declared natives
  uint32_t type = PL_NoType;        // property value
  std::vector<TPLParam> index;      // property index parameters
};

struct TPLClassInfo {
  std::map<std::string, TPLMember> members;
  std::string defaultProperty;
};

// A place a value can be written to.
struct TPLPlace {
  enum { Local, Global, Field, Elem, Char, Temp, Prop, Deref } kind = Local;
  uint32_t type = 0;
  uint32_t slot = 0;  // Local/Temp slot, Global index, Field index, Deref cell
  std::vector<TPLPlace> base;  // one entry for Field, Elem, Char
  TPLVal index;                // Elem, Char
  const TPLMember* member = nullptr;  // Prop: its accessors take args
  std::vector<TPLVal> args;           // Prop: the object, then the indexes
  size_t at = 0;
};

// One signature to call through a window: a script routine, a native or a
// built-in.
struct TPLCallee {
  uint32_t op = OP_CALL;
  uint32_t index = 0;
  std::vector<TPLParam> params;
  uint32_t result = PL_NoType;
  std::string name;
  std::string library, proc;  // a shared library's function
  uint8_t flags = 0;
};

struct TPLLoop {
  std::vector<size_t> breaks, continues;
};

// A try block being compiled. Code that leaves it early by exit, break or
// continue runs its finally part first, and that copy is no part of the
// guarded range.
struct TPLTry {
  size_t finallyPos = 0;  // token after FINALLY, 0 for try..except
  size_t loops = 0;       // loops open outside the block
  uint32_t block = 0;     // the block of its guarded part
  std::vector<std::pair<size_t, size_t>> unguarded;
};

// A goto target: where it stands once placed, and the loop and try blocks
// around it, which a goto may leave but never enter. A goto placed before
// its label keeps the try blocks open where it stands, whose finally parts
// it runs on its way once the label shows which of them it leaves.
struct TPLLabel {
  size_t target = SIZE_MAX;
  size_t tokenPos = SIZE_MAX;  // its token once placed
  std::vector<uint32_t> blocks;
  struct TJump {
    size_t word;
    size_t at;
    std::vector<uint32_t> blocks;
    std::vector<TPLTry> tries;
  };
  std::vector<TJump> pending;
};

struct TPLRoutineState {
  uint32_t index = 0;
  std::map<std::string, TPLSymbol> locals;
  uint32_t cells = 0, refs = 0;  // in use
  uint32_t resultSlot = 0;
  uint32_t resultType = PL_NoType;
  std::vector<TPLLoop> loops;
  std::vector<size_t> exits;
  std::map<std::string, TPLLabel> labels;
  std::vector<uint32_t> blocks;  // open loop and try blocks, innermost last
  uint32_t nextBlock = 0;
  std::vector<TPLPlace> withs;  // open with statements, innermost last
  std::vector<TPLTry> tries;    // open try blocks, innermost last
  std::map<uint32_t, size_t> handlerOf;  // closed try blocks: their handler
  bool resultSet = false;       // Result or exit(value) named
};

struct TPLCompiler::TImpl {
  TPLCompiler* owner = nullptr;
  TPLProgram prog;
  std::vector<uint64_t> footprints;  // by type, PL_Footprint
  std::vector<TPLToken> toks;
  size_t pos = 0;
  std::map<std::string, TPLSymbol> globals;
  std::map<std::string, uint32_t> namedTypes;
  std::map<uint32_t, TPLClassInfo> classes;  // imported classes by type
  std::vector<TPLCallee> natives;     // declared natives
  std::vector<int64_t> nativeImport;  // their import index once called, else -1
  std::vector<TPLCallee> routines;    // signatures by routine index
  std::vector<bool> defined;          // routines with a body
  std::map<std::string, uint32_t> fileIndex;
  TPLPreprocessor* pp = nullptr;
  bool inCompile = false;
  TPLRoutineState mainState;
  TPLRoutineState* cur = nullptr;
  int depth = 0;
  bool hostMode = false;  // parsing a host declaration text
  std::map<std::string, uint32_t> stringIndex;
  std::map<uint64_t, uint32_t> constIndex;
  std::map<TPLExtendedBytes, uint32_t> wideIndex;

  // Basic types, by index into prog.types.
  uint32_t tInteger = 0, tLongWord = 0, tInt64 = 0, tByte = 0, tShortInt = 0, tWord = 0, tSmallInt = 0;
  uint32_t tBoolean = 0, tChar = 0, tSingle = 0, tDouble = 0, tExtended = 0, tString = 0, tVoid = 0;
  uint32_t tCurrency = 0, tVarRec = 0, tConstArray = 0;
  bool gotPlace = false;  // the last designator was a place, not a call
  // The last instruction that wrote a cell, so that a move of its fresh
  // temporary can become that instruction writing the target itself.
  size_t producerPc = SIZE_MAX;
  size_t labelAt = SIZE_MAX;  // a jump lands here
  uint32_t stmtCells = 0, stmtRefs = 0;  // temporaries of this statement start here

  void Reset();
  void AddBasicTypes();
  uint32_t AddType(TPLType t);

  // Tokens. The list ends in one PT_End or PT_Bad token, and every read
  // past it sees that token again.
  const TPLToken& TokAt(size_t i) const;
  const TPLToken& Tok() const { return TokAt(pos); }
  bool EndsAt(size_t i) const { return TokAt(i).kind == PT_End || TokAt(i).kind == PT_Bad; }
  bool IsSymAt(size_t i, const char* s) const { return TokAt(i).kind == PT_Symbol && TokAt(i).text == s; }
  bool IsSym(const char* s) const { return IsSymAt(pos, s); }
  bool IsKw(const char* s) const { return Tok().kind == PT_Keyword && Tok().text == s; }
  // The owner's reserved words, nil for the language's own.
  const std::vector<std::string>* Keywords() const {
    return owner->options.keywords.empty() ? nullptr : &owner->options.keywords;
  }
  bool AcceptSym(const char* s);
  bool AcceptKw(const char* s);
  void ExpectSym(const char* s);
  void ExpectKw(const char* s);
  std::string ExpectIdent();
  [[noreturn]] void Fail(const std::string& text) const;
  [[noreturn]] void FailAt(size_t offset, const std::string& text) const;
  void Enter();
  void Leave() { --depth; }
  void Note(TPLMessageKind kind, size_t offset, const std::string& text);
  void NoteRoutine(const std::string& name, size_t at);

  // Declarations.
  void ParseProgram();
  void ParseDeclarations(bool inRoutine);
  void ParseConstSection();
  void ParseTypeSection();
  void ParseVarSection(bool local);
  void ParseRoutine(bool isFunction);
  void ParseParams(std::vector<TPLParam>& params);
  void ParseParamList(std::vector<TPLParam>& params, const char* close);
  uint32_t AddNative(const TPLCallee& sig);
  uint32_t ParseType();
  const TPLSymbol* Find(const std::string& name) const;
  void DeclareSymbol(const std::string& name, const TPLSymbol& sym, size_t offset);
  uint32_t ArrayOf(uint32_t elem);

  // Sets.
  uint32_t ParseSetType();
  uint32_t SetOf(uint32_t elem);
  bool SetsAgree(uint32_t a, uint32_t b) const;
  TPLVal SetLiteral();
  TPLVal SetBinary(const std::string& op, TPLVal a, TPLVal b, size_t at);
  TPLVal SetRelation(uint32_t k, TPLVal a, TPLVal b, size_t at);
  bool LoneSetLiteral() const;
  TPLVal SetIn(TPLVal x, size_t at);
  void SetInclude(bool include, size_t at);

  // Imported classes.
  uint32_t ParseClassType(const std::string& name, const std::string& spelling, size_t at);
  void ParseMethod(uint32_t cls);
  void ParseProperty(uint32_t cls);
  const TPLMember* FindMember(uint32_t cls, const std::string& name) const;
  const TPLMember* DefaultProperty(uint32_t cls) const;
  bool IsDescendant(uint32_t cls, uint32_t ancestor) const;
  const TPLMember* NextMember(uint32_t cls);
  TPLVal UseMember(TPLPlace& p, const TPLMember* m, bool& havePlace, bool statement, size_t at);
  bool WithMember(const std::string& name, TPLPlace& p, TPLVal& v, bool& havePlace, bool statement, size_t at);
  TPLVal ObjectCast(const TPLVal& v, uint32_t cls, size_t at);
  TPLVal ObjectValue(const TPLVal& v, size_t at);

  // Frames.
  uint32_t TempCell();
  uint32_t TempRef();
  uint32_t TempPair();  // an Extended's two adjacent cells
  uint32_t Temp(uint32_t type) { return IsRef(type) ? TempRef() : IsWide(type) ? TempPair() : TempCell(); }
  void NoteFrame();

  // Code.
  std::vector<uint32_t>& Code() { return prog.routines[cur->index].code; }
  size_t Here() { return Code().size(); }
  void Emit(uint32_t op, std::initializer_list<uint32_t> operands);
  size_t EmitJump(uint32_t op, std::initializer_list<uint32_t> operands);  // returns the target word
  void Patch(size_t word, size_t target) {
    Code()[word] = static_cast<uint32_t>(target);
    if (target == Here()) labelAt = target;
  }
  bool Retarget(const TPLVal& v, uint32_t slot);
  void Line(size_t offset);
  uint32_t StringConst(const std::string& s);
  uint32_t ScalarConst(uint64_t v);
  uint32_t WideConst(long double v);

  // Types.
  const TPLType& T(uint32_t t) const { return prog.types[t]; }
  bool IsRef(uint32_t t) const { return prog.types[t].IsRef(); }
  bool IsInteger(uint32_t t) const { return T(t).kind == PLK_Int; }
  bool IsOrdinal(uint32_t t) const;
  bool IsReal(uint32_t t) const { return T(t).kind == PLK_Real; }
  bool IsWide(uint32_t t) const { return T(t).IsWide(); }
  // The opcode moving a scalar of the type: its one-cell or Extended form.
  uint32_t ScalarOp(uint32_t t, uint32_t narrow, uint32_t wide) const { return IsWide(t) ? wide : narrow; }
  std::string TypeName(uint32_t t) const { return T(t).name; }

  // Expressions.
  TPLVal Expr();
  TPLVal Simple();
  TPLVal Term();
  TPLVal Factor();
  TPLVal Designator(bool wantPlace, TPLPlace* place, bool statement);
  TPLVal CallRoutine(const TPLCallee& callee, bool statement, const TPLVal* self = nullptr);
  TPLVal EmitCall(const TPLCallee& callee, std::vector<TPLVal>& args, std::vector<TPLPlace>& places, size_t at);
  TPLVal Builtin(const std::string& name, size_t at, bool& handled);
  TPLVal Binary(const std::string& op, TPLVal a, TPLVal b, size_t at);
  TPLVal Relation(const std::string& op, TPLVal a, TPLVal b, size_t at);
  TPLVal SetMembership(TPLVal a, size_t at);
  void LabelTest(uint32_t x, uint32_t type, bool constant, std::vector<size_t>& hits, size_t at);
  TPLVal Cast(TPLVal v, uint32_t type, size_t at);
  TPLVal ShortCircuitConst(const TPLVal& a, bool decided, bool term, size_t at);
  TPLCallee BuiltinCallee(uint32_t id);
  uint32_t NativeImport(uint32_t declared);
  void ParseLibraryImport(TPLCallee& sig, size_t at);
  TPLImport ImportOf(const TPLCallee& n) const;
  uint32_t Materialize(const TPLVal& v);
  void MaterializeInto(const TPLVal& v, uint32_t slot);
  TPLVal Coerce(TPLVal v, uint32_t type, size_t at);
  TPLVal ConstInt(int64_t v, uint32_t type);
  TPLVal ConstWide(long double v);
  // A real or integer constant's value in Extended precision.
  long double ConstReal(const TPLVal& v) const;
  // The type of the first argument of the call ahead, its code dropped again.
  uint32_t PeekArgType();
  TPLVal InSlot(uint32_t type, uint32_t slot);
  uint32_t ArithClass(uint32_t a, uint32_t b, const TPLVal& va, const TPLVal& vb) const;
  bool FitsType(int64_t v, uint32_t type) const;
  TPLVal Read(const TPLPlace& p);
  bool Addressable(const TPLPlace& p) const;
  void EmitAddress(const TPLPlace& p, uint32_t cell);
  void Write(const TPLPlace& p, const TPLVal& v, size_t at);
  void CondJump(const TPLVal& v, bool jumpWhen, std::vector<size_t>& patches, size_t at);
  size_t CmpJump(uint32_t jop, uint32_t a, const TPLVal& b);
  void ThreadJumpsToReturns();
  TPLVal ConstExpr(uint32_t* type = nullptr);
  TPLVal ArrayLiteral(uint32_t arrayType);
  TPLVal VarRecOf(const TPLVal& v, size_t at);

  // Statements.
  void Block();
  void Statement();
  void StatementList(const char* end1, const char* end2 = nullptr);
  void IfStatement();
  void WhileStatement();
  void RepeatStatement();
  void ForStatement();
  void CaseStatement();
  void TryStatement();
  size_t FindFinally() const;
  size_t BlockEnd(size_t from) const;
  void FinallyCopy(size_t finallyPos);
  void LeaveTries(size_t first);
  void RunFinallies(std::vector<TPLTry>& open, size_t first, bool closed);
  size_t TriesOutsideLoop() const;
  size_t TriesKept(const std::vector<TPLTry>& tries, const std::vector<uint32_t>& blocks) const;
  void AddHandlers(TPLTry t, size_t start, size_t end, size_t target);
  void WithStatement();
  void ParseLabelSection();
  std::string LabelName() const;
  bool IsLabelHere() const;
  void PlaceLabel();
  void GotoStatement();
  void CheckJump(const TPLLabel& label, const TPLLabel::TJump& jump) const;
  void CheckLabels();
  void OpenBlock() { cur->blocks.push_back(cur->nextBlock++); }
  void CloseBlock() { cur->blocks.pop_back(); }
  void PatchAll(std::vector<size_t>& words, size_t target);
};
