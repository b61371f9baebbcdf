/*
 * Reads the data file's bitmap tables and the pixel blocks their records point to. ReadBitmapTable
 * finds a table through its small header resource and turns it into records; a caller then passes
 * one record at a time to ReadBitmapBytes. Both seek in the shared file_ and check each range
 * against filesize_ first.
 */
#include "resources/tz_bitmaptable.h"

#include <algorithm>
#include <cstdint>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "resources/tz_converter.h"
#include "resources/tz_datfile.h"
#include "resources/tz_release.h"

// `bytes` must hold a whole record. Height is stored before width, and the int16_t casts keep the
// sign, so a stored 0xFFFF becomes -1, which ReadBitmapBytes reports as an error.
tzbitmaprecord_t TZ_ParseBitmapRecord(const uint8_t* bytes) {
  tzbitmaprecord_t record;
  record.name = TZ_NameFromChar32(bytes);
  record.offset = GetLE32(bytes + TZ_DATNAMESIZE);
  record.height = static_cast<int16_t>(GetLE16(bytes + TZ_DATNAMESIZE + 4));
  record.width = static_cast<int16_t>(GetLE16(bytes + TZ_DATNAMESIZE + 6));
  return record;
}

// The converter's reading of the tables: their offsets are absolute and
// untrusted, so every range is checked against the file before it is read.

namespace {

// The 64-bit arguments keep the sum from wrapping: an offset of 2147483647 plus 40 is simply too
// large, not negative.
bool InsideFile(int64_t offset, int64_t size, int64_t filesize) {
  return offset >= 0 && size >= 0 && offset + size <= filesize;
}

}  // namespace

// Returns false with an empty table when the header resource can't be had; a table outside the
// file is an error instead.
bool TTarnoToWADConverter::ReadBitmapTable(std::string_view name, std::vector<tzbitmaprecord_t>& table) {
  table.clear();
  std::vector<uint8_t> head;
  if (!ReadResourceAtLeast(name, TZ_BITMAPTABLEHEADERSIZE, head)) return false;
  const int32_t count = GetLE16(head.data());
  const int32_t offset = GetLE32(head.data() + 2);
  // The count is 16 bits wide, so the table takes at most 65535 * 40 = 2621400 bytes and the later
  // casts to int32_t lose nothing.
  const int64_t size = static_cast<int64_t>(count) * TZ_BITMAPRECORDSIZE;
  if (!InsideFile(offset, size, filesize_))
    I_Error("TTarnoToWADConverter.ReadBitmapTable(): the table of %s (%d records at %d) lies outside %s\r\n", name,
            count, offset, filename_);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file_->Seek(offset, 0);
  if (size > 0 && file_->Read(bytes.data(), static_cast<int32_t>(size)) != size)
    I_Error("TTarnoToWADConverter.ReadBitmapTable(): couldn't read the table of %s\r\n", name);
  table.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; i++)
    table.push_back(TZ_ParseBitmapRecord(bytes.data() + static_cast<size_t>(i) * TZ_BITMAPRECORDSIZE));
  return true;
}

// `size` comes from the caller, not from the record's width and height; the two are not compared
// here.
void TTarnoToWADConverter::ReadBitmapBytes(std::string_view tablename, const tzbitmaprecord_t& record, int64_t size,
                                           std::vector<uint8_t>& block) {
  block.clear();
  if (record.width < 0 || record.height < 0)
    I_Error("TTarnoToWADConverter.ReadBitmapBytes(): bitmap %s of %s has the size %d x %d\r\n", record.name,
            tablename, record.width, record.height);
  if (!InsideFile(record.offset, size, filesize_))
    I_Error("TTarnoToWADConverter.ReadBitmapBytes(): bitmap %s of %s (%d bytes at %d) lies outside %s\r\n",
            record.name, tablename, static_cast<int32_t>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX)),
            record.offset, filename_);
  block.resize(static_cast<size_t>(size));
  file_->Seek(record.offset, 0);
  if (size > 0 && file_->Read(block.data(), static_cast<int32_t>(size)) != size)
    I_Error("TTarnoToWADConverter.ReadBitmapBytes(): couldn't read bitmap %s of %s\r\n", record.name, tablename);
}
