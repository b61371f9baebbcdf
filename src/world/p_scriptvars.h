// The map and world variables that actions and scripts share: strings,
// integers and floats by name. The scripting layer installs its own store;
// until then a plain store here keeps them, in the savegame layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One scope: three lists of upper-cased names in the order they were made. A
// name may be a string, an integer and a float at once.
class TScriptVariableStore {
 public:
  std::string GetString(std::string_view name) const;
  // The integer, else the float rounded (ties to even), else 0.
  int32_t GetInteger(std::string_view name) const;
  // The float, else the integer, else 0.
  float GetFloat(std::string_view name) const;
  void SetString(std::string_view name, std::string_view value);
  void SetInteger(std::string_view name, int32_t value);
  void SetFloat(std::string_view name, float value);
  void Clear();
  // The block: three counts, each followed by its records (name length, name,
  // then the value: length and text, int32 or float32), little-endian.
  int32_t StructureSize() const;
  std::vector<uint8_t> SaveToBuffer() const;
  // Clears the store and reads a block back; the bytes read, or -1 (with a
  // warning) when the block ends inside a record.
  int32_t LoadFromBuffer(const uint8_t* data, int32_t size);

 private:
  template <class T>
  struct variable_t {
    std::string name;
    T value;
  };
  std::vector<variable_t<std::string>> strings_;
  std::vector<variable_t<int32_t>> integers_;
  std::vector<variable_t<float>> floats_;
};

// The twelve accessors the actions call.
struct scriptvarprovider_t {
  std::string (*GetMapString)(std::string_view name);
  int32_t (*GetMapInteger)(std::string_view name);
  float (*GetMapFloat)(std::string_view name);
  std::string (*GetWorldString)(std::string_view name);
  int32_t (*GetWorldInteger)(std::string_view name);
  float (*GetWorldFloat)(std::string_view name);
  void (*SetMapString)(std::string_view name, std::string_view value);
  void (*SetMapInteger)(std::string_view name, int32_t value);
  void (*SetMapFloat)(std::string_view name, float value);
  void (*SetWorldString)(std::string_view name, std::string_view value);
  void (*SetWorldInteger)(std::string_view name, int32_t value);
  void (*SetWorldFloat)(std::string_view name, float value);
};
// The stand-in stores below until the scripting layer installs its own.
extern scriptvarprovider_t P_ScriptVarProvider;
extern TScriptVariableStore StandInMapVariables;
extern TScriptVariableStore StandInWorldVariables;

std::string GetMapString(std::string_view name);
int32_t GetMapInteger(std::string_view name);
float GetMapFloat(std::string_view name);
std::string GetWorldString(std::string_view name);
int32_t GetWorldInteger(std::string_view name);
float GetWorldFloat(std::string_view name);
void SetMapString(std::string_view name, std::string_view value);
void SetMapInteger(std::string_view name, int32_t value);
void SetMapFloat(std::string_view name, float value);
void SetWorldString(std::string_view name, std::string_view value);
void SetWorldInteger(std::string_view name, int32_t value);
void SetWorldFloat(std::string_view name, float value);
