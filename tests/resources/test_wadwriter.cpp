/*
 * Saves lumps through the WAD writer and compares the result byte for byte with a header,
 * directory and data assembled by hand. Lumps are gathered first and laid out only on saving, so
 * the tests also cover what happens between the two steps: repeated saves, clearing, and a caller
 * changing its buffer. The file tests then save to disk, and one reads the result back through the
 * WAD reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/m_stream.h"
#include "resources/w_wadreader.h"
#include "resources/w_wadwriter.h"
#include "resources/wad_bytes.h"
#include "support/test_support.h"

namespace {

// Takes the length from the stream, so NUL bytes in numbers and padded names do not cut the text
// short.
std::string StreamBytes(TDMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Data()), stream.Size());
}

std::string SavedBytes(TWadWriter& writer) {
  TDMemoryStream stream;
  writer.SaveToStream(stream);
  return StreamBytes(stream);
}

TEST(WadWriter, EmptyWriterWritesOnlyTheHeader) {
  TWadWriter writer;
  EXPECT_EQ(SavedBytes(writer), RawHeader("PWAD", 0, 12));
}

TEST(WadWriter, LayoutHasDirectoryFirstThenDataInInsertionOrder) {
  TWadWriter writer;
  writer.AddString("text", "hello");
  writer.AddSeparator("m_start");
  writer.AddSeparator("m_end");
  const uint8_t bytes[] = {1, 2, 3};
  writer.AddData("Data", bytes, 3);
  writer.AddString("TEXT", "second");
  writer.AddString("EIGHTCHR", "");

  // Data begins behind the header and six entries, at 12 + 96 = 108. The separators have size 0
  // and do not advance the position, so M_START, M_END and DATA all stand at 113. Names are stored
  // in upper case and the second TEXT keeps its own entry.
  const int32_t data = 12 + 16 * 6;
  std::string expected = RawHeader("PWAD", 6, 12) + RawEntry({data, 5, "TEXT"}) +
                         RawEntry({data + 5, 0, "M_START"}) + RawEntry({data + 5, 0, "M_END"}) +
                         RawEntry({data + 5, 3, "DATA"}) + RawEntry({data + 8, 6, "TEXT"}) +
                         RawEntry({data + 14, 0, "EIGHTCHR"}) + "hello" + "\x01\x02\x03" + "second";
  EXPECT_EQ(SavedBytes(writer), expected);
  // Saving does not consume the lumps.
  EXPECT_EQ(SavedBytes(writer), expected);
}

TEST(WadWriter, PositionsCountFromTheStreamStart) {
  TWadWriter writer;
  writer.AddString("A", "abcd");
  writer.AddSeparator("B");
  TDMemoryStream stream;
  const std::string prefix(100, 'x');
  stream.Write(prefix.data(), 100);
  writer.SaveToStream(stream);

  const std::string bytes = StreamBytes(stream);
  // Must hold before the slices below, since substr throws when its start lies past the end. The
  // sum is prefix, header, two entries and four data bytes.
  ASSERT_EQ(bytes.size(), 100u + 12 + 32 + 4);
  EXPECT_EQ(bytes.substr(0, 100), prefix);
  // The directory offset is 100 + 12 = 112, not 12: the prefix already in the stream counts. Data
  // then starts at 112 + 32 = 144.
  EXPECT_EQ(bytes.substr(100, 12), RawHeader("PWAD", 2, 112));
  EXPECT_EQ(bytes.substr(112, 32), RawEntry({144, 4, "A"}) + RawEntry({148, 0, "B"}));
  EXPECT_EQ(bytes.substr(144), "abcd");
  // The stream is left at the end of what was written.
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(WadWriter, DataIsCopiedWhenAdded) {
  TWadWriter writer;
  char buffer[] = "orig";
  writer.AddData("COPY", buffer, 4);
  buffer[0] = 'X';
  // One lump's data starts at 12 + 16 = 28, so the rest of the file is the lump itself.
  EXPECT_EQ(SavedBytes(writer).substr(28), "orig");
}

TEST(WadWriter, NameLongerThanEightIsFatalOnSave) {
  TWadWriter writer;
  // Stands outside the try block because adding an overlong name must succeed; the length is only
  // checked when the directory is written.
  writer.AddString("NINECHARS", "x");
  TDMemoryStream stream;
  try {
    writer.SaveToStream(stream);
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "stringtochar8(): length of NINECHARS is > 8");
  }
}

TEST(WadWriter, ClearEmptiesTheList) {
  TWadWriter writer;
  writer.AddString("A", "a");
  writer.AddSeparator("B");
  writer.Clear();
  EXPECT_EQ(writer.Count(), 0);
  EXPECT_EQ(SavedBytes(writer), RawHeader("PWAD", 0, 12));
}

TEST(WadWriter, SaveToFileTruncatesAndReadsBack) {
  TTempDir dir;
  const std::string path = dir.File("out.wad");
  // The old file is far longer than the 35 bytes written next, so any leftover tail would break
  // the comparison.
  WriteFileBytes(path, std::string(5000, 'z'));
  TWadWriter writer;
  writer.AddString("Lump", "payload");
  ASSERT_TRUE(writer.SaveToFile(path));
  EXPECT_EQ(ReadFileBytes(path), RawWad("PWAD", {{"LUMP", "payload"}}));

  TWadReader reader;
  reader.OpenWadFile(path);
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ReadEntryByName("lump", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "payload");
}

TEST(WadWriter, SaveToFileInMissingFolderWarns) {
  TTempDir dir;
  const std::string path = dir.File("no/such/folder/out.wad");
  TWadWriter writer;
  TCapturePrint print;
  EXPECT_FALSE(writer.SaveToFile(path));
  EXPECT_NE(print.Text().find("TWadWriter.SaveToFile(): Can not create file " + path), std::string::npos);
}

}  // namespace
