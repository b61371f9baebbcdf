// What one tic leaves behind, as canonical bytes and their digest: two runs
// computed the same world exactly when their dumps are equal. The dump is
// little-endian and field by field (floats as their bits), references are
// keys, state indexes or player numbers, never addresses; what only the
// renderer or the walks' visit stamps write is left out.
//
// Order: level time; the random cursors and RandomSeed; every live thinker in
// ring order (map objects as their savegame record with their custom
// parameters, other kinds through their registered dumper); the sectors, lines
// and sides; the button records, the ceiling and platform lists, the level
// timer and the secret total; each present player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct thinker_t;

class TWorldDump {
 public:
  // Names every field it is given when set, so that a difference can be told.
  // The load form leaves out what a savegame does not carry or orders
  // otherwise: map objects come before the other thinkers, the ceiling and
  // platform lists count their members by those thinkers' places, and the
  // sectors' thing-list heads and sound targets, the players' attacker and
  // the boss brain are left out.
  explicit TWorldDump(bool named = false, bool loadform = false) : named_(named), loadform_(loadform) {}
  bool LoadForm() const { return loadform_; }

  void Put8(const char* name, uint8_t value);
  void Put16(const char* name, int32_t value);
  void Put32(const char* name, int32_t value);
  void PutFloat(const char* name, float value);
  void PutBytes(const char* name, const void* data, size_t size);
  // Bytes of several fields: a difference inside is named with its offset.
  void PutRange(const char* name, const void* data, size_t size);
  // Named parts of the fields that follow ("mobj 3 (key 17)."), until Leave.
  void Enter(const std::string& prefix);
  void Leave();
  void Reserve(size_t size);

  const std::string& Bytes() const { return bytes_; }
  // The name of the field holding byte `offset`; "" without names.
  std::string FieldAt(size_t offset) const;

 private:
  struct field_t {
    size_t start;
    std::string name;
    bool range;
  };
  void Mark(const char* name, bool range = false);

  bool named_;
  bool loadform_;
  std::string bytes_;
  std::string prefix_;
  std::vector<field_t> fields_;
};

// Appends the world as it stands now.
void P_DumpWorld(TWorldDump& dump);
// 40 lower-case hexadecimal digits of the SHA-1 of P_DumpWorld's bytes.
std::string P_WorldHash();
// "" for equal dumps, else where the first difference lies: the field's name
// (or its byte offset without names) and, for dumps of different lengths
// that agree up to the shorter end, that they end apart.
std::string P_WorldDifference(const TWorldDump& a, const TWorldDump& b);

// Thinkers other than map objects: the kind of thinker a later part adds
// registers how its fields go into the dump (its function tells the kind).
// One of a kind without a dumper is written as a mark alone.
using worldthinkerdumper_t = void (*)(const thinker_t* thinker, TWorldDump& dump);
void P_AddThinkerDumper(void (*function)(thinker_t*), worldthinkerdumper_t dumper);
