#include "world/p_udmf.h"

void P_ConvertUDMFMap(std::string_view) {}
