/*
 * Implements the list operations in two layers. TDStrings builds text conversion, loading, saving
 * and name=value lookup on a few virtual primitives such as Get, Insert and Delete, so they work
 * for any storage. TDStringList supplies those primitives over a vector of text and object pairs
 * and replaces some inherited operations with direct ones. Loading runs from stream to decoded
 * text to SetTextBuf, which clears the list and adds line by line; saving joins the entries and
 * writes them in one call.
 */
#include "Base/m_stringlist.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Base/m_stream.h"
#include "Base/m_strings.h"

namespace {

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

}  // namespace

std::string TDStrings::GetTextStr() const {
  const int32_t n = GetCount();
  size_t length = 0;
  // The first pass only measures, so the text is allocated once: "ab" and "c" need 4 + 3 bytes.
  for (int32_t i = 0; i < n; ++i) length += Get(i).size() + 2;
  std::string text;
  text.reserve(length);
  for (int32_t i = 0; i < n; ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TDStrings::Put(int32_t i, std::string_view text) {
  if (i < 0 || i >= GetCount()) return;
  // Fetched before Delete, which drops the entry together with its object pointer.
  TObject* obj = GetObject(i);
  Delete(i);
  InsertObject(i, text, obj);
}

void TDStrings::SetTextStr(std::string_view text) {
  SetTextBuf(text.data(), static_cast<int32_t>(text.size()));
}

void TDStrings::SetTextBuf(const char* buffer, int32_t length) {
  Clear();
  int32_t p = 0;
  while (p < length && buffer[p] != 0) {
    const int32_t start = p;
    while (p < length && buffer[p] != 0 && buffer[p] != '\r' && buffer[p] != '\n') ++p;
    Add(std::string_view(buffer + start, static_cast<size_t>(p - start)));
    // CR is tested before LF so that the pair counts as one line end. The text "a", CR LF, LF, "b"
    // gives "a", an empty entry and "b".
    if (p < length && buffer[p] == '\r') ++p;
    if (p < length && buffer[p] == '\n') ++p;
  }
}

int32_t TDStrings::Add(std::string_view text) {
  const int32_t i = GetCount();
  Insert(i, text);
  return i;
}

int32_t TDStrings::AddObject(std::string_view text, TObject* obj) {
  // The object goes to the index Add returns, so an override of Add may place the text elsewhere
  // than at the end.
  const int32_t i = Add(text);
  PutObject(i, obj);
  return i;
}

void TDStrings::AddStrings(const TDStrings& list) {
  // Counted first, so a list added to itself doubles once.
  const int32_t n = list.GetCount();
  for (int32_t i = 0; i < n; ++i) AddObject(list.Get(i), list.GetObject(i));
}

void TDStrings::Exchange(int32_t a, int32_t b) {
  const int32_t n = GetCount();
  if (a < 0 || a >= n || b < 0 || b >= n || a == b) return;
  // Both texts and objects are copied first, because the first Put already overwrites entry a.
  const std::string ta = Get(a), tb = Get(b);
  TObject* oa = GetObject(a);
  TObject* ob = GetObject(b);
  Put(a, tb);
  PutObject(a, ob);
  Put(b, ta);
  PutObject(b, oa);
}

std::unique_ptr<char[]> TDStrings::GetText() const {
  const std::string text = GetTextStr();
  auto copy = std::make_unique<char[]>(text.size() + 1);
  // The extra byte is the terminating zero that c_str() guarantees.
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

int32_t TDStrings::IndexOf(std::string_view text) const {
  const int32_t n = GetCount();
  for (int32_t i = 0; i < n; ++i)
    if (SameTextAscii(Get(i), text)) return i;
  return -1;
}

bool TDStrings::LoadFromFile(std::string_view name) {
  TFile file(name, 1);
  if (file.IOResult() != 0) return false;
  return LoadFromStream(file);
}

bool TDStrings::LoadFromStream(TDStream& stream) {
  stream.Seek(0, 0);
  const int32_t size = stream.Size();
  // The list is not touched until the whole stream has been read, so a failed or short read keeps
  // the old entries. An empty stream succeeds and leaves the list empty.
  if (stream.IOResult() != 0) return false;
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 0);
  const int32_t got = size > 0 ? stream.Read(buffer.data(), size) : 0;
  if (stream.IOResult() != 0 || got != size) return false;
  const std::string text = DecodeUtf16Buffer(buffer.data(), size);
  SetTextBuf(text.data(), static_cast<int32_t>(text.size()));
  return true;
}

void TDStrings::Move(int32_t from, int32_t to) {
  const int32_t n = GetCount();
  if (from == to || from < 0 || from >= n || to < 0 || to >= n) return;
  const std::string text = Get(from);
  TObject* obj = GetObject(from);
  Delete(from);
  // The target is the index after removal: moving 0 to 2 in A B C D gives B C D, then B C A D.
  // Removal leaves n - 1 entries, so the last valid target appends.
  InsertObject(to, text, obj);
}

bool TDStrings::SaveToFile(std::string_view name) const {
  TFile file(name, 0);
  if (file.IOResult() != 0) return false;
  const std::string text = GetTextStr();
  const auto length = static_cast<int32_t>(text.size());
  // Write runs before IOResult, so both a short write and a reported error fail the save. An empty
  // list writes nothing and succeeds.
  return file.Write(text.data(), length) == length && file.IOResult() == 0;
}

// A null pointer empties the list.
void TDStrings::SetText(const char* text) { SetTextStr(text ? std::string_view(text) : ""); }

std::string TDStrings::GetName(int32_t i) const {
  const std::string text = Get(i);
  const size_t p = text.find('=');
  return p == std::string::npos ? std::string() : text.substr(0, p);
}

std::string TDStrings::GetValue(std::string_view name) const {
  const int32_t i = IndexOfName(name);
  // IndexOfName has ensured that the entry holds the name and '=', so the cut stays in range:
  // "width=20" loses 6 characters and leaves "20".
  return i < 0 ? std::string() : Get(i).substr(name.size() + 1);
}

std::string TDStrings::GetValueFromIndex(int32_t i) const {
  std::string left, right;
  // Splits at the first '=' only, so "a = b=c" gives "b=c". An entry without '=' or a bad index
  // gives an empty text.
  SplitAtChar(Get(i), left, right, '=');
  return right;
}

int32_t TDStrings::IndexOfName(std::string_view name) const {
  const int32_t n = GetCount();
  for (int32_t i = 0; i < n; ++i) {
    const std::string text = Get(i);
    // The length test guards the index after it. Checking for '=' right behind the name keeps
    // "width" from matching "widths=1".
    if (text.size() > name.size() && text[name.size()] == '=' && text.starts_with(name)) return i;
  }
  return -1;
}

void TDStrings::InsertObject(int32_t i, std::string_view text, TObject* obj) {
  // An index equal to the count is allowed and appends.
  if (i < 0 || i > GetCount()) return;
  Insert(i, text);
  PutObject(i, obj);
}

std::string TDStrings::DecodeUtf16Buffer(const char* buffer, int32_t length) {
  // The casts matter where char is signed, since 0xFF would otherwise compare as -1.
  if (length < 2 || static_cast<unsigned char>(buffer[0]) != 0xFF ||
      static_cast<unsigned char>(buffer[1]) != 0xFE)
    return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
  // Bytes FF FE 41 00 42 00 give (6 - 2) / 2 = 2 characters, taken from offsets 2 and 4. A
  // trailing odd byte is dropped.
  std::string text(static_cast<size_t>((length - 2) / 2), '\0');
  for (size_t u = 0; u < text.size(); ++u) text[u] = buffer[2 + 2 * u];
  return text;
}

std::string TDStringList::Get(int32_t i) const {
  return i >= 0 && i < GetCount() ? items_[i].text : std::string();
}

TObject* TDStringList::GetObject(int32_t i) const {
  return i >= 0 && i < GetCount() ? items_[i].object : nullptr;
}

void TDStringList::Put(int32_t i, std::string_view text) {
  if (i >= 0 && i < GetCount()) items_[i].text = text;
}

void TDStringList::PutObject(int32_t i, TObject* obj) {
  if (i >= 0 && i < GetCount()) items_[i].object = obj;
}

void TDStringList::SetCapacity(int32_t n) {
  // Refuses to go below the count, so no entry is ever lost to a smaller capacity.
  if (n < GetCount() || n == capacity_) return;
  // Moving into a freshly reserved vector lets the capacity shrink as well as grow.
  decltype(items_) moved;
  moved.reserve(static_cast<size_t>(n));
  for (TStringItem& item : items_) moved.push_back(std::move(item));
  items_.swap(moved);
  capacity_ = n;
}

int32_t TDStringList::Add(std::string_view text) {
  const int32_t i = GetCount();
  Insert(i, text);
  return i;
}

void TDStringList::Clear() {
  // Swapping with an empty vector releases the storage, which clear() would keep; capacity_ must
  // then return to 0.
  decltype(items_)().swap(items_);
  capacity_ = 0;
}

void TDStringList::Delete(int32_t i) {
  // Keeps the capacity, so later inserts can reuse the room.
  if (i >= 0 && i < GetCount()) items_.erase(items_.begin() + i);
}

void TDStringList::Exchange(int32_t a, int32_t b) {
  if (a >= 0 && a < GetCount() && b >= 0 && b < GetCount()) std::swap(items_[a], items_[b]);
}

void TDStringList::Insert(int32_t i, std::string_view text) {
  if (i < 0 || i > GetCount()) return;
  // Growing first keeps the vector from reallocating on its own, which would leave capacity_ out
  // of step.
  if (GetCount() == capacity_) Grow();
  items_.insert(items_.begin() + i, TStringItem{std::string(text), nullptr});
}

void TDStringList::Grow() {
  // From empty the capacity runs 4, 8, 12, 28, 44, 60, 76, then grows by a quarter, to 95.
  int32_t delta = 16;
  if (capacity_ > 64) delta = capacity_ / 4;
  else if (capacity_ < 9) delta = 4;
  SetCapacity(capacity_ + delta);
}
