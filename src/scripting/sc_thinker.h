// THINKER statements: a script that runs on its own at an interval, made into
// a hidden, inert object type whose states run it.
#pragma once

#include <cstdint>
#include <string>

#include "scripting/sc_actordef.h"

struct thinkerdef_t {
  std::string name;
  std::string script;  // empty: none given
  int32_t kurnednum = -1;
  int32_t repeat = 0;  // 0: for ever
  int32_t interval = 1;
};

// After THINKER: the statement. False when the text ended in it; else the
// word that ended it is current, for the top level to test.
bool SC_ParseThinker(TScriptEngine& sc);
// Writes the type's definition text and parses it.
void SC_SubmitThinker(const thinkerdef_t& thinker);
