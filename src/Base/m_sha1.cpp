/*
 * Computes a SHA-1 digest of a memory buffer in a single call. SHA1Buffer sets the start state,
 * hashes the whole 64-byte blocks straight from the caller's memory, then pads the remaining bytes
 * in the context's own block and writes the digest. The context lives on the stack of that call,
 * so concurrent calls share no state.
 */
#include "Base/m_sha1.h"

#include <cstring>

namespace {

struct TSHA1Context {
  uint32_t state[5];
  uint32_t work[80];
  uint8_t block[128];  // room for the one or two final blocks
};

// n must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined.
constexpr uint32_t Rol(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void SHA1Init(TSHA1Context& ctx) {
  ctx.state[0] = 0x67452301u;
  ctx.state[1] = 0xEFCDAB89u;
  ctx.state[2] = 0x98BADCFEu;
  ctx.state[3] = 0x10325476u;
  ctx.state[4] = 0xC3D2E1F0u;
}

void SHA1Transform(TSHA1Context& ctx, const uint8_t* block) {
  uint32_t* w = ctx.work;
  // Building words from single bytes gives the same result on any host byte order: 61 62 63 80
  // becomes 0x61626380.
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
           uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
  for (int i = 16; i < 80; ++i) w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

  uint32_t a = ctx.state[0], b = ctx.state[1], c = ctx.state[2], d = ctx.state[3],
           e = ctx.state[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    // The sum relies on unsigned arithmetic wrapping at 32 bits.
    const uint32_t t = Rol(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = Rol(b, 30);
    b = a;
    a = t;
  }
  // Adding to the previous state chains the blocks, so they must be hashed in order.
  ctx.state[0] += a;
  ctx.state[1] += b;
  ctx.state[2] += c;
  ctx.state[3] += d;
  ctx.state[4] += e;
}

void SHA1HashBlocks(TSHA1Context& ctx, const uint8_t* data, uint64_t blocks) {
  for (uint64_t i = 0; i < blocks; ++i) SHA1Transform(ctx, data + 64 * i);
}

// The tail, 0x80, zeros and the big-endian bit length: one block when the
// tail leaves 8 bytes for the length after the marker (tail <= 55), else two.
void SHA1PadFinal(TSHA1Context& ctx, const uint8_t* tail, uint32_t tailLength,
                  uint64_t totalLength) {
  // A tail of 55 fills one block exactly, 55 + 1 + 8 = 64; a tail of 56 would need 65 bytes.
  const uint32_t blocks = tailLength <= 55 ? 1 : 2;
  std::memset(ctx.block, 0, sizeof ctx.block);
  // The guard keeps memcpy from receiving a null tail when the buffer is empty.
  if (tailLength > 0) std::memcpy(ctx.block, tail, tailLength);
  ctx.block[tailLength] = 0x80;
  const uint64_t bits = totalLength * 8;
  uint8_t* end = ctx.block + 64 * blocks;
  // Writes backwards from the end of the last block: 3 bytes are 24 bits, so end[-1] is 0x18 and
  // the seven bytes before it are 0.
  for (int i = 1; i <= 8; ++i) end[-i] = static_cast<uint8_t>(bits >> (8 * (i - 1)));
  SHA1HashBlocks(ctx, ctx.block, blocks);
}

// Words into digest byte order; the work areas held message data: clear them.
void SHA1Final(TSHA1Context& ctx, TSHA1Digest& out) {
  for (int i = 0; i < 5; ++i) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(ctx.state[i] >> 24),
                              static_cast<uint8_t>(ctx.state[i] >> 16),
                              static_cast<uint8_t>(ctx.state[i] >> 8),
                              static_cast<uint8_t>(ctx.state[i])};
    // The copy fixes the order in memory, so on a little-endian host the words differ in value
    // from the state.
    std::memcpy(&out.words[i], bytes, 4);
  }
  std::memset(ctx.work, 0, sizeof ctx.work);
  std::memset(ctx.block, 0, sizeof ctx.block);
}

}  // namespace

void SHA1Buffer(const void* buffer, int64_t length, TSHA1Digest& out) {
  // Clamping comes before the cast, which would turn a negative length into a huge one.
  const uint64_t size = length > 0 ? static_cast<uint64_t>(length) : 0;
  const uint8_t* data = static_cast<const uint8_t*>(buffer);
  TSHA1Context ctx;
  SHA1Init(ctx);
  const uint64_t whole = size / 64;
  SHA1HashBlocks(ctx, data, whole);
  SHA1PadFinal(ctx, data + 64 * whole, static_cast<uint32_t>(size % 64), size);
  SHA1Final(ctx, out);
}

std::string SHA1BufferText(const void* buffer, int64_t length) {
  TSHA1Digest digest;
  SHA1Buffer(buffer, length, digest);
  // The explicit length keeps digest bytes that are 0.
  return std::string(reinterpret_cast<const char*>(digest.words), sizeof digest.words);
}

std::string SHA1HexText(const std::string& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // The unsigned type matters: a negative char would give a negative index into kDigits. The byte
  // 0xA9 becomes "a9".
  for (unsigned char c : digest) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}
