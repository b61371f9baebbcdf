// An actor block of the actor-definition language: the header, the property
// section and the states block read into one record, then compiled into one
// patch text and applied at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/sc_actordef.h"

constexpr int32_t SC_MAXACTORSTATES = 512;
// A state reference at or above this is a state of the table plus it; below
// it, an index into the actor's own states; -1 is none.
constexpr int32_t SC_TABLESTATE = 0xFFFFF;
constexpr int32_t SC_NUMLABELS = 11;
constexpr int32_t SC_NUMFLAGTEXTS = 5;

struct rtl_state_t {
  std::string sprite;
  int32_t frame = 0;  // the letter's code minus 'A'
  int32_t tics = 0;
  int32_t tics2 = 0;
  std::string action;
  int32_t next = 0;
  int32_t flags = 0;  // 0x40 random select, 0x80 random range
  bool bright = false;
  bool nextfixed = false;    // a goto to a standard label resolved while reading
  bool gotopending = false;  // gototext resolves at submission
  std::string gototext;
  std::string alias;  // S_<ACTOR>_<LABEL> on the first state under a custom label
  std::string label;  // that label as written
  int32_t line = 0;   // of the state line, or of the goto for gototext
  bool skipsprite = false;  // a bad sprite name, warned of when read
  bool skipaction = false;  // an unknown action, likewise
};

struct rtl_mobjinfo_t {
  std::string name;
  std::string parent;
  int32_t kurnednum = 0;
  int32_t spawnhealth = 0;
  std::string seesound;
  int32_t reactiontime = 0;
  std::string attacksound;
  int32_t painchance = 0;
  std::string painsound;
  std::string deathsound;
  int32_t speed = 0;   // as written
  int32_t radius = 0;  // whole map units
  int32_t height = 0;
  int32_t mass = 0;
  int32_t damage = 0;
  std::string activesound;
  // flags, flags_ex, flags2_ex, flags3_ex, flags4_ex: flag names and blanks
  std::array<std::string, SC_NUMFLAGTEXTS> flags;
  std::array<std::string, 3> customsounds;
  std::string dropitem;
  std::string missiletype;
  int32_t explosiondamage = 0;
  int32_t explosionradius = 0;
  int32_t meleedamage = 0;
  std::string meleesound;
  std::string renderstyle;
  int32_t alpha = 0;
  int32_t missileheight = 0;
  float vspeed = 0;
  float pushfactor = 0.25f;
  // The standard labels in the order spawn, see, melee, missile, pain, death,
  // xdeath, raise, heal, crash, interact; bit n of definedlabels for entry n.
  std::array<int32_t, SC_NUMLABELS> states;
  uint32_t definedlabels = 0;
  int32_t replaces = -1;  // the type rewritten
  float scale = 1.0f;
  float gravity = 1.0f;
  // armor, energy, shield increments and sets, rapid shield, rapid energy,
  // maneuver jets, night vision, A.L.D.S., plasma bomb
  std::array<int32_t, 12> inventory{};
  std::array<int32_t, 4> ammoadd{};
  std::array<bool, 9> weaponadd{};
  std::string pickupmessage;  // at most 64 characters
  std::string pickupsound;
  int32_t touchdamage = 0;
  int32_t patrolrange = 0;
  int32_t altdamage = 0;

  rtl_mobjinfo_t() { states.fill(-1); }
};

// One text's actor: its record, its states and whether it waits for
// submission.
struct TActorParse {
  TActorParse(TActordefScriptEngine& engine, std::string_view from) : sc(engine), source(from) {}
  TActordefScriptEngine& sc;
  std::string source;  // the file or lump, for warnings
  int32_t line = 0;    // of the ACTOR word
  rtl_mobjinfo_t info;
  std::vector<rtl_state_t> states;
  bool pending = false;
};

// " in actor "NAME" (SOURCE line N)" for a warning about that line.
std::string SC_ActorPlace(const TActorParse& parse, int32_t line);

// The ten words that end an actor block wherever they stand.
bool SC_IsTopLevelKeyword(std::string_view token);
// The label word ("SPAWN:" in any case) of entry n of the label order; -1
// for any other token.
int32_t SC_StandardLabelIndex(std::string_view token);
// The same for the bare upper-case word ("SPAWN").
int32_t SC_LabelNameIndex(std::string_view word);
extern const std::array<const char*, SC_NUMLABELS> SC_LabelNames;

// v × 65536 to the nearest integer, halves to even, kept within int32.
int32_t SC_RoundFixed(float v);

// After ACTOR: the header and the property section, then the states block;
// ends with the submission. A top-level keyword that ends it is put back.
void SC_ParseActorBlock(TActorParse& parse);

// The label scan after STATES.
void SC_ParseStatesBlock(TActorParse& parse);
// One statement of the sequence that began at state `start`; true while the
// sequence goes on.
bool SC_ParseStateStatement(TActorParse& parse, int32_t start);
// A local index, a table state + SC_TABLESTATE, or -1.
int32_t SC_FindLabelState(const TActorParse& parse, std::string_view label);
// "NewFrame n" or "OriginalFrame n" for a goto text; an unknown label is
// warned of with the actor and the goto's line.
std::string SC_ResolveGoto(const TActorParse& parse, std::string_view text, int32_t line);
// Writes the pending actor as patch text, names its states and applies it.
void SC_SubmitParsedData(TActorParse& parse);
