/*
 * Writes an object type as definition text: header, properties, flags, then the states reached
 * from each standard label. All parts write through one TActordefOut, which appends to the
 * caller's string and keeps the indentation. A sequence is followed state by state until
 * Terminator finds that it stops, loops or runs into a known label. The state table and the name
 * lists are read, not changed.
 */
#include "scripting/sc_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "scripting/deh_tables.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_params.h"

namespace {

constexpr fixed_t kDefaultPushFactor = 0x4000;
// Fixed-point numbers have 16 fraction bits, so this is 1.0 and kDefaultPushFactor is 0.25.
constexpr fixed_t kUnit = 0x10000;

struct TLabel {
  const char* name;
  int32_t mobjinfo_t::*state;
};

// The order counts twice: sequences are written in it, and where two labels share a state,
// Terminator names the earlier one.
const TLabel kLabels[] = {
    {"Spawn", &mobjinfo_t::SpawnState},     {"See", &mobjinfo_t::SeeState},
    {"Melee", &mobjinfo_t::MeleeState},     {"Missile", &mobjinfo_t::MissileState},
    {"Pain", &mobjinfo_t::PainState},       {"Death", &mobjinfo_t::DeathState},
    {"Xdeath", &mobjinfo_t::XdeathState},   {"Raise", &mobjinfo_t::RaiseState},
    {"Heal", &mobjinfo_t::HealState},       {"Crash", &mobjinfo_t::CrashState},
    {"Interact", &mobjinfo_t::InteractState}};

// Two blanks per level; "}" closes a level before it is written, "{" opens
// one after.
class TActordefOut {
 public:
  explicit TActordefOut(std::string& text) : text_(text) {}
  // The braces must come as lines of their own, because the level changes on an exact match of the
  // whole line. A surplus "}" leaves the level at 0.
  void Line(const std::string& line) {
    if (line == "}" && level_ > 0) --level_;
    text_ += std::string(static_cast<size_t>(2 * level_), ' ') + line + "\r\n";
    if (line == "{") ++level_;
  }

