// ZIP archives: the file list from the central directory when there is one
// (entries written with a data descriptor carry no sizes in their local
// header), else from the local headers; deflate through zlib.
#include <zlib.h>

#include <cstring>

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "resources/m_lebytes.h"
#include "resources/pak_stream.h"

namespace {

// Loading builds a list of names, each with an info object for its sizes and data offset, from the
// central directory or, failing that, by walking the local headers. Both ways add entries through
// AddZipEntry, which refuses sizes the archive can not hold, and GetFile relies on that check when
// it allocates. The archive stays open between calls, and each read seeks first.
constexpr int32_t kLocalHeader = 30;
constexpr int32_t kCentralHeader = 46;
constexpr int32_t kEndRecord = 22;
constexpr int32_t kMaxComment = 65535;
constexpr uint16_t kDataDescriptorFlag = 8;
// Deflate cannot expand beyond about 1032:1; larger claims are forged.
constexpr int64_t kMaxDeflateRatio = 1032;

std::string_view Bytes(const uint8_t* p, size_t n) {
  return std::string_view(reinterpret_cast<const char*>(p), n);
}

// Names are kept upper-cased with '\\' for '/', for lookups as for the list.
std::string ZipName(std::string_view raw) {
  std::string name = UpperCaseAscii(raw);
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

// All or nothing: a short read is a failure too. Positions above INT32_MAX are refused before the
// cast that Seek needs.
bool ReadAt(TDStream& file, int64_t position, void* buffer, int32_t count) {
  if (position < 0 || position > INT32_MAX) return false;
  file.Seek(static_cast<int32_t>(position), 0);
  const int32_t got = file.Read(buffer, count);
  return file.IOResult() == 0 && got == count;
}

// Most writers put the optional signature PK 7 8 before the descriptor's
// CRC and sizes; skipping only 12 bytes would end the scan there.
int32_t DataDescriptorSize(TDStream& file, int64_t position) {
  uint8_t sig[4];
  return ReadAt(file, position, sig, 4) && std::memcmp(sig, "PK\x07\x08", 4) == 0 ? 16 : 12;
}

}  // namespace

// Returns a zlib code, negative on failure. `data` has the full unpacked size even then, so the
// result must be checked before its content is used.
int32_t ZDecompress2(const void* packed, int32_t packedsize, int32_t unpackedsize,
                     std::vector<uint8_t>& data) {
  data.assign(static_cast<size_t>(unpackedsize), 0);
  if (unpackedsize == 0) return Z_OK;
  z_stream zs{};
  // Negative window bits select raw deflate: ZIP data has no zlib header or trailing checksum.
  int32_t result = inflateInit2(&zs, -MAX_WBITS);
  if (result != Z_OK) return result;
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(packed));
  zs.avail_in = static_cast<uInt>(packedsize);
  zs.next_out = data.data();
  zs.avail_out = static_cast<uInt>(unpackedsize);
  // One call is enough, as the output buffer has room for the whole entry.
  result = inflate(&zs, Z_SYNC_FLUSH);
  // Data that ends before the size it claims leaves part of the block unfilled.
  if (result >= 0 && zs.total_out < static_cast<uLong>(unpackedsize)) result = Z_BUF_ERROR;
  inflateEnd(&zs);
  return result;
}

TZipFile::TZipFile(std::string_view path) { SetFileName(path); }

TZipFile::~TZipFile() { Clear(); }

std::string TZipFile::GetFileName(int32_t index) const { return files_.Get(index); }

// The index must be in range; GetFile checks it before calling.
const TZipFileEntryInfo& TZipFile::Info(int32_t index) const {
  return *static_cast<const TZipFileEntryInfo*>(files_.GetObject(index));
}

void TZipFile::SetFileName(std::string_view path) {
  path_ = std::string(path);
  Load();
}

void TZipFile::ClearEntries() {
  // The info objects made in AddZipEntry are freed here, before the list drops its pointers to
  // them.
  for (int32_t i = 0; i < files_.Count(); i++) delete files_.GetObject(i);
  files_.Clear();
}

void TZipFile::Clear() {
  ClearEntries();
  file_.reset();
}

void TZipFile::Load() {
  Clear();
  if (path_.empty()) return;
  file_ = std::make_unique<TCachedFile>(path_, 1, 256);
  if (file_->IOResult() != 0) {
    // A null file_ marks an archive that did not open; the list stays empty and GetFile answers
    // false.
    file_.reset();
    return;
  }
  if (!LoadCentralDirectory()) LoadLocalHeaders();
}

