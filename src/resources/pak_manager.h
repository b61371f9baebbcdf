// The read-only file system of archive entries: files inside PAK, ZIP, PK3,
// PK4, WAD2 and WAD3 archives, the pictures between HI_START and HI_END of
// WADs, the long names of a WAD's PK3ENTRY lumps, and entries registered
// directly by the converters. Lookups prefer the newest entry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_lists.h"
#include "Base/m_stringlist.h"

class TDStream;
class TZipFile;

constexpr int32_t PAK_HASHSIZE = 8192;
constexpr int32_t PAK_TABLEGROW = 512;
constexpr size_t PAK_MAXPATH = 255;
constexpr size_t PAK_MAXFILENAME = 64;

struct pakentry_t {
  std::string pakname;   // upper-cased path of the file holding the data
  std::string fullname;  // upper-cased, '\'-separated, runs of '\' collapsed
  std::string filename;  // the full name's part after its last '\'
  int32_t position = 0;  // byte offset in the archive; the index for a ZIP entry
  int32_t size = 0;      // 0 for ZIP entries
  uint32_t hash = 0;     // PAK_NameHash of the file name
  TZipFile* zip = nullptr;
  int32_t next = -1;     // the next older entry of the same hash bucket
};

// The stored file name of a name: its last component, upper-cased, cut to
// PAK_MAXFILENAME characters.
std::string PAK_FileName(std::string_view name);

// h = rol(h, 7) + c over the bytes of the (upper-case) name.
uint32_t PAK_NameHash(std::string_view name);
// |h| mod 8192, with -2^31 in bucket 0.
int32_t PAK_HashBucket(uint32_t hash);

class TPakManager {
 public:
  TPakManager();
  TPakManager(const TPakManager&) = delete;
  TPakManager& operator=(const TPakManager&) = delete;
  ~TPakManager();

  // Adds one archive by its first four bytes; false when the path was tried
  // before, cannot be opened or is no known archive.
  bool AddFile(std::string_view path);
  // Every "*.PAK", then "*.PK3", "*.PK4" and "*.WAD" of the folder.
  void AddFolder(std::string_view folder);
  // Ascending numbers of the entries whose file name is the name's file-name part.
  std::unique_ptr<TDNumberList> FindAll(std::string_view name) const;

  // Registers one entry; the name is normalised here.
  void AddEntry(int32_t position, int32_t size, std::string_view name, std::string_view pakname,
                TZipFile* zip);

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(entries_.capacity()); }
  // The caller guarantees 0 <= i < Count().
  const pakentry_t& Entry(int32_t i) const { return entries_[i]; }
  // The newest entry whose file name has this hash's bucket, -1 when none;
  // follow pakentry_t::next for older ones.
  int32_t ChainHead(std::string_view filename) const;

 private:
  bool AddPak(TDStream& file, std::string_view pakname, std::vector<std::string>& wads);
  bool AddZip(std::string_view pakname, int32_t listindex, std::vector<std::string>& wads);
  bool AddWad(TDStream& file, std::string_view path, std::string_view pakname);
  bool AddWad2(TDStream& file, std::string_view pakname);

  std::vector<pakentry_t> entries_;
  TDStringList paks_;  // upper-cased archive paths; objects: their TZipFile
  std::vector<int32_t> hash_;
};

// The one manager; null before PAK_InitFileSystem and after PAK_ShutDown.
extern TPakManager* pakmanager;

// True for names taken from data that must not leave the data folders: an
// absolute name, a drive, or a ".." component. Warns, naming `what`.
bool PAK_RefusedDataName(std::string_view name, std::string_view what);

void PAK_InitFileSystem();
void PAK_AddPendingFiles();
bool PAK_AddFile(std::string_view name);
void PAK_AddEntry(int32_t position, int32_t size, std::string_view name, std::string_view pakname);
// Frees the manager and forgets everything queued.
void PAK_ShutDown();

using TPakTextCallback = std::function<void(const std::string& text)>;
int32_t PAK_ForEachTextFile(std::string_view name, const TPakTextCallback& callback);
std::string PAK_ReadFileAsText(std::string_view name);
std::string PAK_ReadAllFilesAsText(std::string_view name);
int32_t PAK_ForEachEntryName(const TPakTextCallback& callback);

// Content tests of picture readers that live elsewhere, for the lumps between
// HI_START and HI_END; unset tests recognise nothing. The column-post test is
// set from the start, so archives added before the pictures know patches.
using TPakHeaderTest = bool (*)(const uint8_t* header);  // 128 bytes
using TPakLumpTest = bool (*)(TDStream& file, int32_t position, int32_t size);
extern TPakHeaderTest PAK_IsPCXHeader;   // T_IsPCXHeader
extern TPakLumpTest PAK_IsPatchInFile;  // T_IsPatchInFile
