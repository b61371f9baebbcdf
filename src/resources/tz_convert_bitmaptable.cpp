// Reading the data file's bitmap tables, whose records point anywhere in the file.
#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "resources/tz_converter.h"

// Fills `block` with exactly `size` bytes from an absolute file offset. `caller` and `what` serve
// only the error texts. A size of 0 is allowed at any offset up to the file's end and gives an
// empty block.
void TTarnoToWADConverter::ReadFileBytes(std::string_view caller, std::string_view what, int64_t offset,
                                         int64_t size, std::vector<uint8_t>& block) {
  block.clear();
  // Checked before the resize, so a wild size from a record can't ask for a huge block.
  if (offset < 0 || size < 0 || offset + size > filesize_)
    I_Error("TTarnoToWADConverter.%s(): %s (%d bytes at %d) lies outside %s\r\n", caller, what, size, offset,
            filename_);
  block.resize(static_cast<size_t>(size));
  file_->Seek(static_cast<int32_t>(offset), 0);
  if (size > 0 && file_->Read(block.data(), static_cast<int32_t>(size)) != size)
    I_Error("TTarnoToWADConverter.%s(): couldn't read %s of %s\r\n", caller, what, filename_);
}

// False means the header resource could not be had; a table that lies outside the file ends in
// I_Error within ReadFileBytes.
bool TTarnoToWADConverter::ReadBitmapTable(std::string_view name, std::vector<tzbitmaprecord_t>& table) {
  table.clear();
  std::vector<uint8_t> head;
  if (!ReadResourceAtLeast(name, TZ_BITMAPTABLEHEADSIZE, head)) return false;
  const int32_t count = GetLE16(head.data());
  const int32_t offset = GetLE32(head.data() + 2);
  std::vector<uint8_t> records;
  ReadFileBytes("ReadBitmapTable", "the table of " + std::string(name), offset,
                static_cast<int64_t>(count) * TZ_BITMAPRECORDSIZE, records);
  table.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; i++)
    table.push_back(TZ_ParseBitmapRecord(records.data() + static_cast<size_t>(i) * TZ_BITMAPRECORDSIZE));
  return true;
}

// Negative dimensions are caught apart from the range check, because the product of two negative
// ones would look like a valid size.
void TTarnoToWADConverter::ReadBitmapBytes(std::string_view tablename, const tzbitmaprecord_t& record, int64_t size,
                                           std::vector<uint8_t>& block) {
  if (record.width < 0 || record.height < 0)
    I_Error("TTarnoToWADConverter.ReadBitmapBytes(): bitmap %s of %s has the size %d x %d\r\n", record.name,
            tablename, record.width, record.height);
  ReadFileBytes("ReadBitmapBytes", "bitmap " + record.name + " of " + std::string(tablename), record.offset, size,
                block);
}
