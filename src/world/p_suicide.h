// The console command "suicide": the console player's ship dies.
#pragma once

#include <string>

// Nothing yet.
void P_CmdSuicide(const std::string& parm1, const std::string& parm2);
