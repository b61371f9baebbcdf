// Small text helpers of the script language (ASCII only, locale-free).
#pragma once

#include <string>

bool PL_IsSpace(char c);
std::string PL_UpperCase(std::string s);
std::string PL_LowerCase(std::string s);
std::string PL_Trim(const std::string& s);
