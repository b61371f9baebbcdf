// DEH_CurrentSettings: the tables as they stand, as patch text that reads
// back into the same tables.
#include "scripting/deh_writer.h"

#include "Base/m_lists.h"
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "scripting/deh_strings.h"
#include "scripting/deh_tables.h"
#include "scripting/sc_statenames.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_params.h"
#include "world/p_patchvalues.h"
#include "world/tz_weapons.h"

// Both hooks start null, and DEH_CurrentSettings tests them before calling, so the writer also
// works when nobody has set them. The "Created with" line then simply lacks its two texts.
std::string (*DEH_VersionHook)() = nullptr;
std::string (*DEH_BuildHook)() = nullptr;

namespace {

using TField = int32_t mobjinfo_t::*;
// Ties a key to the mobjinfo_t member it prints. The member pointer type admits int32_t members
// only, so flag words, the render style, the arrays and the pickup message are written one by one
// in WriteThing instead.
struct TIntKey {
  const char* key;
  TField field;
};

// Row order is output order. The integer keys are split over several tables because WriteThing
// puts flag, text and array lines between them; moving a row to another table moves its line in
// the patch.
const TIntKey kHeadKeys[] = {
    {"INHERITSFROM", &mobjinfo_t::InheritsFrom},  {"ID #", &mobjinfo_t::KurnEdNum},
    {"INITIAL FRAME", &mobjinfo_t::SpawnState},   {"HIT POINTS", &mobjinfo_t::SpawnHealth},
    {"FIRST MOVING FRAME", &mobjinfo_t::SeeState}, {"ALERT SOUND", &mobjinfo_t::SeeSound},
    {"REACTION TIME", &mobjinfo_t::ReactionTime}, {"ATTACK SOUND", &mobjinfo_t::AttackSound},
    {"INJURY FRAME", &mobjinfo_t::PainState},     {"PAIN CHANCE", &mobjinfo_t::PainChance},
    {"PAIN SOUND", &mobjinfo_t::PainSound},       {"CLOSE ATTACK FRAME", &mobjinfo_t::MeleeState},
    {"FAR ATTACK FRAME", &mobjinfo_t::MissileState}, {"DEATH FRAME", &mobjinfo_t::DeathState},
    {"EXPLODING FRAME", &mobjinfo_t::XdeathState}, {"DEATH SOUND", &mobjinfo_t::DeathSound},
    {"SPEED", &mobjinfo_t::Speed},                {"WIDTH", &mobjinfo_t::Radius},
    {"HEIGHT", &mobjinfo_t::Height},              {"MASS", &mobjinfo_t::Mass},
    {"MISSILE DAMAGE", &mobjinfo_t::Damage},      {"ACTION SOUND", &mobjinfo_t::ActiveSound},
    {"RESPAWN FRAME", &mobjinfo_t::RaiseState}};

const TIntKey kSoundKeys[] = {
    {"CUSTOM SOUND 1", &mobjinfo_t::CustomSound1},       {"CUSTOM SOUND 2", &mobjinfo_t::CustomSound2},
    {"CUSTOM SOUND 3", &mobjinfo_t::CustomSound3},       {"EXPLOSION DAMAGE", &mobjinfo_t::ExplosionDamage},
    {"EXPLOSION RADIUS", &mobjinfo_t::ExplosionRadius}, {"MELEE DAMAGE", &mobjinfo_t::MeleeDamage},
    {"MELEE SOUND", &mobjinfo_t::MeleeSound}};

const TIntKey kLookKeys[] = {
    {"ALPHA", &mobjinfo_t::Alpha},           {"DROPITEM", &mobjinfo_t::DropItem},
    {"MISSILETYPE", &mobjinfo_t::MissileType}, {"HEAL FRAME", &mobjinfo_t::HealState},
    {"CRASH FRAME", &mobjinfo_t::CrashState}, {"INTERACT FRAME", &mobjinfo_t::InteractState},
    {"MISSILEHEIGHT", &mobjinfo_t::MissileHeight}, {"VSPEED", &mobjinfo_t::VSpeed},
    {"PUSHFACTOR", &mobjinfo_t::PushFactor}, {"SCALE", &mobjinfo_t::Scale},
    {"GRAVITY", &mobjinfo_t::Gravity}};

const TIntKey kIncKeys[] = {{"ARMOR INC", &mobjinfo_t::ArmorInc},
                            {"ENERGY INC", &mobjinfo_t::EnergyInc},
                            {"SHIELD INC", &mobjinfo_t::ShieldInc}};

const TIntKey kPickupKeys[] = {
    {"ARMOR SET", &mobjinfo_t::ArmorSet},       {"ENERGY SET", &mobjinfo_t::EnergySet},
    {"SHIELD SET", &mobjinfo_t::ShieldSet},     {"PICKUP SOUND", &mobjinfo_t::PickupSound},
    {"RAPID SHIELD", &mobjinfo_t::RapidShield}, {"RAPID ENERGY", &mobjinfo_t::RapidEnergy},
    {"MANEUVER JETS", &mobjinfo_t::ManeuverJets}, {"NIGHT VISION", &mobjinfo_t::NightVision},
    {"A.L.D.S.", &mobjinfo_t::Alds},            {"PLASMA BOMB", &mobjinfo_t::PlasmaBomb},
    {"TOUCH DAMAGE", &mobjinfo_t::TouchDamage}, {"PATROL RANGE", &mobjinfo_t::PatrolRange},
    {"MISSILE ALT DAMAGE", &mobjinfo_t::MissileAltDamage}};

// Number and Text both pass their names through here, so the tables can keep upper-case keys while
// the patch gets the capitalised form.
std::string Key(std::string_view name) { return CapitalizeWords(name, ' '); }

void Number(TDStringList& out, std::string_view name, int64_t value) {
  out.Add(Key(name) + " = " + IntToText(value));
}

void Text(TDStringList& out, std::string_view name, std::string_view value) {
  out.Add(Key(name) + " = " + std::string(value));
}

// The array is taken by reference so that N comes from the table itself. A row added to a table is
// written with no count to update.
template <size_t N>
void Numbers(TDStringList& out, const TIntKey (&keys)[N], const mobjinfo_t& info) {
  for (const TIntKey& k : keys) Number(out, k.key, info.*k.field);
}

// The names of the set bits the list knows, or 0.
void Flags(TDStringList& out, std::string_view name, uint32_t word, const TDTextList& list) {
  // Bit i belongs to entry i of the list, so the list order must follow the bit order. With a list
  // of A, B, C, the word 5 (bits 0 and 2) gives "A, C". A set bit beyond the end of the list
  // leaves no trace in the text.
  std::string names;
  // The limit of 32 keeps the shift within the width of the word even if the list is longer.
  for (int32_t i = 0; i < list.Count() && i < 32; ++i) {
    if ((word & (1u << i)) == 0) continue;
    if (!names.empty()) names += ", ";
    names += list.Get(i);
  }
  Text(out, name, names.empty() ? "0" : names);
}

// The separator goes before each value but the first, so 5, 0, 2 becomes "5, 0, 2" with no
// trailing comma, and a count of 0 gives an empty text.
std::string Joined(const int32_t* values, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += (i ? ", " : "") + IntToText(values[i]);
  return text;
}

// A nonzero byte counts as TRUE. The separator is wrapped in std::string because two plain
// literals can't be joined with +.
std::string Booleans(const uint8_t* values, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += std::string(i ? ", " : "") + (values[i] ? "TRUE" : "FALSE");
  return text;
}

// Writes one object type as a block closed by an empty line. The calls below fix the order of the
// lines, with the integer tables and the special fields taking turns.
void WriteThing(TDStringList& out, int32_t i) {
  const mobjinfo_t& info = mobjinfo[i];
  // Thing numbers in a patch start at 1 while mobjinfo starts at 0, so mobjinfo[0] is written as
  // "Thing 1". Info_GetMobjName still takes the table index.
  out.Add("Thing " + IntToText(i + 1));
  Text(out, "NAME", Info_GetMobjName(i));
  Numbers(out, kHeadKeys, info);
  Flags(out, "BITS", info.Flags, deh_mobjflags);
  // The note about the custom fields appears once, inside the first thing, just ahead of the first
  // field it speaks of.
  if (i == 0) {
    out.Add("");
    out.Add("# The following fields are custom specific enhancements");
  }
  Flags(out, "FLAGS_EX", info.Flags_ex, deh_mobjflags_ex);
  Flags(out, "FLAGS2_EX", info.Flags2_ex, deh_mobjflags2_ex);
  Numbers(out, kSoundKeys, info);
  // A render style past the end of the name list gives an empty value rather than a read outside
  // the list.
  Text(out, "RENDERSTYLE", info.RenderStyle < deh_renderstyles.Count() ? deh_renderstyles.Get(info.RenderStyle) : "");
  Numbers(out, kLookKeys, info);
  Flags(out, "FLAGS3_EX", info.Flags3_ex, deh_mobjflags3_ex);
  Flags(out, "FLAGS4_EX", info.Flags4_ex, deh_mobjflags4_ex);
  Numbers(out, kIncKeys, info);
  Text(out, "AMMO ADD", Joined(info.AmmoAdd, 4));
  Text(out, "WEAPON ADD", Booleans(info.WeaponAdd, 9));
  // The stored length is capped at the size of the buffer, and the view is built from that length,
  // so the message needs no terminating zero.
  const auto length = std::min<size_t>(info.PickupMessageLength, sizeof(info.PickupMessage));
  Text(out, "PICKUP MESSAGE", std::string_view(info.PickupMessage, length));
  Numbers(out, kPickupKeys, info);
  out.Add("");
}

// Writes one state. Unlike things, frames keep their table index, so states[5] is "Frame 5"; the
// state's name goes above it as a comment line.
void WriteState(TDStringList& out, int32_t i) {
  const state_t& state = states[i];
  out.Add("// " + SC_StateName(i));
  out.Add("Frame " + IntToText(i));
  Number(out, "SPRITE NUMBER", state.sprite);
  Number(out, "SPRITE SUBNUMBER", state.frame);
  Number(out, "DURATION", state.tics);
  Number(out, "DURATION 2", state.tics2);
  Number(out, "NEXT FRAME", state.nextstate);
  std::string action;
  DEH_ActionName(state.action, action);
  // A state whose action yields no name gets no action line at all. Otherwise the parameters, if
  // there are any, follow the name after one space, as source text.
  if (!action.empty()) {
    if (state.params != nullptr) action += " " + state.params->SourceText();
    Text(out, "CODEP FRAME", action);
  }
  Number(out, "UNKNOWN 1", state.misc1);
  Number(out, "UNKNOWN 2", state.misc2);
  Flags(out, "FLAGS_EX", static_cast<uint32_t>(state.flags_ex), deh_stateflags_ex);
  if (i == 1) out.Add("# Flags_ex declares transparency and light effects");
  out.Add("");
}

void WriteWeapon(TDStringList& out, int32_t i) {
  const weaponinfo_t& weapon = weaponinfo[i];
  // These values pair by position with the names in deh_weaponfields. The two orders must agree,
  // and the name list may hold at most six entries, or the loop below would read past this array.
  const int32_t values[] = {weapon.ammo,          weapon.deselectstate, weapon.selectstate,
                            weapon.bobbingstate, weapon.shootingstate, weapon.firingstate};
  out.Add("Weapon " + IntToText(i));
  for (int32_t k = 0; k < deh_weaponfields.Count(); ++k) Number(out, deh_weaponfields.Get(k), values[k]);
  out.Add("");
}

void Heading(TDStringList& out, std::string_view title, std::string_view header) {
  out.Add("");
  out.Add("");
  out.Add(std::string(title));
  out.Add("");
  out.Add(std::string(header));
}

void WriteSettings(TDStringList& out) {
  out.Add("");
  out.Add("# Misc, health and armor bonus");
  out.Add("");
  out.Add("Misc");
  out.Add("");
  // DEH_MiscSetting is called with the same index as the name list and its result is read at once,
  // so it has to give a valid pointer for every index in deh_miscfields.
  for (int32_t k = 0; k < deh_miscfields.Count(); ++k) Number(out, deh_miscfields.Get(k), *DEH_MiscSetting(k));
  Heading(out, "# Par times", "[PARS]");
  out.Add("# Kurn 1");
  // Episode and map are written from 1 but stored from 0: the line for episode 2, map 3 takes its
  // time from pars[1][2]. Three episodes of nine maps give 27 lines.
  for (int32_t e = 1; e <= 3; ++e)
    for (int32_t m = 1; m <= 9; ++m)
      out.Add("PAR " + IntToText(e) + " " + IntToText(m) + " " + IntToText(pars[e - 1][m - 1]));
  Heading(out, "# Strings", "[Strings]");
  // Each row points at the live string variable, so the text written is the present one. It goes
  // through DEH_EscapeText to be written as a single list entry.
  for (const deh_string_t& row : deh_strings.list) out.Add(row.mnemonic + " = " + DEH_EscapeText(*row.variable));
  Heading(out, "# Player", "[PLAYER]");
  // The player names go out exactly as the table spells them, without the capitalising that Number
  // would apply.
  for (const TDehSetting& setting : deh_playersettings)
    out.Add(std::string(setting.name) + " = " + IntToText(*setting.value));
}

void WriteNames(TDStringList& out) {
  Heading(out, "# Music", "[MUSIC]");
  // Entry 0 is passed over here and in the sound loop below, so the numbers written are the real
  // table indices.
  for (int32_t n = 1; n < S_MusicCount(); ++n) {
    const musicinfo_t* music = S_GetMusicInfo(n);
    std::string line = IntToText(n) + " = " + music->name;
    if (!music->mp3name.empty()) {
      // Pads short names to six characters so that the map notes line up: a name of four letters
      // gets two extra spaces besides the fixed one. The test comes first because the subtraction
      // is unsigned and would wrap for longer names.
      const size_t pad = music->name.size() < 6 ? 6 - music->name.size() : 0;
      line += " " + std::string(pad, ' ') + "(Map: " + music->mp3name + ")";
    }
    out.Add(line);
  }
  Heading(out, "# Sounds", "[SOUND]");
  for (int32_t n = 1; n < S_SfxCount; ++n) out.Add(IntToText(n) + " = " + S_SfxTable[n].name);
  const std::string rule(80, '#');
  out.Add("");
  out.Add(rule);
  out.Add("# End of file");
  out.Add(rule);
}

}  // namespace

