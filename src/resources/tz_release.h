// Which release of the game's data file is loaded, the closing text screen
// that goes with it, and the fixed-width names of the data file's records.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t TZ_UNKNOWNEDITION = 6;
constexpr int32_t TZ_ENDSCREENSIZE = 4000;  // 80 x 25 cells of character and attribute

// The release kept for the run; start-up sets it from TZ_EditionForCRC.
extern int32_t TZ_Edition;

// 0-5 for the known CRC-32 texts of the data file (any case), else 6.
int32_t TZ_EditionForCRC(std::string_view crc);
// The 4000-byte end screen of TZ_Edition.
const uint8_t* TZ_GetEndScreen();
// The same for any release number; numbers outside 0-5 show release 1's.
const uint8_t* TZ_EndScreenForEdition(int32_t edition);

// The bytes up to the first NUL, at most 32.
std::string TZ_NameFromChar32(const uint8_t* bytes);
