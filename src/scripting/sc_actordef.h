// The actor-definition language: its sources (TARNODEF and ACTORDEF lumps and
// archive files) and the top-level statements of a text: script blocks,
// compiled and external scripts, type-name aliases and patch files.
#pragma once

#include <string>
#include <string_view>

#include "Base/sc_engine.h"

// One text's tokenizer.
class TActordefScriptEngine : public TScriptEngine {
 public:
  using TScriptEngine::TScriptEngine;
};

// Makes the sound aliases and the state names and hands them to the sound
// table and the action library.
void SC_Init();
void SC_ShutDown();

// Fills the state names, then parses the archive files TARNODEF,
// TARNODEF.txt, ACTORDEF and ACTORDEF.txt, then every TARNODEF lump and
// every ACTORDEF lump.
void SC_ParseActordefLumps();
// Expands the include directives, then parses; warnings name the source
// (a file or lump name) and the line.
void SC_ParseActordefText(std::string_view text, std::string_view source = {});
void SC_ParseActordefLump(std::string_view text, std::string_view source = {});

// After SCRIPT: the id (without a final ';') and the lines up to the one that
// starts with ENDSCRIPT, joined with CR LF. False without an id.
bool SC_ReadScriptBlock(TScriptEngine& sc, std::string& id, std::string& script);
// The rest of the line: names separated by blanks or '='; each neighbouring
// pair becomes an alias of the other's type.
void DoParseActorAlias(TScriptEngine& sc);
