// The natives of the unit PS_FIXED: 16.16 fixed point for scripts, rounded
// where the simulation's own forms floor.
#include "Base/m_fixed.h"
#include "scripting/ps_sysfuncs.h"
#include "scripting/ps_units.h"

namespace {

// Arguments are counted from 0 in the order of the declaration text; the cast narrows the script's
// integer to fixed_t.
fixed_t Fx(const TPLNativeCall& call, size_t i) { return static_cast<fixed_t>(call.Int(i)); }

}  // namespace

void PS_AddFixedProcedures(TProcedureList& list) {
  // Turns a function of the call into a native that returns its result as an integer. A fixed_t
  // travels as its raw bits, so 1.5 reaches the script as 98304.
  const auto integer = [](auto f) {
    return [f](TPLNativeCall& c) {
      c.ReturnInt(f(c));
      return true;
    };
  };
  // The same for results that scripts see as reals: all three widths go back through one double.
  const auto real = [](auto f) {
    return [f](TPLNativeCall& c) {
      c.ReturnReal(static_cast<double>(f(c)));
      return true;
    };
  };
  list.Add("function FixedMul(const a, b: fixed_t): fixed_t;",
           integer([](TPLNativeCall& c) { return FixedMul(Fx(c, 0), Fx(c, 1)); }));
  list.Add("function FixedDiv(const a, b: fixed_t): fixed_t;",
           integer([](TPLNativeCall& c) { return FixedDiv(Fx(c, 0), Fx(c, 1)); }));
  list.Add("function FixedSqrt(const a: fixed_t): fixed_t;", integer([](TPLNativeCall& c) { return FixedSqrt(Fx(c, 0)); }));
  // The narrowing to float comes before the conversion, so only 24 significant bits arrive: 1000 +
  // 1/65536 becomes plain 1000 here, but not in DoubleToFixed.
  list.Add("function FloatToFixed(const f: single): fixed_t;",
           integer([](TPLNativeCall& c) { return FloatToFixed(static_cast<float>(c.Real(0))); }));
  list.Add("function DoubleToFixed(const f: double): fixed_t;",
           integer([](TPLNativeCall& c) { return DoubleToFixed(c.Real(0)); }));
  // The argument is read as a double, so extended brings no more precision than DoubleToFixed has.
  list.Add("function ExtendedToFixed(const f: extended): fixed_t;",
           integer([](TPLNativeCall& c) { return ExtendedToFixed(c.Real(0)); }));
  list.Add("function FixedToFloat(const x: fixed_t): single;", real([](TPLNativeCall& c) { return FixedToFloat(Fx(c, 0)); }));
  list.Add("function FixedToDouble(const x: fixed_t): double;",
           real([](TPLNativeCall& c) { return FixedToDouble(Fx(c, 0)); }));
  list.Add("function FixedToExtended(const x: fixed_t): extended;",
           real([](TPLNativeCall& c) { return FixedToExtended(Fx(c, 0)); }));
}
