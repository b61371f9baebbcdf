// The patch string table with the game's owners bound, for the tests of what
// each owner shows: while one lives, every text a patch can replace is kept
// and put back afterwards, and Patch reads [STRINGS] lines as a patch file.
#pragma once

#include <array>
#include <string>

#include "Base/m_defaults.h"
#include "game/g_patchtexts.h"
#include "game/g_texts.h"
#include "scripting/deh_main.h"
#include "world/p_texts.h"

class TPatchTexts {
 public:
  TPatchTexts() {
    for (int32_t i = 0; i < NUMGTEXTS; i++) game_[static_cast<size_t>(i)] = G_Texts[i].text;
    for (int32_t i = 0; i < NUMPTEXTS; i++) world_[static_cast<size_t>(i)] = P_Texts[i].text;
    for (size_t i = 0; i < macros_.size(); i++) macros_[i] = *Macro(i);
    DEH_ShutDown();
    G_BindPatchTexts();
    DEH_Init();
  }
  ~TPatchTexts() {
    DEH_ShutDown();
    for (int32_t i = 0; i < NUMGTEXTS; i++) G_Texts[i].text = game_[static_cast<size_t>(i)];
    for (int32_t i = 0; i < NUMPTEXTS; i++) P_Texts[i].text = world_[static_cast<size_t>(i)];
    for (size_t i = 0; i < macros_.size(); i++) *Macro(i) = macros_[i];
  }
  TPatchTexts(const TPatchTexts&) = delete;
  TPatchTexts& operator=(const TPatchTexts&) = delete;

  // Key lines of a [STRINGS] section ("MNEMONIC = text\n" each).
  static void Patch(const std::string& lines) { DEH_ParseText("Patch File for DeHackEd v3.0\n[STRINGS]\n" + lines); }

 private:
  static std::string* Macro(size_t i) {
    std::string* const macros[10] = {&chatmacro0, &chatmacro1, &chatmacro2, &chatmacro3, &chatmacro4,
                                     &chatmacro5, &chatmacro6, &chatmacro7, &chatmacro8, &chatmacro9};
    return macros[i];
  }
  std::array<std::string, NUMGTEXTS> game_;
  std::array<std::string, NUMPTEXTS> world_;
  std::array<std::string, 10> macros_;
};
