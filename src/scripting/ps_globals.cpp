/*
 * Keeps named values in two stores, one for the map and one for the world, each with separate
 * lists of strings, integers and floats. A store turns the name to upper case, gets its position
 * from the list's hash index, and then reads or replaces the boxed value there or appends a new
 * one. PS_InitGlobals has to run first: it makes both stores and points the world's accessors, the
 * savegame block and the console commands at them. A save measures a store, writes it to one block
 * and stores the size before it; a load empties the store and fills it from such a block.
 */
#include "scripting/ps_globals.h"

#include <bit>
#include <cstring>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "world/p_saveblocks.h"
#include "world/p_scriptvars.h"

std::unique_ptr<TGlobalVariablesList> MapVariables;
std::unique_ptr<TGlobalVariablesList> WorldVariables;

// ---- THashTable ----

THashTable::THashTable() = default;
THashTable::~THashTable() = default;

// The unsigned arithmetic wraps on long names, and the mask works only while kBuckets is a power
// of two. For "A" the sum is 177573 + 65 = 177638, which falls in bucket 5606.
int32_t THashTable::Hash(std::string_view name) {
  if (name.empty()) return 0;
  uint32_t h = 5381u * 33u + static_cast<uint8_t>(name[0]);
  for (size_t i = 1; i < name.size(); i++) h = h * 33u + static_cast<uint8_t>(name[i]);
  return static_cast<int32_t>(h & (kBuckets - 1));
}

// The recent hits are not cleared, because IndexOf checks each of them against the list before
// using it.
void THashTable::Rebuild(const THashStringList* list) {
  for (auto& bucket : buckets_)
    if (bucket) bucket->Clear();
  // Has to come before the loop: AddIndex does nothing without an owner.
  owner_ = list;
  for (int32_t i = 0; i < list->Count(); i++) AddIndex(i);
}

void THashTable::AddIndex(int32_t index) {
  if (!owner_) return;
  auto& bucket = buckets_[Hash(owner_->Name(index))];
  // Buckets are made on first use, so an empty one costs just a null pointer.
  if (!bucket) bucket = std::make_unique<TDNumberList>();
  bucket->Add(index);
}

int32_t THashTable::IndexOf(std::string_view name) {
  if (!owner_) return -1;
  // A position is a hint until the name there is compared: different names share buckets, and a
  // remembered position may be out of date after a rebuild.
  auto matches = [&](int32_t r) { return r >= 0 && r < owner_->Count() && owner_->Name(r) == name; };
  for (int32_t i = recent_.Count() - 1; i >= 0; i--)
    if (matches(recent_.Get(i))) return recent_.Get(i);
  const auto& bucket = buckets_[Hash(name)];
  if (!bucket) return -1;
  for (int32_t i = 0; i < bucket->Count(); i++) {
    const int32_t r = bucket->Get(i);
    if (matches(r)) {
      // Only hits from the buckets are remembered; a hit among the recent ones returns earlier and
      // does not change their order.
      recent_.Add(r);
      return r;
    }
  }
  return -1;
}

// ---- THashStringList ----

int32_t THashStringList::Add(std::string_view name, std::unique_ptr<TObject> object) {
  const int32_t index = Count();
  InsertItem(index, name, std::move(object));
  return index;
}

void THashStringList::InsertItem(int32_t index, std::string_view name, std::unique_ptr<TObject> object) {
  items_.insert(items_.begin() + index, item_t{std::string(name), std::move(object)});
  // The item is already in, so this is true just for an append, which needs one new entry. An
  // insertion further up shifts the later positions, and the whole index must be built again.
  if (index == Count() - 1) hash_.AddIndex(index);
  else hash_.Rebuild(this);
}

// ---- TGlobalVariablesList ----

