/*
 * Holds the table of built-in functions, found by id or by script name, and the mapping from an
 * ordinary built-in to its Extended counterpart. A name gives an id, the id gives the signature,
 * and a second lookup with that id tells whether a wider form exists. The tables are constant, and
 * both searches answer PLF_COUNT when nothing matches.
 */
#include "scripting/lang/pl_builtins.h"

#include <cstring>
#include <utility>

namespace {
// Indexed by TPLBuiltin, so the rows must stay in enum order. Rows with an empty name are out of
// reach for a lookup by name and are reached by id only.
const TPLBuiltinInfo kBuiltins[PLF_COUNT] = {
    {"COPY", "sii:s"},
    {"POS", "ss:i"},
    {"DELETE", "Sii:v"},
    {"INSERT", "sSi:v"},
    {"INTTOSTR", "i:s"},
    {"STRTOINT", "s:i"},
    {"STRTOINTDEF", "si:i"},
    {"FLOATTOSTR", "f:s"},
    {"STRTOFLOAT", "s:x"},
    {"UPPERCASE", "s:s"},
    {"LOWERCASE", "s:s"},
    {"TRIM", "s:s"},
    {"STRINGOFCHAR", "ii:s"},
    {"ROUND", "f:i"},
    {"TRUNC", "f:i"},
    {"INT", "f:f"},
    {"FRAC", "f:f"},
    {"", "f:f"},
    {"", "i:i"},
    {"SQRT", "f:f"},
    {"SIN", "f:f"},
    {"COS", "f:f"},
    {"ARCTAN", "f:f"},
    {"LN", "f:f"},
    {"EXP", "f:f"},
    {"RAISEEXCEPTION", "s:v"},
    {"EXCEPTIONMESSAGE", ":s"},
    {"ENCODEDATE", "iii:f"},
    {"ENCODETIME", "iiii:f"},
    {"TRYENCODEDATE", "iiiF:b"},
    {"TRYENCODETIME", "iiiiF:b"},
    {"DECODEDATE", "fIII:v"},
    {"DECODETIME", "fIIII:v"},
    {"DAYOFWEEK", "f:i"},
    {"DATE", ":f"},
    {"TIME", ":f"},
    {"NOW", ":f"},
    {"DATETIMETOUNIX", "f:i"},
    {"UNIXTODATETIME", "i:f"},
    {"DATETOSTR", "f:s"},
    {"STRTODATE", "s:f"},
    {"FORMATDATETIME", "sf:s"},
    {"UNLOADDLL", "s:v"},
    {"DLLGETLASTERROR", ":i"},
    {"", "x:i"},
    {"", "x:i"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:x"},
    {"", "x:s"},
};

const std::pair<uint32_t, uint32_t> kWide[] = {
    {PLF_Round, PLF_RoundX}, {PLF_Trunc, PLF_TruncX}, {PLF_Int, PLF_IntX},       {PLF_Frac, PLF_FracX},
    {PLF_AbsF, PLF_AbsX},    {PLF_Sqrt, PLF_SqrtX},   {PLF_Sin, PLF_SinX},       {PLF_Cos, PLF_CosX},
    {PLF_ArcTan, PLF_ArcTanX}, {PLF_Ln, PLF_LnX},     {PLF_Exp, PLF_ExpX},       {PLF_FloatToStr, PLF_FloatToStrX},
};
}  // namespace

// An id out of range gets the entry for id 0, so the reference is always valid but doesn't prove
// the id was.
const TPLBuiltinInfo& PL_BuiltinInfo(uint32_t id) { return kBuiltins[id < PLF_COUNT ? id : 0]; }

// Compares exactly, so the caller must pass the name in upper case.
uint32_t PL_FindBuiltin(const char* upperName) {
  for (uint32_t i = 0; i < PLF_COUNT; ++i)
    if (kBuiltins[i].name[0] && std::strcmp(kBuiltins[i].name, upperName) == 0) return i;
  return PLF_COUNT;
}

uint32_t PL_WideBuiltin(uint32_t id) {
  for (const auto& [narrow, wide] : kWide)
    if (narrow == id) return wide;
  return PLF_COUNT;
}
