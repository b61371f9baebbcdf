/*
 * Runs two in-place byte operations on SSE2 registers, each behind its own switch. A false return
 * means nothing was written, so the caller can run its own loop on the same data.
 */
#include "render_soft/core/r_mmx.h"

#include <emmintrin.h>

#include "Base/m_mem.h"

bool R_MMXAddColor32(uint32_t* texels, uint32_t colour, int32_t count) {
  if (!MMXEnabled) return false;
  // Adding zero changes nothing, so this succeeds for odd counts too.
  if (colour == 0) return true;
  if (count & 1) return false;
  const __m128i add = _mm_set1_epi32(static_cast<int32_t>(colour));
  int32_t i = 0;
  for (; count - i >= 16; i += 16)
    for (int32_t k = 0; k < 16; k += 4) {
      auto* at = reinterpret_cast<__m128i*>(texels + i + k);
      _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), add));
    }
  // The rest goes two texels at a time, which is why odd counts were declined above.
  for (; i < count; i += 2) {
    auto* at = reinterpret_cast<__m128i*>(texels + i);
    _mm_storel_epi64(at, _mm_adds_epu8(_mm_loadl_epi64(at), add));
  }
  return true;
}

bool R_MMXHalveBytes(uint8_t* buffer, int32_t count) {
  if (!AMD3DNowEnabled) return false;
  if (count <= 0) return true;
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; count - i >= 64; i += 64)
    for (int32_t k = 0; k < 64; k += 16) {
      auto* at = reinterpret_cast<__m128i*>(buffer + i + k);
      // Averaging with zero rounds up: 5 becomes 3, where the shift in the last loop gives 2.
      _mm_storeu_si128(at, _mm_avg_epu8(_mm_loadu_si128(at), zero));
    }
  for (; count - i >= 8; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(buffer + i);
    _mm_storel_epi64(at, _mm_avg_epu8(_mm_loadl_epi64(at), zero));
  }
  for (; i < count; i++) buffer[i] = static_cast<uint8_t>(buffer[i] >> 1);
  return true;
}
