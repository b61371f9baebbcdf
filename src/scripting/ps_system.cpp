// What the unit SYSTEM gives every script, whatever it names.
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_game.h"
#include "scripting/ps_globals.h"
#include "scripting/ps_overlay.h"
#include "scripting/ps_units.h"

namespace {

// The element types here fix the byte counts that AddArrays passes for each merge function, so a
// change to one needs a change to the other.
const char* const kSystemTypes[] = {
    "type !TObject = class constructor Create; procedure Free; end;",
    "type TActorArray = array of LongWord; TIntegerArray = array of integer; TInt64Array = array of int64;"
    " TLongWordArray = array of LongWord; TSingleArray = array of single; TFloatArray = array of single;"
    " TDoubleArray = array of double; TExtendedArray = array of extended;",
    "type float = single; fixed_t = integer; angle_t = longword;",
};

// 1e5000 lies beyond the largest extended value, about 1.2e4932. NaN is computed from Infinity and
// so has to follow it.
const char* const kSystemConstants =
    "const Infinity: extended = 1e5000; NegInfinity: extended = -1e5000;"
    " NaN: extended = Infinity - Infinity; alLeft = 0; alRight = 1; alCenter = 2;";

}  // namespace

// The types come first because the natives' declarations name them, as MergeIntegerArrays does
// with TIntegerArray. Without a SYSTEM list in the table, its natives are left out.
bool PS_DeclareSystemUnit(TPLCompiler& compiler) {
  for (const char* text : kSystemTypes) compiler.Declare(text);
  PS_RegisterVariableClasses(compiler);
  PS_RegisterGameClasses(compiler);
  PS_DeclareOverlayClass(compiler);
  if (TProcedureList* list = PS_FindProcedureList("SYSTEM")) list->RegisterCompileTime(compiler);
  compiler.Declare(kSystemConstants);
  PS_DeclareGameConstants(compiler);
  return true;
}
