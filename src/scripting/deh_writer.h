// The current tables written back as patch text, and the three semicolon
// tables and the actor-definition text derived from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TDStringList;

// The program's version and build texts for the written head; the game sets
// them (the patch unit sits below it). Nil: empty texts.
extern std::string (*DEH_VersionHook)();
extern std::string (*DEH_BuildHook)();

std::unique_ptr<TDStringList> DEH_CurrentSettings();
std::unique_ptr<TDStringList> DEH_MobjInfoCSV();
std::unique_ptr<TDStringList> DEH_StatesCSV();
std::unique_ptr<TDStringList> DEH_SpritesCSV();
// "S_STATE_n" above the built-in states, else the built-in state's name.
std::string DEH_StateCSVName(int32_t n);
// Every object type as actor-definition text, in type order.
std::string DEH_ActordefText();