namespace {

// The cast is unchecked: Box must be the type held by this list, and the name must already be in
// upper case.
template <class Box>
Box* Find(THashStringList& list, const std::string& upper) {
  const int32_t i = list.IndexOf(upper);
  return i >= 0 ? static_cast<Box*>(list.Object(i)) : nullptr;
}

// Replaces the boxed value of the name or appends a new variable.
template <class Box, class T>
int32_t Store(THashStringList& list, std::string_view name, const T& value) {
  // The lists compare names exactly, so this conversion is what makes "Kills" and "KILLS" one
  // variable.
  const std::string upper = UpperCaseAscii(name);
  const int32_t i = list.IndexOf(upper);
  if (i < 0) return list.Add(upper, std::make_unique<Box>(value));
  static_cast<Box*>(list.Object(i))->value = value;
  return i;
}

// Little-endian fields of a block that may be cut short or damaged.
class TBlockCursor {
 public:
  // A negative size counts as an empty block.
  TBlockCursor(const uint8_t* data, int32_t size) : data_(data), left_(size > 0 ? size : 0) {}
  bool Word(uint32_t& v) {
    if (left_ < 4) return false;
    // Copied rather than read through a pointer, since names of any length leave the words
    // unaligned.
    std::memcpy(&v, data_, 4);
    Skip(4);
    return true;
  }
  bool Length(int32_t& n) {
    uint32_t v = 0;
    // Compared as unsigned before the cast, so a length with its top bit set is refused like any
    // other that exceeds the bytes left.
    if (!Word(v) || v > static_cast<uint32_t>(left_)) return false;
    n = static_cast<int32_t>(v);
    return true;
  }
  bool Bytes(std::string& text) {
    int32_t n = 0;
    if (!Length(n)) return false;
    text.assign(reinterpret_cast<const char*>(data_), static_cast<size_t>(n));
    Skip(n);
    return true;
  }
  // The size must be the one given to the constructor, as only the bytes left are kept.
  int32_t Read(int32_t size) const { return size - left_; }

 private:
  void Skip(int32_t n) {
    data_ += n;
    left_ -= n;
  }
  const uint8_t* data_;
  int32_t left_;
};

// Keeps no limit of its own: the buffer must hold the StructureSize() bytes of the store being
// written.
class TBlockWriter {
 public:
  explicit TBlockWriter(uint8_t* out) : out_(out) {}
  void Word(uint32_t v) {
    std::memcpy(out_ + pos_, &v, 4);
    pos_ += 4;
  }
  // A length word and the characters without a terminator: "ABC" takes 7 bytes.
  void Bytes(const std::string& text) {
    Word(static_cast<uint32_t>(text.size()));
    std::memcpy(out_ + pos_, text.data(), text.size());
    pos_ += static_cast<int32_t>(text.size());
  }
  int32_t Pos() const { return pos_; }

 private:
  uint8_t* out_;
  int32_t pos_ = 0;
};

static_assert(std::endian::native == std::endian::little, "the block is written as the machine holds words");

}  // namespace

// Clear makes the three lists, so their pointers are set from construction on.
TGlobalVariablesList::TGlobalVariablesList() { Clear(); }

int32_t TGlobalVariablesList::GetInteger(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  if (auto* i = Find<TInteger>(*integers_, upper)) return i->value;
  // The casts keep the low 32 bits of the rounded value. By the ties rule 2.5 gives 2 and 3.5
  // gives 4.
  if (auto* f = Find<TFloat>(*floats_, upper)) return static_cast<int32_t>(static_cast<uint32_t>(M_RoundExtended(f->value)));
  return 0;
}

float TGlobalVariablesList::GetFloat(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  if (auto* f = Find<TFloat>(*floats_, upper)) return f->value;
  // Integers beyond 24 bits lose their low digits here: 16777217 comes back as 16777216.
  if (auto* i = Find<TInteger>(*integers_, upper)) return static_cast<float>(i->value);
  return 0.0f;
}

// Strings have no fallback: a name known only as a number gives an empty text.
std::string TGlobalVariablesList::GetString(std::string_view name) {
  auto* s = Find<TString>(*strings_, UpperCaseAscii(name));
  return s ? s->value : std::string();
}

// The setters touch the list of their own type alone. After SetFloat("X", 1.5) and SetInteger("X",
// 7), GetInteger gives 7 and GetFloat still gives 1.5.
void TGlobalVariablesList::SetInteger(std::string_view name, int32_t value) { StoreInteger(name, value); }
void TGlobalVariablesList::SetFloat(std::string_view name, float value) { StoreFloat(name, value); }
void TGlobalVariablesList::SetString(std::string_view name, std::string_view value) { StoreString(name, value); }

