// The 35 built-in functions of the evaluator: texts, choice and arithmetic.
#include <algorithm>
#include <cmath>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/m_transcend.h"
#include "scripting/sc_evaluator.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kDegree = kPi / 180.0L;

// Reads an argument as a number, the first one by default. Arguments arrive as text that has
// already been evaluated.
long double X(const TDStringList& a, int32_t i = 0) { return TextToFloat(a.Get(i)); }

// The text from its second character on.
std::string Tail(std::string_view t) { return t.empty() ? std::string() : std::string(t.substr(1)); }
// The text without its last character.
std::string Head(std::string_view t) { return t.empty() ? std::string() : std::string(t.substr(0, t.size() - 1)); }

// The smallest or largest argument, starting from a bound no single passes.
long double Extreme(const TDStringList& a, std::string_view name, bool largest) {
  // Too few arguments bring only a warning. A single one is then normally its own result, and with
  // none the starting bound is returned.
  if (a.Count() < 2) I_Warning("TEvaluator.%s(): At least 2 parameters expected\r\n", name);
  long double best = largest ? -3e38L : 3e38L;
  for (int32_t i = 0; i < a.Count(); i++) {
    const long double x = X(a, i);
    if (largest ? x > best : x < best) best = x;
  }
  return best;
}

}  // namespace

// Text arguments still carry their quotes. Dropping the closing quote of the first and the opening
// one of the second leaves a single quoted text: "ab" and "cd" give "abcd".
void TEvaluator::PF_strcat(const TDStringList& a, std::string& result) { result = Head(a.Get(0)) + Tail(a.Get(1)); }

void TEvaluator::PF_strlen(const TDStringList& a, std::string& result) {
  // The two quotes are not counted: "abc" with its quotes has 5 characters and gives 3.
  result = IntToText(static_cast<int64_t>(a.Get(0).size()) - 2);
}

void TEvaluator::PF_strins(const TDStringList& a, std::string& result) {
  result = SC_InnerText(a.Get(1));
  // Positions start at 1, and the clamp turns anything outside into the start or the end.
  // STRINS("X","abc",2) gives aXbc, without quotes.
  const int64_t at = std::clamp<int64_t>(TextToInt(a.Get(2)), 1, static_cast<int64_t>(result.size()) + 1);
  result.insert(static_cast<size_t>(at - 1), SC_InnerText(a.Get(0)));
}

void TEvaluator::PF_strdef(const TDStringList& a, std::string& result) {
  result = SC_InnerText(a.Get(0));
  const int64_t at = TextToInt(a.Get(1));
  const int64_t count = TextToInt(a.Get(2));
  // A start outside the text or a count of zero or less leaves the text whole. A count past the
  // end is cut by erase: STRDEF("abcdef",2,3) gives aef, and so much as 99 would leave only a.
  if (at < 1 || at > static_cast<int64_t>(result.size()) || count <= 0) return;
  result.erase(static_cast<size_t>(at - 1), static_cast<size_t>(count));
}

void TEvaluator::PF_strpos(const TDStringList& a, std::string& result) {
  const std::string needle = SC_InnerText(a.Get(0));
  // The position counts from 1, so 0 is free to mean not found: "cd" in "abcd" gives 3. An empty
  // search text also gives 0, where find alone would report a match at the start.
  const size_t at = needle.empty() ? std::string::npos : SC_InnerText(a.Get(1)).find(needle);
  result = IntToText(at == std::string::npos ? 0 : static_cast<int64_t>(at) + 1);
}

void TEvaluator::PF_if(const TDStringList& a, std::string& result) {
  const std::string c = UpperCaseAscii(a.Get(0));
  // TRUE and FALSE are recognised in any case; other text holds if its number is not 0. Both
  // branches were evaluated before the call, so this picks a result and does not hold back the
  // work of the other branch.
  const bool holds = c == "TRUE" || c == "FALSE" ? c == "TRUE" : X(a) != 0;
  result = a.Get(holds ? 1 : 2);
}

// The evaluator has already worked out the argument, so handing it back is enough.
void TEvaluator::PF_val(const TDStringList& a, std::string& result) { result = a.Get(0); }