std::unique_ptr<TDStringList> DEH_CurrentSettings() {
  // Comes before anything else because the writers below read the name lists and settings tables
  // of the patch unit.
  DEH_Init();
  auto out = std::make_unique<TDStringList>();
  const std::string version = DEH_VersionHook ? DEH_VersionHook() : "";
  const std::string build = DEH_BuildHook ? DEH_BuildHook() : "";
  // Every element has to be a std::string, since the loop deduces one element type from the
  // braces; a bare literal among them would not compile.
  for (const std::string& line :
       {std::string("Patch File for DeHackEd"), "# Created with " + version + ", " + build, std::string(),
        std::string("# Note: Use the '#' or '//' sign to start comment lines."), std::string(),
        std::string("# General version information"), std::string("Kurn version = 21"),
        std::string("Patch format = 6"), std::string(), std::string(), std::string("# Things"), std::string()})
    out->Add(line);
  for (int32_t i = 0; i < nummobjtypes; ++i) WriteThing(*out, i);
  out->Add("");
  out->Add("# States");
  out->Add("");
  // Starts at 1, so state 0 gets no Frame block, whereas the thing loop above starts at 0.
  for (int32_t i = 1; i < numstates; ++i) WriteState(*out, i);
  out->Add("");
  out->Add("# Weapons");
  out->Add("");
  for (int32_t i = 0; i < 9; ++i) WriteWeapon(*out, i);
  WriteSettings(*out);
  WriteNames(*out);
  return out;
}
