/*
 * Wraps the POSIX file and folder calls, mostly turning their results into a bool or an empty
 * string on failure. Open files are plain descriptors, which the caller closes with I_OSCloseFile.
 * Reads and writes share one loop that carries on after a short transfer, and error codes are
 * errno values.
 */
#include "Base/platform/i_osfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

// Repeats op until count bytes have moved, it returns 0 (end of file on a read) or it fails. Bytes
// moved before a failure still count: if 60 of 100 arrive and the next call fails, the result is
// 60 with error set, so callers need both values.
template <class Op, class Ptr>
int32_t Transfer(Op op, int fd, Ptr buffer, int32_t count, int32_t& error) {
  int32_t done = 0;
  error = 0;
  while (done < count) {
    ssize_t n = op(fd, buffer + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    done += static_cast<int32_t>(n);
  }
  return done;
}

}  // namespace

bool I_OSPathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link exists here, while I_OSPathKind follows it and
  // says None.
  return lstat(path.c_str(), &st) == 0;
}

TOSPathKind I_OSPathKind(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return TOSPathKind::None;
  return S_ISDIR(st.st_mode) ? TOSPathKind::Directory : TOSPathKind::File;
}

// Appends the names in the order the system gives them, unsorted and with "." and ".." among them.
bool I_OSFolderEntries(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
  closedir(dir);
  return true;
}

bool I_OSDeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool I_OSMakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool I_OSIsWritable(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

bool I_OSChangeFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

// The system allocates the names, so that no length is too long.
std::string I_OSCurrentFolder() {
  std::unique_ptr<char, void (*)(void*)> folder(getcwd(nullptr, 0), free);
  return folder ? std::string(folder.get()) : std::string();
}

std::string I_OSRealPath(const std::string& path) {
  std::unique_ptr<char, void (*)(void*)> real(realpath(path.c_str(), nullptr), free);
  return real ? std::string(real.get()) : std::string();
}

bool I_OSIsTerminal(std::FILE* stream) { return stream && isatty(fileno(stream)) == 1; }

std::string I_OSExecutablePath() {
  char buf[4096];
  // readlink writes no terminating zero, so the string's length must come from n.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

int I_OSOpenFile(const std::string& path, int mode) {
  int flags;
  switch (mode) {
    case 0: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    case 1: flags = O_RDONLY; break;
    case 2: flags = O_RDWR; break;
    case 3: flags = O_RDWR | O_CREAT | O_EXCL; break;
    // Without O_NONBLOCK a FIFO with no writer would block the open itself.
    case 4: flags = O_RDONLY | O_NONBLOCK | O_NOCTTY; break;
    default: errno = EINVAL; return -1;
  }
  // The permission bits matter only when the file is created; mode 3 gives a new file to its owner
  // alone.
  const int handle = open(path.c_str(), flags | O_CLOEXEC, mode == 3 ? 0600 : 0644);
  if (handle < 0) return -1;
  struct stat st;
  // A folder can be opened read-only, so the kind is checked here, on the descriptor rather than
  // the path, which might meanwhile name something else.
  const bool kept = fstat(handle, &st) == 0 && (mode == 4 ? S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode));
  if (!kept) {
    close(handle);
    // Set after close, which may itself change errno.
    errno = mode == 4 ? EINVAL : EISDIR;
    return -1;
  }
  if (mode == 4) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
  return handle;
}

void I_OSCloseFile(int fd) { close(fd); }

int32_t I_OSReadFile(int fd, void* buffer, int32_t count, int32_t& error) {
  return Transfer(::read, fd, static_cast<uint8_t*>(buffer), count, error);
}

int32_t I_OSWriteFile(int fd, const void* buffer, int32_t count, int32_t& error) {
  return Transfer(::write, fd, static_cast<const uint8_t*>(buffer), count, error);
}

bool I_OSFileSize(int fd, int64_t& size) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  size = static_cast<int64_t>(st.st_size);
  return true;
}

int64_t I_OSFilePosition(int fd) { return static_cast<int64_t>(lseek(fd, 0, SEEK_CUR)); }

int32_t I_OSSeekFile(int fd, int64_t position) {
  // Gives 0 on success, otherwise the errno value.
  return lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
}
