/*
 * Speeds up small reads of a file by keeping one window of it in memory. Read serves a request
 * from the window, refills the window at the current position, or goes straight to the file when
 * the request exceeds the cache. Seek moves only position_, so each file access here first seeks
 * the underlying TFile to it.
 */
#include <cstring>
#include <limits>

#include "m_mem.h"
#include "m_stream.h"

namespace {

int32_t ClampToInt(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

TCachedFile::TCachedFile(std::string_view name, uint16_t mode, int32_t cachesize)
    : TFile(name, mode) {
  if (!IsOpen()) return;
  logicalSize_ = TFile::Size();
  // The cache is never larger than the file; an empty file gets size 0, which sends its reads
  // straight to the file.
  cacheSize_ = logicalSize_ < cachesize ? logicalSize_ : cachesize;
  if (cacheSize_ < 0) cacheSize_ = 0;
  cache_ = static_cast<uint8_t*>(MemAlloc(cacheSize_));
}

TCachedFile::~TCachedFile() { MemRelease(cache_, cacheSize_); }

void TCachedFile::ResetCache() {
  // With both bounds at -1 no read can fit the window, so the next one goes to the file.
  windowStart_ = -1;
  windowEnd_ = -1;
}

int32_t TCachedFile::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ < 0) return 0;
  const int64_t end = int64_t{position_} + count;
  int32_t got;
  // After a refill at 100 with 4096 bytes, the window is 100 to 4196, and a read of 10 at 110
  // copies from cache offset 10.
  if (position_ >= windowStart_ && end <= windowEnd_) {
    std::memcpy(buffer, cache_ + (position_ - windowStart_), static_cast<size_t>(count));
    got = count;
  } else if (count > cacheSize_) {
    TFile::Seek(position_, 0);
    got = TFile::Read(buffer, count);
  } else {
    TFile::Seek(position_, 0);
    int32_t filled = TFile::Read(cache_, cacheSize_);
    windowStart_ = position_;
    windowEnd_ = position_ + filled;
    got = count < filled ? count : filled;
    std::memcpy(buffer, cache_, static_cast<size_t>(got));
  }
  position_ += got;
  return got;
}

int32_t TCachedFile::Write(const void* buffer, int32_t count) {
  if (position_ < 0) return 0;
  TFile::Seek(position_, 0);
  int32_t done = TFile::Write(buffer, count);
  // Written bytes inside the window would otherwise read back stale.
  if (done > 0 && position_ < windowEnd_ && position_ + done > windowStart_) ResetCache();
  position_ += done;
  // Writing past the old end moves the end that Seek measures from.
  if (position_ > logicalSize_) logicalSize_ = position_;
  return done;
}

int32_t TCachedFile::Seek(int32_t offset, uint16_t origin) {
  if (origin == 0) position_ = offset;
  else if (origin == 1) position_ = ClampToInt(int64_t{position_} + offset);
  else if (origin == 2) position_ = ClampToInt(int64_t{logicalSize_} - offset);
  return position_;
}
