/*
 * Checks text formatting and the console and error routines that print or throw formatted text.
 * FormatText is called directly and its result compared with the exact text. The printing tests
 * hold a TCapturePrint, which collects what would otherwise reach standard output for as long as
 * it is in scope. I_Error is followed through the TFatalError it throws, whose what() carries the
 * message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_format.h"
#include "support/test_support.h"

TEST(FormatText, Directives) {
  EXPECT_EQ(FormatText("%d lumps", 12), "12 lumps");
  EXPECT_EQ(FormatText("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042");
  // The star takes its number from the argument before the value, so 4 is the precision and 7 the
  // value, padded with zeros to four digits.
  EXPECT_EQ(FormatText("%.*d", 4, 7), "0007");
  EXPECT_EQ(FormatText("%d", int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(FormatText("%*d", int64_t{4}, int64_t{3}), "   3");
  // An int is read as 32 bits here, giving 2^32 - 1; the int64_t -1 in a later test gives 2^64 -
  // 1, so the argument's own width decides.
  EXPECT_EQ(FormatText("%u", -1), "4294967295");
  EXPECT_EQ(FormatText("%x %X %08x", 255, 255u, 0xbeefu), "ff FF 0000beef");
  EXPECT_EQ(FormatText("%s=%s", "a", std::string("b")), "a=b");
  EXPECT_EQ(FormatText("%.2s|%4s|%-4s|", "abcdef", "ab", "ab"), "ab|  ab|ab  |");
  EXPECT_EQ(FormatText("%c%c", 'o', 'k'), "ok");
  EXPECT_EQ(FormatText("100%%"), "100%");
  EXPECT_EQ(FormatText("%ld %I64d", 5L, int64_t{6}), "5 6");
}

TEST(FormatText, FloatsUseDotWhateverTheLocale) {
  EXPECT_EQ(FormatText("%f", 1.5), "1.500000");
  EXPECT_EQ(FormatText("%.2f", 2.0f / 3.0f), "0.67");
  EXPECT_EQ(FormatText("%g", 0.0001), "0.0001");
  EXPECT_EQ(FormatText("%e", 12345.0), "1.234500e+04");
  EXPECT_EQ(FormatText("%8.3f", -3.14159), "  -3.142");
}

TEST(FormatText, MismatchIsReportedNotMisread) {
  // A mismatch puts the directive's letter and either the text passed or the argument's type into
  // the result, instead of reading the value as another type.
  EXPECT_EQ(FormatText("%d", "text"), "%!d(text)");
  EXPECT_EQ(FormatText("%s", 5), "%!s(int)");
  EXPECT_EQ(FormatText("%d and %d", 1), "1 and %!d(missing)");
  EXPECT_EQ(FormatText("%f", 3), "%!f(int)");
}

TEST(FormatText, ExtremeFieldsAreCutNotOverflowed) {
  // Width and precision stop at 2^20 = 1048576 characters, however many digits the directive has.
  EXPECT_EQ(FormatText("%99999999999999999999999d", 1).size(), size_t{1} << 20);
  // INT64_MIN has no positive counterpart in 64 bits, so a negative star width must be cut without
  // simply negating it.
  EXPECT_EQ(FormatText("%*d", INT64_MIN, 1).size(), size_t{1} << 20);
  EXPECT_EQ(FormatText("%.99999999999999999999999d", 1).size(), size_t{1} << 20);
  // Decimals stop at 4000, so the length is one digit, the dot and 4000 decimals: 4002.
  EXPECT_EQ(FormatText("%.*f", int64_t{1} << 40, 1.0L).size(), 4002u);
  // The widest float text there is: 4933 integer digits and 4000 decimals.
  EXPECT_EQ(FormatText("%.*f", 4000, std::numeric_limits<long double>::max()).size(), 8934u);
  EXPECT_EQ(FormatText("%d", INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(FormatText("%u", int64_t{-1}), "18446744073709551615");
}

TEST(FormatText, UnknownAndUnfinishedDirectivesStayLiteral) {
  EXPECT_EQ(FormatText("50%"), "50%");
  // The unknown %y takes no argument, so 3 is still there for %d.
  EXPECT_EQ(FormatText("%y%d", 3), "%y3");
  EXPECT_EQ(FormatText("%5", 3), "%5");
}

TEST(ConsolePrint, HookTakesEverythingAndNothingAddsLineEnds) {
  TCapturePrint capture;
  ConsolePrint("abc");
  ConsolePrintf("%d\r\n", 5);
  EXPECT_EQ(capture.Text(), "abc5\r\n");
}

TEST(ConsolePrint, WithAHookNothingReachesStandardOutput) {
  {
    TCapturePrint capture;
    ::testing::internal::CaptureStdout();
    ConsolePrint("hooked\r\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(capture.Text(), "hooked\r\n");
  }
  // The hook must be gone once the capture leaves its scope, or the plain text below would not
  // reach standard output.
  ASSERT_EQ(PrintHook, nullptr);
  ::testing::internal::CaptureStdout();
  ConsolePrint("plain");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "plain");
}

TEST(I_Error, MessageOnlyFormIsLiteral) {
  try {
    // With no further arguments the text is not parsed, so the percent sign before " done"
    // survives.
    I_Error("X(): 100% done");
    FAIL();
  } catch (const TFatalError& e) {
    EXPECT_STREQ(e.what(), "X(): 100% done");
  }
  EXPECT_THROW(I_Error("X(): %d", 5), TFatalError);
}

TEST(I_Warning, PrintsWithItsPrefix) {
  TCapturePrint capture;
  I_Warning("W(): %s\r\n", "odd");
  EXPECT_EQ(capture.Text(), "I_Warning: W(): odd\r\n");
}
