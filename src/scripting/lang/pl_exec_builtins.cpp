// The built-in functions, run on the call window like natives.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Base/m_transcend.h"
#include "scripting/lang/pl_builtins.h"
#include "scripting/lang/pl_datetime.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/lang/pl_text.h"

namespace {

// The window of one built-in call, by its signature.
struct TArgs {
  uint64_t* c;
  TPLObj** r;
  uint32_t cell[6];
  uint32_t ref[6];
  uint32_t resultIndex = 0;

  TArgs(const char* sig, uint64_t* cells, TPLObj** refs) : c(cells), r(refs) {
    uint32_t nc = 0, nr = 0, i = 0;
    for (; sig[i] != ':'; ++i) {
      bool isRef = sig[i] == 's' || sig[i] == 'S';
      cell[i] = isRef ? 0 : nc;
      ref[i] = isRef ? nr++ : 0;
      if (!isRef) nc += sig[i] == 'x' ? 2 : 1;
    }
    resultIndex = sig[i + 1] == 's' ? nr : nc;
  }
  int64_t I(int i) const { return static_cast<int64_t>(c[cell[i]]); }
  double F(int i) const { return std::bit_cast<double>(c[cell[i]]); }
  long double X(int i) const { return PL_LoadX(c + cell[i]); }
  const std::string& S(int i) const {
    static const std::string empty;
    return r[ref[i]] ? r[ref[i]]->str : empty;
  }
  void SetI(int i, int64_t v) { c[cell[i]] = static_cast<uint64_t>(v); }
  void RetI(int64_t v) { c[resultIndex] = static_cast<uint64_t>(v); }
  void RetF(double v) { c[resultIndex] = std::bit_cast<uint64_t>(v); }
  void RetX(long double v) { PL_StoreX(c + resultIndex, v); }
};

// Round half to even, in 64 bits; false when the value has no such integer.
bool RoundEven(long double x, int64_t& out) {
  if (!(x > -9223372036854775808.0L && x < 9223372036854775808.0L)) return false;
  long double f = std::floor(x);
  long double diff = x - f;
  int64_t v = static_cast<int64_t>(f);
  if (diff > 0.5 || (diff == 0.5 && (v & 1))) ++v;
  out = v;
  return true;
}

bool ParseInt(const std::string& text, int64_t& out) {
  std::string s = PL_Trim(text);
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int basis = 10;
  if (i < s.size() && s[i] == '$') {
    basis = 16;
    ++i;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    char ch = s[i];
    int d = ch >= '0' && ch <= '9' ? ch - '0' : basis == 16 && ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : basis == 16 && ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * basis + d;
    if (v > 0x80000000ull && basis == 10) return false;
    if (v > 0xFFFFFFFFull) return false;
  }
  if (basis == 10 && !neg && v > 0x7FFFFFFF) return false;
  int64_t sv = static_cast<int64_t>(v);
  out = basis == 16 && !neg ? static_cast<int32_t>(static_cast<uint32_t>(v)) : neg ? -sv : sv;
  return true;
}

// 15 significant digits, the shortest form, "E" exponents without '+'.
std::string FloatText(long double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15LG", x);
  std::string s = buf;
  size_t e = s.find('E');
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e), ex = s.substr(e + 1);
  bool neg = !ex.empty() && ex[0] == '-';
  if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ex = ex.substr(1);
  while (ex.size() > 1 && ex[0] == '0') ex = ex.substr(1);
  return mant + "E" + (neg ? "-" : "") + ex;
}

}  // namespace

