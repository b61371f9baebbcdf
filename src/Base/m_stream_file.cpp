/*
 * Implements a stream over an operating system file handle. A handle is kept only when opening
 * succeeds and the size fits 32 bits; otherwise handle_ stays negative and later operations report
 * EBADF. Each operation overwrites status, which the caller collects through IOResult before
 * starting the next one.
 */
#include <cerrno>
#include <limits>

#include "i_error.h"
#include "m_files.h"
#include "m_stream.h"
#include "Base/platform/i_osfiles.h"

namespace {

constexpr int64_t kMaxFileSize = std::numeric_limits<int32_t>::max();

}  // namespace

TFile::TFile(std::string_view name, uint16_t mode) {
  int fd;
  if (!OpenFileRec(fd, name, mode)) {
    // A failed open must not look like success, so EIO stands in when errno is 0.
    status = errno ? errno : EIO;
    return;
  }
  int64_t size = 0;
  if (!I_OSFileSize(fd, size)) {
    status = errno;
  } else if (size > kMaxFileSize) {
    I_Warning("TFile.Create(): %s is larger than 2 GiB and can not be opened\r\n", name);
    status = EFBIG;
  } else {
    handle_ = fd;
    return;
  }
  // Reached only when the opened file is refused; status is already set, so closing cannot disturb
  // the errno it came from.
  I_OSCloseFile(fd);
}

TFile::~TFile() {
  if (handle_ >= 0) I_OSCloseFile(handle_);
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
  // The hooks surround real transfers only; the early returns above skip both.
  if (BeforeHook) BeforeHook();
  int32_t done = I_OSReadFile(handle_, buffer, count, status);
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
  int64_t at = I_OSFilePosition(handle_);
  bool tooBig = at >= 0 && at + int64_t{count} > kMaxFileSize;
  // At position 2147483640 a write of 20 is cut to 7, the bytes left up to 2147483647.
  if (tooBig) count = static_cast<int32_t>(at >= kMaxFileSize ? 0 : kMaxFileSize - at);
  if (BeforeHook) BeforeHook();
  int32_t done = I_OSWriteFile(handle_, buffer, count, status);
  // An error from the write itself takes precedence over EFBIG.
  if (tooBig && status == 0) status = EFBIG;
  if (AfterHook) AfterHook();
  return done;
}

int32_t TFile::Seek(int32_t offset, uint16_t origin) {
  // The qualified calls bypass overrides, so a derived class with its own position or size does
  // not affect the seek in the real file.
  int32_t position = origin == 1 ? TFile::Position() : 0;
  int32_t size = origin == 2 ? TFile::Size() : 0;
  int32_t target = SeekTarget(offset, origin, position, size);
  if (handle_ < 0) {
    status = EBADF;
  } else {
    status = I_OSSeekFile(handle_, target);
  }
  return target;
}

int32_t TFile::Size() {
  int64_t size = 0;
  if (handle_ < 0 || !I_OSFileSize(handle_, size)) {
    status = handle_ < 0 ? EBADF : errno;
    return 0;
  }
  status = 0;
  return static_cast<int32_t>(size > kMaxFileSize ? kMaxFileSize : size);
}

int32_t TFile::Position() {
  int64_t at = handle_ < 0 ? -1 : I_OSFilePosition(handle_);
  if (at < 0) {
    status = handle_ < 0 ? EBADF : errno;
    return 0;
  }
  status = 0;
  return static_cast<int32_t>(at > kMaxFileSize ? kMaxFileSize : at);
}
