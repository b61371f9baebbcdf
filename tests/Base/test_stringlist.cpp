/*
 * Tests a list of strings in which each entry may carry an object pointer. Entries can be edited
 * one by one, or replaced all at once by splitting a text, a stream or a file into lines; saving
 * joins them again with CR LF. Bad indexes and failed loads leave the list unchanged, while a
 * successful load of nothing empties it. Most checks turn the list into a vector, so that order
 * and content are compared together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Base/m_mem.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "support/test_support.h"

namespace {

// Takes the base class, so it works through the general interface and copies each string out.
std::vector<std::string> Entries(const TDStrings& list) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < list.Count(); ++i) v.push_back(list.Get(i));
  return v;
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(StringList, EditingKeepsObjects) {
  TDStringList list;
  // The list only borrows these pointers. Both objects are destroyed before the list, so its
  // destructor must not use them.
  TInteger one(1), two(2);
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.AddObject("b", &one), 1);
  EXPECT_EQ(list.AddFmt("c%d", 3), 2);
  list.Put(0, "first");
  EXPECT_EQ(list.Get(0), "first");
  list.Put(1, "bee");
  EXPECT_EQ(list.GetObject(1), &one);
  list.PutObject(2, &two);
  // Strings and objects trade places together: "bee" takes &one to index 2, and "c3" brings &two
  // to index 1.
  list.Exchange(1, 2);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"first", "c3", "bee"}));
  EXPECT_EQ(list.GetObject(1), &two);
  EXPECT_EQ(list.GetObject(2), &one);
  // The moved entry is taken out and put in at 0, which shifts the others up by one and keeps
  // their order.
  list.Move(2, 0);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"bee", "first", "c3"}));
  EXPECT_EQ(list.GetObject(0), &one);
  // An index equal to the count is valid for inserting and appends.
  list.Insert(3, "end");
  list.InsertObject(1, "mid", &two);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"bee", "mid", "first", "c3", "end"}));
  EXPECT_EQ(list.GetObject(1), &two);
  EXPECT_EQ(list.GetObject(4), nullptr);
  list.Delete(0);
  EXPECT_EQ(list.Get(0), "mid");
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, BadIndexesAreIgnored) {
  TDStringList list;
  list.Add("only");
  TInteger box(5);
  // With one entry, inserting is possible at 0 and 1 only; the other edits need an index that
  // exists, so 1 is already too far for them.
  list.Insert(3, "x");
  list.Insert(-1, "x");
  list.Put(1, "x");
  list.PutObject(-1, &box);
  list.Delete(1);
  list.Exchange(0, 1);
  list.Move(0, 4);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"only"}));
  EXPECT_EQ(list.Get(-1), "");
  EXPECT_EQ(list.Get(1), "");
  EXPECT_EQ(list.GetObject(1), nullptr);
  EXPECT_EQ(list.GetName(7), "");
}

TEST(StringList, GrowthSteps) {
  TDStringList list;
  // Each step adds just enough entries to overflow the previous capacity. Growth is by 4 up to 12,
  // by 16 from 12 to 28, and by a quarter from 76, which gives 76 + 19 = 95.
  struct Step {
    int adds;
    int32_t capacity;
  } steps[] = {{1, 4}, {5, 8}, {9, 12}, {13, 28}, {61, 76}, {77, 95}};
  int added = 0;
  for (const Step& s : steps) {
    while (added < s.adds) list.Add(std::to_string(added++));
    EXPECT_EQ(list.GetCapacity(), s.capacity) << s.adds;
  }
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(StringList, ItemStorageCountsInAllocatedBytes) {
  const int32_t before = AllocatedBytes();
  {
    TDStringList list;
    list.Add("a");
    // The memory for four slots serves as the unit, so the test does not depend on the size of an
    // item: capacity 8 must cost two units and 20 must cost five.
    const int32_t four = AllocatedBytes() - before;
    EXPECT_GT(four, 0);
    for (int i = 0; i < 4; ++i) list.Add("b");
    EXPECT_EQ(AllocatedBytes() - before, four * 2);  // capacity 8
    list.SetCapacity(20);
    EXPECT_EQ(AllocatedBytes() - before, four * 5);
    EXPECT_EQ(list.Get(4), "b");
    list.SetCapacity(2);  // below the count: refused
    EXPECT_EQ(list.GetCapacity(), 20);
    list.Clear();
    EXPECT_EQ(AllocatedBytes(), before);
    // Leaves an entry behind, so that the destructor has storage to free.
    list.Add("c");
  }
  EXPECT_EQ(AllocatedBytes(), before);
}

TEST(StringList, Search) {
  TDStringList list;
  // The entries are numbered 0 to 4. Two names differ only in case and one entry has an empty
  // name, which the lookups below tell apart.
  list.SetTextStr("Abc\r\nKEY=upper\r\nkey= spaced value \r\nplain\r\n=empty\r\n");
  // Whole entries are compared without regard to case, but names exactly: "key" skips "KEY=upper"
  // and finds entry 2.
  EXPECT_EQ(list.IndexOf("ABC"), 0);
  EXPECT_EQ(list.IndexOf("abcd"), -1);
  EXPECT_EQ(list.IndexOfName("key"), 2);
  EXPECT_EQ(list.IndexOfName("KEY"), 1);
  EXPECT_EQ(list.IndexOfName("plain"), -1);
  EXPECT_EQ(list.IndexOfName("ke"), -1);
  EXPECT_EQ(list.GetValue("key"), " spaced value ");
  EXPECT_EQ(list.GetValue("none"), "");
  // Lookup by index trims the value, while lookup by name keeps its spaces.
  EXPECT_EQ(list.GetValueFromIndex(2), "spaced value");
  EXPECT_EQ(list.GetValueFromIndex(3), "");
  EXPECT_EQ(list.GetName(1), "KEY");
  EXPECT_EQ(list.GetName(3), "");
  EXPECT_EQ(list.GetName(4), "");
  // An empty name matches "=empty" but not "plain", which has no equals sign, although GetName
  // returns an empty string for both.
  EXPECT_EQ(list.IndexOfName(""), 4);
}

TEST(StringList, LineEnds) {
  // CR LF is one line end, but LF CR is two and leaves an empty entry between them. A line end at
  // the very end adds no entry, and a zero byte ends the text, so "c" and "d" are lost in the case
  // that has one. That case gives its length, 7, because the literal would otherwise stop at the
  // zero.
  struct Case {
    std::string text;
    std::vector<std::string> entries;
  } cases[] = {
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"\r\n\r\n", {"", ""}},
      {"", {}},
      {"one", {"one"}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},
      {"x\r\r\n", {"x", ""}},
  };
  TDStringList list;
  for (const Case& c : cases) {
    // Shows that the new text replaces the old entries instead of adding to them.
    list.Add("stale");
    list.SetTextStr(c.text);
    EXPECT_EQ(Entries(list), c.entries);
  }
  // Only the first four characters count, so the second line is cut to "c".
  list.SetTextBuf("ab\ncd\nef", 4);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"ab", "c"}));
  list.SetText("p\r\nq");
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"p", "q"}));
  list.SetText(nullptr);
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, TextOut) {
  TDStringList list;
  EXPECT_EQ(list.GetTextStr(), "");
  list.Add("a");
  list.Add("");
  list.Add("bc");
  // Every entry is followed by a line end, the last one included, so an empty entry shows as two
  // in a row.
  EXPECT_EQ(list.GetTextStr(), "a\r\n\r\nbc\r\n");
  EXPECT_STREQ(list.GetText().get(), "a\r\n\r\nbc\r\n");
  TDStringList copy;
  TInteger box(3);
  list.PutObject(2, &box);
  copy.Add("x");
  copy.AddStrings(list);
  EXPECT_EQ(copy.Count(), 4);
  EXPECT_EQ(copy.GetObject(3), &box);
  // Adding a list to itself must stop at the original four entries, although the list grows during
  // the work.
  copy.AddStrings(copy);
  EXPECT_EQ(copy.Count(), 8);
}

TEST(StringList, FilesRoundTripWithCrLf) {
  TTempDir dir;
  TDStringList list;
  list.Add("[section]");
  list.Add("name=value");
  ASSERT_TRUE(list.SaveToFile(dir.File("out.ini")));
  EXPECT_EQ(ReadFile(dir.File("out.ini")), "[section]\r\nname=value\r\n");
  TDStringList back;
  ASSERT_TRUE(back.LoadFromFile(dir.Path() + "\\OUT.INI"));
  EXPECT_EQ(Entries(back), Entries(list));
  // Saving does not create missing folders; it reports failure.
  EXPECT_FALSE(list.SaveToFile(dir.File("no/folder/x.ini")));
}

TEST(StringList, LoadFailureLeavesTheList) {
  TTempDir dir;
  TDStringList list;
  list.Add("kept");
  EXPECT_FALSE(list.LoadFromFile(dir.File("missing.txt")));
  // A folder is no readable file, and this failure must not clear the list either.
  EXPECT_FALSE(list.LoadFromFile(dir.Path()));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"kept"}));
  WriteFile(dir.File("empty.txt"), "");
  EXPECT_TRUE(list.LoadFromFile(dir.File("empty.txt")));
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, Utf16WithByteOrderMarkLoadsAsText) {
  TTempDir dir;
  // The literal is split so that "a" is not taken as another hex digit of the escape before it.
  // The length is needed because of the zero bytes: a two byte mark and six units of two bytes
  // make 14.
  const std::string utf16("\xFF\xFE" "a\0=\0b\0\r\0\n\0c\0", 14);
  WriteFile(dir.File("u16.txt"), utf16);
  TDStringList list;
  ASSERT_TRUE(list.LoadFromFile(dir.File("u16.txt")));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"a=b", "c"}));
  // An odd trailing byte is no code unit.
  EXPECT_EQ(TDStrings::DecodeUtf16Buffer("\xFF\xFEx\0y", 5), "x");
  EXPECT_EQ(TDStrings::DecodeUtf16Buffer("\xFF\xFE", 2), "");
  // Half a mark is no mark, so the bytes come back unchanged, as does text that has none.
  EXPECT_EQ(TDStrings::DecodeUtf16Buffer("\xFF", 1), "\xFF");
  EXPECT_EQ(TDStrings::DecodeUtf16Buffer("ab", 2), "ab");
}

TEST(StringList, LoadFromStreamReadsFromTheStart) {
  TDMemoryStream stream;
  // The write leaves the position at 8, the end of the stream, so loading has to go back to the
  // start to find anything.
  stream.Write("one\r\ntwo", 8);
  TDStringList list;
  ASSERT_TRUE(list.LoadFromStream(stream));
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"one", "two"}));
  TDMemoryStream empty;
  EXPECT_TRUE(list.LoadFromStream(empty));
  EXPECT_EQ(list.Count(), 0);
}
