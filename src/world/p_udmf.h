// Text maps: a TEXTMAP after the map marker is converted to binary map lumps.
#pragma once

#include <string_view>

// Converts the map when it is a text map; a binary map is left alone. Nothing yet.
void P_ConvertUDMFMap(std::string_view mapname);
