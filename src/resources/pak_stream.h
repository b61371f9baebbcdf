// Opening a named file for reading: a plain disk file of that name wins,
// otherwise an entry of the archive file system, read in place or, for a ZIP
// entry, inflated into memory first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_object.h"
#include "Base/m_stream.h"
#include "Base/m_stringlist.h"

class TPakManager;

struct TZipFileEntryInfo : TObject {
  int32_t uncompressedsize = 0;
  int32_t compressedsize = 0;
  int32_t dataoffset = 0;  // from the start of the archive
  bool packed = false;     // compression method not 0
};

// A ZIP archive's file list and data. The central directory is read when the
// archive has a sound one; otherwise the local headers are walked.
class TZipFile : public TObject {
 public:
  explicit TZipFile(std::string_view path);
  ~TZipFile() override;

  virtual std::string GetFileName(int32_t index) const;
  virtual void Load();
  virtual void Clear();
  virtual void SetFileName(std::string_view path);
  // False for an index out of range, sizes the archive cannot hold, or data
  // that does not inflate (a warning names the archive and entry).
  virtual bool GetFile(int32_t index, std::vector<uint8_t>& data);
  virtual bool GetFileByName(std::string_view name, std::vector<uint8_t>& data);
  int32_t Count() const { return files_.Count(); }
  const std::string& FileName() const { return path_; }
  // The caller guarantees 0 <= index < Count().
  const TZipFileEntryInfo& Info(int32_t index) const;

 private:
  void ClearEntries();
  // False, with no entries, when the archive has no central directory or
  // one that cannot be read whole (after a warning naming the archive).
  bool LoadCentralDirectory();
  void LoadLocalHeaders();
  void AddZipEntry(std::string_view name, int32_t uncompressed, int32_t compressed,
                   int32_t dataoffset, bool packed);

  std::string path_;
  TDStringList files_;  // objects: owned TZipFileEntryInfo
  std::unique_ptr<TCachedFile> file_;
};

// Inflates raw deflate data into `unpacked` bytes. Answers zlib's result:
// negative on corrupt data, Z_BUF_ERROR when the data ends short.
int32_t ZDecompress2(const void* packed, int32_t packedsize, int32_t unpackedsize,
                     std::vector<uint8_t>& data);

// Splits at blanks and commas, upper-cases, drops empty items and ends each
// with '\'.
std::unique_ptr<TDStringList> PAK_SplitFolders(std::string_view text);

// One inflated ZIP entry, read from memory.
struct TCompressorCache {
  int32_t position = 0;
  int32_t size = 0;
  std::vector<uint8_t> data;
};

class TPakStream : public TDStream {
 public:
  // Search modes: 0 by full name, 1 by file name, 2 by file name ranked by
  // the preference folders; 3 is mode 2 with the folders given as text.
  TPakStream(std::string_view name, std::string_view folder, const TDStrings* preferences,
             uint8_t mode);
  TPakStream(std::string_view name, std::string_view folder, std::string_view preferences,
             uint8_t mode);
  // One entry of the table by number.
  explicit TPakStream(int32_t entry);
  ~TPakStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  // Read-only: warns, counts an error and writes nothing.
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Seek(int32_t offset, uint16_t origin) override;
  int32_t Size() override;
  int32_t Position() override;

  // The entry number, -1 for a plain disk file or nothing opened.
  int32_t EntryNumber() const { return entry_; }
  bool IsOpen() const { return file_ != nullptr || cache_ != nullptr; }
  // Called before every read from a file on disk (the disk-busy icon).
  void SetBeforeHook(TStreamHook hook) {
    if (file_) file_->BeforeHook = hook;
  }

 private:
  void Open(std::string_view name, std::string_view folder);
  bool OpenDiskFile(std::string_view name);
  bool OpenEntry(int32_t entry);
  bool OpenFullName(std::string_view name);
  bool OpenFileName(std::string_view name);
  bool OpenPath(std::string_view name);
  bool OpenPreference(std::string_view name);

  int32_t entry_ = -1;
  int32_t entryposition_ = 0;  // kept, so a stream outlives PAK_ShutDown
  int32_t entrysize_ = 0;
  std::unique_ptr<TFile> file_;
  std::unique_ptr<TCompressorCache> cache_;
  TPakManager* manager_ = nullptr;
  uint8_t mode_ = 0;
  TDStringList preferences_;
};
