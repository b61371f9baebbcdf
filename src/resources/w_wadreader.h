// The WAD layout on disk and its checked reading. Records are decoded from
// little-endian bytes by offset, never by casting the file's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"
#include "resources/w_names.h"

constexpr int32_t WADHEADERSIZE = 12;
constexpr int32_t FILELUMPSIZE = 16;

// The 12-byte header: identification, number of lumps, directory offset.
struct wadinfo_t {
  char identification[4] = {};
  int32_t numlumps = 0;
  int32_t infotableofs = 0;
};

// One 16-byte directory entry; the name holds the 8 bytes as stored.
struct filelump_t {
  int32_t filepos = 0;
  int32_t size = 0;
  name8_t name;
};

// True for "IWAD" and "PWAD", and for "DWAD" when allowed.
bool W_IsWadIdentification(const wadinfo_t& header, bool allowDWAD);

// Reads the header at offset 0 of the stream. False when the stream holds
// fewer than 12 bytes.
bool W_ReadWadHeader(TDStream& stream, wadinfo_t& header);

// Reads the header and the directory and checks them against the stream's
// size: a negative lump count, a directory or a lump that passes the end of
// the stream, a negative position or size. A lump of size 0 may have any
// position. The identification is not checked
// (callers differ on that). Returns "" when the WAD is sound, otherwise the
// reason naming `filename`, without a line end, for the caller to report as a
// warning or a fatal error; the directory is then empty.
std::string W_ReadWadDirectory(TDStream& stream, std::string_view filename, wadinfo_t& header,
                               std::vector<filelump_t>& directory);

// Reads a WAD file lump by lump, outside the lump directory.
class TWadReader {
 public:
  TWadReader() = default;
  TWadReader(const TWadReader&) = delete;
  TWadReader& operator=(const TWadReader&) = delete;
  virtual ~TWadReader() { Close(); }

  // Closes what was open, then opens and checks the WAD; an empty path does
  // nothing. Failures are warnings and leave no lumps.
  void OpenWadFile(std::string_view path);
  int32_t NumEntries() const { return static_cast<int32_t>(directory_.size()); }
  // Up to the first NUL; empty out of range.
  std::string EntryName(int32_t index) const;
  // The highest index whose stored name equals the upper-cased name, -1 when none.
  int32_t EntryNumber(std::string_view name) const;
  // False with nothing open, an index out of range or a failed read.
  bool ReadEntry(int32_t index, std::vector<uint8_t>& data);
  bool ReadEntryByName(std::string_view name, std::vector<uint8_t>& data);
  virtual void Close();

  const std::string& FileName() const { return filename_; }

 private:
  wadinfo_t header_;
  std::vector<filelump_t> directory_;
  std::unique_ptr<TFile> file_;
  std::string filename_;
};
