#include "resources/tz_bitmaptable.h"

#include "resources/m_lebytes.h"
#include "resources/tz_datfile.h"
#include "resources/tz_release.h"

tzbitmaprecord_t TZ_ParseBitmapRecord(const uint8_t* bytes) {
  tzbitmaprecord_t record;
  record.name = TZ_NameFromChar32(bytes);
  record.offset = GetLE32(bytes + TZ_DATNAMESIZE);
  record.height = static_cast<int16_t>(GetLE16(bytes + TZ_DATNAMESIZE + 4));
  record.width = static_cast<int16_t>(GetLE16(bytes + TZ_DATNAMESIZE + 6));
  return record;
}
