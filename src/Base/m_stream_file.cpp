#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "i_error.h"
#include "m_files.h"
#include "m_stream.h"

namespace {

constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max();

// Repeats interrupted and partial transfers until `count` bytes moved, the end
// of the file, or an error (left in `error`).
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

TFile::TFile(std::string_view name, uint16_t mode) {
  int fd;
  if (!OpenFileRec(fd, name, mode)) {
    status = errno ? errno : EIO;
    return;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    status = errno;
  } else if (st.st_size > kMaxFileSize) {
    I_Warning("TFile.Create(): %s is larger than 2 GiB and can not be opened\r\n", name);
    status = EFBIG;
  } else {
    handle_ = fd;
    return;
  }
  close(fd);
}

TFile::~TFile() {
  if (handle_ >= 0) close(handle_);
}

int32_t TFile::Read(void* buffer, int32_t count) {
  if (handle_ < 0) {
    status = EBADF;
    return 0;
  }
  // Every operation leaves its own result, so an empty one clears an old error.
  if (count <= 0) {
    status = 0;
    return 0;
  }
  if (BeforeHook) BeforeHook();
  int32_t done = Transfer(::read, handle_, static_cast<uint8_t*>(buffer), count, status);
  if (AfterHook) AfterHook();
  return done;
}

int32_t TFile::Write(const void* buffer, int32_t count) {
  if (handle_ < 0) {
    status = EBADF;
    return 0;
  }
  if (count <= 0) {
    status = 0;
    return 0;
  }
  // The stream API cannot address a file beyond 2 GiB, so it never grows one there.
  off_t at = lseek(handle_, 0, SEEK_CUR);
  bool tooBig = at >= 0 && at + int64_t{count} > kMaxFileSize;
  if (tooBig) count = static_cast<int32_t>(at >= kMaxFileSize ? 0 : kMaxFileSize - at);
  if (BeforeHook) BeforeHook();
  int32_t done = Transfer(::write, handle_, static_cast<const uint8_t*>(buffer), count, status);
  if (tooBig && status == 0) status = EFBIG;
  if (AfterHook) AfterHook();
  return done;
}

int32_t TFile::Seek(int32_t offset, uint16_t origin) {
  int32_t position = origin == 1 ? TFile::Position() : 0;
  int32_t size = origin == 2 ? TFile::Size() : 0;
  int32_t target = SeekTarget(offset, origin, position, size);
  if (handle_ < 0) {
    status = EBADF;
  } else {
    status = lseek(handle_, target, SEEK_SET) < 0 ? errno : 0;
  }
  return target;
}

int32_t TFile::Size() {
  struct stat st;
  if (handle_ < 0 || fstat(handle_, &st) != 0) {
    status = handle_ < 0 ? EBADF : errno;
    return 0;
  }
  status = 0;
  return static_cast<int32_t>(st.st_size > kMaxFileSize ? kMaxFileSize : st.st_size);
}

int32_t TFile::Position() {
  off_t at = handle_ < 0 ? -1 : lseek(handle_, 0, SEEK_CUR);
  if (at < 0) {
    status = handle_ < 0 ? EBADF : errno;
    return 0;
  }
  status = 0;
  return static_cast<int32_t>(at > kMaxFileSize ? kMaxFileSize : at);
}
