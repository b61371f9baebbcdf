/*
 * Turns a RIFF WAVE image into a format record and its samples by two routes that share the
 * little-endian readers, the chunk id test and TakeFormat. The stream route walks from chunk to
 * chunk and copies the samples into a zone block; the memory route probes word by word and only
 * notes where the samples lie. Both gather what they find in a local copy, which replaces the
 * caller's record once a PCM fmt chunk and a data chunk have been found, in either order.
 */
#include "sound/i_sfxformat.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/z_zone.h"

namespace {

constexpr int32_t MINWAVSIZE = 26;
constexpr int32_t MINFMTSIZE = 14;
constexpr int32_t FMTRECORDSIZE = 18;

// The top byte is widened to unsigned before its shift, because 0x80 or more moved up 24 bits does
// not fit a signed int.
uint32_t LE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// `count` bytes from `position`; those past the end read as 0.
void CopyInside(const uint8_t* data, int64_t size, int64_t position, uint8_t* out, int32_t count) {
  std::memset(out, 0, static_cast<size_t>(count));
  if (position < 0 || position >= size) return;
  const int64_t n = std::min<int64_t>(count, size - position);
  std::memcpy(out, data + position, static_cast<size_t>(n));
}

bool IsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// The format record of a fmt chunk; false for anything but PCM.
bool TakeFormat(const uint8_t* record, sfxformat_t& format) {
  if (LE16(record) != WAVE_FORMAT_PCM) return false;
  format.formattag = WAVE_FORMAT_PCM;
  format.channels = static_cast<uint8_t>(LE16(record + 2));
  format.samplespersec = static_cast<int32_t>(LE32(record + 4));
  format.avgbytespersec = static_cast<int32_t>(LE32(record + 8));
  format.bitspersample = static_cast<uint8_t>(LE16(record + 14));
  return true;
}

}  // namespace

bool I_ReadWavStream(TDStream& stream, std::string_view name, sfxformat_t& format, void** data) {
  const int64_t size = stream.Size();
  if (size < MINWAVSIZE) {
    I_Warning("CacheSFX(): Sound %s.wav has invalid size\r\n", name);
    return false;
  }
  uint8_t header[12] = {};
  stream.Seek(0, 0);
  stream.Read(header, 12);
  if (!IsId(header, "RIFF")) {
    I_Warning("CacheSFX(): Sound %s.wav has invalid header\r\n", name);
    return false;
  }
  if (!IsId(header + 8, "WAVE")) {
    I_Warning("CacheSFX(): Sound %s.wav has not the WAVE file indicator\r\n", name);
    return false;
  }
  sfxformat_t found = format;
  bool hasformat = false, hasdata = false;
  int64_t position = 12;
  while (position < size - 8) {
    uint8_t chunk[8] = {};
    // Seeking anew on each pass makes the walk independent of what the last pass read: the fixed
    // 18-byte fmt read runs two bytes past a 16-byte chunk.
    stream.Seek(static_cast<int32_t>(position), 0);
    stream.Read(chunk, 8);
    const uint32_t chunksize = LE32(chunk + 4);
    const int64_t body = position + 8;
    if (IsId(chunk, "fmt ")) {
      if (chunksize < MINFMTSIZE && !hasformat) {
        I_Warning("CacheSFX(): Sound %s.wav has invalid fmt CHUNK\r\n", name);
        break;
      }
      uint8_t record[FMTRECORDSIZE] = {};
      stream.Read(record, FMTRECORDSIZE);
      if (!TakeFormat(record, found)) {
        I_Warning("CacheSFX(): Sound %s.wav is not a WAV file\r\n", name);
        break;
      }
      hasformat = true;
      // Sizes are unsigned: the next chunk always lies beyond this one.
      position = body + chunksize;
    } else if (IsId(chunk, "data") && !hasdata) {
      // Checked before the allocation, so a damaged size field cannot ask for more bytes than the
      // file still holds.
      if (chunksize > size - body) {
        I_Warning("CacheSFX(): Sound %s.wav has invalid data CHUNK\r\n", name);
        break;
      }
      Z_Malloc(static_cast<int32_t>(chunksize), ZONE_SOUND, data);
      stream.Read(*data, static_cast<int32_t>(chunksize));
      found.length = static_cast<int32_t>(chunksize);
      found.offset = 0;
      hasdata = true;
      position = body + chunksize;
    } else {
      // An unknown chunk is not skipped by its size: the walk creeps through it two bytes at a
      // time until an id matches.
      position += 2;
    }
    if (hasformat && hasdata) {
      found.source = SFXSOURCE_EXTERNAL;
      format = found;
      return true;
    }
  }
  // Reached with samples in hand when a data chunk came but no usable fmt chunk did. Any block
  // found in `data` is freed, so it must be null or a zone block on entry.
  if (*data) Z_Free(*data);
  return false;
}

bool I_ParseRiffLump(const uint8_t* data, int32_t size, std::string_view name, sfxformat_t& format) {
  format.length = 0;
  if (size < MINWAVSIZE) {
    I_Warning("CacheSFX(): Sound %s has invalid size\r\n", name);
    return false;
  }
  if (!IsId(data + 8, "WAVE")) {
    I_Warning("CacheSFX(): Sound %s has not the WAVE file indicator\r\n", name);
    return false;
  }
  sfxformat_t found = format;
  bool hasformat = false, hasdata = false;
  // Stops the probe where a whole chunk header still fits, even one read two bytes further on:
  // size 100 gives (25 - 2) * 4 = 92, so the last probe is 88 and its later header ends at 98.
  const int64_t end = (static_cast<int64_t>(size / 4) - 2) * 4;
  for (int64_t probe = 8; probe < end;) {
    // A chunk header on the word, else two bytes on (after an 18-byte fmt).
    int64_t header = probe;
    uint8_t chunk[8];
    CopyInside(data, size, header, chunk, 8);
    if (!IsId(chunk, "fmt ") && !IsId(chunk, "data")) CopyInside(data, size, header += 2, chunk, 8);
    const uint32_t chunksize = LE32(chunk + 4);
    const int64_t body = header + 8;
    if (IsId(chunk, "fmt ") && !hasformat) {
      if (chunksize < MINFMTSIZE) {
        I_Warning("CacheSFX(): Sound %s has invalid fmt CHUNK\r\n", name);
        return false;
      }
      uint8_t record[FMTRECORDSIZE];
      CopyInside(data, size, body, record, FMTRECORDSIZE);
      if (!TakeFormat(record, found)) {
        I_Warning("CacheSFX(): Sound %s is not a WAV file\r\n", name);
        return false;
      }
      hasformat = true;
      // Rounding down keeps the probe on the word grid. An 18-byte fmt at 12 has its body at 20,
      // so the probe goes to 36 and finds the data header two bytes on, at 38.
      probe = body + (chunksize / 4) * 4;
    } else if (IsId(chunk, "data") && !hasdata) {
      if (chunksize > size - body) {
        I_Warning("CacheSFX(): Sound %s has invalid data CHUNK\r\n", name);
        return false;
      }
      found.length = static_cast<int32_t>(chunksize);
      found.offset = static_cast<int32_t>(body);
      hasdata = true;
      // Without a fmt chunk so far the probe goes on through the samples themselves, since the fmt
      // chunk may follow them.
      probe = body;
    } else {
      probe += 4;
    }
    if (hasformat && hasdata) {
      found.source = SFXSOURCE_LUMP;
      format = found;
      return true;
    }
  }
  return false;
}