bool TPLExec::RunBuiltin(uint32_t id, uint64_t* c, TPLObj** r) {
  TArgs a(PL_BuiltinInfo(id).signature, c, r);
  std::string text;
  bool textResult = false;
  auto fail = [&](TPLErrorCode code, const std::string& msg) {
    SetError(code, msg);
    return false;
  };
  auto setStr = [&](int i, std::string s) {
    TPLObj* o = heap_.NewString(std::move(s));
    if (!o) return false;
    heap_.Put(r[a.ref[i]], o);
    return true;
  };
  double now = clock ? clock() : 0.0;
  switch (id) {
    case PLF_Copy: {
      const std::string& s = a.S(0);
      int64_t from = a.I(1), count = a.I(2);
      if (from < 1) from = 1;
      // Past the end gives nothing, however far past.
      if (count < 0 || from > static_cast<int64_t>(s.size())) from = 1, count = 0;
      text = s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
      textResult = true;
      break;
    }
    case PLF_Pos: {
      size_t at = a.S(0).empty() ? std::string::npos : a.S(1).find(a.S(0));
      a.RetI(at == std::string::npos ? 0 : static_cast<int64_t>(at) + 1);
      break;
    }
    case PLF_Delete: {
      std::string s = a.S(0);
      int64_t from = a.I(1), count = a.I(2);
      if (from >= 1 && from <= static_cast<int64_t>(s.size()) && count > 0) {
        s.erase(static_cast<size_t>(from - 1), static_cast<size_t>(count));
        if (!setStr(0, std::move(s))) return fail(PLE_OutOfMemory, "Out of memory");
      }
      break;
    }
    case PLF_Insert: {
      std::string s = a.S(1);
      int64_t at = a.I(2);
      if (at < 1) at = 1;
      if (at > static_cast<int64_t>(s.size())) at = static_cast<int64_t>(s.size()) + 1;
      s.insert(static_cast<size_t>(at - 1), a.S(0));
      if (!setStr(1, std::move(s))) return fail(PLE_OutOfMemory, "Out of memory");
      break;
    }
    case PLF_IntToStr: text = std::to_string(a.I(0)); textResult = true; break;
    case PLF_StrToInt: {
      int64_t v;
      if (!ParseInt(a.S(0), v)) return fail(PLE_Convert, "'" + a.S(0) + "' is not a valid integer value");
      a.RetI(v);
      break;
    }
    case PLF_StrToIntDef: {
      int64_t v;
      a.RetI(ParseInt(a.S(0), v) ? v : a.I(1));
      break;
    }
    case PLF_FloatToStr: text = FloatText(a.F(0)); textResult = true; break;
    case PLF_StrToFloat: {
      std::string s = PL_Trim(a.S(0));
      char* end = nullptr;
      long double v = s.empty() ? 0.0L : std::strtold(s.c_str(), &end);
      if (s.empty() || *end) return fail(PLE_Convert, "'" + a.S(0) + "' is not a valid floating point value");
      a.RetX(v);
      break;
    }
    case PLF_UpperCase: text = PL_UpperCase(a.S(0)); textResult = true; break;
    case PLF_LowerCase: text = PL_LowerCase(a.S(0)); textResult = true; break;
    case PLF_Trim: text = PL_Trim(a.S(0)); textResult = true; break;
    case PLF_StringOfChar: {
      int64_t n = a.I(1);
      if (n > static_cast<int64_t>(PL_MaxObjectBytes)) return fail(PLE_OutOfMemory, "Out of memory");
      text.assign(static_cast<size_t>(n < 0 ? 0 : n), static_cast<char>(a.I(0)));
      textResult = true;
      break;
    }
    case PLF_Round:
    case PLF_Trunc:
    case PLF_RoundX:
    case PLF_TruncX: {
      // A double is exact as a long double, and so are its integers.
      long double x = id == PLF_RoundX || id == PLF_TruncX ? a.X(0) : a.F(0);
      if (id == PLF_Trunc || id == PLF_TruncX) x = std::trunc(x);
      int64_t v;
      if (!RoundEven(x, v)) return fail(PLE_Range, "Invalid floating point operation");
      a.RetI(v);
      break;
    }
    case PLF_Int: a.RetF(std::trunc(a.F(0))); break;
    case PLF_Frac: a.RetF(a.F(0) - std::trunc(a.F(0))); break;
    case PLF_AbsF: a.RetF(std::fabs(a.F(0))); break;
    case PLF_AbsI: a.RetI(a.I(0) < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(a.I(0))) : a.I(0)); break;
    case PLF_Sqrt: a.RetF(std::sqrt(a.F(0))); break;
    // The double forms round the extended result: the same bits on every CPU.
    case PLF_Sin: a.RetF(static_cast<double>(M_SinX(a.F(0)))); break;
    case PLF_Cos: a.RetF(static_cast<double>(M_CosX(a.F(0)))); break;
    case PLF_ArcTan: a.RetF(static_cast<double>(M_ArcTanX(a.F(0)))); break;
    case PLF_Ln: a.RetF(static_cast<double>(M_LnX(a.F(0)))); break;
    case PLF_Exp: a.RetF(static_cast<double>(M_ExpX(a.F(0)))); break;
    case PLF_IntX: a.RetX(std::trunc(a.X(0))); break;
    case PLF_FracX: a.RetX(a.X(0) - std::trunc(a.X(0))); break;
    case PLF_AbsX: a.RetX(std::fabs(a.X(0))); break;
    case PLF_SqrtX: a.RetX(std::sqrt(a.X(0))); break;
    case PLF_SinX: a.RetX(M_SinX(a.X(0))); break;
    case PLF_CosX: a.RetX(M_CosX(a.X(0))); break;
    case PLF_ArcTanX: a.RetX(M_ArcTanX(a.X(0))); break;
    case PLF_LnX: a.RetX(M_LnX(a.X(0))); break;
    case PLF_ExpX: a.RetX(M_ExpX(a.X(0))); break;
    case PLF_FloatToStrX: text = FloatText(a.X(0)); textResult = true; break;
    case PLF_RaiseException: return fail(PLE_Exception, a.S(0));
    case PLF_ExceptionMessage: text = exception_ ? exception_->str : std::string(); textResult = true; break;
    case PLF_EncodeDate:
    case PLF_TryEncodeDate: {
      double v = 0;
      bool ok = PL_EncodeDate(a.I(0), a.I(1), a.I(2), v);
      if (id == PLF_EncodeDate && !ok) return fail(PLE_Convert, "Invalid argument to date encode");
      if (id == PLF_EncodeDate) a.RetF(v);
      else if (ok) c[a.cell[3]] = std::bit_cast<uint64_t>(v);
      if (id == PLF_TryEncodeDate) a.RetI(ok);
      break;
    }
    case PLF_EncodeTime:
    case PLF_TryEncodeTime: {
      double v = 0;
      bool ok = PL_EncodeTime(a.I(0), a.I(1), a.I(2), a.I(3), v);
      if (id == PLF_EncodeTime && !ok) return fail(PLE_Convert, "Invalid argument to time encode");
      if (id == PLF_EncodeTime) a.RetF(v);
      else if (ok) c[a.cell[4]] = std::bit_cast<uint64_t>(v);
      if (id == PLF_TryEncodeTime) a.RetI(ok);
      break;
    }
    case PLF_DecodeDate: {
      int64_t y, m, d;
      PL_DecodeDate(a.F(0), y, m, d);
      a.SetI(1, y);
      a.SetI(2, m);
      a.SetI(3, d);
      break;
    }
    case PLF_DecodeTime: {
      int64_t h, m, s, ms;
      PL_DecodeTime(a.F(0), h, m, s, ms);
      a.SetI(1, h);
      a.SetI(2, m);
      a.SetI(3, s);
      a.SetI(4, ms);
      break;
    }
    case PLF_DayOfWeek: a.RetI(PL_DayOfWeek(a.F(0))); break;
    case PLF_Date: a.RetF(std::floor(now)); break;
    case PLF_Time: a.RetF(now - std::floor(now)); break;
    case PLF_Now: a.RetF(now); break;
    case PLF_DateTimeToUnix: {
      int64_t v;
      if (!RoundEven((a.F(0) - 25569.0) * 86400.0, v)) return fail(PLE_Range, "Invalid floating point operation");
      a.RetI(v);
      break;
    }
    case PLF_UnixToDateTime: a.RetF(static_cast<double>(a.I(0)) / 86400.0 + 25569.0); break;
    case PLF_DateToStr: text = PL_DateToStr(a.F(0)); textResult = true; break;
    case PLF_StrToDate: {
      double v;
      if (!PL_StrToDate(a.S(0), v)) return fail(PLE_Convert, "'" + a.S(0) + "' is not a valid date");
      a.RetF(v);
      break;
    }
    case PLF_FormatDateTime: text = PL_FormatDateTime(a.S(0), a.F(1)); textResult = true; break;
    case PLF_UnloadDll: UnloadLibrary(a.S(0)); break;
    case PLF_DllGetLastError: a.RetI(libraryError_); break;
    default: return fail(PLE_Invalid, "Invalid bytecode");
  }
  if (textResult) {
    TPLObj* o = heap_.NewString(std::move(text));
    if (!o) return fail(PLE_OutOfMemory, "Out of memory");
    heap_.Put(r[a.resultIndex], o);
  }
  return true;
}
