/*
 * Checks how a fixed moment is written by pattern, and that the fields of the current time are in
 * range.
 */
#include <gtest/gtest.h>

#include "Base/m_datetime.h"

TEST(DateTimeToText, PatternsOfTheScreenshotNames) {
  TDateTime t;
  t.year = 2005;
  t.month = 3;
  t.day = 7;
  t.hour = 14;
  t.minute = 5;
  t.second = 9;
  t.millisecond = 42;
  // Small values make the padding visible: nn gives 05 and n gives 5, zzz gives 042 and z gives
  // 42. A single y still gives two digits.
  struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"yyyymmdd", "20050307"}, {"hhnnsszzz", "140509042"}, {"yy-m-d", "05-3-7"},
      {"h:n:s.z", "14:5:9.42"}, {"[dd/mm]", "[07/03]"},     {"", ""},
      {"d.y!", "7.05!"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeToText(c.pattern, t), c.text) << c.pattern;
}

TEST(CurrentDateTime, FieldsAreInRange) {
  TDateTime t = CurrentDateTime();
  EXPECT_GE(t.year, 2020);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
  EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
}
