/*
 * Exercises four streams that share one interface: a memory stream with its own growing buffer,
 * one attached to a caller's buffer, a file, and a file with a read cache. Read and Write return
 * the bytes transferred, Seek returns the new position, and a file's IOResult gives the outcome of
 * the last operation. The helpers use the standard library to prepare and check files, so the
 * classes are not tested against themselves. Tests that count file reads share one global counter
 * and must zero it first.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "Base/m_fileprint.h"
#include "Base/m_mem.h"
#include "Base/m_stream.h"
#include "support/test_support.h"

namespace {

// Each byte holds its own index modulo 256, so a value read back tells where it came from; in 300
// bytes, byte 256 is 0 again.
std::vector<uint8_t> Bytes(int n) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), uint8_t{0});
  return v;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts hook calls, not reads: with both hooks set, one read adds 2. It is global because the
// hook is a plain function with no state of its own.
int fileReads = 0;
void CountRead() { ++fileReads; }

}  // namespace

TEST(TDMemoryStream, SeekOriginsAreStoredWithoutClipping) {
  TDMemoryStream s;
  std::vector<uint8_t> data = Bytes(100);
  ASSERT_EQ(s.Write(data.data(), 100), 100);
  // Origin 0 counts from the start, 1 from the current position, and 2 backwards from the end, so
  // 10 gives 100 - 10 = 90 and -5 gives 105. Other origins go to 0. The order of the cases
  // matters, as those with origin 1 build on the one before: 7, then 7 + 3 = 10, then 10 - 20 =
  // -10.
  struct {
    int32_t offset;
    uint16_t origin;
    int32_t expect;
  } cases[] = {{10, 2, 90}, {0, 2, 100}, {-5, 2, 105}, {7, 0, 7}, {3, 1, 10},
               {-20, 1, -10}, {50, 3, 0}, {50, 0xFFFF, 0}};
  s.Seek(7, 0);
  for (const auto& c : cases) {
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.expect) << c.offset << "," << c.origin;
    EXPECT_EQ(s.Position(), c.expect);
  }
  EXPECT_EQ(s.Seek(INT32_MAX, 0), INT32_MAX);
  EXPECT_EQ(s.Seek(10, 1), INT32_MAX);  // saturates instead of wrapping
}

TEST(TDMemoryStream, ReadsAreCutAtTheEnd) {
  TDMemoryStream s;
  std::vector<uint8_t> data = Bytes(100);
  s.Write(data.data(), 100);
  uint8_t buf[16] = {};
  s.Seek(95, 0);
  // Only bytes 95 to 99 are left.
  EXPECT_EQ(s.Read(buf, 10), 5);
  EXPECT_EQ(buf[0], 95);
  EXPECT_EQ(buf[4], 99);
  EXPECT_EQ(s.Position(), 100);
  EXPECT_EQ(s.Read(buf, 10), 0);

  s.Seek(110, 0);  // beyond the end: negative count, back to the end
  // The count is the size minus the position, 100 - 110. Callers therefore have to expect negative
  // counts as well as short ones.
  EXPECT_EQ(s.Read(buf, 10), -10);
  EXPECT_EQ(s.Position(), 100);

  s.Seek(-5, 0);  // before the start: nothing is read from outside the buffer
  EXPECT_EQ(s.Read(buf, 10), 0);
  EXPECT_EQ(s.Write(buf, 10), 0);
  EXPECT_EQ(s.Size(), 100);
}

TEST(TDMemoryStream, CapacityStepsAndBufferRelease) {
  // The allocation total covers more than this stream, so the checks compare against a starting
  // value.
  const int32_t start = AllocatedBytes();
  {
    TDMemoryStream s;
    std::vector<uint8_t> data = Bytes(65);
    s.Write(data.data(), 65);
    EXPECT_EQ(s.Capacity(), 256);
    EXPECT_EQ(AllocatedBytes(), start + 256);
    // Size 0 gives the buffer back at once, without waiting for the destructor.
    s.SetSize(0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Data(), nullptr);
    EXPECT_EQ(AllocatedBytes(), start);

    // The capacity stays above the size: 63 fits in 64, but 64 already takes 256, and 256 takes
    // 512.
    struct {
      int32_t size, capacity;
    } steps[] = {{1, 64}, {63, 64}, {64, 256}, {255, 256}, {256, 512}, {300, 512}, {1000, 1024}};
    for (const auto& c : steps) {
      s.SetSize(c.size);
      EXPECT_EQ(s.Capacity(), c.capacity) << c.size;
      EXPECT_EQ(s.Size(), c.size);
    }
    s.Seek(900, 0);
    s.SetSize(500);  // the position follows a shrinking stream
    EXPECT_EQ(s.Position(), 500);
  }
  EXPECT_EQ(AllocatedBytes(), start);  // the destructor frees the buffer
  TDMemoryStream s;
  EXPECT_THROW(s.SetSize(-1), TFatalError);
}

// A converted WAD is written a lump at a time: the buffer must grow by
// doubling, else every write copies all that came before.
TEST(TDMemoryStream, GrowingByWritesReallocatesLogarithmically) {
  TDMemoryStream s;
  std::vector<uint8_t> chunk(100);
  std::vector<int32_t> capacities;
  for (int32_t i = 0; i < 20000; i++) {
    for (size_t j = 0; j < chunk.size(); j++) chunk[j] = static_cast<uint8_t>(i + j);
    ASSERT_EQ(s.Write(chunk.data(), 100), 100);
    // Notes a capacity only when it changes, so the length of the list is the number of different
    // buffer sizes.
    if (capacities.empty() || capacities.back() != s.Capacity()) capacities.push_back(s.Capacity());
  }
  EXPECT_EQ(s.Size(), 2000000);
  // Doubling from 256 to 2 MiB passes through 14 sizes; the limit leaves some room, yet growth by
  // fixed steps would break it by far.
  EXPECT_LE(capacities.size(), 20u);  // 256 bytes to 2 MiB by doubling
  // Samples every 997th chunk to show that the bytes survived each move to a larger buffer.
  for (int32_t i = 0; i < 20000; i += 997)
    for (int32_t j = 0; j < 100; j++) ASSERT_EQ(s.Data()[i * 100 + j], static_cast<uint8_t>(i + j)) << i;
  // Shrinking a little keeps the buffer; to a sliver, it is given back.
  const int32_t full = s.Capacity();
  s.SetSize(1500000);
  EXPECT_EQ(s.Capacity(), full);
  s.SetSize(1000);
  EXPECT_EQ(s.Capacity(), 1024);
  // Byte 999 is the last byte of chunk 9, at index 99, so the smaller buffer received the old
  // contents.
  EXPECT_EQ(s.Data()[999], static_cast<uint8_t>(9 + 99));
}

TEST(TDMemoryStream, WritingPastTheEndZeroFillsTheGap) {
  TDMemoryStream s;
  std::vector<uint8_t> junk(300, 0xCC);
  s.Write(junk.data(), 300);
  // Without this step the gap could be zero by chance; now 0xCC bytes lie where the zeros must
  // appear.
  s.SetSize(10);  // the stale bytes stay in the buffer's capacity
  s.Seek(200, 0);
  const uint8_t tail[2] = {7, 8};
  EXPECT_EQ(s.Write(tail, 2), 2);
  EXPECT_EQ(s.Size(), 202);
  EXPECT_EQ(s.Position(), 202);
  // The gap runs from the old size, 10, to the write position, 200. Byte 9 belongs to the old
  // contents and keeps its value.
  for (int i = 10; i < 200; ++i) ASSERT_EQ(s.Data()[i], 0) << i;
  EXPECT_EQ(s.Data()[201], 8);
  EXPECT_EQ(s.Data()[9], 0xCC);
}

TEST(TAttachableMemoryStream, NeverGrowsTheCallersBuffer) {
  // Four bytes more than are attached, so a write past the limit would show up in them.
  std::vector<uint8_t> owned(104, 0xEE);
  TAttachableMemoryStream s;
  s.Attach(owned.data(), 100);
  std::vector<uint8_t> data = Bytes(10);
  s.Seek(95, 0);
  // Five bytes fit from 95 to 99, and the last of them is data[4].
  EXPECT_EQ(s.Write(data.data(), 10), 5);
  EXPECT_EQ(owned[99], 4);
  EXPECT_EQ(owned[100], 0xEE);
  EXPECT_EQ(s.Position(), 100);
  EXPECT_EQ(s.Write(data.data(), 10), 0);
  s.Seek(101, 0);
  // Beyond the end the room left is negative, and so is the count. Nothing is written and the size
  // stays.
  EXPECT_LT(s.Write(data.data(), 10), 0);
  EXPECT_EQ(s.Size(), 100);

  uint8_t buf[10];
  s.Seek(10, 2);
  EXPECT_EQ(s.Position(), 90);
  EXPECT_EQ(s.Read(buf, 10), 10);
  EXPECT_EQ(s.Read(buf, 10), 0);
  // Attaching again starts over at position 0 with the new size.
  s.Attach(owned.data(), 50);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Size(), 50);
}

TEST(TFile, MissingFileReportsOnceAndTransfersNothing) {
  TTempDir dir;
  TFile f(dir.File("missing.bin"), 1);
  // Reading the result also clears it, so a caller that needs it twice has to store it. The failed
  // read below sets it again.
  EXPECT_NE(f.IOResult(), 0);
  EXPECT_EQ(f.IOResult(), 0);
  uint8_t buf[4];
  EXPECT_EQ(f.Read(buf, 4), 0);
  EXPECT_NE(f.IOResult(), 0);
  EXPECT_EQ(f.Write(buf, 4), 0);
  EXPECT_EQ(f.Size(), 0);

  // Mode 3 is refused; the tests use 0 to create or empty a file, 1 to read and 2 to read and
  // write.
  TFile bad(dir.File("x.bin"), 3);
  EXPECT_NE(bad.IOResult(), 0);
  TFile folder(dir.Path(), 1);
  EXPECT_NE(folder.IOResult(), 0);
}

TEST(TFile, ModesReadWriteAndSeek) {
  TTempDir dir;
  const std::string path = dir.File("data.bin");
  std::vector<uint8_t> data = Bytes(100);
  {
    TFile f(path, 0);
    ASSERT_EQ(f.IOResult(), 0);
    EXPECT_EQ(f.Write(data.data(), 100), 100);
    EXPECT_EQ(f.Size(), 100);
    EXPECT_EQ(f.Seek(10, 2), 90);
    EXPECT_EQ(f.Position(), 90);
    uint8_t buf[20];
    EXPECT_EQ(f.Read(buf, 20), 10);  // a short read at the end is no error
    EXPECT_EQ(f.IOResult(), 0);
    EXPECT_EQ(buf[0], 90);
    // The short read stopped at 100, so -30 leads to 70.
    EXPECT_EQ(f.Seek(-30, 1), 70);
    // An unknown origin goes to 0 here, whereas the cached file keeps its position.
    EXPECT_EQ(f.Seek(5, 7), 0);
  }
  {
    TFile f(path, 1);
    ASSERT_EQ(f.IOResult(), 0);
    EXPECT_EQ(f.Write(data.data(), 1), 0);  // read-only
    EXPECT_NE(f.IOResult(), 0);
    // Each operation leaves its own result: an empty read after a failed write is 0.
    f.Write(data.data(), 1);
    EXPECT_EQ(f.Read(data.data(), 0), 0);
    EXPECT_EQ(f.IOResult(), 0);
    uint8_t b;
    f.Seek(42, 0);
    EXPECT_EQ(f.Read(&b, 1), 1);
    EXPECT_EQ(b, 42);
  }
  {
    // Each block closes the file before the next one opens it in another mode.
    TFile f(path, 2);  // keeps the contents
    EXPECT_EQ(f.Size(), 100);
    const uint8_t x = 0xAA;
    f.Seek(0, 2);
    f.Write(&x, 1);
    EXPECT_EQ(f.Size(), 101);
  }
  {
    TFile f(path, 0);  // truncates
    EXPECT_EQ(f.Size(), 0);
  }
}

TEST(TFile, HooksRunAroundTransfersAndBackslashesWork) {
  TTempDir dir;
  std::vector<uint8_t> data = Bytes(10);
  WriteFile(dir.File("Hook.bin"), data);
  // The name differs from the one on disk in case and in its separator, and must still be found.
  TFile f(dir.Path() + "\\hook.BIN", 1);
  ASSERT_EQ(f.IOResult(), 0);
  fileReads = 0;
  f.BeforeHook = CountRead;
  f.AfterHook = CountRead;
  uint8_t buf[10];
  EXPECT_EQ(f.Read(buf, 10), 10);
  EXPECT_EQ(fileReads, 2);
}

TEST(TFile, RefusesFilesOver2GiB) {
  TTempDir dir;
  const std::string path = dir.File("huge.bin");
  {
    std::ofstream out(path, std::ios::binary);
    // Seeking first and writing one byte makes a file of 2^31 + 11 bytes, mostly a hole on file
    // systems that support sparse files.
    out.seekp((int64_t{1} << 31) + 10);
    out.put('x');
  }
  // Set up before the file is opened, because the message is printed during opening.
  TCapturePrint capture;
  TFile f(path, 1);
  EXPECT_NE(f.IOResult(), 0);
  EXPECT_NE(capture.Text().find("larger than 2 GiB"), std::string::npos);
  uint8_t b;
  EXPECT_EQ(f.Read(&b, 1), 0);
}

TEST(TCachedFile, SmallReadsShareOneFileRead) {
  TTempDir dir;
  const std::string path = dir.File("cached.bin");
  std::vector<uint8_t> data = Bytes(300);
  WriteFile(path, data);
  TCachedFile f(path, 1, 65535);
  ASSERT_EQ(f.IOResult(), 0);
  // The cache is no larger than the file, even though 65535 bytes were asked for.
  EXPECT_EQ(f.CacheSize(), 300);
  // Zeroed after construction, so that only the reads below are counted.
  fileReads = 0;
  f.AfterHook = CountRead;
  uint8_t buf[10];
  // The first read loads all 300 bytes, and the later ones are copied from memory without reaching
  // the hook.
  EXPECT_EQ(f.Read(buf, 10), 10);
  EXPECT_EQ(f.Read(buf, 10), 10);
  EXPECT_EQ(buf[0], 10);
  EXPECT_EQ(fileReads, 1);
  EXPECT_EQ(f.Position(), 20);

  f.Seek(250, 0);
  EXPECT_EQ(f.Read(buf, 10), 10);  // still inside the window
  EXPECT_EQ(buf[0], 250);
  EXPECT_EQ(fileReads, 1);

  EXPECT_EQ(f.Seek(0, 2), 300);
  EXPECT_EQ(f.Read(buf, 10), 0);
  EXPECT_EQ(f.Seek(5, 9), 300);  // an unknown origin keeps the position
  EXPECT_EQ(f.Size(), 300);
}

TEST(TCachedFile, WindowMovesAndLargeReadsBypassIt) {
  TTempDir dir;
  const std::string path = dir.File("cached.bin");
  std::vector<uint8_t> data(1000);
  // The factor makes the step between neighbours 7, so a window that is off by one byte gives
  // wrong values.
  for (int i = 0; i < 1000; ++i) data[i] = static_cast<uint8_t>(i * 7);
  WriteFile(path, data);
  TCachedFile f(path, 1, 256);
  ASSERT_EQ(f.CacheSize(), 256);
  fileReads = 0;
  f.AfterHook = CountRead;
  uint8_t buf[400];

  f.Seek(250, 0);
  EXPECT_EQ(f.Read(buf, 10), 10);  // refills the window at 250
  EXPECT_EQ(buf[9], static_cast<uint8_t>(259 * 7));
  EXPECT_EQ(fileReads, 1);
  f.Seek(400, 0);
  EXPECT_EQ(f.Read(buf, 100), 100);  // within [250, 506)
  EXPECT_EQ(fileReads, 1);

  f.Seek(0, 0);
  // 400 bytes cannot fit in the 256 byte window. They are read directly and the window keeps what
  // it held, which the read at 300 relies on.
  EXPECT_EQ(f.Read(buf, 400), 400);  // larger than the cache: straight to the caller
  EXPECT_EQ(std::memcmp(buf, data.data(), 400), 0);
  EXPECT_EQ(fileReads, 2);
  f.Seek(300, 0);
  EXPECT_EQ(f.Read(buf, 10), 10);  // the window was left at 250
  EXPECT_EQ(fileReads, 2);

  f.Seek(990, 0);
  // Position 990 is outside the window, so it is refilled with the ten bytes that remain.
  EXPECT_EQ(f.Read(buf, 20), 10);  // a short window at the end of the file
  EXPECT_EQ(buf[9], static_cast<uint8_t>(999 * 7));
  EXPECT_EQ(f.Position(), 1000);

  f.SetSize(500);
  EXPECT_EQ(f.Seek(0, 2), 500);
  EXPECT_EQ(f.Size(), 1000);
  f.Seek(-4, 0);
  EXPECT_EQ(f.Read(buf, 4), 0);
}

TEST(TCachedFile, WritesGoToTheFileAndDropAStaleWindow) {
  TTempDir dir;
  const std::string path = dir.File("rw.bin");
  WriteFile(path, Bytes(100));
  TCachedFile f(path, 2, 64);
  uint8_t buf[4];
  // Loads the first 64 bytes into the window, which the write at 1 then makes out of date. The
  // next read must return the new bytes, not the cached ones.
  f.Read(buf, 4);
  f.Seek(1, 0);
  const uint8_t x[2] = {0xAA, 0xBB};
  EXPECT_EQ(f.Write(x, 2), 2);
  EXPECT_EQ(f.Position(), 3);
  f.Seek(0, 0);
  EXPECT_EQ(f.Read(buf, 4), 4);
  EXPECT_EQ(buf[1], 0xAA);
  EXPECT_EQ(buf[2], 0xBB);
  f.Seek(0, 2);
  f.Write(x, 2);
  // Writing at the end also moves the end that Seek counts from, 100 + 2.
  EXPECT_EQ(f.Seek(0, 2), 102);
}

TEST(TCachedFile, MissingFileAndEmptyFile) {
  TTempDir dir;
  TCachedFile missing(dir.File("none"), 1, 65535);
  EXPECT_NE(missing.IOResult(), 0);
  uint8_t b;
  EXPECT_EQ(missing.Read(&b, 1), 0);
  WriteFile(dir.File("empty"), {});
  TCachedFile empty(dir.File("empty"), 1, 65535);
  EXPECT_EQ(empty.IOResult(), 0);
  // An empty file opens without error but has no cache, and a read returns 0 rather than failing.
  EXPECT_EQ(empty.CacheSize(), 0);
  EXPECT_EQ(empty.Read(&b, 1), 0);
}

TEST(FilePrint, WritesTextOnlyAndIgnoresAnAbsentStream) {
  TTempDir dir;
  const std::string path = dir.File("log.txt");
  {
    TFile f(path, 0);
    FilePrint(&f, "a\r\n");
    FilePrintf(&f, "%d%%:%s", 50, "b");
    // Callers may pass no stream at all; the call then writes nothing, as the file's contents
    // confirm below.
    FilePrint(nullptr, "x");
    FilePrintf(nullptr, "%d", 1);
  }
  EXPECT_EQ(ReadFile(path), "a\r\n50%:b");
  {
    std::FILE* fp = std::fopen(dir.File("rec.txt").c_str(), "wb");
    // These calls take a file descriptor, not a stream. Nothing is written through fp itself, so
    // its buffer cannot disturb the order.
    FileRecPrint(fileno(fp), "x");
    FileRecPrintf(fileno(fp), "=%d\r\n", 7);
    std::fclose(fp);
  }
  EXPECT_EQ(ReadFile(dir.File("rec.txt")), "x=7\r\n");
}
