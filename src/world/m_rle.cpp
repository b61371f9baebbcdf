/*
 * Packs byte tables by replacing long repeats with a value and a count, and unpacks them again
 * with bounds checks against damaged input. The whole-buffer functions split the work into
 * length-prefixed chunks and hand each to the chunk functions. Literals and runs share one stream
 * without a marker between them, so the decoder can tell a run only from the position list behind
 * the stream. Both directions must therefore agree on the count format and on the reversed order
 * of that list.
 */
#include "world/m_rle.h"

#include <cstring>

#include "Base/m_mem.h"
#include "resources/m_lebytes.h"

namespace {

constexpr int32_t RUN_MIN = 5;  // shorter runs stay literals
// Each run consumes at least 5 input bytes, so a full piece of 65530 bytes yields at most 13106
// runs; the list has room for 13107.
constexpr int32_t MAXRUNS = RLE_PIECE / RUN_MIN + 1;

// The run positions of one piece, in the order the runs were found.
class TRunList {
 public:
  TRunList() : data_(static_cast<uint16_t*>(MemAlloc(MAXRUNS * sizeof(uint16_t)))) {}
  ~TRunList() {
    void* p = data_;
    MemRelease(p, MAXRUNS * sizeof(uint16_t));
  }
  TRunList(const TRunList&) = delete;
  TRunList& operator=(const TRunList&) = delete;
  uint16_t* data_;
};

}  // namespace

int32_t M_RLECompressBound(int32_t size) {
  if (size <= 0) return 0;
  return size + 4 * ((size + RLE_PIECE - 1) / RLE_PIECE);
}

uint16_t M_RLECompressChunk(const uint8_t* piece, uint8_t* out, int32_t n) {
  TRunList runs;
  int32_t numruns = 0;
  int32_t at = 2;
  int32_t i = 0;
  while (i < n) {
    const uint8_t b = piece[i];
    out[at++] = b;
    int32_t e = i + 1;
    while (e < n && e < i + RUN_MIN && piece[e] == b) e++;
    if (e - i < RUN_MIN) {
      i++;
      continue;
    }
    while (e < n && piece[e] == b) e++;
    // The recorded position is that of the count byte, just after the value byte already written.
    // A piece of five equal bytes puts the value at 2, count 4 at 3 and list entry 3 at 4, so S is
    // 4 and the chunk takes 6 bytes.
    runs.data_[numruns++] = static_cast<uint16_t>(at);
    const int32_t count = e - i - 1;
    if (count < 256) out[at++] = static_cast<uint8_t>(count);
    else {
      // A run has at least 4 repeats after its first byte, so a count byte of 0 is free to
      // announce a 16-bit count: 300 equal bytes store 0, then 299.
      out[at++] = 0;
      PutLE16(out + at, count);
      at += 2;
    }
    i = e;
  }
  PutLE16(out, at);
  // The latest run's position comes first.
  for (int32_t r = numruns - 1; r >= 0; r--) {
    PutLE16(out + at, runs.data_[r]);
    at += 2;
  }
  return static_cast<uint16_t>(at);
}

uint16_t M_RLEDecompressChunk(const uint8_t* chunk, uint8_t* out, int32_t length) {
  if (length < 2) return 0;
  const int32_t s = GetLE16(chunk);
  if (s < 2 || s > length || (length - s) % 2 != 0) return 0;
  int32_t cur = 2;
  int32_t made = 0;
  auto literals = [&](int32_t end) {
    const int32_t n = end - cur;
    if (made + n > RLE_CHUNK_OUT) return false;
    std::memcpy(out + made, chunk + cur, static_cast<size_t>(n));
    made += n;
    return true;
  };
  // The list holds the first run last.
  for (int32_t at = length - 2; at >= s; at -= 2) {
    const int32_t p = GetLE16(chunk + at);
    // The value byte must lie at or after cur, which keeps runs from overlapping and the literal
    // length from going negative.
    if (p <= cur || p >= s || !literals(p - 1)) return 0;
    const uint8_t value = chunk[p - 1];
    int32_t count = chunk[p];
    cur = p + 1;
    if (count == 0) {
      if (p + 2 >= s) return 0;
      count = GetLE16(chunk + p + 1);
      cur = p + 3;
    }
    if (made + count + 1 > RLE_CHUNK_OUT) return 0;
    std::memset(out + made, value, static_cast<size_t>(count) + 1);
    made += count + 1;
  }
  if (!literals(s)) return 0;
  return static_cast<uint16_t>(made);
}

int32_t M_RLECompress(const uint8_t* source, uint8_t* dest, int32_t size) {
  int32_t written = 0;
  for (int32_t start = 0; start < size; start += RLE_PIECE) {
    const int32_t n = size - start < RLE_PIECE ? size - start : RLE_PIECE;
    const uint16_t length = M_RLECompressChunk(source + start, dest + written + 2, n);
    PutLE16(dest + written, length);
    written += length + 2;
  }
  return written;
}

int32_t M_RLEDecompress(const uint8_t* source, uint8_t* dest, int32_t codedsize, int32_t destsize) {
  void* work = MemAlloc(RLE_CHUNK_OUT);
  auto* out = static_cast<uint8_t*>(work);
  int32_t made = 0;
  int32_t pos = 0;
  while (codedsize - pos >= 2) {
    const int32_t length = GetLE16(source + pos);
    if (length > codedsize - pos - 2) break;
    const int32_t n = M_RLEDecompressChunk(source + pos + 2, out, length);
    if (n == 0) break;
    if (n > destsize - made) {
      made += n;
      break;
    }
    std::memcpy(dest + made, out, static_cast<size_t>(n));
    made += n;
    pos += length + 2;
  }
  MemRelease(work, RLE_CHUNK_OUT);
  return made;
}
