/*
 * Finds a file by name or entry number and reads it as a stream. Open picks a search by mode and
 * falls back to OpenPath; each search tries the disk first and then the manager's chains, and
 * hands a match to OpenEntry. A ZIP entry ends up inflated in cache_, anything else as an open
 * file in file_, and Read, Seek, Size and Position branch on which of the two is set. Offsets seen
 * by the caller count from the start of the entry. After construction status is 0 when something
 * was opened and 1 when not; later errors add to it.
 */
#include "resources/pak_stream.h"

#include <climits>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"

namespace {

// One below INT_MAX, the starting best rank, so an entry in no preferred folder is still taken
// when nothing ranks better.
constexpr int32_t kUnranked = 2147483646;

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::unique_ptr<TDStringList> PAK_SplitFolders(std::string_view text) {
  TCharSet separators(",");
  // Control characters and the blank separate too, so "gfx, maps\" gives "GFX\" and "MAPS\". The
  // closing '\' lets a folder be joined directly to a file name.
  for (int c = 1; c < 33; c++) separators.Add(static_cast<char>(c));
  auto folders = SplitByCharSet(UpperCaseAscii(text), separators);
  for (int32_t i = 0; i < folders->Count(); i++)
    if ((*folders)[i].back() != '\\') folders->Put(i, (*folders)[i] + "\\");
  return folders;
}

TPakStream::TPakStream(std::string_view name, std::string_view folder,
                       const TDStrings* preferences, uint8_t mode)
    : manager_(pakmanager), mode_(mode) {
  // The folders are copied, so the caller's list need not outlive the constructor. Null leaves no
  // preferences.
  if (preferences)
    for (int32_t i = 0; i < preferences->Count(); i++)
      preferences_.Add(UpperCaseAscii(preferences->Get(i)));
  Open(name, folder);
}

TPakStream::TPakStream(std::string_view name, std::string_view folder,
                       std::string_view preferences, uint8_t mode)
    : TPakStream(name, folder, PAK_SplitFolders(preferences).get(), mode) {}

TPakStream::TPakStream(int32_t entry) : manager_(pakmanager) {
  status = OpenEntry(entry) ? 0 : 1;
}

TPakStream::~TPakStream() = default;

void TPakStream::Open(std::string_view name, std::string_view folder) {
  const std::string infolder = std::string(folder) + "\\" + std::string(name);
  // With a folder given and a mode other than 0, the folder path replaces the mode's own search.
  // For "A.PCX" in "GFX" the order is "GFX\A.PCX", then "A.PCX". Mode 0 tries the full name first
  // and the folder path last.
  const bool byfolder = !folder.empty() && mode_ != 0;
  bool opened;
  if (byfolder) opened = OpenPath(infolder);
  else if (mode_ == 0) opened = OpenFullName(name);
  else if (mode_ == 1) opened = OpenFileName(name);
  else if (mode_ == 2 || mode_ == 3) opened = OpenPreference(name);
  else opened = false;
  if (!opened) opened = OpenPath(name);
  if (!opened && !folder.empty() && !byfolder) opened = OpenPath(infolder);
  status = opened ? 0 : 1;
}

bool TPakStream::OpenDiskFile(std::string_view name) {
  auto file = std::make_unique<TFile>(name, 1);
  if (file->IOResult() != 0) return false;
  file_ = std::move(file);
  // No entry and a start of 0 make Seek, Size and Position work on the whole file.
  entry_ = -1;
  entryposition_ = 0;
  return true;
}

bool TPakStream::OpenEntry(int32_t entry) {
  if (!manager_ || entry < 0 || entry >= manager_->Count()) return false;
  const pakentry_t& e = manager_->Entry(entry);
  if (e.zip) {
    auto cache = std::make_unique<TCompressorCache>();
    // For a ZIP entry the position is its index in the archive, not a byte offset.
    if (!e.zip->GetFile(e.position, cache->data)) return false;
    cache->size = static_cast<int32_t>(cache->data.size());
    cache_ = std::move(cache);
  } else {
    // Each stream opens the archive for itself, so streams on the same archive do not move each
    // other's position.
    auto file = std::make_unique<TFile>(e.pakname, 1);
    if (file->IOResult() != 0) return false;
    file->Seek(e.position, 0);
    if (file->IOResult() != 0) return false;
    file_ = std::move(file);
  }
  entry_ = entry;
  entryposition_ = e.position;
  entrysize_ = e.size;
  return true;
}

bool TPakStream::OpenFullName(std::string_view name) {
  if (OpenDiskFile(name)) return true;
  if (!manager_) return false;
  const std::string upper = UpperCaseAscii(name);
  const std::string f = PAK_FileName(name);
  const uint32_t h = PAK_NameHash(f);
  for (int32_t i = manager_->ChainHead(f); i >= 0; i = manager_->Entry(i).next) {
    const pakentry_t& e = manager_->Entry(i);
    // The hash covers only the file-name part; the full name decides. The first match is the
    // newest, and older ones are not tried if it fails to open.
    if (e.hash == h && e.fullname == upper) return OpenEntry(i);
  }
  return false;
}

bool TPakStream::OpenFileName(std::string_view name) {
  if (OpenDiskFile(name)) return true;
  if (!manager_) return false;
  const std::string f = PAK_FileName(name);
  const uint32_t h = PAK_NameHash(f);
  for (int32_t i = manager_->ChainHead(f); i >= 0; i = manager_->Entry(i).next) {
    const pakentry_t& e = manager_->Entry(i);
    if (e.hash == h && e.filename == f) return OpenEntry(i);
  }
  return false;
}

bool TPakStream::OpenPath(std::string_view name) {
  std::string n = TrimText(NormalizePath(name));
  // A leading '\' names the root on disk (as on the drive it came from), but
  // archive names are relative.
  if (!n.empty() && OpenDiskFile(n)) return true;
  // Done only after the disk was tried, because the leading '\' matters there.
  if (!n.empty() && n[0] == '\\') n = TrimText(n.substr(1));
  if (n.empty()) return false;
  if (!manager_) return false;
  const std::string f = PAK_FileName(n);
  // The '\' in front makes the match start at a component boundary. Folders in the name count only
  // on disk; in the archives the last component alone is compared.
  const std::string tail = "\\" + f;
  const uint32_t h = PAK_NameHash(f);
  for (int32_t i = manager_->ChainHead(f); i >= 0; i = manager_->Entry(i).next) {
    const pakentry_t& e = manager_->Entry(i);
    if (e.hash == h && (e.fullname == f || EndsWith(e.fullname, tail))) return OpenEntry(i);
  }
  return false;
}

bool TPakStream::OpenPreference(std::string_view name) {
  if (OpenDiskFile(name)) return true;
  if (!manager_) return false;
  const std::string f = PAK_FileName(name);
  const uint32_t h = PAK_NameHash(f);
  const int32_t folders = preferences_.Count();
  int32_t best = -1;
  int32_t bestrank = INT_MAX;
  // Chains run from the newest entry, so a strict compare keeps the newer on ties.
  for (int32_t i = manager_->ChainHead(f); i >= 0; i = manager_->Entry(i).next) {
    const pakentry_t& e = manager_->Entry(i);
    if (e.hash != h || e.filename != f) continue;
    // A lower rank wins. With folders "A\" and "B\", "B\F" gets 1 for an exact match, "X\A\F" gets
    // 2 + 0 = 2 for containing a folder, and "Q\F" stays unranked. An exact match with any folder
    // thus beats a partial one.
    int32_t rank = kUnranked;
    for (int32_t k = 0; k < folders; k++) {
      if (e.fullname == preferences_[k] + f) {
        rank = k;
        break;
      }
      if (e.fullname.find(preferences_[k]) != std::string::npos) {
        rank = folders + k;
        break;
      }
    }
    if (rank < bestrank) {
      best = i;
      bestrank = rank;
    }
  }
  if (best >= 0 && OpenEntry(best)) return true;
  // Reached when the first pass opened nothing. This pass scans the whole table from the newest
  // entry and ranks only by a folder contained in the full name, with no bonus for an exact match,
  // so it may settle on another entry.
  best = -1;
  bestrank = INT_MAX;
  for (int32_t i = manager_->Count() - 1; i >= 0; i--) {
    const pakentry_t& e = manager_->Entry(i);
    if (e.filename != f) continue;
    int32_t rank = folders;
    for (int32_t k = 0; k < folders; k++)
      if (e.fullname.find(preferences_[k]) != std::string::npos) {
        rank = k;
        break;
      }
    if (rank < bestrank) {
      best = i;
      bestrank = rank;
    }
  }
  return best >= 0 && OpenEntry(best);
}

int32_t TPakStream::Read(void* buffer, int32_t count) {
  if (cache_) {
    int32_t n = cache_->size - cache_->position;
    if (count < n) n = count;
    // At the end of the data, or for a count of zero or less, nothing is copied.
    if (n <= 0) return 0;
    std::memcpy(buffer, cache_->data.data() + cache_->position, static_cast<size_t>(n));
    cache_->position += n;
    return n;
  }
  // Reading a stream that opened nothing gives 0 bytes and adds no error.
  if (!file_) return 0;
  const int32_t got = file_->Read(buffer, count);
  if (file_->IOResult() != 0) status++;
  return got;
}

int32_t TPakStream::Write(const void*, int32_t) {
  I_Warning("TPakStream::Write(): Pak managment is read-only\r\n");
  status++;
  return 0;
}

int32_t TPakStream::Seek(int32_t offset, uint16_t origin) {
  const int32_t target = SeekTarget(offset, origin, Position(), Size());
  if (cache_) {
    // The end itself is a valid target; the next Read then returns 0. A target outside the data
    // leaves the position alone and counts an error, yet is still returned, so callers must look
    // at status.
    if (target >= 0 && target <= cache_->size) cache_->position = target;
    else status++;
  } else if (file_) {
    // Shifts the target to the archive's own offsets: 20 in an entry that starts at 1000 becomes
    // 1020.
    file_->Seek(static_cast<int32_t>(int64_t{entryposition_} + target), 0);
    if (file_->IOResult() != 0) status++;
  } else {
    status++;
  }
  return target;
}

int32_t TPakStream::Size() {
  if (cache_) return cache_->size;
  if (!file_) return 0;
  // The file's own size would be that of the whole archive.
  if (entry_ >= 0) return entrysize_;
  const int32_t size = file_->Size();
  return file_->IOResult() != 0 ? 0 : size;
}

int32_t TPakStream::Position() {
  if (cache_) return cache_->position;
  if (!file_) return 0;
  // Undoes the shift made by Seek: 1020 in the archive is 20 in the entry.
  return file_->Position() - entryposition_;
}
