#include "Base/m_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "Base/m_paths.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"

namespace {

bool StatNative(std::string_view name, struct stat& st) {
  return stat(I_NativePath(name).c_str(), &st) == 0;
}

bool GlobMatches(std::string_view mask, std::string_view name) {
  // Iterative '*' matching with one back-track point: linear enough for masks.
  size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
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
  const std::string pattern = DefaultFileMask(ExtractName(full));
  std::vector<std::string> names;
  DIR* dir = opendir(folder.empty() ? "." : I_NativePath(folder).c_str());
  if (!dir) return names;
  while (const dirent* e = readdir(dir))
    if (FileMaskMatches(pattern, e->d_name)) names.emplace_back(e->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end(), EntryLess);
  return names;
}

}  // namespace

std::string GetEnvVar(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  if (!v) return {};
  return TrimText(std::string_view(v).substr(0, 2047));
}

bool IsFile(std::string_view name) {
  struct stat st;
  return StatNative(name, st) && !S_ISDIR(st.st_mode);
}

bool IsDirectory(std::string_view name) {
  struct stat st;
  return StatNative(name, st) && S_ISDIR(st.st_mode);
}

void DeleteFileIfExists(std::string_view name) {
  if (IsFile(name)) unlink(I_NativePath(name).c_str());
}

bool MakeDir(std::string_view name) { return mkdir(I_NativePath(name).c_str(), 0755) == 0; }

void MakeDirs(std::string_view name) {
  std::string path(name);
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  if (path.empty() || IsDirectory(path)) return;
  // The parent by separators only: ':' is an ordinary name byte here, and
  // taking it as a drive colon would make "x:" its own parent.
  const size_t p = path.find_last_of("/\\");
  if (p != std::string::npos) MakeDirs(path.substr(0, p + 1));
  MakeDir(path);
}

std::string DefaultFileMask(std::string_view mask) {
  return mask.empty() ? std::string("*.*") : std::string(mask);
}

bool FileMaskMatches(std::string_view mask, std::string_view name) {
  if (GlobMatches(mask, name)) return true;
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
  int flags;
  switch (mode) {
    case 0: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    case 1: flags = O_RDONLY; break;
    case 2: flags = O_RDWR; break;
    default: errno = EINVAL; return false;
  }
  const int handle = open(I_NativePath(name).c_str(), flags | O_CLOEXEC, 0644);
  if (handle < 0) return false;
  struct stat st;
  if (fstat(handle, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(handle);
    errno = EISDIR;
    return false;
  }
  fd = handle;
  return true;
}

int64_t FileSizeByName(std::string_view name) {
  int fd;
  if (!OpenFileRec(fd, name, 1)) return 0;
  struct stat st;
  const int64_t size = fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  close(fd);
  return size;
}

bool SaveStreamToFile(TDStream& stream, std::string_view name) {
  TFile file(name, 0);
  if (file.IOResult() != 0) return false;
  const int32_t saved = stream.Position();
  const int32_t size = stream.Size();
  stream.Seek(0, 0);
  std::vector<char> chunk(65536);
  bool ok = true;
  for (int32_t done = 0; ok && done < size;) {
    const int32_t want = std::min<int32_t>(size - done, static_cast<int32_t>(chunk.size()));
    const int32_t got = stream.Read(chunk.data(), want);
    ok = got == want && file.Write(chunk.data(), got) == got;
    done += want;
  }
  stream.Seek(saved, 0);
  return ok && file.IOResult() == 0;
}
