/* A small shared library that the script-library tests bind. */
#include <errno.h>
#include <stdint.h>
#include <string.h>

/* Wraps like the script language does. */
int32_t pl_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }

uint32_t pl_length(const char* s) { return (uint32_t)strlen(s); }

/* Integer and real arguments interleaved: each kind keeps its own order. */
double pl_mix(int32_t a, double x, int64_t b, float y) { return (double)a * x + (double)b * (double)y; }

float pl_half(float x) { return x / 2.0f; }

void pl_twice(int32_t* n, double* d, float* f) {
  *n *= 2;
  *d *= 2.0;
  *f *= 2.0f;
}

uint8_t pl_negative(int64_t v) { return v < 0; }

int16_t pl_narrow(int32_t v) { return (int16_t)v; }

int32_t pl_fail(int32_t code) {
  errno = code;
  return -1;
}
