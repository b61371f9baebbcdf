// The actor classes: TActor (its value an actor key) and TActors (the global
// Actors: actors by key and arrays of keys by a condition), and the key list
// those arrays are collected in.
#pragma once

#include <cstdint>
#include <vector>

class TPLCompiler;
class TPSKurnRuntimeClassImporter;

// A growable list of actor keys, duplicates refused unless allowed.
class TActorKeyList {
 public:
  TActorKeyList() = default;
  virtual ~TActorKeyList();
  TActorKeyList(const TActorKeyList&) = delete;
  TActorKeyList& operator=(const TActorKeyList&) = delete;

  // ACTOR_INVALID for an index out of range.
  virtual uint32_t GetKey(int32_t index) const;
  // Ignores an index out of range.
  virtual void SetKey(int32_t index, uint32_t key);
  // Refusing duplicates again keeps the first of each key, in order.
  virtual void SetAllowDuplicates(bool value);

  void Add(uint32_t key);
  // A key found above index 0 is swapped with the first.
  bool Exists(uint32_t key);
  void Clear();
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  // In the order of the thinker ring.
  void AddAllActors();
  void AddAllMonstersAlive();
  void AddAllMonstersDead();
  void AddAllMonsters();
  void AddAllMissiles();
  void AddAllEditorNumber(int32_t n);
  void AddAllType(int32_t typ);
  // In the order of the sector's thing list; nothing for a sector out of range.
  void AddAllAtSector(int32_t sec);
  void AddAllAtSectorTag(int32_t tag);

  std::vector<uint64_t> SaveToArray() const;

 private:
  template <class F>
  void AddRing(F take);

  uint32_t* keys_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  bool allowduplicates_ = false;
};

void PS_DeclareActorMembers(TPLCompiler& compiler);
void PS_BindActorMembers(TPSKurnRuntimeClassImporter& importer);
