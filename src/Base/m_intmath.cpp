/*
 * Gives integer arithmetic with defined results at its edges, plus range tests and a sort.
 * Additions and left shifts go through unsigned types so that they wrap, the range tests share one
 * template, and IntQuickSort checks its input before handing inclusive bounds to
 * IntQuickSortRange.
 */
#include "m_intmath.h"

#include <cmath>
#include <utility>

int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t IntMax3(int32_t a, int32_t b, int32_t c) { return IntMax(IntMax(a, b), c); }

int32_t IntClamp(int32_t v, int32_t low, int32_t high) {
  if (v < low) return low;
  return v < high ? v : high;
}

int32_t IntClampAlt(int32_t v, int32_t low, int32_t high) {
  if (v > low) return v < high ? v : high;
  return low;
}

// Both bounds must themselves fit in 32 bits, since the chosen one is narrowed unchecked.
int32_t Int64ClampToInt(int64_t v, int64_t low, int64_t high) {
  if (v < low) return static_cast<int32_t>(low);
  return static_cast<int32_t>(v < high ? v : high);
}

int32_t IntSign(int32_t v) { return (v > 0) - (v < 0); }
float AbsSingle(float x) { return std::fabs(x); }

int32_t ShiftLeftInt(int32_t v, int32_t n) {
  // The mask keeps the count within 0 to 31, so 33 shifts by 1.
  return static_cast<int32_t>(static_cast<uint32_t>(v) << (n & 31));
}
uint32_t ShiftLeftWord(uint32_t v, int32_t n) { return v << (n & 31); }
int32_t ShiftRightArith(int32_t v, int32_t n) { return v >> (n & 31); }
int32_t ShiftRight3(int32_t v) { return v >> 3; }
int32_t ShiftRight8(int32_t v) { return v >> 8; }
int32_t ShiftRight14(int32_t v) { return v >> 14; }

int32_t IncAndGet(int32_t& v, int32_t delta) {
  // Signed overflow would be undefined; unsigned addition wraps.
  v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(delta));
  return v;
}

int32_t PointerIndex(const void* p, const void* base, size_t size) {
  if (size == 0) return 0;
  auto diff = static_cast<const char*>(p) - static_cast<const char*>(base);
  // The signed divisor keeps a negative difference negative.
  return static_cast<int32_t>(diff / static_cast<ptrdiff_t>(size));
}

namespace {
template <class T>
bool InRange(T v, T a, T b) {
  // A NaN operand fails the comparisons and gives false.
  return a <= b ? a <= v && v <= b : b <= v && v <= a;
}
}  // namespace

bool IsIntegerInRange(int32_t v, int32_t a, int32_t b) { return InRange(v, a, b); }
bool IsLongWordInRange(uint32_t v, uint32_t a, uint32_t b) { return InRange(v, a, b); }
bool IsSingleInRange(float v, float a, float b) { return InRange(v, a, b); }
bool IsDoubleInRange(double v, double a, double b) { return InRange(v, a, b); }
bool IsExtendedInRange(long double v, long double a, long double b) { return InRange(v, a, b); }

void IntQuickSort(int32_t* values, int32_t count) {
  if (values && count >= 2) IntQuickSortRange(values, 0, count - 1);
}

void IntQuickSortRange(int32_t* values, int32_t low, int32_t high) {
  while (low < high) {
    int32_t i = low, j = high;
    // The 64-bit sum cannot overflow for large indexes.
    const int32_t pivot = values[(static_cast<int64_t>(low) + high) / 2];
    // Strict comparisons stop both scans on values equal to the pivot, which keeps them inside the
    // range.
    while (i <= j) {
      while (values[i] < pivot) ++i;
      while (values[j] > pivot) --j;
      if (i <= j) std::swap(values[i++], values[j--]);
    }
    // Recursion takes the left part, and the loop continues with the right.
    if (low < j) IntQuickSortRange(values, low, j);
    low = i;
  }
}
