// Date and time values of scripts: days since 1899-12-30 with the time of
// day as the fraction.
#pragma once

#include <cstdint>
#include <string>

bool PL_EncodeDate(int64_t year, int64_t month, int64_t day, double& out);
bool PL_EncodeTime(int64_t hour, int64_t min, int64_t sec, int64_t msec, double& out);
void PL_DecodeDate(double value, int64_t& year, int64_t& month, int64_t& day);
void PL_DecodeTime(double value, int64_t& hour, int64_t& min, int64_t& sec, int64_t& msec);
int64_t PL_DayOfWeek(double value);  // 1 = Sunday
// "yyyy-mm-dd" and its reading.
std::string PL_DateToStr(double value);
bool PL_StrToDate(const std::string& text, double& out);
std::string PL_FormatDateTime(const std::string& format, double value);
