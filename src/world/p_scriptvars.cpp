/*
 * Keeps named string, integer and float variables in two stores, one for the map and one for the
 * world, and turns a store into bytes and back. The free functions at the end do not touch the
 * stores themselves but go through P_ScriptVarProvider, whose entries here lead to these two.
 * Names are compared in upper case. The saved form is three sections, strings, integers and
 * floats, each a count followed by name and value pairs; writer, reader and size calculation must
 * agree on it.
 */
#include "world/p_scriptvars.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Base/i_error.h"
#include "Base/m_strings.h"

TScriptVariableStore StandInMapVariables;
TScriptVariableStore StandInWorldVariables;

namespace {

// Only the name asked for is converted, because Store has already put the listed ones in upper
// case: "Door" finds "DOOR". The search is linear.
template <class List>
auto Find(List& list, std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  return std::find_if(list.begin(), list.end(), [&](const auto& v) { return v.name == upper; });
}

// Replaces the value of a known name and appends a new one, so a name occurs once in a list and
// the list keeps the order in which names were first set.
template <class List, class T>
void Store(List& list, std::string_view name, const T& value) {
  auto it = Find(list, name);
  if (it != list.end()) it->value = value;
  else list.push_back({UpperCaseAscii(name), value});
}

// Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int32_t i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The length goes first and no end mark follows, so a text may be empty or hold zero bytes.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
  Put32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Reads little-endian fields of a block; once a read runs past the end every
// later read fails too.
class TBlockReader {
 public:
  // The bytes are not copied; they must outlive the reader.
  TBlockReader(const uint8_t* data, int32_t size) : data_(data), size_(size) {}
  bool U32(uint32_t& v) {
    if (size_ - pos_ < 4) return Fail();
    v = 0;
    for (int32_t i = 0; i < 4; i++) v |= uint32_t{data_[pos_ + i]} << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Text(std::string& text) {
    uint32_t n = 0;
    if (!U32(n)) return false;
    // Compared as unsigned before the cast below, so a huge length such as 0xFFFFFFFF is refused
    // and cannot turn into a negative step.
    if (n > static_cast<uint32_t>(size_ - pos_)) return Fail();
    text.assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += static_cast<int32_t>(n);
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool F32(float& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = std::bit_cast<float>(u);
    return true;
  }
  int32_t Pos() const { return pos_; }

 private:
  bool Fail() {
    // With no bytes left, the next U32 fails, and the other reads all begin with a U32.
    pos_ = size_;
    return false;
  }
  const uint8_t* data_;
  int32_t size_;
  int32_t pos_ = 0;
};

// Reads a count and then that many pairs, handing each to set at once. The count is not used to
// reserve memory, so one that is too large just fails at the first pair that is not there.
template <class T, class Set>
bool ReadSection(TBlockReader& in, bool (TBlockReader::*read)(T&), Set set) {
  uint32_t count = 0;
  if (!in.U32(count)) return false;
  for (uint32_t i = 0; i < count; i++) {
    std::string name;
    T value{};
    if (!in.Text(name) || !(in.*read)(value)) return false;
    set(name, value);
  }
  return true;
}

}  // namespace

std::string TScriptVariableStore::GetString(std::string_view name) const {
  auto it = Find(strings_, name);
  return it != strings_.end() ? it->value : std::string();
}

// An integer of that name comes first, then a float rounded to the nearest whole number. In the
// default rounding mode halves go to the even side: 2.5 gives 2 and 3.5 gives 4. An unknown name
// gives 0.
int32_t TScriptVariableStore::GetInteger(std::string_view name) const {
  auto it = Find(integers_, name);
  if (it != integers_.end()) return it->value;
  auto f = Find(floats_, name);
  return f != floats_.end() ? static_cast<int32_t>(std::nearbyint(f->value)) : 0;
}

// The mirror of GetInteger. An integer beyond 24 bits may lose its last digits: 16777217 becomes
// 16777216.
float TScriptVariableStore::GetFloat(std::string_view name) const {
  auto it = Find(floats_, name);
  if (it != floats_.end()) return it->value;
  auto i = Find(integers_, name);
  return i != integers_.end() ? static_cast<float>(i->value) : 0.0f;
}

void TScriptVariableStore::SetString(std::string_view name, std::string_view value) {
  Store(strings_, name, std::string(value));
}
// Setting one type leaves the others alone, so a name may hold an integer and a float at once, and
// each getter then prefers its own type.
void TScriptVariableStore::SetInteger(std::string_view name, int32_t value) { Store(integers_, name, value); }
void TScriptVariableStore::SetFloat(std::string_view name, float value) { Store(floats_, name, value); }

void TScriptVariableStore::Clear() {
  strings_.clear();
  integers_.clear();
  floats_.clear();
}

// Must match SaveToBuffer byte for byte. The 12 is the three section counts; the 8 is two lengths
// for a string, or a name length and a value for a number. A store with only the integer HP takes
// 12 + 8 + 2 = 22 bytes.
int32_t TScriptVariableStore::StructureSize() const {
  size_t size = 12;
  for (const auto& v : strings_) size += 8 + v.name.size() + v.value.size();
  for (const auto& v : integers_) size += 8 + v.name.size();
  for (const auto& v : floats_) size += 8 + v.name.size();
  return static_cast<int32_t>(size);
}

std::vector<uint8_t> TScriptVariableStore::SaveToBuffer() const {
  std::vector<uint8_t> out;
  Put32(out, static_cast<uint32_t>(strings_.size()));
  for (const auto& v : strings_) {
    PutText(out, v.name);
    PutText(out, v.value);
  }
  Put32(out, static_cast<uint32_t>(integers_.size()));
  for (const auto& v : integers_) {
    PutText(out, v.name);
    Put32(out, static_cast<uint32_t>(v.value));
  }
  Put32(out, static_cast<uint32_t>(floats_.size()));
  for (const auto& v : floats_) {
    PutText(out, v.name);
    // Stored as its bit pattern, so the value comes back exactly.
    Put32(out, std::bit_cast<uint32_t>(v.value));
  }
  return out;
}

// Replaces the whole store and returns how many bytes were used, which may be fewer than size. On
// a block cut short it gives -1, and the pairs read up to there stay set.
int32_t TScriptVariableStore::LoadFromBuffer(const uint8_t* data, int32_t size) {
  Clear();
  TBlockReader in(data, size);
  const bool read =
      ReadSection(in, &TBlockReader::Text, [this](const std::string& n, const std::string& v) { SetString(n, v); }) &&
      ReadSection(in, &TBlockReader::I32, [this](const std::string& n, int32_t v) { SetInteger(n, v); }) &&
      ReadSection(in, &TBlockReader::F32, [this](const std::string& n, float v) { SetFloat(n, v); });
  if (read) return in.Pos();
  I_Warning("LoadFromBuffer(): Variable block ends inside a record\r\n");
  return -1;
}

// The entries are matched to the members by position: getters for map and world, then setters for
// map and world, each as string, integer, float.
scriptvarprovider_t P_ScriptVarProvider = {
    [](std::string_view n) { return StandInMapVariables.GetString(n); },
    [](std::string_view n) { return StandInMapVariables.GetInteger(n); },
    [](std::string_view n) { return StandInMapVariables.GetFloat(n); },
    [](std::string_view n) { return StandInWorldVariables.GetString(n); },
    [](std::string_view n) { return StandInWorldVariables.GetInteger(n); },
    [](std::string_view n) { return StandInWorldVariables.GetFloat(n); },
    [](std::string_view n, std::string_view v) { StandInMapVariables.SetString(n, v); },
    [](std::string_view n, int32_t v) { StandInMapVariables.SetInteger(n, v); },
    [](std::string_view n, float v) { StandInMapVariables.SetFloat(n, v); },
    [](std::string_view n, std::string_view v) { StandInWorldVariables.SetString(n, v); },
    [](std::string_view n, int32_t v) { StandInWorldVariables.SetInteger(n, v); },
    [](std::string_view n, float v) { StandInWorldVariables.SetFloat(n, v); },
};

// These wrappers read the table at every call, so a changed entry takes effect at once.
std::string GetMapString(std::string_view name) { return P_ScriptVarProvider.GetMapString(name); }
int32_t GetMapInteger(std::string_view name) { return P_ScriptVarProvider.GetMapInteger(name); }
float GetMapFloat(std::string_view name) { return P_ScriptVarProvider.GetMapFloat(name); }
std::string GetWorldString(std::string_view name) { return P_ScriptVarProvider.GetWorldString(name); }
int32_t GetWorldInteger(std::string_view name) { return P_ScriptVarProvider.GetWorldInteger(name); }
float GetWorldFloat(std::string_view name) { return P_ScriptVarProvider.GetWorldFloat(name); }
void SetMapString(std::string_view name, std::string_view value) { P_ScriptVarProvider.SetMapString(name, value); }
void SetMapInteger(std::string_view name, int32_t value) { P_ScriptVarProvider.SetMapInteger(name, value); }
void SetMapFloat(std::string_view name, float value) { P_ScriptVarProvider.SetMapFloat(name, value); }
void SetWorldString(std::string_view name, std::string_view value) {
  P_ScriptVarProvider.SetWorldString(name, value);
}
void SetWorldInteger(std::string_view name, int32_t value) { P_ScriptVarProvider.SetWorldInteger(name, value); }
void SetWorldFloat(std::string_view name, float value) { P_ScriptVarProvider.SetWorldFloat(name, value); }
