// Patch files: the dehacked subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The five start-up texts patch files may set; printed at start-up.
constexpr int32_t NUMSTARTUPTEXTS = 5;
extern std::array<std::string, NUMSTARTUPTEXTS> DEH_StartUpTexts;

void DEH_Init();
// Parses the lump of that name as a patch; false when there is none.
bool DEH_ParseLumpName(std::string_view name);
// Parses the file as a patch; false when it cannot be read.
bool DEH_ParseFile(std::string_view name);
void DEH_ShutDown();
