/*
 * Checks the table of settings: its shape, the variable behind each record, the lookup by name,
 * the reset to defaults and the keyboard presets. A record holds an untyped pointer to a global,
 * and _type decides how that pointer is read and which default field belongs to it. The tests
 * write to the real globals, so the fixture restores the defaults after each one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Base/m_defaults.h"
#include "Base/m_keypresets.h"

namespace {

// Casts location to the type that _type stands for, so a record with the wrong type would be read
// as something it is not. A new type needs a case here and in the test that overwrites the
// variables. Group titles have no variable and pass.
bool HoldsDefault(const default_t& d) {
  switch (d._type) {
    case tInteger: return *static_cast<int32_t*>(d.location) == d.defaultivalue;
    case tBoolean: return *static_cast<bool*>(d.location) == d.defaultbvalue;
    case tString:
    case tString255: return *static_cast<std::string*>(d.location) == d.defaultsvalue;
    case tGroup: return true;
  }
  return false;
}

class DefaultsTest : public ::testing::Test {
 protected:
  // Resets after a test and not before it, so VariablesStartAtTheirDefaults, when run alone, sees
  // the values the variables were initialised with.
  void TearDown() override { M_SetAllDefaults(); }
};

TEST_F(DefaultsTest, TableShape) {
  int titles = 0;
  std::set<std::string> names;
  for (const default_t& d : defaults) {
    const std::string name = d.name;
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 67u);
    // insert reports false for a name already in the set. Titles and settings share the set, so a
    // title can't repeat the name of a setting either.
    EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
    if (d._type == tGroup) {
      titles++;
      EXPECT_EQ(d.location, nullptr) << name;
    } else {
      EXPECT_NE(d.location, nullptr) << name;
      // The lookup is exact, so setting names keep to one letter case. Titles may have capitals.
      for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
      EXPECT_LE(d.setable, DFS_ALWAYS) << name;
    }
  }
  // Adding a record changes this number, and for a setting also the 202 lines expected from get in
  // the console tests.
  EXPECT_EQ(NUMDEFAULTS, 222);
  EXPECT_EQ(titles, 20);
  EXPECT_EQ(defaults[0]._type, tGroup);
  EXPECT_STREQ(defaults[0].name, "Display");
  EXPECT_EQ(defaults[NUMDEFAULTS - 1]._type, tString);
  EXPECT_STREQ(defaults[NUMDEFAULTS - 1].name, "pilotname");
}

TEST_F(DefaultsTest, RecordsBindTheirVariables) {
  // Addresses are compared, so two records of the same type with their variables swapped would be
  // noticed. The name in the table may differ from the variable: 32bittexturepaletteeffects can't
  // be a C++ name and belongs to r_32bittexturepaletteeffects.
  struct Case {
    const char* name;
    void* location;
    ttype_t type;
    uint8_t setable;
  } cases[] = {
      {"soft_fullscreen", &soft_fullscreen, tInteger, DFS_NEVER},
      {"gl_fullscreen", &gl_fullscreen, tBoolean, DFS_NEVER},
      {"32bittexturepaletteeffects", &r_32bittexturepaletteeffects, tBoolean, DFS_NEVER},
      {"screenblocks", &screenblocks, tInteger, DFS_NEVER},
      {"chasecamera", &chasecamera, tBoolean, DFS_ALWAYS},
      {"allowplayerjumps", &allowplayerjumps, tBoolean, DFS_SINGLEPLAYER},
      {"spawnrandommonsters", &spawnrandommonsters, tBoolean, DFS_SINGLEPLAYER},
      {"menubackgroundflat", &menubackgroundflat, tString, DFS_ALWAYS},
      {"wads_autoload", &wads_autoload, tString255, DFS_NEVER},
      {"tarno_dat_file", &tarno_dat_file, tString255, DFS_NEVER},
      {"joyb_flydown", &joyb_flydown, tInteger, DFS_ALWAYS},
      {"soundfont", &soundfont, tString, DFS_NEVER},
      {"pilotname", &pilotname, tString, DFS_ALWAYS},
  };
  for (const Case& c : cases) {
    const default_t* d = M_FindDefault(c.name);
    // Ends the test on a missing name, since the next lines use the pointer.
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_EQ(d->location, c.location) << c.name;
    EXPECT_EQ(d->_type, c.type) << c.name;
    EXPECT_EQ(d->setable, c.setable) << c.name;
  }
}

TEST_F(DefaultsTest, FindIsExactAndSkipsTitles) {
  EXPECT_EQ(M_FindDefault("Display"), nullptr);
  EXPECT_EQ(M_FindDefault("Chat strings"), nullptr);
  EXPECT_EQ(M_FindDefault("USE_MOUSE"), nullptr);
  EXPECT_EQ(M_FindDefault("use_mous"), nullptr);
  EXPECT_EQ(M_FindDefault(""), nullptr);
  EXPECT_NE(M_FindDefault("use_mouse"), nullptr);
}

TEST_F(DefaultsTest, VariablesStartAtTheirDefaults) {
  for (const default_t& d : defaults) EXPECT_TRUE(HoldsDefault(d)) << d.name;
  EXPECT_EQ(soft_screenwidth, 640);
  EXPECT_EQ(gl_screenwidth, -1);
  EXPECT_EQ(chatmacro6, "Next time, scumbag...");
  EXPECT_EQ(forcedaspect, "0.00");
  EXPECT_TRUE(additionalwadpaths.empty());
}

TEST_F(DefaultsTest, SetAllDefaultsRestoresEveryVariable) {
  for (const default_t& d : defaults) {
    switch (d._type) {
      case tInteger: *static_cast<int32_t*>(d.location) = 12345; break;
      // A boolean has two values only, so it gets the opposite of its own default to be sure of a
      // change.
      case tBoolean: *static_cast<bool*>(d.location) = !d.defaultbvalue; break;
      case tString:
      case tString255: *static_cast<std::string*>(d.location) = "changed"; break;
      case tGroup: break;
    }
  }
  M_SetAllDefaults();
  for (const default_t& d : defaults) EXPECT_TRUE(HoldsDefault(d)) << d.name;
}

TEST_F(DefaultsTest, KeyboardPresets) {
  struct Case {
    int32_t mode, up, down, strafeleft, straferight, flyup, flydown;
  } cases[] = {
      {0, 173, 175, ',', '.', 'a', 'z'},
      {1, 'w', 's', 'a', 'd', 'e', 'q'},
      {2, 'e', 'd', 's', 'f', 'a', 'z'},
  };
  for (const Case& c : cases) {
    // Cleared for each mode, so the keys that the modes share must be written again and can't be
    // left from the mode before.
    key_fire = key_left = key_weapon7 = key_lookforward = key_am_clearmarkkey = 0;
    M_SetKeyboardMode(c.mode);
    EXPECT_EQ(key_up, c.up) << c.mode;
    EXPECT_EQ(key_down, c.down) << c.mode;
    EXPECT_EQ(key_strafeleft, c.strafeleft) << c.mode;
    EXPECT_EQ(key_straferight, c.straferight) << c.mode;
    EXPECT_EQ(key_flyup, c.flyup) << c.mode;
    EXPECT_EQ(key_flydown, c.flydown) << c.mode;
    EXPECT_EQ(key_left, 172);
    EXPECT_EQ(key_fire, 157);
    // The weapon keys start at '1', so key_weapon0 is '1' and key_weapon7 is '8'.
    EXPECT_EQ(key_weapon0, '1');
    EXPECT_EQ(key_weapon7, '8');
    EXPECT_EQ(key_lookforward, 13);
    EXPECT_EQ(key_am_clearmarkkey, 99);
  }
}

TEST_F(DefaultsTest, UnknownKeyboardModeChangesNothing) {
  key_up = 1;
  key_fire = 2;
  // Tries the values next to the valid range of 0 to 2 and one far outside. The 1 and 2 stored
  // above belong to no preset, so a write would show.
  for (int32_t mode : {-1, 3, 100}) M_SetKeyboardMode(mode);
  EXPECT_EQ(key_up, 1);
  EXPECT_EQ(key_fire, 2);
}

}  // namespace
