// Conversions between texts and numbers with the rules the configuration file,
// the console and the definition parsers share. Numbers always use '.' and no
// thousands separator, whatever the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string IntToText(int64_t n);
// Pads in front (before a minus sign too) up to `width`; a longer text stays.
std::string IntToTextZeroPad(int32_t width, int64_t n);
std::string IntToTextSpacePad(int32_t width, int64_t n);

// The exact value of the single in the general format with 15 significant
// digits: 0.1f gives "0.100000001490116", 1e20f "1E20", "INF", "-INF", "NAN".
std::string FloatToText(float x);
// `prec` is the middle of a "%<prec>f" directive, e.g. ".2" or "2.4".
std::string FloatToTextPrec(std::string_view prec, float x);

// Decimal with optional blanks and sign; hexadecimal after '$', 'x', 'X', "0x",
// "0X"; '#' before a number. Anything else (or outside int32) gives 0 / `def`.
int32_t TextToInt(std::string_view text);
int32_t TextToIntDef(std::string_view text, int32_t def);
// Read as a 64-bit number (hexadecimal up to 16 digits), keeping its low 32
// bits: "$FFFFFFFF" gives -1. "0x" and '#' as above, no "-0x"; else 0.
int32_t TextToIntBits(std::string_view text);

// ',' or '.' as the decimal mark; a text with both is not a number.
long double TextToFloat(std::string_view text);
float TextToFloatDef(std::string_view text, float def);

// True for "TRUE", "YES" and "1" after trimming and upper-casing.
bool TextToBool(std::string_view text);
std::string BoolToText(bool b);
int32_t BoolToInt(bool b);

int32_t IfThenInt(bool c, int32_t a, int32_t b);
std::string IfThenText(bool c, std::string_view a, std::string_view b);

bool IsDigitChar(char c);
bool IsDigitsText(std::string_view text);
bool IsIntegerText(std::string_view text);
bool IsFloatText(std::string_view text);
