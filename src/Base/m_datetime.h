// The local date and time, and its text by a date-time pattern.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TDateTime {
  int32_t year = 0, month = 0, day = 0;
  int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

TDateTime CurrentDateTime();

// Pattern letters: yyyy or yy (year), mm or m (month), dd or d (day), hh or h
// (24-hour), nn or n (minute), ss or s (second), zzz or z (millisecond); the
// doubled forms are zero-padded. Any other character is copied.
std::string DateTimeToText(std::string_view format, const TDateTime& t);
