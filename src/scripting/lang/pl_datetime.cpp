/*
 * Converts between calendar dates or clock times and one double, whose whole part counts days from
 * 1899-12-30 and whose fraction is the part of the day. Encoding checks its ranges and reports
 * failure, while decoding takes any double and clamps huge ones. Parsing a text ends in
 * PL_EncodeDate, and formatting decodes date and time before it hands them to DateTimeToText.
 */
#include "scripting/lang/pl_datetime.h"

#include <cmath>

#include "Base/m_datetime.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years run from March here, so a leap day falls last: January and February count as months 10
  // and 11 of the year before. For 1970-01-01 the year is 1969 and doy 306, and the result is 0.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

constexpr int64_t kEpochShift = 25569;  // 1899-12-30 to 1970-01-01

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Whole days, clamped so that any double decodes without overflow.
int64_t WholeDays(double v) {
  // The negated test also catches NaN. Flooring below puts -0.25 on day -1, which leaves a time of
  // 0.75, or 18:00.
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int64_t>(std::floor(v));
}

}  // namespace

bool PL_EncodeDate(int64_t year, int64_t month, int64_t day, double& out) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  if (day > kDays[month - 1] + (month == 2 && IsLeap(year))) return false;
  out = static_cast<double>(DaysFromCivil(year, month, day) + kEpochShift);
  return true;
}

bool PL_EncodeTime(int64_t hour, int64_t min, int64_t sec, int64_t msec, double& out) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
  out = static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
  return true;
}

void PL_DecodeDate(double value, int64_t& year, int64_t& month, int64_t& day) {
  CivilFromDays(WholeDays(value) - kEpochShift, year, month, day);
}

void PL_DecodeTime(double value, int64_t& hour, int64_t& min, int64_t& sec, int64_t& msec) {
  double frac = value - static_cast<double>(WholeDays(value));
  double whole = std::floor(frac * kMsPerDay + 0.5);
  // A NaN, or a fraction beyond one day as a clamped value leaves, gives 0.
  int64_t ms = whole >= 0 && whole < kMsPerDay ? static_cast<int64_t>(whole) : 0;
  msec = ms % 1000;
  sec = ms / 1000 % 60;
  min = ms / 60000 % 60;
  hour = ms / 3600000;
}

// Day 0 was a Saturday: 13 % 7 + 1 is 7, and day 1 gives 1 for Sunday. Adding 13 keeps the sum
// positive for days before 0.
int64_t PL_DayOfWeek(double value) { return ((WholeDays(value) % 7) + 13) % 7 + 1; }

std::string PL_DateToStr(double value) { return PL_FormatDateTime("yyyy-mm-dd", value); }

bool PL_StrToDate(const std::string& text, double& out) {
  // Leading zeros are not needed, so 2024-2-9 passes; a sixth digit in a part fails, as does text
  // after the day.
  int64_t part[3] = {0, 0, 0};
  size_t i = 0;
  for (int k = 0; k < 3; ++k) {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 5) part[k] = part[k] * 10 + (text[i++] - '0');
    if (i == start) return false;
    if (k < 2 && (i >= text.size() || text[i++] != '-')) return false;
  }
  return i == text.size() && PL_EncodeDate(part[0], part[1], part[2], out);
}

std::string PL_FormatDateTime(const std::string& format, double value) {
  TDateTime t;
  int64_t y, mo, d, h, mi, s, ms;
  PL_DecodeDate(value, y, mo, d);
  PL_DecodeTime(value, h, mi, s, ms);
  t.year = static_cast<int32_t>(y);
  t.month = static_cast<int32_t>(mo);
  t.day = static_cast<int32_t>(d);
  t.hour = static_cast<int32_t>(h);
  t.minute = static_cast<int32_t>(mi);
  t.second = static_cast<int32_t>(s);
  t.millisecond = static_cast<int32_t>(ms);
  return DateTimeToText(format, t);
}