// The three Add methods skip the lookup, so the caller must know that the name is new. With
// duplicates, lookups by name find the first one.
int32_t TGlobalVariablesList::AddString(std::string_view name, std::string_view value) {
  return strings_->Add(UpperCaseAscii(name), std::make_unique<TString>(value));
}
int32_t TGlobalVariablesList::AddInteger(std::string_view name, int32_t value) {
  return integers_->Add(UpperCaseAscii(name), std::make_unique<TInteger>(value));
}
int32_t TGlobalVariablesList::AddFloat(std::string_view name, float value) {
  return floats_->Add(UpperCaseAscii(name), std::make_unique<TFloat>(value));
}

int32_t TGlobalVariablesList::StoreString(std::string_view name, std::string_view value) {
  return Store<TString>(*strings_, name, std::string(value));
}
int32_t TGlobalVariablesList::StoreInteger(std::string_view name, int32_t value) {
  return Store<TInteger>(*integers_, name, value);
}
int32_t TGlobalVariablesList::StoreFloat(std::string_view name, float value) {
  return Store<TFloat>(*floats_, name, value);
}

// New lists replace the old ones and free their values, so references taken from Strings(),
// Integers() or Floats() end here.
void TGlobalVariablesList::Clear() {
  strings_ = std::make_unique<THashStringList>();
  integers_ = std::make_unique<THashStringList>();
  floats_ = std::make_unique<THashStringList>();
}

// Must agree with SaveToBuffer byte for byte, since callers size the buffer by it. A store with
// just the integer KILLS needs 12 + 8 + 5 = 25 bytes.
int32_t TGlobalVariablesList::StructureSize() const {
  // The three count words. Below, the 8 is two lengths for a string, and a name length plus the
  // value for a number.
  int64_t size = 12;
  for (int32_t i = 0; i < strings_->Count(); i++)
    size += 8 + strings_->Name(i).size() + static_cast<const TString*>(strings_->Object(i))->value.size();
  for (int32_t i = 0; i < integers_->Count(); i++) size += 8 + integers_->Name(i).size();
  for (int32_t i = 0; i < floats_->Count(); i++) size += 8 + floats_->Name(i).size();
  return static_cast<int32_t>(size);
}

// The order of strings, integers and floats is the only thing that tells the sections apart, so
// LoadFromBuffer must read them in the same order.
int32_t TGlobalVariablesList::SaveToBuffer(uint8_t* buffer) const {
  TBlockWriter out(buffer);
  out.Word(static_cast<uint32_t>(strings_->Count()));
  for (int32_t i = 0; i < strings_->Count(); i++) {
    out.Bytes(strings_->Name(i));
    out.Bytes(static_cast<const TString*>(strings_->Object(i))->value);
  }
  out.Word(static_cast<uint32_t>(integers_->Count()));
  for (int32_t i = 0; i < integers_->Count(); i++) {
    out.Bytes(integers_->Name(i));
    out.Word(static_cast<uint32_t>(static_cast<const TInteger*>(integers_->Object(i))->value));
  }
  out.Word(static_cast<uint32_t>(floats_->Count()));
  for (int32_t i = 0; i < floats_->Count(); i++) {
    out.Bytes(floats_->Name(i));
    // The bits are stored unchanged, so the float comes back exactly.
    out.Word(std::bit_cast<uint32_t>(static_cast<const TFloat*>(floats_->Object(i))->value));
  }
  return out.Pos();
}

int32_t TGlobalVariablesList::LoadFromBuffer(const uint8_t* buffer, int32_t size) {
  Clear();
  TBlockCursor in(buffer, size);
  // Each section: a count, then records of a name and a value.
  auto section = [&](auto&& record) {
    uint32_t count = 0;
    if (!in.Word(count)) return false;
    // A count too large for the block ends at the first record that finds too few bytes; nothing
    // is reserved from the count itself.
    for (uint32_t i = 0; i < count; i++) {
      std::string name;
      if (!in.Bytes(name) || !record(name)) return false;
    }
    return true;
  };
  // The chain stops at the first section that fails. Records go through the Store methods, so a
  // name repeated in a section keeps its last value.
  const bool whole = section([&](const std::string& name) {
    std::string value;
    if (!in.Bytes(value)) return false;
    StoreString(name, value);
    return true;
  }) && section([&](const std::string& name) {
    uint32_t v = 0;
    if (!in.Word(v)) return false;
    StoreInteger(name, static_cast<int32_t>(v));
    return true;
  }) && section([&](const std::string& name) {
    uint32_t v = 0;
    if (!in.Word(v)) return false;
    StoreFloat(name, std::bit_cast<float>(v));
    return true;
  });
  // Bytes after the third section are not an error; the result is then smaller than the size.
  if (whole) return in.Read(size);
  // Drops the records that were read before the damage, so no half-filled store remains.
  Clear();
  I_Warning("TGlobalVariablesList.LoadFromBuffer(): Damaged block\r\n");
  return -1;
}

