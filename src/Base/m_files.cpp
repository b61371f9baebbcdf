/*
 * Maps names to native paths and hands them to the platform's file calls, turning failures into
 * plain results. Mask searches read one folder, filter its entries and sort them, so the first
 * match and the full list share one order. OpenFileRec leaves the open descriptor to its caller,
 * whereas the size and small-file readers close theirs before returning.
 */
#include "Base/m_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Base/m_paths.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"
#include "Base/platform/i_osfiles.h"

namespace {

TOSPathKind KindOf(std::string_view name) { return I_OSPathKind(I_NativePath(name)); }

bool GlobMatches(std::string_view mask, std::string_view name) {
  // Iterative '*' matching with one back-track point: linear enough for masks.
  size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
  // On a mismatch the last '*' swallows one more character and matching resumes after it. Mask
  // "*ab" on "aab" first pairs a with a, fails on b against a, then restarts at the second a and
  // succeeds.
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (m < mask.size() && (mask[m] == '?' || UpperChar(mask[m]) == UpperChar(name[n]))) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// Case-insensitive first, then byte order, so equal-looking names still sort
// the same way on every file system.
bool EntryLess(const std::string& a, const std::string& b) {
  const std::string ua = UpperCaseAscii(a), ub = UpperCaseAscii(b);
  return ua != ub ? ua < ub : a < b;
}

std::vector<std::string> MatchingEntries(std::string_view mask) {
  const std::string full = DefaultFileMask(mask);
  const std::string folder = ExtractPath(full);
  // A mask with an empty name part becomes "*.*" here and so takes every entry of its folder.
  const std::string pattern = DefaultFileMask(ExtractName(full));
  std::vector<std::string> names;
  std::vector<std::string> entries;
  if (!I_OSFolderEntries(folder.empty() ? "." : I_NativePath(folder), entries)) return names;
  for (std::string& entry : entries)
    if (FileMaskMatches(pattern, entry)) names.push_back(std::move(entry));
  std::sort(names.begin(), names.end(), EntryLess);
  return names;
}

}  // namespace

std::string GetEnvVar(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  // An unset variable gives a null pointer, which must not reach the string_view constructor.
  if (!v) return {};
  // The cut comes before the trim, so leading blanks count towards the 2047 characters.
  return TrimText(std::string_view(v).substr(0, 2047));
}

bool IsFile(std::string_view name) { return KindOf(name) == TOSPathKind::File; }

bool IsDirectory(std::string_view name) { return KindOf(name) == TOSPathKind::Directory; }

void DeleteFileIfExists(std::string_view name) {
  if (IsFile(name)) I_OSDeleteFile(I_NativePath(name));
}

bool MakeDir(std::string_view name) { return I_OSMakeFolder(I_NativePath(name)); }

void MakeDirs(std::string_view name) {
  std::string path(name);
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  if (path.empty() || IsDirectory(path)) return;
  // The parent by separators only: ':' is an ordinary name byte here, and
  // taking it as a drive colon would make "x:" its own parent.
  const size_t p = path.find_last_of("/\\");
  // For "a/b/c" the recursion makes a, then a/b, and then c. A root of "/" is stripped to empty
  // text above, which ends the recursion.
  if (p != std::string::npos) MakeDirs(path.substr(0, p + 1));
  MakeDir(path);
}

std::string DefaultFileMask(std::string_view mask) {
  return mask.empty() ? std::string("*.*") : std::string(mask);
}

bool FileMaskMatches(std::string_view mask, std::string_view name) {
  if (GlobMatches(mask, name)) return true;
  // The second try drops the ending, so "save.*" is also tested as "save" and accepts an entry
  // called SAVE.
  return mask.ends_with(".*") && GlobMatches(mask.substr(0, mask.size() - 2), name);
}

std::string FirstMatchingFile(std::string_view mask) {
  std::vector<std::string> names = MatchingEntries(mask);
  return names.empty() ? std::string() : names.front();
}

std::unique_ptr<TDStringList> ListMatchingFiles(std::string_view mask) {
  auto list = std::make_unique<TDStringList>();
  for (const std::string& n : MatchingEntries(mask)) list->Add(n);
  return list;
}

bool OpenFileRec(int& fd, std::string_view name, int mode) {
  fd = -1;
  // Other modes fail without touching the disk, not even to map the name.
  if (mode < 0 || mode > 2) {
    errno = EINVAL;
    return false;
  }
  fd = I_OSOpenFile(I_NativePath(name), mode);
  return fd >= 0;
}

int64_t FileSizeByName(std::string_view name) {
  int fd;
  if (!OpenFileRec(fd, name, 1)) return 0;
  int64_t size = 0;
  if (!I_OSFileSize(fd, size)) size = 0;
  I_OSCloseFile(fd);
  return size;
}

TSmallFileRead ReadSmallRegularFile(std::string_view name, int64_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = I_OSOpenFile(I_NativePath(name), 4);
  // errno has to be read before another call can change it; EINVAL is reported as not regular and
  // other failures as missing.
  if (fd < 0) return errno == EINVAL ? TSmallFileRead::NotRegular : TSmallFileRead::Missing;
  int64_t size = 0;
  TSmallFileRead result = TSmallFileRead::Read;
  if (!I_OSFileSize(fd, size)) {
    result = TSmallFileRead::ReadError;
  } else if (size > limit) {
    // Checking the limit before the resize keeps a huge file from causing a huge allocation.
    result = TSmallFileRead::TooLarge;
  } else {
    bytes.resize(static_cast<size_t>(size));
    int32_t error = 0;
    const int32_t got = size > 0 ? I_OSReadFile(fd, bytes.data(), static_cast<int32_t>(size), error) : 0;
    // A file that shrank meanwhile gives what it still holds.
    bytes.resize(static_cast<size_t>(got));
    if (error != 0) result = TSmallFileRead::ReadError;
  }
  I_OSCloseFile(fd);
  // After a failure `bytes` is empty, so partial data never reaches the caller.
  if (result != TSmallFileRead::Read) bytes.clear();
  return result;
}

bool IsInsideFolder(std::string_view folder, std::string_view name) {
  std::string root = ExpandFullPath(I_NativePath(folder));
  // The closing slash keeps "/data2" from passing as a name inside "/data".
  if (root.back() != '/') root += '/';
  const std::string path = ExpandFullPath(I_NativePath(name));
  if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0) return false;
  const std::string realroot = I_OSRealPath(root);
  if (realroot.empty()) return false;
  // The deepest part of the name that exists decides where a write lands.
  std::string existing = path;
  // Drops one trailing component per turn: with root "/r/" and nothing below it, "/r/a/b" becomes
  // "/r/a/" and then "/r/". The search from size - 2 skips a trailing slash, and the length test
  // stops at the root.
  while (existing.size() > root.size() && !I_OSPathExists(existing))
    existing = existing.substr(0, existing.find_last_of('/', existing.size() - 2) + 1);
  const std::string real = I_OSRealPath(existing);
  if (real.empty()) return false;
  // A real root of "/" already ends in a slash; adding another would make a prefix that no
  // resolved path has.
  return real == realroot || real.starts_with(realroot == "/" ? realroot : realroot + '/');
}

bool SaveStreamToFile(TDStream& stream, std::string_view name) {
  TFile file(name, 0);
  // Leaving here is fine without a restore, because the stream has not been moved yet.
  if (file.IOResult() != 0) return false;
  const int32_t saved = stream.Position();
  const int32_t size = stream.Size();
  stream.Seek(0, 0);
  std::vector<char> chunk(65536);
  bool ok = true;
  for (int32_t done = 0; ok && done < size;) {
    const int32_t want = std::min<int32_t>(size - done, static_cast<int32_t>(chunk.size()));
    const int32_t got = stream.Read(chunk.data(), want);
    // A short read is not written at all, and either kind of shortfall ends the loop with failure.
    ok = got == want && file.Write(chunk.data(), got) == got;
    done += want;
  }
  // The position is put back after a failed copy as well.
  stream.Seek(saved, 0);
  return ok && file.IOResult() == 0;
}