void TZipFile::AddZipEntry(std::string_view name, int32_t uncompressed, int32_t compressed,
                           int32_t dataoffset, bool packed) {
  const int64_t filesize = file_->Size();
  // The sizes are unsigned 32-bit values carried in int32. Read as signed, FFFFFFFF would be -1
  // and pass the test against the file size; as 4294967295 it is refused.
  const int64_t csize = static_cast<uint32_t>(compressed);
  const int64_t usize = static_cast<uint32_t>(uncompressed);
  // A packed entry of 100 bytes may claim at most 100 * 1032 + 64 = 103264 unpacked bytes. A
  // stored one may not claim more than its compressed size, since GetFile reads the unpacked size
  // straight from the file.
  const bool fits = dataoffset >= 0 && dataoffset + csize <= filesize && usize <= INT32_MAX &&
                    (packed ? usize <= csize * kMaxDeflateRatio + 64 : usize <= csize);
  if (!fits) {
    I_Warning("TZipFile.Load(): %s: entry %s claims sizes the archive can not hold, refused\r\n",
              path_, name);
    return;
  }
  auto* info = new TZipFileEntryInfo;
  info->uncompressedsize = uncompressed;
  info->compressedsize = compressed;
  info->dataoffset = dataoffset;
  info->packed = packed;
  files_.AddObject(name, info);
}

// On false the list is empty, so LoadLocalHeaders can start from nothing.
bool TZipFile::LoadCentralDirectory() {
  const int64_t filesize = file_->Size();
  if (filesize < kEndRecord) return false;
  // The end record sits within the last 22 + 65535 bytes (its comment).
  const int64_t tailstart = filesize > kEndRecord + kMaxComment ? filesize - kEndRecord - kMaxComment : 0;
  std::vector<uint8_t> tail(static_cast<size_t>(filesize - tailstart));
  if (!ReadAt(*file_, tailstart, tail.data(), static_cast<int32_t>(tail.size()))) return false;
  int64_t end = -1;
  // Searching backwards takes the last signature in the file. Starting 22 bytes before the end
  // keeps the fixed fields read below inside the buffer.
  for (int64_t p = static_cast<int64_t>(tail.size()) - kEndRecord; p >= 0 && end < 0; p--)
    if (std::memcmp(&tail[p], "PK\5\6", 4) == 0) end = p;
  if (end < 0) return false;
  const uint8_t* rec = &tail[end];
  const int32_t total = GetLE16(rec + 10);
  const int64_t dirsize = static_cast<uint32_t>(GetLE32(rec + 12));
  const int64_t diroffset = static_cast<uint32_t>(GetLE32(rec + 16));
  std::vector<uint8_t> dir;
  int32_t records = 0;
  // The directory has to end at or before the end record, which also bounds the allocation below
  // by the file's size.
  bool whole = diroffset + dirsize <= tailstart + end;
  if (whole) {
    dir.resize(static_cast<size_t>(dirsize));
    whole = dirsize == 0 || ReadAt(*file_, diroffset, dir.data(), static_cast<int32_t>(dirsize));
  }
  for (size_t p = 0; whole && p + kCentralHeader <= dir.size();) {
    const uint8_t* h = &dir[p];
    if (std::memcmp(h, "PK\1\2", 4) != 0) break;
    const uint16_t method = GetLE16(h + 10);
    const int32_t compressed = GetLE32(h + 20);
    const int32_t uncompressed = GetLE32(h + 24);
    const size_t namelen = GetLE16(h + 28);
    // The name, extra field and comment follow the 46 fixed bytes: with a name of 8 and the others
    // empty the next record starts 54 bytes on.
    const size_t next = p + kCentralHeader + namelen + GetLE16(h + 30) + GetLE16(h + 32);
    if (next > dir.size()) break;
    // Counted before the entry itself is judged, so a refused or nameless entry does not make the
    // whole directory look damaged.
    records++;
    const int64_t local = static_cast<uint32_t>(GetLE32(h + 42));
    p = next;
    if (namelen == 0) continue;
    const std::string name = ZipName(Bytes(h + kCentralHeader, namelen));
    uint8_t lh[kLocalHeader];
    if (!ReadAt(*file_, local, lh, kLocalHeader) || std::memcmp(lh, "PK\3\4", 4) != 0) {
      I_Warning("TZipFile.Load(): %s: entry %s has no local header, refused\r\n", path_, name);
      continue;
    }
    // The lengths come from the local header because its extra field may differ from the central
    // one. With the header at 0, a name of 8 and an extra field of 28, the data starts at 66.
    const int64_t dataoffset = local + kLocalHeader + GetLE16(lh + 26) + GetLE16(lh + 28);
    // An offset beyond int32 is passed as -1, which AddZipEntry refuses with its warning.
    AddZipEntry(name, uncompressed, compressed,
                dataoffset > INT32_MAX ? -1 : static_cast<int32_t>(dataoffset), method != 0);
  }
  // A directory that is not there whole (a bad record, a size of 0, fewer
  // records than the end record counts) would lose entries the local headers
  // still describe.
  if (whole && records >= total && (dirsize > 0 || total == 0)) return true;
  I_Warning("TZipFile.Load(): %s: damaged central directory, reading local headers\r\n", path_);
  // Entries added before the damage showed would otherwise be listed twice.
  ClearEntries();
  return false;
}

