// The program's own byte streams. Sizes, offsets and positions are signed 32-bit;
// errors are reported by a status that IOResult reads and clears, never thrown.
#pragma once

#include <cstdint>
#include <string_view>

class TDStream {
 public:
  TDStream() = default;
  TDStream(const TDStream&) = delete;
  TDStream& operator=(const TDStream&) = delete;
  virtual ~TDStream() = default;

  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // Origin 0 from the start, 1 from the position, 2 size minus offset; any other
  // origin gives 0 (TCachedFile keeps its position instead).
  virtual int32_t Seek(int32_t offset, uint16_t origin) = 0;
  virtual int32_t Size() = 0;
  virtual int32_t Position() = 0;

  // The status of the last operation (0 when it succeeded), then reset to 0.
  int32_t IOResult();

 protected:
  // The position that Seek's offset and origin name, kept within int32.
  static int32_t SeekTarget(int32_t offset, uint16_t origin, int32_t position, int32_t size);
  // A read from a buffer of `size` bytes at `position` as both memory streams
  // do it: cut to what is left, negative when the position lies beyond the end.
  static int32_t BufferRead(const uint8_t* data, int32_t size, int32_t& position, void* buffer,
                            int32_t count);

  int32_t status = 0;
};

// A growable stream in memory owning its buffer, counted in AllocatedBytes.
class TDMemoryStream : public TDStream {
 public:
  TDMemoryStream() = default;
  ~TDMemoryStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  // Grows the stream when needed; a gap before the position is zero-filled.
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Seek(int32_t offset, uint16_t origin) override;
  int32_t Size() override { return size_; }
  int32_t Position() override { return position_; }
  // The buffer holds 0 bytes for 0, else at least 64 up to 63 and n with its
  // low 8 bits cleared plus 256 above; it grows to twice its capacity when
  // that is more, and shrinks only when a quarter of it would do.
  virtual void SetSize(int32_t n);

  int32_t Capacity() const { return capacity_; }
  uint8_t* Data() const { return data_; }

 private:
  int32_t size_ = 0;
  int32_t capacity_ = 0;
  int32_t position_ = 0;
  uint8_t* data_ = nullptr;
};

// A stream over a buffer the caller owns; it never grows, resizes or frees it.
class TAttachableMemoryStream : public TDStream {
 public:
  TAttachableMemoryStream() = default;
  TAttachableMemoryStream(void* data, int32_t size) { Attach(data, size); }

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Seek(int32_t offset, uint16_t origin) override;
  int32_t Size() override { return size_; }
  int32_t Position() override { return position_; }
  virtual void Attach(void* data, int32_t size);

  uint8_t* Data() const { return data_; }

 private:
  int32_t size_ = 0;
  int32_t position_ = 0;
  uint8_t* data_ = nullptr;
};

using TStreamHook = void (*)();

// A disk file. Mode 0 creates or truncates for reading and writing, 1 opens an
// existing file for reading, 2 for reading and writing. A failed open leaves its
// error in the status and the stream transfers nothing. Files over 2 GiB are
// refused.
class TFile : public TDStream {
 public:
  TFile(std::string_view name, uint16_t mode);
  ~TFile() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Seek(int32_t offset, uint16_t origin) override;
  int32_t Size() override;
  int32_t Position() override;

  // Called around every read and write when set (the disk-busy icon).
  TStreamHook BeforeHook = nullptr;
  TStreamHook AfterHook = nullptr;

 protected:
  bool IsOpen() const { return handle_ >= 0; }

 private:
  int handle_ = -1;
};

// A disk file read through a cache window. Size is the file's size on disk;
// Position and Seek work on the logical position.
class TCachedFile : public TFile {
 public:
  // The cache is the smaller of the file size and `cachesize`.
  TCachedFile(std::string_view name, uint16_t mode, int32_t cachesize);
  ~TCachedFile() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Seek(int32_t offset, uint16_t origin) override;
  int32_t Position() override { return position_; }
  // Sets the logical size only; the file is not changed.
  virtual void SetSize(int32_t n) { logicalSize_ = n; }
  virtual void ResetCache();

  int32_t CacheSize() const { return cacheSize_; }

 private:
  int32_t cacheSize_ = 0;
  uint8_t* cache_ = nullptr;
  int32_t position_ = 0;
  int32_t windowStart_ = -1;
  int32_t windowEnd_ = -1;
  int32_t logicalSize_ = 0;
};
