// PACK archives and the WAD2/WAD3 texture archives.
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"
#include "resources/m_lebytes.h"
#include "resources/pak_manager.h"

namespace {

constexpr int32_t kPackRecord = 64;
// A PACK record is 56 bytes of name, then position at 56 and size at 60.
constexpr int32_t kPackName = 56;
constexpr int32_t kWad2Record = 32;
// A WAD2 record holds position at 0, size on disk at 4, size at 8 and the name at 16.
constexpr int32_t kWad2Name = 16;

// Reads the two header integers after the identification.
bool ReadHeaderPair(TDStream& file, int32_t& a, int32_t& b) {
  uint8_t buf[8];
  // AddFile has already read the four identification bytes, so these are bytes 4 to 11.
  if (file.Read(buf, 8) != 8 || file.IOResult() != 0) return false;
  a = GetLE32(buf);
  b = GetLE32(buf + 4);
  return true;
}

// The directory bytes, or false (with a warning) when the header's numbers do
// not fit the file.
bool ReadDirectory(TDStream& file, std::string_view pakname, int64_t offset, int64_t length,
                   std::vector<uint8_t>& dir) {
  const int64_t filesize = file.Size();
  // The sum is made in 64 bits; two offsets near 2^31 would overflow an int32_t and could pass the
  // test.
  if (offset < 0 || length < 0 || offset + length > filesize) {
    I_Warning("TPakManager.AddFile(): %s: directory outside the file, ignored\r\n", pakname);
    return false;
  }
  dir.resize(static_cast<size_t>(length));
  file.Seek(static_cast<int32_t>(offset), 0);
  // An empty directory is accepted: the archive counts as added but brings no entries.
  const int32_t got = length > 0 ? file.Read(dir.data(), static_cast<int32_t>(length)) : 0;
  // A short read ends the scan after the records read whole.
  if (file.IOResult() != 0 || got < length) dir.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return true;
}

std::string FixedName(const uint8_t* p, size_t max) {
  // A name that fills its field has no closing zero, so the search stops at max and the whole
  // field is taken.
  const void* nul = std::memchr(p, 0, max);
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : max;
  return std::string(reinterpret_cast<const char*>(p), n);
}

bool DataFits(int64_t position, int64_t size, int64_t filesize) {
  // Data may end exactly at the end of the file.
  return position >= 0 && size >= 0 && position + size <= filesize;
}

}  // namespace

bool TPakManager::AddPak(TDStream& file, std::string_view pakname, std::vector<std::string>& wads) {
  int32_t offset, length;
  if (!ReadHeaderPair(file, offset, length)) return false;
  std::vector<uint8_t> dir;
  // Rounds the length down to whole records: 130 bytes give 2 records, 128 bytes.
  if (!ReadDirectory(file, pakname, offset, length / kPackRecord * int64_t{kPackRecord}, dir))
    return false;
  const int64_t filesize = file.Size();
  // After a short read, a partial record at the end fails this test and is left out.
  for (size_t p = 0; p + kPackRecord <= dir.size(); p += kPackRecord) {
    const std::string name = UpperCaseAscii(FixedName(&dir[p], kPackName));
    const int32_t position = GetLE32(&dir[p + 56]);
    const int32_t size = GetLE32(&dir[p + 60]);
    if (!DataFits(position, size, filesize)) {
      I_Warning("TPakManager.AddFile(): %s: entry %s lies outside the file, ignored\r\n", pakname,
                name);
      // One bad record is skipped and the rest of the archive still loads.
      continue;
    }
    if (PAK_RefusedDataName(name, pakname)) continue;
    AddEntry(position, size, name, pakname, nullptr);
    // The entry just added is the last in the table, so this takes its normalised full name.
    // AddFile queues the collected names after the reader returns.
    if (UpperCaseAscii(ExtractExt(name)) == ".WAD") wads.push_back(entries_.back().fullname);
  }
  return true;
}

bool TPakManager::AddWad2(TDStream& file, std::string_view pakname) {
  // The count comes first here, while a PACK header starts with the offset.
  int32_t count, offset;
  if (!ReadHeaderPair(file, count, offset)) return false;
  std::vector<uint8_t> dir;
  // The product is made in 64 bits because a large count times 32 would overflow before
  // ReadDirectory could check it.
  if (count < 0 || !ReadDirectory(file, pakname, offset, int64_t{count} * kWad2Record, dir))
    return false;
  const int64_t filesize = file.Size();
  for (size_t p = 0; p + kWad2Record <= dir.size(); p += kWad2Record) {
    const int32_t position = GetLE32(&dir[p]);
    const int32_t disksize = GetLE32(&dir[p + 4]);
    const int32_t size = GetLE32(&dir[p + 8]);
    const std::string name = UpperCaseAscii(FixedName(&dir[p + 16], kWad2Name));
    if (size < 0 || !DataFits(position, disksize, filesize)) {
      I_Warning("TPakManager.AddFile(): %s: entry %s lies outside the file, ignored\r\n", pakname,
                name);
      continue;
    }
    if (PAK_RefusedDataName(name, pakname)) continue;
    AddEntry(position, size, name, pakname, nullptr);
  }
  return true;
}
