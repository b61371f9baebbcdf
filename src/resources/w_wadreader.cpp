/*
 * Decodes WAD headers and directories from a stream and checks them before any lump is used.
 * W_ReadWadDirectory is the common path: it reads the header, checks that the directory fits, then
 * decodes and checks each entry, and reports a problem as text. TWadReader builds on it, keeping
 * the file open so that entries can be read later by index or by name. ReadEntry relies on the
 * checked positions and sizes.
 */
#include "resources/w_wadreader.h"

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_format.h"
#include "resources/m_lebytes.h"

// Compares exactly 4 bytes because the identification has no terminating NUL.
bool W_IsWadIdentification(const wadinfo_t& header, bool allowDWAD) {
  const char* id = header.identification;
  return std::memcmp(id, "IWAD", 4) == 0 || std::memcmp(id, "PWAD", 4) == 0 ||
         (allowDWAD && std::memcmp(id, "DWAD", 4) == 0);
}

bool W_ReadWadHeader(TDStream& stream, wadinfo_t& header) {
  uint8_t raw[WADHEADERSIZE];
  stream.Seek(0, 0);
  if (stream.Read(raw, WADHEADERSIZE) != WADHEADERSIZE) return false;
  std::memcpy(header.identification, raw, 4);
  header.numlumps = GetLE32(raw + 4);
  header.infotableofs = GetLE32(raw + 8);
  return true;
}

namespace {

// The reason a directory does not fit the stream, "" when it does.
std::string CheckDirectory(const wadinfo_t& header, int64_t streamsize, std::string_view filename) {
  if (header.numlumps < 0)
    return FormatText("WAD file %s has a negative lump count (%d)", filename, header.numlumps);
  // Computed in 64 bits: 200000000 lumps of 16 bytes make 3200000000, which does not fit in 32
  // bits and could wrap to a value that passes.
  const int64_t dirend = static_cast<int64_t>(header.infotableofs) +
                         static_cast<int64_t>(header.numlumps) * FILELUMPSIZE;
  if (header.infotableofs < 0 || dirend > streamsize)
    return FormatText("WAD file %s has its directory (%d lumps at %d) past its end (%d bytes)",
                      filename, header.numlumps, header.infotableofs, streamsize);
  return "";
}

std::string CheckLump(const filelump_t& lump, int32_t index, int64_t streamsize,
                      std::string_view filename) {
  // Nothing is read from an empty lump (a marker), so tools may leave any
  // position there.
  if (lump.size == 0) return "";
  // The signs are tested before the sum, so a negative size can not pull a position past the end
  // back into range.
  if (lump.filepos < 0 || lump.size < 0 ||
      static_cast<int64_t>(lump.filepos) + lump.size > streamsize)
    return FormatText("WAD file %s has lump #%d (%s, %d bytes at %d) past its end (%d bytes)",
                      filename, index, char8tostring(lump.name), lump.size, lump.filepos,
                      streamsize);
  return "";
}

}  // namespace

// The header may be filled in even when a reason is returned; only the directory is sure to be
// empty then.
std::string W_ReadWadDirectory(TDStream& stream, std::string_view filename, wadinfo_t& header,
                               std::vector<filelump_t>& directory) {
  directory.clear();
  const int64_t streamsize = stream.Size();
  if (!W_ReadWadHeader(stream, header))
    return FormatText("WAD file %s is too short for a WAD header (%d bytes)", filename, streamsize);
  std::string reason = CheckDirectory(header, streamsize, filename);
  if (!reason.empty()) return reason;

  // The count has been checked against the stream's size by now, so a bogus header can not ask for
  // a huge buffer.
  std::vector<uint8_t> raw(static_cast<size_t>(header.numlumps) * FILELUMPSIZE);
  stream.Seek(header.infotableofs, 0);
  if (stream.Read(raw.data(), static_cast<int32_t>(raw.size())) != static_cast<int32_t>(raw.size()))
    return FormatText("WAD file %s: can not read its directory", filename);

  std::vector<filelump_t> entries(header.numlumps);
  for (int32_t i = 0; i < header.numlumps; i++) {
    const uint8_t* p = raw.data() + static_cast<size_t>(i) * FILELUMPSIZE;
    entries[i].filepos = GetLE32(p);
    entries[i].size = GetLE32(p + 4);
    std::memcpy(entries[i].name.c, p + 8, 8);
    reason = CheckLump(entries[i], i, streamsize, filename);
    if (!reason.empty()) return reason;
  }
  // Handed over only once every entry has passed, so the caller gets the full directory or none of
  // it.
  directory = std::move(entries);
  return "";
}

void TWadReader::OpenWadFile(std::string_view path) {
  if (path.empty()) return;
  Close();
  if (!IsFile(path)) {
    I_Warning("TWadReader.OpenWadFile(): Can not find WAD file %s\r\n", path);
    return;
  }
  file_ = std::make_unique<TFile>(path, 1);
  // The tests run left to right, each relying on the one before. A WAD without lumps is refused
  // here, although W_ReadWadDirectory itself accepts one.
  bool valid = file_->IOResult() == 0 && W_ReadWadHeader(*file_, header_) &&
               header_.numlumps > 0 && W_IsWadIdentification(header_, false);
  if (valid) {
    // A WAD by its header whose directory does not fit: say what is wrong.
    std::string reason = W_ReadWadDirectory(*file_, path, header_, directory_);
    if (!reason.empty()) I_Warning("%s\r\n", reason);
    valid = reason.empty();
  }
  if (!valid) {
    I_Warning("TWadReader.OpenWadFile(): Invalid WAD file %s\r\n", path);
    Close();
    return;
  }
  // Set only on success, so FileName() is empty after a failed open.
  filename_ = std::string(path);
}

std::string TWadReader::EntryName(int32_t index) const {
  if (index < 0 || index >= NumEntries()) return "";
  return char8tostring(directory_[index].name);
}

int32_t TWadReader::EntryNumber(std::string_view name) const {
  // UpperName8 would cut a longer name to 8 bytes, which could then match the wrong entry.
  if (name.size() > 8) return -1;
  const name8_t wanted = UpperName8(name);
  // Searches from the end, so the last of several equal names wins. All 8 stored bytes are
  // compared: an entry stored in lower case, or with other bytes after its NUL, does not match.
  for (int32_t i = NumEntries() - 1; i >= 0; i--)
    if (directory_[i].name == wanted) return i;
  return -1;
}

bool TWadReader::ReadEntry(int32_t index, std::vector<uint8_t>& data) {
  if (!file_ || index < 0 || index >= NumEntries()) return false;
  const filelump_t& lump = directory_[index];
  // The size can not be negative, as the directory check refused such entries.
  data.assign(static_cast<size_t>(lump.size), 0);
  file_->Seek(lump.filepos, 0);
  // The file may have shrunk since it was opened.
  if (file_->Read(data.data(), lump.size) != lump.size) {
    data.clear();
    return false;
  }
  return true;
}

bool TWadReader::ReadEntryByName(std::string_view name, std::vector<uint8_t>& data) {
  // An unknown name gives -1, which ReadEntry refuses, leaving data as it was.
  return ReadEntry(EntryNumber(name), data);
}

void TWadReader::Close() {
  header_ = wadinfo_t{};
  directory_.clear();
  file_.reset();
  filename_.clear();
}
