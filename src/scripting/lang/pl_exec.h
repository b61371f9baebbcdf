// The executor: loads verified bytecode and runs it on its own frame stack
// within fixed limits. Script errors travel as error records to the
// handlers of the routines; none escapes to the host as a C++ exception.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripting/lang/pl_heap.h"
#include "scripting/lang/pl_library.h"
#include "scripting/lang/pl_message.h"
#include "scripting/lang/pl_program.h"

inline constexpr uint64_t PL_DefaultStepLimit = 50000000;
inline constexpr size_t PL_MaxCallDepth = 1000;
inline constexpr int PL_MaxHostNesting = 8;

// The kinds of place a var parameter's cell points at, above the index.
inline constexpr uint64_t PL_PtrFrameCell = 1ull << 32;
inline constexpr uint64_t PL_PtrGlobalCell = 2ull << 32;
inline constexpr uint64_t PL_PtrFrameRef = 3ull << 32;
inline constexpr uint64_t PL_PtrGlobalRef = 4ull << 32;
// A field or element: the index is the first frame cell of the pair that
// names its container and its place there.
inline constexpr uint64_t PL_PtrElemCell = 5ull << 32;
inline constexpr uint64_t PL_PtrElemRef = 6ull << 32;
inline constexpr uint64_t PL_PtrChar = 7ull << 32;

enum TPLErrorCode {
  PLE_None,
  PLE_Exception,  // raised by the script
  PLE_DivByZero,
  PLE_Range,
  PLE_Convert,
  PLE_Native,
  PLE_OutOfMemory,  // the errors from here on end the run, no handler sees them
  PLE_StackOverflow,
  PLE_StepLimit,
  PLE_NotLoaded,
  PLE_UnknownProc,
  PLE_Invalid,
};

struct TPLError {
  TPLErrorCode code = PLE_None;
  std::string text;
  uint32_t routine = 0;
  uint32_t pc = 0;
  TPLSourcePos pos;
};

class TPLExec;

// " (row R, column C)" of the error's place, with its file when it has one.
std::string PL_ErrorPlace(const TPLError& error);

// A value cut to the width of an integer type (by base code).
uint64_t PL_Truncate(uint64_t v, uint32_t base);
// A real rounded to the ten-thousandths a Currency holds.
double PL_ToCurrency(double v);

// One element of an "array of const" argument.
struct TPLConstItem {
  uint8_t base = 0;  // the value's base code
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

// What a native sees: its argument cells and its result cell.
class TPLNativeCall {
 public:
  TPLExec& exec;
  size_t Count() const { return slots_.size(); }
  int64_t Int(size_t i) const;
  // A real argument in double precision (an Extended one rounded).
  double Real(size_t i) const;
  // A real argument in Extended precision.
  long double Extended(size_t i) const;
  std::string Str(size_t i) const;
  void SetInt(size_t i, int64_t v);  // var parameters
  void SetStr(size_t i, const std::string& s);
  // Real var parameters; a Single one keeps the value as given, so the
  // native rounds it to a float first.
  void SetReal(size_t i, double v);
  void SetExtended(size_t i, long double v);
  // An object argument: its 32-bit value (0 for nil) and its class's name.
  uint32_t Object(size_t i) const { return static_cast<uint32_t>(Int(i)); }
  std::string ObjectClass(size_t i) const;
  std::vector<TPLConstItem> ConstItems(size_t i) const;
  // A reference argument (string, array, record, set); nil when empty.
  const TPLObj* Ref(size_t i) const;
  // A reference result the native made (retained once, or nil).
  void ReturnRef(TPLObj* o);
  void ReturnInt(int64_t v);
  // The object's class is the one the native declares.
  void ReturnObject(uint32_t value) { ReturnInt(value); }
  void ReturnReal(double v);
  void ReturnExtended(long double v);
  void ReturnStr(const std::string& s);
  // A dynamic array argument's scalar elements (none for an empty array).
  std::vector<uint64_t> Cells(size_t i) const;
  // A dynamic array of scalars of `each` bytes as the result; false, with
  // the executor's error, past the heap's budget.
  bool ReturnCells(const std::vector<uint64_t>& cells, size_t each);
  // Ends the call with a script error (a handler may catch it).
  bool Fail(const std::string& text);
  // Takes `steps` from the run's step budget, so that a long native loop
  // counts like script code; false, with the step-limit error, when the
  // budget runs out.
  bool Spend(uint64_t steps);
  uint64_t StepsLeft() const;