void TZipFile::LoadLocalHeaders() {
  int64_t position = 0;
  uint8_t h[kLocalHeader];
  // The walk ends at the first record that is not a local header, normally the start of the
  // central directory.
  while (ReadAt(*file_, position, h, kLocalHeader) && std::memcmp(h, "PK\3\4", 4) == 0) {
    const uint16_t flags = GetLE16(h + 6);
    const uint16_t method = GetLE16(h + 8);
    const int32_t compressed = GetLE32(h + 18);
    const int32_t uncompressed = GetLE32(h + 22);
    const int32_t namelen = GetLE16(h + 26);
    const int32_t extralen = GetLE16(h + 28);
    position += kLocalHeader;
    if (namelen == 0) continue;
    std::vector<uint8_t> raw(static_cast<size_t>(namelen));
    if (!ReadAt(*file_, position, raw.data(), namelen)) return;
    const std::string name = ZipName(Bytes(raw.data(), raw.size()));
    // Without a compressed size there is no telling where the next header begins.
    if ((flags & kDataDescriptorFlag) && compressed == 0 && uncompressed == 0) {
      I_Warning("TZipFile.Load(): %s: entry %s keeps its sizes in a data descriptor only, reading stopped\r\n",
                path_, name);
      return;
    }
    const int64_t dataoffset = position + namelen + extralen;
    AddZipEntry(name, uncompressed, compressed,
                dataoffset > INT32_MAX ? -1 : static_cast<int32_t>(dataoffset), method != 0);
    // The position moves on even when the entry was refused. With position 30, a name of 8, no
    // extra field and 100 packed bytes, the data is at 38 and the next header at 138, or 154 after
    // a signed descriptor.
    position = dataoffset + static_cast<uint32_t>(compressed);
    if (flags & kDataDescriptorFlag) position += DataDescriptorSize(*file_, position);
  }
}

bool TZipFile::GetFile(int32_t index, std::vector<uint8_t>& data) {
  if (index < 0 || index >= Count() || !file_) return false;
  const TZipFileEntryInfo& info = Info(index);
  if (!info.packed) {
    data.resize(static_cast<size_t>(info.uncompressedsize));
    return info.uncompressedsize == 0 ||
           ReadAt(*file_, info.dataoffset, data.data(), info.uncompressedsize);
  }
  std::vector<uint8_t> packed(static_cast<size_t>(info.compressedsize));
  if (info.compressedsize > 0 &&
      !ReadAt(*file_, info.dataoffset, packed.data(), info.compressedsize))
    return false;
  const int32_t result =
      ZDecompress2(packed.data(), info.compressedsize, info.uncompressedsize, data);
  if (result < 0) {
    I_Warning("ZDecompress2(): Zip file error(%d) in %s, entry %s\r\n", result, path_,
              GetFileName(index));
    data.clear();
    return false;
  }
  return true;
}

bool TZipFile::GetFileByName(std::string_view name, std::vector<uint8_t>& data) {
  // The key gets the same form as the stored names, so "maps/a.wad" finds "MAPS\A.WAD". Among
  // equal names the first one wins.
  const std::string key = ZipName(name);
  for (int32_t i = 0; i < Count(); i++)
    if (files_[i] == key) return GetFile(i, data);
  return false;
}
