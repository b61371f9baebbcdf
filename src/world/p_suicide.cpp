#include "world/p_suicide.h"

void P_CmdSuicide(const std::string&, const std::string&) {}
