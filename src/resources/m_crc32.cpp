/*
 * Computes CRC-32 values with zlib and returns them as text. Files are fed through in small
 * blocks, lumps and buffers in one call, and all end in M_CRC32Text. Input that is absent returns
 * a fixed text before any sum is started.
 */
#include "resources/m_crc32.h"

#include <zlib.h>

#include "Base/m_files.h"
#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"

namespace {

const char* const kAbsent = "DEADDEAD";

}  // namespace

std::string M_CRC32Text(uint32_t crc) {
  static const char digits[] = "0123456789abcdef";
  std::string text(8, '0');
  // Fills from the right, since the lowest four bits are the last digit: 0x1A gives "0000001a",
  // with leading zeros kept.
  for (int i = 7; i >= 0; i--, crc >>= 4) text[i] = digits[crc & 15];
  return text;
}

std::string M_CRC32File(std::string_view path) {
  if (!IsFile(path)) return kAbsent;
  TFile file(path, 1);
  uLong crc = crc32(0L, Z_NULL, 0);
  uint8_t block[256];
  for (;;) {
    const int32_t got = file.Read(block, sizeof(block));
    if (file.IOResult() != 0 || got <= 0) break;
    crc = crc32(crc, block, static_cast<uInt>(got));
    // A short block is the last one, which saves another read.
    if (got < static_cast<int32_t>(sizeof(block))) break;
  }
  return M_CRC32Text(static_cast<uint32_t>(crc));
}

std::string M_CRC32Lump(int32_t lump) {
  if (lump < 0) return kAbsent;
  const int32_t size = W_LumpLength(lump);
  void* data = W_CacheLumpNum(lump, ZONE_STATIC);
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(data),
                          static_cast<uInt>(size));
  // The static tag keeps the lump in memory while it is summed; afterwards the zone may purge it
  // again.
  Z_ChangeTag(data, ZONE_CACHE);
  return M_CRC32Text(static_cast<uint32_t>(crc));
}

std::string M_CRC32Buffer(const void* buffer, int32_t length) {
  if (length <= 0) return kAbsent;
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(buffer),
                          static_cast<uInt>(length));
  return M_CRC32Text(static_cast<uint32_t>(crc));
}
