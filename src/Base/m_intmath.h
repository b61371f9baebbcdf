// Small integer helpers: minimum, maximum, clamps, shifts, range tests, sort.
#pragma once

#include <cstddef>
#include <cstdint>

int32_t IntMin(int32_t a, int32_t b);
int32_t IntMax(int32_t a, int32_t b);
int32_t IntMax3(int32_t a, int32_t b, int32_t c);
// `low` when v < low, else the smaller of v and high (so low wins over high).
int32_t IntClamp(int32_t v, int32_t low, int32_t high);
// The smaller of v and high when v > low, else low.
int32_t IntClampAlt(int32_t v, int32_t low, int32_t high);
int32_t Int64ClampToInt(int64_t v, int64_t low, int64_t high);
int32_t IntSign(int32_t v);
float AbsSingle(float x);

// Shift counts are taken modulo 32.
int32_t ShiftLeftInt(int32_t v, int32_t n);
uint32_t ShiftLeftWord(uint32_t v, int32_t n);
int32_t ShiftRightArith(int32_t v, int32_t n);
int32_t ShiftRight3(int32_t v);
int32_t ShiftRight8(int32_t v);
int32_t ShiftRight14(int32_t v);

int32_t IncAndGet(int32_t& v, int32_t delta);

// The index of an element from its address.
int32_t PointerIndex(const void* p, const void* base, size_t size);

// Bounds included, in either order.
bool IsIntegerInRange(int32_t v, int32_t a, int32_t b);
bool IsLongWordInRange(uint32_t v, uint32_t a, uint32_t b);
bool IsSingleInRange(float v, float a, float b);
bool IsDoubleInRange(double v, double a, double b);
bool IsExtendedInRange(long double v, long double a, long double b);

// Ascending, in place, not stable.
void IntQuickSort(int32_t* values, int32_t count);
void IntQuickSortRange(int32_t* values, int32_t low, int32_t high);