 private:
  friend class TPLExec;
  TPLNativeCall(TPLExec& e, uint64_t* c, TPLObj** r) : exec(e), cells_(c), refs_(r) {}
  struct TSlot {
    bool ref;    // a string, array, record or set
    bool byRef;  // a var parameter: the cell at index holds where it lives
    uint32_t index;
    bool wide = false;  // an Extended in two cells
  };
  // The argument's scalar cell (for a var parameter: its pointer) or its
  // reference slot, through a var parameter's pointer; nullptr when the
  // argument is of the other kind or its place is gone.
  uint64_t* CellOf(size_t i) const;
  TPLObj** RefOf(size_t i, bool write = false) const;
  uint64_t* cells_;
  TPLObj** refs_;
  std::vector<TSlot> slots_;
  TSlot result_{false, false, 0};
};

using TPLNative = std::function<bool(TPLNativeCall&)>;

// A global as the host reads it.
struct TPLGlobalInfo {
  std::string name;
  std::string typeName;
  uint8_t base = 0;
  struct TField {
    std::string name;
    uint8_t base;
    uint32_t offset;
  };
  std::vector<TField> fields;
  uint8_t elemBase = 0;
  uint32_t elemSize = 0;
  int32_t staticLength = 0;
  uint32_t setSize = 0;
  std::vector<uint8_t> bytes;
};

class TPLExec {
 public:
  TPLExec();
  ~TPLExec();
  TPLExec(const TPLExec&) = delete;
  TPLExec& operator=(const TPLExec&) = delete;

  // Natives are bound by upper-case name and signature when a program loads.
  void RegisterNative(const std::string& name, const std::string& signature, TPLNative fn);
  // Clears the old program, then verifies and binds the new one.
  bool Load(const uint8_t* data, size_t size);
  bool Load(const std::vector<uint8_t>& data) { return Load(data.data(), data.size()); }
  void Clear();
  bool RunMain();
  // Calls a script procedure by upper-case name with up to four integers.
  bool Call(const std::string& name, const std::vector<int64_t>& args);
  // Sets a global object by upper-case name; false when no global of a class
  // has the name.
  bool SetGlobalObject(const std::string& name, uint32_t value);

  uint64_t stepLimit = PL_DefaultStepLimit;
  std::function<double()> clock;  // Now, Date and Time read it
  // Null: programs that bind library functions do not load, and a delayed
  // one fails at its call. It outlives every program the executor loads.
  const TPLLibraryHost* libraries = nullptr;

  // The storage of a global, for hosts that read and write values in place
  // (a savegame): the scalar cell or the reference slot by its type.
  struct TGlobalSlot {
    uint32_t type = 0;
    uint64_t* cell = nullptr;
    TPLObj** ref = nullptr;
  };
  TGlobalSlot GlobalSlot(size_t i);
  // The script routine of that upper-case name that Call can enter; -1 when none.
  int32_t FindProc(const std::string& name) const;
  // Call of a routine FindProc gave.
  bool CallProc(int32_t routine, const std::vector<int64_t>& args);

  const TPLError& LastError() const { return error_; }
  size_t GlobalCount() const { return program_.globals.size(); }
  TPLGlobalInfo Global(size_t i) const;
  TPLHeap& Heap() { return heap_; }
  const TPLProgram& Program() const { return program_; }

 private:
  friend class TPLNativeCall;
  // 32 bytes, so that the depth is a shift of the frame stack's length.
  struct TFrame {
    const uint32_t* code;  // the routine's, fixed while a program is loaded
    uint32_t routine;
    uint32_t pc;
    uint32_t cbase, rbase;
    uint32_t rfloor;  // reference slots below this belong to the caller
    uint32_t rtop;    // the cells end at cbase plus the routine's cells
  };
  // What a call needs of a routine, packed in 32 bytes per routine apart
  // from the program's records, so that a call reads one cache line.
  struct TRoutineFrame {
    const uint32_t* code;
    uint32_t cells, refs;
    uint32_t paramCells, paramRefs;
    uint32_t zeroCells;
  };
  struct TBinding {
    std::string signature;
    TPLNative fn;
  };

