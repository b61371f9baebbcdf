// The map and world variables: named strings, integers and floats in two
// scopes, found by hash, set from the console and kept in savegames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_lists.h"
#include "Base/m_object.h"

class THashStringList;

// A name index over one list: 8192 buckets of positions and the five most
// recent hits, tried first.
class THashTable {
 public:
  THashTable();
  ~THashTable();
  THashTable(const THashTable&) = delete;
  THashTable& operator=(const THashTable&) = delete;

  // djb2 reduced to 13 bits; 0 for the empty name.
  static int32_t Hash(std::string_view name);
  // Empties every bucket, takes the list as owner and indexes all of it.
  void Rebuild(const THashStringList* list);
  // Nothing before an owner is set.
  void AddIndex(int32_t index);
  int32_t IndexOf(std::string_view name);

 private:
  static constexpr int32_t kBuckets = 8192;
  std::array<std::unique_ptr<TDNumberList>, kBuckets> buckets_;
  const THashStringList* owner_ = nullptr;
  TDLimitNumberList recent_{5};
};

// (name, owned object) pairs, looked up by exact name.
class THashStringList {
 public:
  THashStringList() { hash_.Rebuild(this); }
  THashStringList(const THashStringList&) = delete;
  THashStringList& operator=(const THashStringList&) = delete;

  int32_t Add(std::string_view name, std::unique_ptr<TObject> object);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const std::string& Name(int32_t i) const { return items_[i].name; }
  TObject* Object(int32_t i) const { return items_[i].object.get(); }
  int32_t IndexOf(std::string_view name) { return hash_.IndexOf(name); }

 private:
  // Every insertion goes through here; only appends are offered.
  void InsertItem(int32_t index, std::string_view name, std::unique_ptr<TObject> object);
  struct item_t {
    std::string name;
    std::unique_ptr<TObject> object;
  };
  std::vector<item_t> items_;
  THashTable hash_;
};

// One scope. A name may be a string, an integer and a float at once.
class TGlobalVariablesList {
 public:
  TGlobalVariablesList();
  virtual ~TGlobalVariablesList() = default;
  TGlobalVariablesList(const TGlobalVariablesList&) = delete;
  TGlobalVariablesList& operator=(const TGlobalVariablesList&) = delete;

  // The integer, else the float rounded (ties to even), else 0.
  virtual int32_t GetInteger(std::string_view name);
  virtual void SetInteger(std::string_view name, int32_t value);
  // The float, else the integer, else 0.
  virtual float GetFloat(std::string_view name);
  virtual void SetFloat(std::string_view name, float value);
  virtual std::string GetString(std::string_view name);
  virtual void SetString(std::string_view name, std::string_view value);
  // Append without looking; the new index.
  virtual int32_t AddString(std::string_view name, std::string_view value);
  virtual int32_t AddInteger(std::string_view name, int32_t value);
  virtual int32_t AddFloat(std::string_view name, float value);
  // As the setters; the variable's index.
  virtual int32_t StoreString(std::string_view name, std::string_view value);
  virtual int32_t StoreInteger(std::string_view name, int32_t value);
  virtual int32_t StoreFloat(std::string_view name, float value);
  void Clear();

  THashStringList& Strings() { return *strings_; }
  THashStringList& Integers() { return *integers_; }
  THashStringList& Floats() { return *floats_; }

  // The block: three counts, each followed by its records (name length, name,
  // then the value: length and text, int32 or float32), little-endian.
  int32_t StructureSize() const;
  // Writes StructureSize() bytes; the count.
  int32_t SaveToBuffer(uint8_t* buffer) const;
  // Replaces the store with the block of `size` bytes; the bytes read, or -1
  // (with a warning, the store left empty) for a damaged block.
  int32_t LoadFromBuffer(const uint8_t* buffer, int32_t size);

 private:
  std::unique_ptr<THashStringList> strings_, integers_, floats_;
};

extern std::unique_ptr<TGlobalVariablesList> MapVariables;
extern std::unique_ptr<TGlobalVariablesList> WorldVariables;

// Makes both stores, hands them to the world's accessors and to the savegame
// (each store's size, then its block) and registers the console commands.
void PS_InitGlobals();
// Frees the stores; the world's accessors go back to their own store.
void PS_ShutDownGlobals();

// "getmapvar" and "getworldvar".
void PS_CmdGetVariables(TGlobalVariablesList& list, std::string_view word, const std::string& parm1,
                        const std::string& parm2);
// "setmapvar" and "setworldvar".
void PS_CmdSetVariable(TGlobalVariablesList& list, std::string_view word, const std::string& parm1,
                       const std::string& parm2);

class TPLCompiler;
class TPLExec;
class TPSKurnRuntimeClassImporter;

// The six variable classes and objects (MapStrings ... WorldFloats), for
// every script; their run-time members; the objects set in a loaded program.
void PS_RegisterVariableClasses(TPLCompiler& compiler);
void PS_RegisterVariableRuntimeClasses(TPSKurnRuntimeClassImporter& importer);
void PS_BindVariableGlobals(TPLExec& exec);
