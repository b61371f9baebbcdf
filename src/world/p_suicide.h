// The console command "suicide": the console player's ship dies.
#pragma once

#include <cstdint>
#include <string>

// The damage that kills whatever god mode or invulnerability it has.
constexpr int32_t SUICIDEDAMAGE = 1000;

void P_CmdSuicide(const std::string& parm1, const std::string& parm2);
