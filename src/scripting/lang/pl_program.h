// A compiled script: what the compiler produces, the bytecode carries and the
// executor runs. Scalars live in 8-byte cells, an Extended in two adjacent
// ones; strings, arrays and records are references to counted objects and
// live in reference cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/lang/pl_extended.h"

// Base type codes the host sees.
enum TPLBase : uint8_t {
  PLB_Byte = 1,
  PLB_ShortInt = 2,
  PLB_Word = 3,
  PLB_SmallInt = 4,
  PLB_LongWord = 5,
  PLB_Integer = 6,
  PLB_Single = 7,
  PLB_Double = 8,
  PLB_Extended = 9,
  PLB_String = 10,
  PLB_Record = 11,
  PLB_DynArray = 12,
  PLB_Int64 = 17,
  PLB_Char = 18,
  PLB_WideString = 19,
  PLB_WideChar = 20,
  PLB_StaticArray = 22,
  PLB_Set = 23,
  PLB_Currency = 24,
  PLB_Class = 25,
  PLB_UnicodeString = 28,
};

// The bytes a scalar of the base type takes when the host reads it.
constexpr uint32_t PL_ScalarBytes(uint8_t base) {
  switch (base) {
    case PLB_Byte:
    case PLB_ShortInt:
    case PLB_Char: return 1;
    case PLB_Word:
    case PLB_SmallInt:
    case PLB_WideChar: return 2;
    case PLB_LongWord:
    case PLB_Integer:
    case PLB_Single:
    case PLB_Class: return 4;
    case PLB_Extended: return 10;
    default: return 8;
  }
}

// How the compiler treats a type. A set is a reference to 32 bytes of
// member bits; an object of an imported class is a scalar cell holding its
// class (type index + 1) above its 32-bit value, 0 for nil.
enum TPLKind : uint8_t {
  PLK_Int,
  PLK_Bool,
  PLK_Enum,
  PLK_Char,
  PLK_Real,
  PLK_String,
  PLK_Record,
  PLK_DynArray,
  PLK_StaticArray,
  PLK_Void,
  PLK_Set,
  PLK_Class,
  PLK_Count
};

inline constexpr uint32_t PL_SetBytes = 32;

inline constexpr uint32_t PL_NoType = 0xFFFFFFFFu;

struct TPLField {
  std::string name;  // upper case
  uint32_t type = 0;
  uint32_t index = 0;  // cell or reference slot inside the record
};

struct TPLType {
  std::string name;  // as declared
  uint8_t kind = PLK_Int;
  uint8_t base = PLB_Integer;
  uint32_t elem = PL_NoType;  // arrays and sets: element; classes: parent
  int32_t low = 0;            // static arrays, enumerations: low bound
  int32_t length = 0;         // static arrays: count; enumerations: value count; sets: bits
  std::vector<TPLField> fields;
  uint32_t cells = 0, refs = 0;  // records: layout

  bool IsRef() const {
    return kind == PLK_String || kind == PLK_Record || kind == PLK_DynArray || kind == PLK_StaticArray || kind == PLK_Set;
  }
  // An Extended takes two scalar cells.
  bool IsWide() const { return kind == PLK_Real && base == PLB_Extended; }
  uint32_t Cells() const { return IsWide() ? 2 : 1; }
};

// Parameter modes.
enum TPLMode : uint8_t { PLM_Value, PLM_Const, PLM_Var, PLM_Out };

struct TPLParam {
  std::string name;
  uint32_t type = 0;
  uint8_t mode = PLM_Value;
};

struct TPLHandler {
  uint32_t start = 0, end = 0, target = 0;  // [start, end) guarded
};

struct TPLLine {
  uint32_t pc = 0;
  uint32_t file = 0;
  int32_t row = 0, col = 0;
};

struct TPLRoutine {
  std::string name;  // upper case
  std::vector<TPLParam> params;
  uint32_t result = PL_NoType;
  uint32_t cells = 0, refs = 0;            // frame size
  uint32_t paramCells = 0, paramRefs = 0;  // leading slots the caller fills
  uint32_t zeroCells = 0;                  // parameters, result and locals
  std::vector<uint32_t> code;
  std::vector<TPLHandler> handlers;  // innermost first
  std::vector<TPLLine> lines;
};

struct TPLGlobal {
  std::string name;  // upper case
  uint32_t type = 0;
  uint32_t index = 0;  // scalar or reference global slot by the type
};

// A host function the program calls, bound by name and signature at load.
struct TPLImport {
  std::string name;       // upper case
  std::string signature;  // one letter per parameter, then ':' and the result
  // A function of a shared library instead of a host native.
  std::string library;         // as declared; empty for a host native
  std::string proc;            // its name inside the library
  uint8_t flags = 0;           // PL_DelayLoad, PL_AlteredSearchPath
  std::vector<uint8_t> bases;  // base code per parameter, then the result's (0 for none)
};

inline constexpr uint8_t PL_DelayLoad = 1;          // bound at its first call
inline constexpr uint8_t PL_AlteredSearchPath = 2;  // accepted, no effect on Linux

// At most this many integer-class (integers, text, var parameters) and real
// arguments reach a library function: the registers of the calling convention.
inline constexpr size_t PL_LibraryIntArgs = 6;
inline constexpr size_t PL_LibraryRealArgs = 8;
// Whether a library function can take or give a value of this base and mode
// (result: mode PLM_Value).
bool PL_LibraryTypeFits(uint8_t base, uint8_t mode, bool result);

struct TPLProgram {
  std::vector<TPLType> types;
  std::vector<uint64_t> constants;
  std::vector<TPLExtendedBytes> wideConstants;  // Extended constants
  std::vector<std::string> strings;
  std::vector<TPLGlobal> globals;
  uint32_t globalCells = 0, globalRefs = 0;
  std::vector<TPLRoutine> routines;
  std::vector<TPLImport> natives;
  std::vector<std::string> files;
  uint32_t main = 0;  // routine index of the main block
};

inline constexpr uint32_t PL_MaxFrameCells = 131072;  // 1 MiB of 8-byte cells

// Writes the program as bytecode; the same program gives the same bytes.
std::vector<uint8_t> PL_WriteBytecode(const TPLProgram& program);
// Reads and verifies bytecode; false when any count, offset, index, jump or
// operand does not fit.
bool PL_ReadBytecode(const uint8_t* data, size_t size, TPLProgram& program);
// How many values the host form of a type spells out even when it holds
// nothing: a static array its length times its element's, a record the sum
// of its fields', any other type one. `earlier` holds those of the types
// before it.
uint64_t PL_Footprint(const TPLType& type, const std::vector<uint64_t>& earlier);
// Beyond this a global is too large for the host to read or save whole.
inline constexpr uint64_t PL_MaxFootprint = 1u << 22;
// The signature letter of a type: i integer, f real, x Extended, s string,
// o object, a other reference.
char PL_SignatureLetter(const TPLType& type);
