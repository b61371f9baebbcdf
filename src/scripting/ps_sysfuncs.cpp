// The natives of the unit SYSTEM: output and console, angles, the map and
// world variables, numbers, texts and arrays.
#include "scripting/ps_sysfuncs.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_fileprint.h"
#include "Base/m_intmath.h"
#include "Base/m_numtext.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "Base/m_transcend.h"
#include "Base/tables.h"
#include "scripting/ps_format.h"
#include "scripting/ps_globals.h"
#include "scripting/ps_units.h"
#include "world/g_flowstate.h"
#include "world/p_ticker.h"

namespace {

// A native that always succeeds.
template <class F>
TPLNative Do(F f) {
  // The callable's own result is ignored, so natives that can fail, such as MergeArrays and
  // IsPrime, are registered without this wrapper.
  return [f](TPLNativeCall& call) {
    f(call);
    return true;
  };
}

// Both keep the low 32 bits of the script's value: -1 stays -1 through I32 and becomes 4294967295
// through U32.
int32_t I32(const TPLNativeCall& call, size_t i) { return static_cast<int32_t>(call.Int(i)); }
uint32_t U32(const TPLNativeCall& call, size_t i) { return static_cast<uint32_t>(call.Int(i)); }

// Expands the format in argument 0 with the open array in argument 1. When PS_FormatScriptText
// rejects the pair, the script keeps running: a warning goes out and the unexpanded format itself
// is the result.
std::string FormatArgs(const TPLNativeCall& call) {
  std::string out;
  const std::string fmt = call.Str(0);
  if (!PS_FormatScriptText(fmt, call.ConstItems(1), out)) {
    I_Warning("Script Runtime Error: Invalid Format Parameters (%s)\r\n", fmt);
    return fmt;
  }
  return out;
}

void DebugOut(const std::string& text) {
  if (debugfile) FilePrint(debugfile, text);
}

void AddOutput(TProcedureList& list) {
  list.Add("procedure OutputDebugString(const parm: string);", Do([](TPLNativeCall& c) { DebugOut(c.Str(0)); }));
  list.Add("procedure OutputDebugStringFmt(const Fmt: string; const args: array of const);",
           Do([](TPLNativeCall& c) { DebugOut(FormatArgs(c)); }));
  // The message is ignored; the declaration lets scripts that call BreakPoint compile.
  list.Add("procedure BreakPoint(const msg: string);", Do([](TPLNativeCall&) {}));
  // A refused line is dropped with a warning and the script goes on. Any other line is handed to
  // the queue, so a script should not count on its effect in the next statement.
  list.Add("procedure ConsoleCommand(Data: string)", Do([](TPLNativeCall& c) {
             const std::string line = c.Str(0);
             if (P_CommandFromDataRefused(line)) I_Warning("ConsoleCommand(): Command \"%s\" refused\r\n", line);
             else P_QueueConsoleCommand(line);
           }));
  list.Add("function GetConsoleStr(const cvar: string): string;",
           Do([](TPLNativeCall& c) { c.ReturnStr(PS_GetConsoleStr(c.Str(0))); }));
  list.Add("function GetConsoleInt(const cvar: string): integer;",
           Do([](TPLNativeCall& c) { c.ReturnInt(PS_GetConsoleInt(c.Str(0))); }));
  list.Add("function GetConsoleBool(const cvar: string): boolean;",
           Do([](TPLNativeCall& c) { c.ReturnInt(PS_GetConsoleBool(c.Str(0)) ? 1 : 0); }));
  list.Add("procedure Write(Data: string)", Do([](TPLNativeCall& c) { ConsolePrint(c.Str(0)); }));
  list.Add("procedure WriteFmt(const Fmt: string; const args: array of const);",
           Do([](TPLNativeCall& c) { ConsolePrint(FormatArgs(c)); }));
  list.Add("procedure Writeln(Data: string)", Do([](TPLNativeCall& c) { ConsolePrint(c.Str(0) + "\r\n"); }));
  list.Add("procedure WritelnFmt(const Fmt: string; const args: array of const);",
           Do([](TPLNativeCall& c) { ConsolePrint(FormatArgs(c) + "\r\n"); }));
  list.Add("function LevelTime: integer", Do([](TPLNativeCall& c) { c.ReturnInt(leveltime); }));
}

// Degrees to radians in extended precision.
long double Radians360(long double degrees) { return degrees / 360.0L * 2.0L * std::numbers::pi_v<long double>; }

void AddAngles(TProcedureList& list) {
  // The mask wraps the index into the table: FINEMASK + 1 reads entry 0 again, so no LongWord can
  // point past the end.
  list.Add("function FineSine(const parm: LongWord): Integer",
           Do([](TPLNativeCall& c) { c.ReturnInt(FineSineTable[U32(c, 0) & FINEMASK]); }));
  list.Add("function FineCosine(const parm: LongWord): Integer",
           Do([](TPLNativeCall& c) { c.ReturnInt(FineCosineTable[U32(c, 0) & FINEMASK]); }));
  // The tangent table covers half a turn, and the tangent repeats every half turn.
  list.Add("function FineTangent(const parm: LongWord): Integer",
           Do([](TPLNativeCall& c) { c.ReturnInt(FineTangentTable[U32(c, 0) & (FINETANGENT_COUNT - 1)]); }));
}

// Tan takes radians, while the 360 functions take degrees and convert through Radians360: 90
// becomes 90 / 360 * 2 * pi, which is pi / 2.
void AddTrigonometry(TProcedureList& list) {
  list.Add("function Tan(const parm: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnReal(static_cast<double>(M_TanX(c.Real(0)))); }));
  list.Add("function Sin360(const parm: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnReal(static_cast<double>(M_SinX(Radians360(c.Real(0))))); }));
  list.Add("function Cos360(const parm: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnReal(static_cast<double>(M_CosX(Radians360(c.Real(0))))); }));
  list.Add("function Tan360(const parm: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnReal(static_cast<double>(M_TanX(Radians360(c.Real(0))))); }));
}

// Builds the names from the scope: "Map" gives GetMapString, SetMapString and so on. `store` is a
// callable, not a pointer, because it runs inside each native call and so finds variables that
// were created or replaced after registration. When it returns null, a getter yields an empty text
// or 0 and a setter does nothing.
template <class Store>
void AddScope(TProcedureList& list, const char* scope, Store store) {
  const std::string s = scope;
  list.Add("function Get" + s + "String(const x: string): string;",
           Do([store](TPLNativeCall& c) { c.ReturnStr(store() ? store()->GetString(c.Str(0)) : std::string()); }));
  list.Add("procedure Set" + s + "String(const x: string; const v: string);", Do([store](TPLNativeCall& c) {
             if (store()) store()->SetString(c.Str(0), c.Str(1));
           }));
  list.Add("function Get" + s + "Integer(const x: string): integer;",
           Do([store](TPLNativeCall& c) { c.ReturnInt(store() ? store()->GetInteger(c.Str(0)) : 0); }));
  list.Add("procedure Set" + s + "Integer(const x: string; const v: integer);", Do([store](TPLNativeCall& c) {
             if (store()) store()->SetInteger(c.Str(0), I32(c, 1));
           }));
  list.Add("function Get" + s + "Float(const x: string): single;",
           Do([store](TPLNativeCall& c) { c.ReturnReal(store() ? store()->GetFloat(c.Str(0)) : 0.0f); }));
  list.Add("procedure Set" + s + "Float(const x: string; const v: single);", Do([store](TPLNativeCall& c) {
             if (store()) store()->SetFloat(c.Str(0), static_cast<float>(c.Real(1)));
           }));
}

void AddVariables(TProcedureList& list) {
  AddScope(list, "Map", [] { return MapVariables.get(); });
  AddScope(list, "World", [] { return WorldVariables.get(); });
}

// A new array of the elements of both (nil when both are empty).
bool MergeArrays(TPLNativeCall& call, size_t elementbytes) {
  const TPLObj* a = call.Ref(0);
  const TPLObj* b = call.Ref(1);
  // A nil argument counts as having no elements, so nil merged with an array of three gives a new
  // array of three.
  const size_t count = (a ? a->cells.size() : 0) + (b ? b->cells.size() : 0);
  if (count == 0) {
    call.ReturnRef(nullptr);
    return true;
  }
  TPLHeap& heap = call.exec.Heap();
  TPLObj* merged = heap.New(PLK_DynArray);
  // Dividing the limit avoids an overflow in count * elementbytes, and this test must come first
  // so that Account gets a product within the limit. If the limit were 100 bytes, 11 elements of
  // 10 bytes would fail here and 10 would go on to Account.
  if (count > PL_MaxObjectBytes / elementbytes || !heap.Account(merged, count * elementbytes)) {
    // The object already exists on the heap, so it is given back before the call fails.
    heap.Release(merged);
    return call.Fail("Out of memory");
  }
  merged->cells.reserve(count);
  // The cells are copied as they stand, A1 before A2. The merges registered in AddArrays all have
  // numeric elements; elements that refer to heap objects would raise a question of ownership
  // here.
  for (const TPLObj* part : {a, b})
    if (part) merged->cells.insert(merged->cells.end(), part->cells.begin(), part->cells.end());
  call.ReturnRef(merged);
  return true;
}

void AddNumbers(TProcedureList& list) {
  list.Add("function P_Random: integer;", Do([](TPLNativeCall& c) { c.ReturnInt(P_Random()); }));
  list.Add("function Format(const Fmt: string; const args: array of const): string;",
           Do([](TPLNativeCall& c) { c.ReturnStr(FormatArgs(c)); }));
  list.Add("function IsIntegerInRange(const test, i1, i2: integer): boolean;",
           Do([](TPLNativeCall& c) { c.ReturnInt(IsIntegerInRange(I32(c, 0), I32(c, 1), I32(c, 2))); }));
  list.Add("function IsLongWordInRange(const test, i1, i2: LongWord): boolean;",
           Do([](TPLNativeCall& c) { c.ReturnInt(IsLongWordInRange(U32(c, 0), U32(c, 1), U32(c, 2))); }));
  // One native serves two names. Narrowing to float first makes the comparison run in single
  // precision, so values that round to the same single count as equal.
  const TPLNative singles = Do([](TPLNativeCall& c) {
    c.ReturnInt(IsSingleInRange(static_cast<float>(c.Real(0)), static_cast<float>(c.Real(1)),
                                static_cast<float>(c.Real(2))));
  });
  list.Add("function IsSingleInRange(const test, f1, f2: single): boolean;", singles);
  list.Add("function IsFloatInRange(const test, f1, f2: single): boolean;", singles);
  list.Add("function IsDoubleInRange(const test, f1, f2: double): boolean;",
           Do([](TPLNativeCall& c) { c.ReturnInt(IsDoubleInRange(c.Real(0), c.Real(1), c.Real(2))); }));
  list.Add("function IsExtendedInRange(const test, f1, f2: Extended): boolean;",
           Do([](TPLNativeCall& c) { c.ReturnInt(IsExtendedInRange(c.Real(0), c.Real(1), c.Real(2))); }));
  // The condition only picks between values already passed in, here and in IFF and IFS. IFI(x <>
  // 0, 10 div x, 0) therefore still divides when x is 0.
  list.Add("function IFI(const condition: boolean; const iftrue, iffalse: Int64): Int64;",
           Do([](TPLNativeCall& c) { c.ReturnInt(c.Int(0) ? c.Int(1) : c.Int(2)); }));
  list.Add("function IFF(const condition: boolean; const iftrue, iffalse: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnReal(c.Int(0) ? c.Real(1) : c.Real(2)); }));
  list.Add("function IFS(const condition: boolean; const iftrue, iffalse: string): string;",
           Do([](TPLNativeCall& c) { c.ReturnStr(c.Int(0) ? c.Str(1) : c.Str(2)); }));
  // Testing the low bit works for negative numbers too: -3 & 1 is 1, where -3 % 2 would give -1.
  list.Add("function Odd(const x: integer): boolean;", Do([](TPLNativeCall& c) { c.ReturnInt((I32(c, 0) & 1) == 1); }));
  list.Add("function Even(const x: integer): boolean;", Do([](TPLNativeCall& c) { c.ReturnInt((I32(c, 0) & 1) == 0); }));
}

void AddArrays(TProcedureList& list) {
  // Makes a native for one element size in bytes. The size must match the array's element type in
  // kSystemTypes, since MergeArrays charges the heap by it; TFloatArray holds singles and so takes
  // 4.
  const auto merge = [](size_t bytes) { return [bytes](TPLNativeCall& c) { return MergeArrays(c, bytes); }; };
  list.Add("function MergeIntegerArrays(const A1, A2: TIntegerArray): TIntegerArray;", merge(4));
  list.Add("function MergeInt64Arrays(const A1, A2: TInt64Array): TInt64Array;", merge(8));
  list.Add("function MergeLongWordArrays(const A1, A2: TLongWordArray): TLongWordArray;", merge(4));
  list.Add("function MergeSingleArrays(const A1, A2: TSingleArray): TSingleArray;", merge(4));
  list.Add("function MergeFloatArrays(const A1, A2: TFloatArray): TFloatArray;", merge(4));
  list.Add("function MergeDoubleArrays(const A1, A2: TDoubleArray): TDoubleArray;", merge(8));
  list.Add("function MergeExtendedArrays(const A1, A2: TExtendedArray): TExtendedArray;", merge(10));
  list.Add("function IsPrime(const N: Int64): Boolean;", [](TPLNativeCall& c) {
    // The trial divisions count against the step budget like a script loop.
    const uint64_t budget = c.StepsLeft();
    uint64_t left = budget;
    bool prime = false;
    PS_IsPrime(c.Int(0), left, prime);
    // PS_IsPrime lowers `left` once per round, so the difference is the work done: testing 49
    // spends 1. When Spend refuses, the call fails without a result.
    if (!c.Spend(budget - left)) return false;
    c.ReturnInt(prime);
    return true;
  });
  list.Add("function RandomRange(const x1, x2: integer): integer;",
           Do([](TPLNativeCall& c) { c.ReturnInt(PS_RandomRange(I32(c, 0), I32(c, 1))); }));
}

}  // namespace

// The type tag decides how `location` is read. Anything but tInteger and tBoolean is taken for a
// std::string, so a new kind of setting needs its own case here and in the two functions below.
std::string PS_GetConsoleStr(const std::string& name) {
  const default_t* d = M_FindDefault(LowerCaseAscii(name));
  if (!d) return {};
  switch (d->_type) {
    case tInteger: return IntToText(*static_cast<const int32_t*>(d->location));
    case tBoolean: return *static_cast<const bool*>(d->location) ? "true" : "false";
    default: return *static_cast<const std::string*>(d->location);
  }
}

int32_t PS_GetConsoleInt(const std::string& name) {
  const default_t* d = M_FindDefault(LowerCaseAscii(name));
  if (!d) return 0;
  switch (d->_type) {
    case tInteger: return *static_cast<const int32_t*>(d->location);
    case tBoolean: return *static_cast<const bool*>(d->location) ? 1 : 0;
    default: return TextToIntDef(*static_cast<const std::string*>(d->location), 0);
  }
}

bool PS_GetConsoleBool(const std::string& name) {
  const default_t* d = M_FindDefault(LowerCaseAscii(name));
  if (!d) return false;
  switch (d->_type) {
    case tInteger: return *static_cast<const int32_t*>(d->location) != 0;
    case tBoolean: return *static_cast<const bool*>(d->location);
    // Any text that is not empty counts as true, even "false" or "0".
    default: return !static_cast<const std::string*>(d->location)->empty();
  }
}

bool PS_IsPrime(int64_t n, uint64_t& steps, bool& prime) {
  prime = n > 1;
  // Settles the small numbers without using a step: 2 and 3 are prime; 1, 0 and negative numbers
  // are not.
  if (n <= 3) return true;
  prime = false;
  if (n % 2 == 0 || n % 3 == 0) return true;
  const int64_t limit = static_cast<int64_t>(std::sqrt(static_cast<long double>(n)));
  // With 2 and 3 ruled out, any other prime divisor is one below or one above a multiple of 6, so
  // each round tries i and i + 2 and takes one step for the pair. For 49 the limit is 7, and the
  // round with i = 5 finds that 7 divides it.
  for (int64_t i = 5; i <= limit; i += 6) {
    if (steps == 0) return false;
    --steps;
    if (n % i == 0 || n % (i + 2) == 0) return true;
  }
  prime = true;
  return true;
}

// Blends the bounds by one draw r, x1 weighted by r / 255 and x2 by the rest. With x1 = 10, x2 =
// 20 and r = 51 the parts are 510 / 255 = 2 and 4080 / 255 = 16, which gives 18. The bounds may
// come in either order.
int32_t PS_RandomRange(int32_t x1, int32_t x2) {
  const int32_t r = P_Random();
  // The products wrap as 32-bit integers; each quotient is kept as a single.
  const auto part = [](int32_t x, int32_t weight) {
    // Multiplying as unsigned keeps the wrap well defined, which signed overflow is not. At weight
    // 255 a positive x wraps once it passes 8421504.
    const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(weight));
    return static_cast<float>(static_cast<long double>(product) / 255.0L);
  };
  const long double sum = static_cast<long double>(part(x1, r)) + part(x2, 255 - r);
  return static_cast<int32_t>(M_RoundExtended(sum));
}

void PS_AddSystemProcedures(TProcedureList& list) {
  AddOutput(list);
  AddAngles(list);
  AddVariables(list);
  AddTrigonometry(list);
  AddNumbers(list);
  AddArrays(list);
}