void TEvaluator::PF_abs(const TDStringList& a, std::string& result) {
  result = a.Get(0);
  // Works on the text, so the digits are kept as they are and not rounded to a single on the way.
  if (!result.empty() && result[0] == '-') result.erase(0, 1);
}

void TEvaluator::PF_min(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(Extreme(a, "PF_min", false));
}
void TEvaluator::PF_max(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(Extreme(a, "PF_max", true));
}

void TEvaluator::PF_exp(const TDStringList& a, std::string& result) { result = SC_EvalNumberText(M_ExpX(X(a))); }
void TEvaluator::PF_log(const TDStringList& a, std::string& result) { result = SC_EvalNumberText(M_LnX(X(a))); }
void TEvaluator::PF_log10(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_Log10X(X(a)));
}
void TEvaluator::PF_log2(const TDStringList& a, std::string& result) { result = SC_EvalNumberText(M_Log2X(X(a))); }

void TEvaluator::PF_ceil(const TDStringList& a, std::string& result) {
  const long double x = X(a);
  int64_t n = M_TruncExtended(x);
  // Truncation goes toward zero, so only positive fractions need the step up: 2.1 goes from 2 to
  // 3, while -2.1 stays at -2. The result keeps the low 32 bits.
  if (static_cast<long double>(n) < x) n++;
  result = SC_EvalNumberText(static_cast<int32_t>(static_cast<uint32_t>(n)));
}

void TEvaluator::PF_floor(const TDStringList& a, std::string& result) {
  const long double x = X(a);
  int64_t n = M_TruncExtended(x);
  // The mirror case of PF_ceil: -2.1 truncates to -2, which is larger, and steps down to -3.
  if (static_cast<long double>(n) > x) n--;
  result = SC_EvalNumberText(static_cast<int32_t>(static_cast<uint32_t>(n)));
}

void TEvaluator::PF_round(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(static_cast<long double>(M_RoundExtended(X(a))));
}
void TEvaluator::PF_trunc(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(static_cast<long double>(M_TruncExtended(X(a))));
}
void TEvaluator::PF_sqr(const TDStringList& a, std::string& result) { result = SC_EvalNumberText(X(a) * X(a)); }
void TEvaluator::PF_sqrt(const TDStringList& a, std::string& result) { result = SC_EvalNumberText(std::sqrt(X(a))); }
void TEvaluator::PF_frac(const TDStringList& a, std::string& result) {
  // The sign stays with the fraction: -2.25 gives -0.25.
  result = SC_EvalNumberText(X(a) - std::trunc(X(a)));
}

void TEvaluator::PF_power(const TDStringList& a, std::string& result) {
  if (a.Get(0) == "INF" || a.Get(1) == "INF") result = "INF";
  else result = SC_EvalNumberText(M_ExpX(X(a, 1) * M_LnX(X(a))));
}

void TEvaluator::PF_sin(const TDStringList& a, std::string& result) {
  // Angles are given in degrees and converted here, so SIN(90) takes the sine of half pi.
  result = SC_EvalNumberText(M_SinX(X(a) * kDegree));
}
void TEvaluator::PF_cos(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_CosX(X(a) * kDegree));
}
void TEvaluator::PF_tan(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_TanX(X(a) * kDegree));
}
void TEvaluator::PF_asin(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_ArcSinX(X(a) * kDegree));
}
void TEvaluator::PF_acos(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_ArcCosX(X(a) * kDegree));
}
void TEvaluator::PF_atan(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_ArcTanX(X(a) * kDegree));
}
void TEvaluator::PF_sinh(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_SinhX(X(a) * kDegree));
}
void TEvaluator::PF_cosh(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_CoshX(X(a) * kDegree));
}
void TEvaluator::PF_tanh(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_TanhX(X(a) * kDegree));
}
void TEvaluator::PF_atan2(const TDStringList& a, std::string& result) {
  // The second argument is passed first, the reverse of PF_vectorangle. Scaling both by the same
  // factor leaves their ratio, and so the angle, unchanged.
  result = SC_EvalNumberText(M_ArcTan2X(X(a, 1) * kDegree, X(a) * kDegree));
}
void TEvaluator::PF_vectorangle(const TDStringList& a, std::string& result) {
  result = SC_EvalNumberText(M_ArcTan2X(X(a) * kDegree, X(a, 1) * kDegree));
}
