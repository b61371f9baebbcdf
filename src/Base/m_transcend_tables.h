// The constants of the transcendental functions, made by
// tools/make_transcend_tables.py (m_transcend_tables.cpp).
#pragma once

#include <cstdint>

#include "Base/m_xpair.h"

extern const xpair_t M_PiPair, M_HalfPiPair, M_Ln2Pair, M_InvLn2Pair, M_InvLn10Pair;

extern const long double M_TwoOverPi;
// pi/2 in parts of 44, 44, 44 and 64 bits: n * part is exact for n < 2^20.
extern const long double M_HalfPiParts[4];
// ln 2 in parts of 49 and 64 bits: n * part is exact for |n| < 2^15.
extern const long double M_Ln2Parts[2];
extern const long double M_SixtyFourOverLn2;
// ln 2 / 64 in parts of 43, 43 and 64 bits: n * part is exact for |n| < 2^21.
extern const long double M_Ln2Over64Parts[3];

// 2^(j/64), j = 0..63.
extern const xpair_t M_Exp2Sixtyfourths[64];
// ln(j/128), j = 96..192.
extern const xpair_t M_LnOfEighths[97];
// atan(j/16), j = 0..16.
extern const xpair_t M_ArcTanOfSixteenths[17];

// Taylor coefficients, the leading ones in pairs (see m_transcend_tables.cpp).
extern const xpair_t M_SinSeriesLead[3];
extern const long double M_SinSeriesTail[7];
extern const xpair_t M_CosSeriesLead[4];
extern const long double M_CosSeriesTail[7];
extern const xpair_t M_SinhSeriesLead[3];
extern const long double M_SinhSeriesTail[9];
extern const xpair_t M_Ln1pSeriesLead[2];
extern const long double M_Ln1pSeriesTail[9];
extern const xpair_t M_ArcTanSeriesLead[1];
extern const long double M_ArcTanSeriesTail[8];
extern const long double M_ExpSeries[8];

// The bits of 2/pi after the point, 64 a word, highest first.
extern const uint64_t M_TwoOverPiBits[262];
