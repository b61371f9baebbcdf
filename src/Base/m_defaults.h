// The configuration table: every user setting with its name, type, default
// and console permission, and the storage of every setting as a plain global.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum ttype_t : uint8_t {
  tString = 0,     // text of any length
  tString255 = 1,  // text of at most 255 characters
  tInteger = 2,    // int32_t
  tBoolean = 3,    // bool
  tGroup = 4,      // section title, no variable
};

// Console permissions (bits of default_t::setable).
constexpr uint8_t DFS_NEVER = 0;         // the console may read, never change
constexpr uint8_t DFS_SINGLEPLAYER = 1;  // outside a network game
constexpr uint8_t DFS_NETWORK = 2;       // during a network game
constexpr uint8_t DFS_ALWAYS = 3;

constexpr size_t SHORTTEXTSIZE = 255;

struct default_t {
  const char* name;  // lower-case key; a section title keeps its capitals
  void* location;    // int32_t*, bool* or std::string*; nullptr for a title
  uint8_t setable;
  const char* defaultsvalue;
  int32_t defaultivalue;
  bool defaultbvalue;
  ttype_t _type;
};

constexpr int NUMDEFAULTS = 222;
extern const default_t defaults[NUMDEFAULTS];

// The setting variables, named by their keys (32bittexturepaletteeffects is
// r_32bittexturepaletteeffects). They start at their defaults.
#define DEF_TITLE(title)
#define DEF_I(var, def, mode) extern int32_t var;
#define DEF_B(var, def, mode) extern bool var;
#define DEF_BN(var, name, def, mode) extern bool var;
#define DEF_S(var, def, mode) extern std::string var;
#define DEF_S255(var, def, mode) extern std::string var;
#include "Base/m_defaults_list.h"

// The first setting record named `name` (compared exactly; keys are lower-case),
// nullptr when none. Section titles are never found.
const default_t* M_FindDefault(std::string_view name);

// The record's variable takes its default (short texts cut to 255 characters).
void M_SetToDefault(const default_t& d);

// Every setting takes its default.
void M_SetAllDefaults();