// ---- console ----

void PS_CmdGetVariables(TGlobalVariablesList& list, std::string_view word, const std::string& parm1,
                        const std::string& parm2) {
  if (parm1.empty()) {
    ConsolePrintf("Please specify the names of the %s variables to display.\r\n", word);
    return;
  }
  // Both parameters are joined into one list of names, in upper case because IndexOf compares
  // exactly.
  std::string names = UpperCaseAscii(TrimText(parm1 + " " + parm2));
  while (!names.empty()) {
    std::string name, rest;
    SplitAtChar(names, name, rest, ' ');
    names = rest;
    name = TrimText(name);
    // Several spaces in a row give empty names.
    if (name.empty()) continue;
    int32_t i;
    // A name held in more than one list is shown once: the string wins over the integer, and the
    // integer over the float.
    if ((i = list.Strings().IndexOf(name)) >= 0)
      ConsolePrintf("[%s]=%s\r\n", name, static_cast<TString*>(list.Strings().Object(i))->value);
    else if ((i = list.Integers().IndexOf(name)) >= 0)
      ConsolePrintf("[%s]=%d\r\n", name, static_cast<TInteger*>(list.Integers().Object(i))->value);
    else if ((i = list.Floats().IndexOf(name)) >= 0)
      ConsolePrintf("[%s]=%2.3f\r\n", name, static_cast<TFloat*>(list.Floats().Object(i))->value);
    else
      ConsolePrintf("[%s] - (undeclared %s variable)\r\n", name, word);
  }
}

void PS_CmdSetVariable(TGlobalVariablesList& list, std::string_view word, const std::string& parm1,
                       const std::string& parm2) {
  if (parm1.empty()) {
    ConsolePrintf("Please specify the names of the %s variable to set.\r\n", word);
    return;
  }
  // An empty value or one with a space can only be text, whatever type the name has elsewhere.
  if (parm2.empty() || parm2.find(' ') != std::string::npos) {
    list.SetString(parm1, parm2);
    return;
  }
  // An existing variable keeps its type, so a string set to 12 stays text. Only a new name takes
  // its type from the value: 12 makes an integer, 1.5 a float, anything else a string.
  const std::string upper = UpperCaseAscii(parm1);
  if (list.Strings().IndexOf(upper) >= 0) list.SetString(parm1, parm2);
  else if (list.Integers().IndexOf(upper) >= 0) list.SetInteger(parm1, TextToInt(parm2));
  else if (list.Floats().IndexOf(upper) >= 0) list.SetFloat(parm1, static_cast<float>(TextToFloat(parm2)));
  else if (IsIntegerText(parm2)) list.SetInteger(parm1, TextToInt(parm2));
  else if (IsFloatText(parm2)) list.SetFloat(parm1, static_cast<float>(TextToFloat(parm2)));
  else list.SetString(parm1, parm2);
}

// ---- life cycle ----

