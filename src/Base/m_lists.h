// Growable lists of bytes, integers, integer pairs, pointers and short texts.
// They never own what they hold, and an index out of range reads as zero, nil
// or an empty text. Storage comes from MemRealloc, so it counts in
// AllocatedBytes.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Capacity after an Add that finds the list full: 8, then 32, then steps of 32
// up to 128 and of 64 beyond. `first` is the smallest capacity (8, or 4 for
// the pair list, which then goes on to 8).
int32_t ListGrowCapacity(int32_t capacity, int32_t first);

template <class T, int32_t First = 8>
class TDValueList {
 public:
  TDValueList() = default;
  TDValueList(const TDValueList&) = delete;
  TDValueList& operator=(const TDValueList&) = delete;
  virtual ~TDValueList() { Clear(); }

  T Get(int32_t i) const { return i >= 0 && i < count_ ? data_[i] : T{}; }
  // The caller guarantees 0 <= i < Count().
  void Put(int32_t i, T v) { data_[i] = v; }
  virtual int32_t Add(T v);
  void AddRange(const TDValueList& list);
  // -1 when absent.
  int32_t IndexOf(T v) const;
  // False when out of range, else later entries move down.
  bool Delete(int32_t i);
  // Frees the storage.
  void Clear();
  // Keeps the storage.
  void FastClear() { count_ = 0; }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  T* Data() { return data_; }
  const T* Data() const { return data_; }

 protected:
  T* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

class TDByteList : public TDValueList<uint8_t> {};

class TDNumberList : public TDValueList<int32_t> {
 public:
  // Ascending.
  void Sort();
};

// Keeps the newest `limit` numbers: once full, Add drops entry 0.
class TDLimitNumberList : public TDNumberList {
 public:
  TDLimitNumberList() = default;
  // The limit is taken only when above 0.
  explicit TDLimitNumberList(int32_t limit);
  int32_t Add(int32_t v) override;
  int32_t Limit() const { return limit_; }

 private:
  int32_t limit_ = std::numeric_limits<int32_t>::max();
};

struct T2DNumberItem {
  int32_t x;
  int32_t y;
  bool operator==(const T2DNumberItem&) const = default;
};

class T2DNumberList : public TDValueList<T2DNumberItem, 4> {
 public:
  using TDValueList::Add;
  using TDValueList::Get;
  using TDValueList::IndexOf;
  void Get(int32_t i, T2DNumberItem& out) const { out = Get(i); }
  int32_t Add(int32_t x, int32_t y) { return Add(T2DNumberItem{x, y}); }
  int32_t AddItem(const T2DNumberItem& item) { return Add(item); }
  int32_t IndexOf(int32_t x, int32_t y) const { return IndexOf(T2DNumberItem{x, y}); }
};

class TDPointerList : public TDValueList<void*> {};

// Texts of at most 255 characters in fixed 256-byte slots; the storage is
// resized to the exact count on every Add, which suits the short lists it serves.
class TDTextList {
 public:
  static constexpr int32_t kMaxText = 255;

  TDTextList() = default;
  TDTextList(const TDTextList&) = delete;
  TDTextList& operator=(const TDTextList&) = delete;
  ~TDTextList() { Clear(); }

  std::string Get(int32_t i) const;
  // Cut to 255 characters; the caller guarantees 0 <= i < Count().
  void Put(int32_t i, std::string_view text);
  int32_t Add(std::string_view text);
  void AddRange(const TDTextList& list);
  // Exact, case-sensitive; -1 when absent.
  int32_t IndexOf(std::string_view text) const;
  void Clear();
  int32_t Count() const { return count_; }

 private:
  static constexpr int32_t kSlot = kMaxText + 1;
  char* data_ = nullptr;
  int32_t count_ = 0;
};

extern template class TDValueList<uint8_t>;
extern template class TDValueList<int32_t>;
extern template class TDValueList<T2DNumberItem, 4>;
extern template class TDValueList<void*>;
