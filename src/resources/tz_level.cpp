#include "resources/tz_level.h"

// Not built yet: converts nothing and writes no lumps.
bool TZ_ConvertLevel(std::string_view, const uint8_t*, int32_t, TWadWriter&, bool, std::vector<uint8_t>&) {
  return false;
}