namespace {

// The accessors in place before PS_InitGlobals, put back at shut-down.
scriptvarprovider_t SavedProvider;

// Filled by position, so the order must follow the members of scriptvarprovider_t. The functions
// use the stores without a test and may be installed only while both exist.
const scriptvarprovider_t kGlobalsProvider = {
    [](std::string_view n) { return MapVariables->GetString(n); },
    [](std::string_view n) { return MapVariables->GetInteger(n); },
    [](std::string_view n) { return MapVariables->GetFloat(n); },
    [](std::string_view n) { return WorldVariables->GetString(n); },
    [](std::string_view n) { return WorldVariables->GetInteger(n); },
    [](std::string_view n) { return WorldVariables->GetFloat(n); },
    [](std::string_view n, std::string_view v) { MapVariables->SetString(n, v); },
    [](std::string_view n, int32_t v) { MapVariables->SetInteger(n, v); },
    [](std::string_view n, float v) { MapVariables->SetFloat(n, v); },
    [](std::string_view n, std::string_view v) { WorldVariables->SetString(n, v); },
    [](std::string_view n, int32_t v) { WorldVariables->SetInteger(n, v); },
    [](std::string_view n, float v) { WorldVariables->SetFloat(n, v); },
};

// The savegame block: each store's size, then its bytes, map before world.
void WriteVariables(TSaveWriter& out) {
  // ReadVariables and CheckVariables expect this same order.
  for (const TGlobalVariablesList* list : {MapVariables.get(), WorldVariables.get()}) {
    std::vector<uint8_t> block(static_cast<size_t>(list->StructureSize()));
    list->SaveToBuffer(block.data());
    out.Put32(static_cast<int32_t>(block.size()));
    out.PutBytes(block.data(), block.size());
  }
}

// One store from its stored size; false for a size past the file or a
// damaged block.
bool ReadStore(TSaveReader& in, TGlobalVariablesList& list) {
  const int32_t size = in.Get32();
  if (size < 0 || static_cast<size_t>(size) > in.Left()) {
    // After a bad size the start of the next store is unknown, so the skip asks for one byte more
    // than is left instead of reading on from here.
    in.Skip(in.Left() + 1);
    return false;
  }
  std::vector<uint8_t> block(static_cast<size_t>(size));
  // Takes the whole block out of the reader first, so the next store starts at the right place
  // even if this block proves damaged.
  in.GetBytes(block.data(), block.size());
  return list.LoadFromBuffer(block.data(), size) >= 0;
}

void ReadVariables(TSaveReader& in, int32_t) {
  // The results are dropped here; CheckVariables makes the same two reads and reports them.
  ReadStore(in, *MapVariables);
  ReadStore(in, *WorldVariables);
}

bool CheckVariables(TSaveReader& in, int32_t, const std::string&) {
  // Takes both stores in turn, as each load clears it first, and leaves the live variables
  // untouched.
  TGlobalVariablesList scratch;
  return ReadStore(in, scratch) && ReadStore(in, scratch);
}

}  // namespace

void PS_InitGlobals() {
  // The map store stands for both: they are made and freed together, so a second call changes
  // nothing.
  if (MapVariables) return;
  MapVariables = std::make_unique<TGlobalVariablesList>();
  WorldVariables = std::make_unique<TGlobalVariablesList>();
  // Saved before it is overwritten, and replaced only after both stores exist, because the new
  // accessors use them at once.
  SavedProvider = P_ScriptVarProvider;
  P_ScriptVarProvider = kGlobalsProvider;
  P_SetSaveBlock(SB_SCRIPTVARIABLES, WriteVariables, ReadVariables, CheckVariables);
  // The commands outlive a shut-down; they find no store then.
  if (C_CmdExists("getworldvar")) return;
  // The first command stands for all four, so a later start registers none twice. Each looks up
  // the store when it runs and so finds the one made by the latest start.
  C_AddCmd("getworldvar", [](const std::string& a, const std::string& b) {
    if (WorldVariables) PS_CmdGetVariables(*WorldVariables, "world", a, b);
  });
  C_AddCmd("getmapvar", [](const std::string& a, const std::string& b) {
    if (MapVariables) PS_CmdGetVariables(*MapVariables, "map", a, b);
  });
  C_AddCmd("setworldvar", [](const std::string& a, const std::string& b) {
    if (WorldVariables) PS_CmdSetVariable(*WorldVariables, "world", a, b);
  });
  C_AddCmd("setmapvar", [](const std::string& a, const std::string& b) {
    if (MapVariables) PS_CmdSetVariable(*MapVariables, "map", a, b);
  });
}

void PS_ShutDownGlobals() {
  if (!MapVariables) return;
  // The accessors and the save block are detached before the stores they use are freed.
  P_ScriptVarProvider = SavedProvider;
  P_SetSaveBlock(SB_SCRIPTVARIABLES, nullptr, nullptr, nullptr);
  MapVariables.reset();
  WorldVariables.reset();
}
