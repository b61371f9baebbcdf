// The string list: texts with one (not owned) object each, name=value access,
// and loading and saving of CR LF text. Bad indexes never fail: reads give an
// empty text or nil, changes are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_format.h"
#include "Base/m_mem.h"
#include "Base/m_object.h"

class TDStream;

class TDStrings {
 public:
  TDStrings() = default;
  TDStrings(const TDStrings&) = delete;
  TDStrings& operator=(const TDStrings&) = delete;
  virtual ~TDStrings() = default;

  virtual std::string Get(int32_t i) const = 0;
  virtual int32_t GetCapacity() const { return GetCount(); }
  virtual int32_t GetCount() const = 0;
  virtual TObject* GetObject(int32_t) const { return nullptr; }
  // Every entry followed by CR LF.
  virtual std::string GetTextStr() const;
  // Here: delete and re-insert with the same object.
  virtual void Put(int32_t i, std::string_view text);
  virtual void PutObject(int32_t, TObject*) {}
  virtual void SetCapacity(int32_t) {}
  // One entry per line; CR LF, a lone LF and a lone CR each end a line, a zero
  // byte ends the text, a final line end adds no empty entry.
  virtual void SetTextStr(std::string_view text);
  virtual void SetTextBuf(const char* buffer, int32_t length);
  virtual int32_t Add(std::string_view text);
  template <class... A>
  int32_t AddFmt(std::string_view fmt, const A&... args) {
    return Add(FormatText(fmt, args...));
  }
  virtual int32_t AddObject(std::string_view text, TObject* obj);
  virtual void AddStrings(const TDStrings& list);
  virtual void Clear() = 0;
  virtual void Delete(int32_t i) = 0;
  virtual void Exchange(int32_t a, int32_t b);
  // A zero-terminated copy of GetTextStr.
  std::unique_ptr<char[]> GetText() const;
  // Case-insensitive (ASCII); -1 when absent.
  virtual int32_t IndexOf(std::string_view text) const;
  virtual void Insert(int32_t i, std::string_view text) = 0;
  // A UTF-16LE text with its byte-order mark loads as its low bytes.
  virtual bool LoadFromFile(std::string_view name);
  virtual bool LoadFromStream(TDStream& stream);
  virtual void Move(int32_t from, int32_t to);
  // Every entry, the last included, ends with CR LF.
  virtual bool SaveToFile(std::string_view name) const;
  virtual void SetText(const char* text);

  int32_t Count() const { return GetCount(); }
  // The text before the first '='; empty without one.
  std::string GetName(int32_t i) const;
  // The text after "name=" of the IndexOfName entry, untrimmed.
  std::string GetValue(std::string_view name) const;
  // The text after the first '=', trimmed.
  std::string GetValueFromIndex(int32_t i) const;
  // The first entry beginning with name and '=', case-sensitive.
  int32_t IndexOfName(std::string_view name) const;
  void InsertObject(int32_t i, std::string_view text, TObject* obj);
  // The low byte of each code unit after the byte-order mark, when the buffer
  // begins with FF FE; otherwise the buffer as it is.
  static std::string DecodeUtf16Buffer(const char* buffer, int32_t length);
};

// Item storage through MemAlloc, so that it counts in AllocatedBytes.
template <class T>
struct TMemAllocator {
  using value_type = T;
  TMemAllocator() = default;
  template <class U>
  TMemAllocator(const TMemAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(MemAlloc(static_cast<int64_t>(n * sizeof(T)))); }
  void deallocate(T* p, size_t n) { MemRelease(p, static_cast<int64_t>(n * sizeof(T))); }
  bool operator==(const TMemAllocator&) const { return true; }
};

class TDStringList : public TDStrings {
 public:
  TDStringList() = default;
  ~TDStringList() override = default;

  std::string Get(int32_t i) const override;
  int32_t GetCapacity() const override { return capacity_; }
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }
  TObject* GetObject(int32_t i) const override;
  void Put(int32_t i, std::string_view text) override;
  void PutObject(int32_t i, TObject* obj) override;
  void SetCapacity(int32_t n) override;
  int32_t Add(std::string_view text) override;
  void Clear() override;
  void Delete(int32_t i) override;
  void Exchange(int32_t a, int32_t b) override;
  void Insert(int32_t i, std::string_view text) override;

  // The text of a valid entry without a copy.
  const std::string& operator[](int32_t i) const { return items_[i].text; }

 private:
  struct TStringItem {
    std::string text;
    TObject* object;
  };
  void Grow();

  // The capacity is kept exact: Grow reserves before every insert that needs it.
  std::vector<TStringItem, TMemAllocator<TStringItem>> items_;
  int32_t capacity_ = 0;
};