  bool Invoke(uint32_t routine, const std::vector<int64_t>& args);
  bool Run(size_t entryDepth);
  bool PushFrame(uint32_t routine, uint32_t cbase, uint32_t rbase);
  // The frame stack's full: "Stack overflow", kept off the call's path.
  void StackOverflow();
  void PopFrame();
  bool RunBuiltin(uint32_t id, uint64_t* c, TPLObj** r);
  bool CallNative(uint32_t index, uint64_t* c, TPLObj** r);
  void SetError(TPLErrorCode code, const std::string& text);
  void Locate(uint32_t routine, uint32_t pc);
  uint8_t* WritableSet(TPLObj*& slot);
  // The record or static array in `slot` made private, created when nil;
  // a dynamic array stays shared. False past the heap's budget.
  bool WritableValue(TPLObj*& slot, const TPLType& type);
  // Through a var parameter's pointer, each access finding its place
  // afresh. Reading a field or element of a record or static array not yet
  // made gives zero or nil; writing makes the containers on the way private.
  // False with the error set: "Invalid bytecode" for a pointer only broken
  // bytecode makes, "Index out of range" for an element no longer there.
  bool LoadCell(uint64_t pointer, uint64_t& v);
  bool StoreCell(uint64_t pointer, uint64_t v);
  // The same for an Extended's two cells.
  bool LoadWide(uint64_t pointer, uint64_t* v);
  bool StoreWide(uint64_t pointer, const uint64_t* v);
  // The first of `width` cells a frame, global or element pointer names;
  // elements of an Extended array sit two cells apart.
  uint64_t* CellsAt(uint64_t pointer, bool write, uint32_t width);
  // The reference slot; reads through a missing container see nilRef_.
  TPLObj** RefAt(uint64_t pointer, bool write, int depth = 0);
  // The container of a field, element or character pointer and the index.
  bool Element(uint64_t pointer, bool write, int depth, TPLObj*& obj, const TPLType*& type, uint64_t& index);
  uint64_t* ElemCell(uint64_t pointer, bool write, uint32_t width = 1);
  char* CharAt(uint64_t pointer, bool write);
  bool BindLibrary(uint32_t index);
  bool CallLibrary(uint32_t index, TPLNativeCall& call);
  // UnloadDll: unbinds the library's functions and releases its modules.
  void UnloadLibrary(std::string name);
  // `cells` holds the scalar's one or two cells; nullptr reads as zero.
  void AppendBytes(uint32_t type, bool ref, const uint64_t* cells, const TPLObj* obj, std::vector<uint8_t>& out) const;

  TPLProgram program_;
  bool loaded_ = false;
  std::map<std::string, TBinding> registered_;
  std::vector<const TBinding*> bound_;
  TPLHeap heap_;
  std::vector<uint64_t> gcells_;
  std::vector<TPLObj*> grefs_;
  std::vector<uint64_t> cells_;
  std::vector<TPLObj*> refs_;
  // The frames of the running calls, in place: a call writes its frame
  // straight into the stack's storage. Room for PL_MaxCallDepth frames is
  // taken on the first run; PushFrame and CALL keep within it.
  class TFrameStack {
   public:
    void Reserve(size_t n) {
      if (data_) return;
      data_ = std::make_unique<TFrame[]>(n);
      end_ = data_.get();
    }
    bool empty() const { return end_ == data_.get(); }
    size_t size() const { return static_cast<size_t>(end_ - data_.get()); }
    TFrame& back() { return end_[-1]; }
    TFrame& push() { return *end_++; }
    void pop_back() { --end_; }
    void clear() { end_ = data_.get(); }

   private:
    std::unique_ptr<TFrame[]> data_;
    TFrame* end_ = nullptr;
  };
  TFrameStack frames_;
  std::vector<TRoutineFrame> routineFrames_;  // per routine of program_
  uint64_t steps_ = 0;
  int nesting_ = 0;
  TPLError error_;
  TPLObj* exception_ = nullptr;  // message of the exception being handled
  TPLObj* nilRef_ = nullptr;     // never written
  uint64_t zeroCells_[2] = {};    // never written
  bool placeFault_ = false;      // a native's var argument was not reachable
  bool faultSet_ = false;
  struct TLibrary {
    std::string name;  // upper case, as declared
    void* module;
    bool fromHost;
  };
  std::vector<TLibrary> libs_;
  std::vector<void*> procs_;  // per native: its bound library function
  uint32_t libraryError_ = 0;
};
