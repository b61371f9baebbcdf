/*
 * Matches the CRC-32 text of a data file to an edition number, which then selects the end screen.
 * Until start-up stores a result in TZ_Edition it stays unknown, and the fallback screen is shown.
 */
#include "resources/tz_release.h"

#include <array>
#include <cstring>

#include "Base/m_strings.h"
#include "resources/tz_endscreens.h"

int32_t TZ_Edition = TZ_UNKNOWNEDITION;

namespace {

// The position is the edition number, so the order must not change.
constexpr std::array<const char*, 6> kEditionCRCs = {"745cf789", "f7d737a5", "681b6be8",
                                                     "4947eb68", "593759be", "67f5000c"};

}  // namespace

int32_t TZ_EditionForCRC(std::string_view crc) {
  const std::string wanted = UpperCaseAscii(crc);
  for (int32_t i = 0; i < static_cast<int32_t>(kEditionCRCs.size()); i++)
    if (UpperCaseAscii(kEditionCRCs[i]) == wanted) return i;
  return TZ_UNKNOWNEDITION;
}

const uint8_t* TZ_EndScreenForEdition(int32_t edition) {
  if (edition < 0 || edition >= TZ_UNKNOWNEDITION) edition = 1;
  return TZ_EndScreenData(edition);
}

const uint8_t* TZ_GetEndScreen() { return TZ_EndScreenForEdition(TZ_Edition); }

std::string TZ_NameFromChar32(const uint8_t* bytes) {
  // A name that fills all 32 bytes has no NUL.
  const void* nul = std::memchr(bytes, 0, 32);
  const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes) : 32;
  return std::string(reinterpret_cast<const char*>(bytes), length);
}
