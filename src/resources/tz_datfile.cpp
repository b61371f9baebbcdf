/*
 * Decodes the header and directory records from raw little-endian bytes; neither parser checks a
 * length or the magic, so the buffer must hold the full 25 or 46 bytes.
 */
#include "resources/tz_datfile.h"

#include <cstring>

#include "resources/m_lebytes.h"
#include "resources/tz_release.h"

datheader_t TZ_ParseDatHeader(const uint8_t* bytes) {
  datheader_t header;
  std::memcpy(header.magic, bytes, TZ_DATMAGICSIZE);
  header.numentries = GetLE32(bytes + 17);
  header.diroffset = GetLE32(bytes + 21);
  return header;
}

datentry_t TZ_ParseDatEntry(const uint8_t* bytes) {
  datentry_t entry;
  entry.name = TZ_NameFromChar32(bytes);
  entry.offset = GetLE32(bytes + TZ_DATNAMESIZE);
  entry.size = GetLE32(bytes + TZ_DATNAMESIZE + 4);
  return entry;
}
