/*
 * Reads a THINKER statement into a record and turns that record into the text of an actor
 * definition, which the ordinary definition parser then takes in. SC_ParseThinker collects the
 * clauses and passes the record on once a script was given; SC_SubmitThinker checks the numbers
 * before writing any text. The parser reads one word ahead, so the word that ends the statement is
 * left for the caller.
 */
#include "scripting/sc_thinker.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/sc_actorblock.h"

namespace {

// REPEAT's count and the TIME or TIMES that may follow it.
void ReadRepeat(TScriptEngine& sc, thinkerdef_t& thinker) {
  sc.MustGetString();
  const std::string count = UpperCaseAscii(sc.RawToken());
  // FOREVER and a plain 0 are stored alike, as 0.
  thinker.repeat = count == "FOREVER" ? 0 : TextToInt(count);
  if (!sc.GetString()) return;
  const std::string word = UpperCaseAscii(sc.RawToken());
  // The singular goes with a count of exactly 1. Any other word is handed back, since it may be
  // the next clause or the end of the statement.
  if (word != (thinker.repeat == 1 ? "TIME" : "TIMES")) sc.UnGet();
}

}  // namespace

bool SC_ParseThinker(TScriptEngine& sc) {
  thinkerdef_t thinker;
  sc.MustGetString();
  thinker.name = sc.RawToken();
  bool more = sc.MustGetString();
  // Only a number is taken: "THINKER Ticker SCRIPT tick" names no editor number.
  if (more && !sc.Crossed() && IsIntegerText(sc.RawToken())) {
    thinker.kurnednum = TextToInt(sc.RawToken());
    more = sc.GetString();
  }
  bool used[3] = {false, false, false};
  while (more) {
    const std::string word = UpperCaseAscii(sc.RawToken());
    const int32_t clause = word == "SCRIPT" ? 0 : word == "REPEAT" ? 1 : word == "INTERVAL" ? 2 : -1;
    // Clauses may come in any order but once each; an unknown or repeated word ends the statement
    // and stays current.
    if (clause < 0 || used[clause]) break;
    used[clause] = true;
    if (clause == 0) {
      sc.MustGetString();
      thinker.script = sc.RawToken();
    } else if (clause == 1) {
      ReadRepeat(sc, thinker);
    } else {
      sc.MustGetInteger();
      thinker.interval = sc.Number();
    }
    more = sc.GetString();
  }
  if (thinker.script.empty()) I_Warning("SC_ActordefToDEH(): \"THINKER\" %s does not have script\r\n", thinker.name);
  else SC_SubmitThinker(thinker);
  return more;
}

void SC_SubmitThinker(const thinkerdef_t& thinker) {
  // A count of 0 passes this test because it stands for endless running.
  if (thinker.repeat < 0) {
    I_Warning("SC_SubmitThinker(): Thinker %s has negative repeat count=%d\r\n", thinker.name, thinker.repeat);
    return;
  }
  if (thinker.interval <= 0) {
    I_Warning("SC_SubmitThinker(): Thinker %s has invalid interval=%d\r\n", thinker.name, thinker.interval);
    return;
  }
  // Each repeat is one state, and an actor holds no more.
  if (thinker.repeat > SC_MAXACTORSTATES) {
    I_Warning("SC_SubmitThinker(): Thinker %s has too big repeat count=%d\r\n", thinker.name, thinker.repeat);
    return;
  }
  std::string text;
  const auto line = [&text](const std::string& s) { text += "\r\n" + s; };
  line("actor " + thinker.name + " " + IntToText(thinker.kurnednum));
  line("{");
  for (const char* property : {"Health 10000", "Radius 128", "Height 128", "Speed 0", "Mass 1000", "DONTDRAW"})
    line(std::string("    ") + property);
  line("    States");
  line("    {");
  line("    Spawn:");
  const std::string state = "        NULL A " + IntToText(thinker.interval) + " A_RunScript(" + thinker.script + ")";
  // A count of 3 writes three equal states and Stop, so the script runs three times; 0 writes one
  // state and Loop.
  for (int32_t i = 0; i < std::max(thinker.repeat, 1); i++) line(state);
  line(thinker.repeat > 0 ? "        Stop" : "        Loop");
  line("    }");
  line("}");
  SC_ParseActordefText(text);
}
