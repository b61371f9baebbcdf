/*
 * Pins down how lump names are stored, compared and hashed, and how they are made from strings and
 * file paths. A name is eight bytes padded with NULs; equality looks at the full eight while the
 * hash ends at the first NUL.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/w_names.h"
#include "support/test_support.h"

namespace {

// The explicit length keeps the padding NULs, so they are compared as well.
std::string Bytes(const name8_t& n) { return std::string(reinterpret_cast<const char*>(n.c), 8); }

TEST(LumpNames, UpperCasingTouchesOnlyAsciiLetters) {
  const struct {
    std::string given, stored;
  } cases[] = {
      {"map01", std::string("MAP01\0\0\0", 8)},
      {"f_start", std::string("F_START\0", 8)},
      {"eightchr", "EIGHTCHR"},
      {"ninechars", "NINECHAR"},  // cut: callers decide whether that is allowed
      {"\xe9t\xe9", std::string("\xe9T\xe9\0\0\0\0\0", 8)},
      {"[]{}`~@", std::string("[]{}`~@\0", 8)},
      {"", std::string(8, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(Bytes(UpperName8(c.given)), c.stored) << c.given;
}

TEST(LumpNames, EqualityUsesAllEightBytes) {
  EXPECT_EQ(UpperName8("abc"), UpperName8("ABC"));
  EXPECT_NE(UpperName8("ABC"), UpperName8("ABD"));
  EXPECT_NE(UpperName8("ABCDEFGH"), UpperName8("ABCDEFGI"));
  name8_t tail = UpperName8("ABC");
  tail.c[6] = 'X';  // bytes after the NUL still count
  EXPECT_NE(tail, UpperName8("ABC"));
}

TEST(LumpNames, HashUsesUnsignedBytesAndStopsAtNul) {
  EXPECT_EQ(Name8Hash(name8_t{}), 177573u);
  EXPECT_EQ(Name8Hash(UpperName8("A")), 177573u + 'A');
  EXPECT_EQ(Name8Hash(UpperName8("AB")), (177573u + 'A') * 33u + 'B');
  // A byte of 128 or more adds its unsigned value.
  EXPECT_EQ(Name8Hash(stringtochar8("\x80")), 177573u + 128u);
  EXPECT_EQ(Name8Hash(stringtochar8("A\xff")), (177573u + 'A') * 33u + 255u);
  name8_t tail = UpperName8("AB");
  tail.c[5] = 'Z';
  // Two names that differ only behind the NUL share a hash but are not equal. The reverse never
  // happens, as hash containers require.
  EXPECT_EQ(Name8Hash(tail), Name8Hash(UpperName8("AB")));
  EXPECT_EQ(std::hash<name8_t>()(UpperName8("AB")), Name8Hash(UpperName8("AB")));
}

TEST(LumpNames, StringConversions) {
  EXPECT_EQ(Bytes(stringtochar8("lower")), std::string("lower\0\0\0", 8));
  EXPECT_EQ(char8tostring(stringtochar8("EIGHTCHR")), "EIGHTCHR");
  // Conversion back to a string stops at the first NUL, so CD is lost.
  EXPECT_EQ(char8tostring(stringtochar8(std::string("AB\0CD", 5))), "AB");
  EXPECT_EQ(char8tostring(name8_t{}), "");
  try {
    // Nine characters are fatal here, whereas UpperName8 silently cuts them to eight.
    stringtochar8("NINECHARS");
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "stringtochar8(): length of NINECHARS is > 8");
  }
}

TEST(LumpNames, FileBase) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {{"MAP01.LMP", "MAP01"},     {"data\\sounds\\blast.wav", "BLAST"},
               {"/tmp/x/readme", "README"}, {"dir.d/name.tar.gz", "NAME"},
               {"folder/", ""},             {"eightchr.lmp", "EIGHTCHR"}};
  // The base starts after the last slash or backslash and ends at the first dot after it:
  // dir.d/name.tar.gz gives NAME. The dot in the directory part does not count.
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileBase(c.path), c.base) << c.path;
    EXPECT_EQ(ExtractFileBaseChar8(c.path), UpperName8(c.base)) << c.path;
  }
  try {
    // LONGNAME1 has nine characters, one more than a lump name can hold.
    ExtractFileBase("C:\\WADS\\LONGNAME1.LMP");
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "ExtractFileBase(): Filename base of C:\\WADS\\LONGNAME1.LMP >8 chars");
  }
}

}  // namespace
