#include "scripting/lang/pl_exec.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "scripting/lang/pl_builtins.h"
#include "scripting/lang/pl_opcodes.h"

namespace {

inline double D(uint64_t v) { return std::bit_cast<double>(v); }
inline uint64_t U(double v) { return std::bit_cast<uint64_t>(v); }
inline uint64_t I32(int64_t v) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)))); }
inline uint64_t U32(uint64_t v) { return v & 0xFFFFFFFFu; }

bool IsRefLetter(char l) { return l == 's' || l == 'a' || l == 'S' || l == 'A'; }

}  // namespace

uint64_t PL_Truncate(uint64_t v, uint32_t base) {
  switch (base) {
    case PLB_Byte:
    case PLB_Char: return v & 0xFF;
    case PLB_ShortInt: return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(v)));
    case PLB_Word: return v & 0xFFFF;
    case PLB_SmallInt: return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(v)));
    case PLB_LongWord: return U32(v);
    case PLB_Integer: return I32(static_cast<int64_t>(v));
    default: return v;
  }
}

double PL_ToCurrency(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

TPLExec::TPLExec() = default;

TPLExec::~TPLExec() { Clear(); }

void TPLExec::RegisterNative(const std::string& name, const std::string& signature, TPLNative fn) {
  registered_[name] = {signature, std::move(fn)};
}

void TPLExec::Clear() {
  while (!libs_.empty()) UnloadLibrary(libs_.front().name);
  for (TPLObj*& o : grefs_) heap_.Put(o, nullptr);
  for (TPLObj*& o : refs_) heap_.Put(o, nullptr);
  heap_.Put(exception_, nullptr);
  heap_.FreeAll();
  grefs_.clear();
  gcells_.clear();
  frames_.clear();
  routineFrames_.clear();
  bound_.clear();
  procs_.clear();
  program_ = TPLProgram();
  loaded_ = false;
}

bool TPLExec::Load(const uint8_t* data, size_t size) {
  Clear();
  error_ = TPLError();
  TPLProgram p;
  if (!PL_ReadBytecode(data, size, p)) {
    SetError(PLE_Invalid, "Invalid bytecode");
    return false;
  }
  for (const TPLImport& n : p.natives) {
    procs_.push_back(nullptr);
    if (!n.library.empty()) {
      bound_.push_back(nullptr);
      continue;
    }
    auto it = registered_.find(n.name);
    if (it == registered_.end() || it->second.signature != n.signature) {
      SetError(PLE_Invalid, "Unknown native '" + n.name + "'");
      return false;
    }
    bound_.push_back(&it->second);
  }
  program_ = std::move(p);
  for (const TPLRoutine& R : program_.routines)
    routineFrames_.push_back({R.code.data(), R.cells, R.refs, R.paramCells, R.paramRefs, R.zeroCells});
  for (uint32_t i = 0; i < program_.natives.size(); ++i) {
    const TPLImport& n = program_.natives[i];
    if (n.library.empty() || (n.flags & PL_DelayLoad)) continue;
    if (!libraries) {
      SetError(PLE_Invalid, "Script libraries are not supported: " + n.library);
    } else if (!BindLibrary(i)) {
      SetError(PLE_Invalid, "Unable to bind '" + n.proc + "' in '" + n.library + "'");
    } else {
      continue;
    }
    Clear();
    return false;
  }
  gcells_.assign(program_.globalCells, 0);
  grefs_.assign(program_.globalRefs, nullptr);
  loaded_ = true;
  return true;
}

void TPLExec::SetError(TPLErrorCode code, const std::string& text) {
  error_.code = code;
  error_.text = text;
  faultSet_ = false;
}

std::string PL_ErrorPlace(const TPLError& error) {
  std::string place = " (";
  if (!error.pos.file.empty()) place += error.pos.file + ", ";
  return place + "row " + std::to_string(error.pos.row) + ", column " + std::to_string(error.pos.col) + ")";
}

void TPLExec::Locate(uint32_t routine, uint32_t pc) {
  error_.routine = routine;
  error_.pc = pc;
  error_.pos = TPLSourcePos();
  const TPLRoutine& R = program_.routines[routine];
  for (const TPLLine& l : R.lines) {
    if (l.pc > pc) break;
    error_.pos.file = l.file < program_.files.size() ? program_.files[l.file] : "";
    error_.pos.row = l.row;
    error_.pos.col = l.col;
  }
  faultSet_ = true;
}

bool TPLExec::RunMain() { return Invoke(program_.main, {}); }

int32_t TPLExec::FindProc(const std::string& name) const {
  if (!loaded_) return -1;
  for (uint32_t i = 0; i < program_.routines.size(); ++i) {
    const TPLRoutine& R = program_.routines[i];
    if (R.name != name || i == program_.main) continue;
    bool fits = R.params.size() <= 4;
    for (const TPLParam& q : R.params) {
      const TPLType& t = program_.types[q.type];
      fits = fits && !t.IsRef() && t.kind != PLK_Real && q.mode <= PLM_Const;
    }
    return fits ? static_cast<int32_t>(i) : -1;
  }
  return -1;
}

bool TPLExec::CallProc(int32_t routine, const std::vector<int64_t>& args) {
  if (!loaded_) {
    SetError(PLE_NotLoaded, "No program loaded");
    return false;
  }
  if (routine < 0 || static_cast<size_t>(routine) >= program_.routines.size() ||
      program_.routines[static_cast<size_t>(routine)].params.size() != args.size()) {
    SetError(PLE_UnknownProc, "Unknown procedure");
    return false;
  }
  return Invoke(static_cast<uint32_t>(routine), args);
}

bool TPLExec::Call(const std::string& name, const std::vector<int64_t>& args) {
  if (!loaded_) {
    SetError(PLE_NotLoaded, "No program loaded");
    return false;
  }
  const int32_t routine = FindProc(name);
  if (routine >= 0 && program_.routines[static_cast<size_t>(routine)].params.size() == args.size())
    return Invoke(static_cast<uint32_t>(routine), args);
  SetError(PLE_UnknownProc, "Unknown procedure '" + name + "'");
  return false;
}

TPLExec::TGlobalSlot TPLExec::GlobalSlot(size_t i) {
  TGlobalSlot slot;
  if (i >= program_.globals.size()) return slot;
  const TPLGlobal& g = program_.globals[i];
  slot.type = g.type;
  if (program_.types[g.type].IsRef()) slot.ref = &grefs_[g.index];
  else slot.cell = &gcells_[g.index];
  return slot;
}

bool TPLExec::SetGlobalObject(const std::string& name, uint32_t value) {
  for (const TPLGlobal& g : program_.globals) {
    if (g.name != name || program_.types[g.type].kind != PLK_Class) continue;
    gcells_[g.index] = value ? (static_cast<uint64_t>(g.type + 1) << 32) | value : 0;
    return true;
  }
  return false;
}

bool TPLExec::Invoke(uint32_t routine, const std::vector<int64_t>& args) {
  if (!loaded_) {
    SetError(PLE_NotLoaded, "No program loaded");
    return false;
  }
  if (nesting_ >= PL_MaxHostNesting) {
    SetError(PLE_StackOverflow, "Stack overflow");
    return false;
  }
  if (cells_.empty()) {
    // The frame stack is taken on the first run: a refused load costs nothing.
    cells_.assign(PL_MaxFrameCells, 0);
    frames_.Reserve(PL_MaxCallDepth);
    refs_.assign(PL_MaxFrameCells, nullptr);
  }
  if (nesting_ == 0) {
    steps_ = stepLimit;
    error_ = TPLError();
  }
  uint32_t cbase = frames_.empty() ? 0 : frames_.back().cbase + routineFrames_[frames_.back().routine].cells;
  uint32_t rbase = frames_.empty() ? 0 : frames_.back().rtop;
  const TPLRoutine& R = program_.routines[routine];
  if (cbase + args.size() > PL_MaxFrameCells) {
    SetError(PLE_StackOverflow, "Stack overflow");
    return false;
  }
  for (size_t i = 0; i < args.size(); ++i)
    cells_[cbase + i] = PL_Truncate(static_cast<uint64_t>(args[i]), program_.types[R.params[i].type].base);
  size_t depth = frames_.size();
  if (!PushFrame(routine, cbase, rbase)) {
    if (!faultSet_) {
      error_.routine = routine;
      faultSet_ = true;
    }
    return false;
  }
  frames_.back().rfloor = rbase;
  ++nesting_;
  bool ok = Run(depth);
  --nesting_;
  return ok;
}

bool TPLExec::CallNative(uint32_t index, uint64_t* c, TPLObj** r) {
  const std::string& sig = program_.natives[index].signature;
  TPLNativeCall call(*this, c, r);
  uint32_t nc = 0, nr = 0;
  size_t colon = sig.find(':');
  for (size_t i = 0; i < colon; ++i) {
    bool ref = IsRefLetter(sig[i]);
    bool byRef = sig[i] >= 'A' && sig[i] <= 'Z';
    bool wide = (sig[i] | 32) == 'x';
    call.slots_.push_back({ref, byRef, ref && !byRef ? nr++ : nc, wide});
    if (!ref || byRef) nc += wide && !byRef ? 2 : 1;
  }
  if (colon + 1 < sig.size() && sig[colon + 1] != 'v') {
    bool ref = IsRefLetter(sig[colon + 1]);
    call.result_ = {ref, false, ref ? nr : nc, sig[colon + 1] == 'x'};
  }
  bool outerFault = placeFault_;
  placeFault_ = false;
  bool ok = !bound_[index] ? CallLibrary(index, call) : bound_[index]->fn(call);
  bool fault = placeFault_;
  placeFault_ = outerFault;
  // A var argument the native could not reach has set its error.
  if (fault) return false;
  if (ok) return true;
  if (error_.code == PLE_None) SetError(PLE_Native, "Native function '" + program_.natives[index].name + "' failed");
  return false;
}

uint64_t* TPLNativeCall::CellOf(size_t i) const {
  if (i >= slots_.size() || slots_[i].ref) return nullptr;
  return &cells_[slots_[i].index];
}
TPLObj** TPLNativeCall::RefOf(size_t i, bool write) const {
  if (i >= slots_.size() || !slots_[i].ref) return nullptr;
  if (!slots_[i].byRef) return &refs_[slots_[i].index];
  TPLObj** r = exec.RefAt(cells_[slots_[i].index], write);
  if (!r) exec.placeFault_ = true;
  return r;
}

int64_t TPLNativeCall::Int(size_t i) const {
  const uint64_t* c = CellOf(i);
  if (!c) return 0;
  if (!slots_[i].byRef) return static_cast<int64_t>(*c);
  uint64_t v = 0;
  if (!exec.LoadCell(*c, v)) exec.placeFault_ = true;
  return static_cast<int64_t>(v);
}
double TPLNativeCall::Real(size_t i) const {
  if (i < slots_.size() && slots_[i].wide) return static_cast<double>(Extended(i));
  return D(static_cast<uint64_t>(Int(i)));
}
long double TPLNativeCall::Extended(size_t i) const {
  if (i >= slots_.size() || !slots_[i].wide) return Real(i);
  const uint64_t* c = CellOf(i);
  if (!c) return 0;
  if (!slots_[i].byRef) return PL_LoadX(c);
  uint64_t v[2] = {};
  if (!exec.LoadWide(*c, v)) exec.placeFault_ = true;
  return PL_LoadX(v);
}
std::string TPLNativeCall::Str(size_t i) const {
  TPLObj** r = RefOf(i);
  return r && *r ? (*r)->str : std::string();
}
std::string TPLNativeCall::ObjectClass(size_t i) const {
  uint64_t cls = static_cast<uint64_t>(Int(i)) >> 32;
  const std::vector<TPLType>& types = exec.program_.types;
  return cls && cls <= types.size() ? types[cls - 1].name : std::string();
}
std::vector<TPLConstItem> TPLNativeCall::ConstItems(size_t i) const {
  std::vector<TPLConstItem> items;
  TPLObj** r = RefOf(i);
  if (!r || !*r) return items;
  for (const TPLObj* e : (*r)->refs) {
    TPLConstItem item;
    if (e && e->cells.size() == 3 && e->refs.size() == 1) {
      item.base = static_cast<uint8_t>(e->cells[0]);
      item.integer = static_cast<int64_t>(e->cells[1]);
      item.real = D(e->cells[2]);
      item.text = e->refs[0] ? e->refs[0]->str : std::string();
    }
    items.push_back(std::move(item));
  }
  return items;
}
const TPLObj* TPLNativeCall::Ref(size_t i) const {
  TPLObj** r = RefOf(i);
  return r ? *r : nullptr;
}
void TPLNativeCall::ReturnRef(TPLObj* o) {
  if (result_.ref) exec.heap_.Put(refs_[result_.index], o);
  else exec.heap_.Release(o);
}
void TPLNativeCall::SetInt(size_t i, int64_t v) {
  uint64_t* c = CellOf(i);
  if (c && !slots_[i].byRef) *c = static_cast<uint64_t>(v);
  else if (c && !exec.StoreCell(*c, static_cast<uint64_t>(v))) exec.placeFault_ = true;
}
void TPLNativeCall::SetReal(size_t i, double v) {
  if (i < slots_.size() && slots_[i].wide) SetExtended(i, v);
  else SetInt(i, static_cast<int64_t>(U(v)));
}
void TPLNativeCall::SetExtended(size_t i, long double v) {
  if (i >= slots_.size() || !slots_[i].wide) return SetReal(i, static_cast<double>(v));
  uint64_t* c = CellOf(i);
  if (!c) return;
  if (!slots_[i].byRef) return PL_StoreX(c, v);
  uint64_t x[2];
  PL_StoreX(x, v);
  if (!exec.StoreWide(*c, x)) exec.placeFault_ = true;
}
void TPLNativeCall::SetStr(size_t i, const std::string& s) {
  if (TPLObj** r = RefOf(i, true)) exec.heap_.Put(*r, exec.heap_.NewString(s));
}
void TPLNativeCall::ReturnInt(int64_t v) {
  if (!result_.ref) cells_[result_.index] = static_cast<uint64_t>(v);
}
void TPLNativeCall::ReturnReal(double v) {
  if (result_.wide) PL_StoreX(cells_ + result_.index, v);
  else if (!result_.ref) cells_[result_.index] = U(v);
}
void TPLNativeCall::ReturnExtended(long double v) {
  if (result_.wide) PL_StoreX(cells_ + result_.index, v);
  else ReturnReal(static_cast<double>(v));
}
void TPLNativeCall::ReturnStr(const std::string& s) {
  if (result_.ref) exec.heap_.Put(refs_[result_.index], exec.heap_.NewString(s));
}
std::vector<uint64_t> TPLNativeCall::Cells(size_t i) const {
  TPLObj** r = RefOf(i);
  return r && *r ? (*r)->cells : std::vector<uint64_t>();
}
bool TPLNativeCall::ReturnCells(const std::vector<uint64_t>& cells, size_t each) {
  if (!result_.ref) return true;
  if (cells.empty()) {
    exec.heap_.Put(refs_[result_.index], nullptr);
    return true;
  }
  TPLObj* o = exec.heap_.New(PLK_DynArray);
  if (cells.size() > PL_MaxObjectBytes / each || !exec.heap_.Account(o, cells.size() * each)) {
    exec.heap_.Release(o);
    exec.SetError(PLE_OutOfMemory, "Out of memory");
    return false;
  }
  o->cells = cells;
  exec.heap_.Put(refs_[result_.index], o);
  return true;
}
bool TPLNativeCall::Fail(const std::string& text) {
  exec.SetError(PLE_Exception, text);
  return false;
}

uint64_t TPLNativeCall::StepsLeft() const { return exec.steps_; }

bool TPLNativeCall::Spend(uint64_t steps) {
  if (exec.steps_ > steps) {
    exec.steps_ -= steps;
    return true;
  }
  exec.steps_ = 1;
  exec.SetError(PLE_StepLimit, "Step limit exceeded");
  return false;
}
