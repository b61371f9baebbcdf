// The engine's own transcendental functions on long double. The C library's
// run on x87 instructions (fsin, fpatan, fyl2x, f2xm1) whose last bit
// differs between processor makers, and its double and float forms pick a
// variant by CPU feature; these use +, -, *, /, sqrt and exact scalings only,
// in a fixed order, so scripts and tics get the same bits on every x86-64.
// Each result lies within one unit in the last place of the exact value
// (nearly always the nearest long double). Zeros, infinities, NaNs, domain
// errors, overflow and underflow give what the C library gives.
#pragma once

long double M_SinX(long double x);
long double M_CosX(long double x);
void M_SinCosX(long double x, long double& s, long double& c);
long double M_TanX(long double x);

long double M_ArcTanX(long double x);
// The angle of the point (x, y), in -pi..pi.
long double M_ArcTan2X(long double y, long double x);
long double M_ArcSinX(long double x);
long double M_ArcCosX(long double x);

long double M_ExpX(long double x);
long double M_LnX(long double x);
long double M_Log2X(long double x);
long double M_Log10X(long double x);
// base^exponent with the C library's pow rules for zeros, infinities,
// negative bases and odd integer exponents.
long double M_PowerX(long double base, long double exponent);

long double M_SinhX(long double x);
long double M_CoshX(long double x);
long double M_TanhX(long double x);
long double M_ArcSinhX(long double x);
long double M_ArcCoshX(long double x);
long double M_ArcTanhX(long double x);
