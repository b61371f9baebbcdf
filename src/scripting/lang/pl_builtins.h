// The fixed built-in functions of the language that the executor runs
// through its call window, each with a signature: one letter per parameter
// (i integer, f real, x Extended, s string; upper case for a var
// parameter), then ':' and the result letter (v for none).
#pragma once

#include <cstddef>
#include <cstdint>

enum TPLBuiltin : uint32_t {
  PLF_Copy,
  PLF_Pos,
  PLF_Delete,
  PLF_Insert,
  PLF_IntToStr,
  PLF_StrToInt,
  PLF_StrToIntDef,
  PLF_FloatToStr,
  PLF_StrToFloat,
  PLF_UpperCase,
  PLF_LowerCase,
  PLF_Trim,
  PLF_StringOfChar,
  PLF_Round,
  PLF_Trunc,
  PLF_Int,
  PLF_Frac,
  PLF_AbsF,
  PLF_AbsI,
  PLF_Sqrt,
  PLF_Sin,
  PLF_Cos,
  PLF_ArcTan,
  PLF_Ln,
  PLF_Exp,
  PLF_RaiseException,
  PLF_ExceptionMessage,
  PLF_EncodeDate,
  PLF_EncodeTime,
  PLF_TryEncodeDate,
  PLF_TryEncodeTime,
  PLF_DecodeDate,
  PLF_DecodeTime,
  PLF_DayOfWeek,
  PLF_Date,
  PLF_Time,
  PLF_Now,
  PLF_DateTimeToUnix,
  PLF_UnixToDateTime,
  PLF_DateToStr,
  PLF_StrToDate,
  PLF_FormatDateTime,
  PLF_UnloadDll,
  PLF_DllGetLastError,
  // What an Extended argument calls instead, in Extended precision.
  PLF_RoundX,
  PLF_TruncX,
  PLF_IntX,
  PLF_FracX,
  PLF_AbsX,
  PLF_SqrtX,
  PLF_SinX,
  PLF_CosX,
  PLF_ArcTanX,
  PLF_LnX,
  PLF_ExpX,
  PLF_FloatToStrX,
  PLF_COUNT
};

struct TPLBuiltinInfo {
  const char* name;  // upper case, as scripts call it
  const char* signature;
};

const TPLBuiltinInfo& PL_BuiltinInfo(uint32_t id);
inline size_t PL_BuiltinCount() { return PLF_COUNT; }
// The built-in a script name calls, or PLF_COUNT.
uint32_t PL_FindBuiltin(const char* upperName);
// The Extended form of a built-in, or PLF_COUNT when it has none.
uint32_t PL_WideBuiltin(uint32_t id);