 private:
  std::string& text_;
  int32_t level_ = 0;
};

// Divides the 16 fraction bits away: 0x18000 becomes 1.5.
std::string Fixed(fixed_t value) { return FloatToTextPrec("2.4", static_cast<float>(value) / 65536.0f); }

std::string Quoted(int32_t type) { return "\"" + Info_GetMobjName(type) + "\""; }

void Properties(TActordefOut& out, const mobjinfo_t& info) {
  if (info.SpawnHealth > 0) out.Line("Health " + IntToText(info.SpawnHealth));
  if (info.InheritsFrom >= 0) out.Line("Inherits " + Quoted(info.InheritsFrom));
  // Whole units are written and the fraction is dropped: a radius of 20.5 comes out as 20.
  out.Line("Width " + IntToText(info.Radius / kUnit));
  out.Line("Height " + IntToText(info.Height / kUnit));
  if (info.VSpeed != 0) out.Line("Vspeed " + Fixed(info.VSpeed));
  if (info.PushFactor != kDefaultPushFactor) out.Line("Pushfactor " + IntToText(info.PushFactor));
  if (info.Scale != kUnit) out.Line("Scale " + Fixed(info.Scale));
  if (info.Gravity != kUnit) out.Line("Gravity " + Fixed(info.Gravity));
  const struct {
    const char* name;
    int32_t value;
  } numbers[] = {{"Speed ", info.Speed},       {"Damage ", info.Damage},
                 {"AltDamage ", info.MissileAltDamage}, {"Painchance ", info.PainChance},
                 {"Mass ", info.Mass},         {"Reactiontime ", info.ReactionTime}};
  for (const auto& n : numbers)
    if (n.value != 0) out.Line(n.name + IntToText(n.value));
  // Type 0 counts as no item here and as no missile below, whereas InheritsFrom accepts 0 and
  // marks "none" with a negative number.
  if (info.DropItem > 0) out.Line("Dropitem " + Quoted(info.DropItem));
  if (info.MissileType > 0) out.Line("Missiletype " + Quoted(info.MissileType));
  const struct {
    const char* name;
    int32_t value;
  } positives[] = {{"Explosiondamage ", info.ExplosionDamage}, {"Explosionradius ", info.ExplosionRadius},
                   {"Meleedamage ", info.MeleeDamage}};
  for (const auto& n : positives)
    if (n.value > 0) out.Line(n.name + IntToText(n.value));
  const struct {
    const char* name;
    int32_t sound;
  } sounds[] = {{"Seesound ", info.SeeSound},         {"Attacksound ", info.AttackSound},
                {"Painsound ", info.PainSound},       {"Deathsound ", info.DeathSound},
                {"Activesound ", info.ActiveSound},   {"Customsound1 ", info.CustomSound1},
                {"Customsound2 ", info.CustomSound2}, {"Customsound3 ", info.CustomSound3},
                {"Meleesound ", info.MeleeSound}};
  for (const auto& s : sounds)
    if (s.sound > 0) out.Line(s.name + S_GetSoundNameForNum(s.sound));
  if (info.MissileHeight > 0) out.Line("Missileheight " + IntToText(info.MissileHeight));
  if (info.RenderStyle != 0) {
    const int32_t style = info.RenderStyle;
    // A style past the end of the name list gets an empty name instead of a read outside the list.
    out.Line("Renderstyle " + (style < deh_renderstyles.Count() ? deh_renderstyles.Get(style) : std::string()));
    if (info.Alpha > 0) out.Line("Alpha " + Fixed(info.Alpha));
  }
  if (info.TouchDamage != 0) out.Line("Touchdamage " + IntToText(info.TouchDamage));
  if (info.PatrolRange != 0) out.Line("Patrolrange " + IntToText(info.PatrolRange));
}

void FlagLines(TActordefOut& out, const mobjinfo_t& info) {
  const struct {
    const TDTextList& list;
    uint32_t word;
  } words[] = {{deh_mobjflags, info.Flags},
               {deh_mobjflags_ex, info.Flags_ex},
               {deh_mobjflags2_ex, info.Flags2_ex},
               {deh_mobjflags3_ex, info.Flags3_ex},
               {deh_mobjflags4_ex, info.Flags4_ex}};
  for (const auto& w : words)
    for (int32_t i = 0; i < w.list.Count() && i < 32; ++i)
      if (w.word & (1u << i)) out.Line("+" + w.list.Get(i));
}

// Builds sprite, frame letter, duration, action and brightness, such as "TROO B 4 BRIGHT" for
// frame 1 with the full-bright bit. An unknown sprite number leaves the sprite text empty.
std::string StateLine(const state_t& state) {
  const std::string sprite = state.sprite >= 0 && state.sprite < numsprites ? DEH_SpriteText(sprnames[state.sprite]) : "";
  // The mask removes flag bits such as full bright, which share the field with the frame number;
  // 65 is 'A', so frame 2 gives C.
  std::string line = sprite + " " + std::string(1, static_cast<char>((state.frame & FF_FRAMEMASK) + 65)) + " ";
  // The second duration is written for the two random forms alone, and the select form wins if
  // both flags are set.
  if (state.flags_ex & MF_EX_STATE_RANDOM_SELECT)
    line += "RANDOMSELECT(" + IntToText(state.tics) + "," + IntToText(state.tics2) + ")";
  else if (state.flags_ex & MF_EX_STATE_RANDOM_RANGE)
    line += "RANDOMRANGE(" + IntToText(state.tics) + "," + IntToText(state.tics2) + ")";
  else
    line += IntToText(state.tics);
  std::string action;
  DEH_ActionName(state.action, action);
  if (!action.empty() && action != "NULL") {
    line += " " + action;
    if (state.params != nullptr) line += " " + state.params->SourceText();
  }
  if (state.frame & FF_FULLBRIGHT) line += " BRIGHT";
  return line;
}

// Where the state after the last written one goes: a terminator, or "" to
// write it next. A next state outside the table ends the sequence too.
std::string Terminator(const mobjinfo_t& info, const char* label, const std::vector<int32_t>& visited,
                       int32_t next) {
  if (next == 0 || next >= numstates) return "Stop";
  // The states already written are tested before the labels, so a jump back to the start becomes
  // Loop and not a Goto to its own label. With states 10, 11, 12 written under See, a next state
  // of 12 gives "Goto See+2".
  for (size_t k = 0; k < visited.size(); ++k)
    if (visited[k] == next) return k == 0 ? "Loop" : "Goto " + std::string(label) + "+" + IntToText(static_cast<int64_t>(k));
  for (const TLabel& l : kLabels)
    if (info.*l.state == next) return "Goto " + std::string(l.name);
  return "";
}

void Sequence(TActordefOut& out, const mobjinfo_t& info, const TLabel& label) {
  const int32_t start = info.*label.state;
  // State 0 means the type has no such sequence, so not even the label is written.
  if (start <= 0 || start >= numstates) return;
  std::vector<int32_t> visited{start};
  out.Line(std::string(label.name) + ":");
  out.Line("{");
  for (int32_t s = start;;) {
    out.Line(StateLine(states[s]));
    // A negative duration holds the state for ever; its next state is not reached and no
    // terminator is needed.
    if (states[s].tics < 0) break;
    const std::string end = Terminator(info, label.name, visited, states[s].nextstate);
    if (!end.empty()) {
      out.Line(end);
      break;
    }
    s = states[s].nextstate;
    // Terminator has just shown that s was not written before, so each pass adds a new state and a
    // cycle can't keep the loop running.
    visited.push_back(s);
  }
  out.Line("}");
}

}  // namespace

void SC_MobjInfoToActordef(const mobjinfo_t& info, std::string& text) {
  TActordefOut out(text);
  // Only a record of the table has a type number.
  const auto at = reinterpret_cast<uintptr_t>(&info);
  const auto first = reinterpret_cast<uintptr_t>(mobjinfo);
  const uintptr_t type = (at - first) / sizeof(mobjinfo_t);
  // For a record below the table the subtraction wraps, hence the test of at against first. The
  // smaller of the two counts keeps the index within the built-in names when types were added at
  // run time.
  if (at >= first && type < static_cast<uintptr_t>(std::min<int32_t>(nummobjtypes, NUMMOBJTYPES)))
    out.Line("// " + UpperCaseAscii(mobjtypenames[type]));
  std::string header = "ACTOR \"" + Info_NameToString(info.Name) + "\"";
  if (info.KurnEdNum > 0) header += " " + IntToText(info.KurnEdNum);
  out.Line(header);
  out.Line("{");
  Properties(out, info);
  FlagLines(out, info);
  out.Line("States");
  out.Line("{");
  for (const TLabel& label : kLabels) Sequence(out, info, label);
  out.Line("}");
  out.Line("}");
  out.Line("");
}
