// Any bytes as a map script's savegame block, loaded into a program that
// holds a global of every storable kind, then saved again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/c_print.h"
#include "scripting/ps_main.h"
#include "scripting/ps_manager.h"
#include "scripting/ps_serializer.h"
#include "fuzz_quiet.h"

namespace {

// The main block is empty, so the program assigns nothing to its globals itself. TFixed nests
// three TRec, which puts strings and a dynamic array inside a fixed array of records.
const char* const kProgram =
    "type TRec = record n: Integer; s: string; w: WideString; a: array of Byte; end;"
    " TBits = set of 0..40; TFixed = array[0..2] of TRec;"
    "var b: Byte; si: ShortInt; wd: Word; sm: SmallInt; lw: LongWord; i: Integer; f: Single; d: Double;"
    " e: Extended; s: string; r: TRec; da: array of TRec; i64: Int64; c: Char; ws: WideString; wc: WideChar;"
    " sa: TFixed; st: TBits; cu: Currency; us: UnicodeString; bo: Boolean;"
    "begin end.";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built at the first input and kept for the process, so later inputs load into the same globals.
  // The program text is fixed: a trap in here means the set-up failed, whatever the input holds.
  static TKurnExec* exec = [] {
    PrintHook = fuzzquiet::Discard;
    PS_Init();
    std::vector<uint8_t> code;
    if (!psmanager->Compiler.Compile(kProgram, code)) __builtin_trap();
    auto* made = new TKurnExec(psmanager->ClassImporter);
    if (!made->LoadData(code)) __builtin_trap();
    return made;
  }();
  TScriptSerializer serializer(exec->Exec);
  serializer.LoadFromStream(data, size);
  // The save runs whatever the load made of the block.
  std::vector<uint8_t> again;
  serializer.SaveToStream(again);
  return 0;
}
