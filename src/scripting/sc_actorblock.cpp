// The header and the property section of an actor block, with its flag words.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_tables.h"
#include "scripting/sc_actorblock.h"
#include "scripting/sc_statenames.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjvalues.h"

const std::array<const char*, SC_NUMLABELS> SC_LabelNames = {
    "SPAWN", "SEE", "MELEE", "MISSILE", "PAIN", "DEATH", "XDEATH", "RAISE", "HEAL", "CRASH", "INTERACT"};

bool SC_IsTopLevelKeyword(std::string_view token) {
  static const char* const kKeywords[] = {"ACTOR",    "ACTORALIAS", "DEH_PARSE", "DEH_PARSE_ALL", "COMPILED",
                                          "PRECOMPILED", "EXTERNAL", "SCRIPT",    "THINKER",       "GLOBAL"};
  const std::string word = UpperCaseAscii(token);
  for (const char* keyword : kKeywords)
    if (word == keyword) return true;
  return false;
}

int32_t SC_LabelNameIndex(std::string_view word) {
  for (int32_t i = 0; i < SC_NUMLABELS; i++)
    if (word == SC_LabelNames[static_cast<size_t>(i)]) return i;
  return -1;
}

int32_t SC_StandardLabelIndex(std::string_view token) {
  if (token.empty() || token.back() != ':') return -1;
  return SC_LabelNameIndex(UpperCaseAscii(token.substr(0, token.size() - 1)));
}

int32_t SC_RoundFixed(float v) {
  const double x = std::nearbyint(static_cast<double>(v) * 65536.0);
  if (!(x > INT32_MIN)) return x < 0 ? INT32_MIN : 0;  // NaN gives 0
  return x < INT32_MAX ? static_cast<int32_t>(x) : INT32_MAX;
}

namespace {

// A flag list, the prefixes that its entries lose to give the bare name, and
// the two prefixes a modder may write in front of that name.
struct TFlagList {
  const TDTextList* list;
  std::initializer_list<std::string_view> cut;
  std::string_view plain;
  std::string_view extended;
};

const TFlagList kFlagLists[SC_NUMFLAGTEXTS] = {
    {&deh_mobjflags, {"MF_"}, "MF_", ""},
    {&deh_mobjflags_ex, {"MF_EX_", "MF_"}, "MF_", "MF_EX_"},
    {&deh_mobjflags2_ex, {"MF2_EX_", "MF_EX_", "MF2_", "MF_"}, "MF2_", "MF2_EX_"},
    {&deh_mobjflags3_ex, {"MF3_EX_", "MF2_EX_", "MF_EX_", "MF2_", "MF_"}, "MF3_", "MF3_EX_"},
    {&deh_mobjflags4_ex, {"MF4_EX_", "MF3_EX_", "MF2_EX_", "MF_EX_", "MF2_", "MF_"}, "MF4_", "MF4_EX_"},
};

std::string BareFlagName(const TFlagList& flags, int32_t index) {
  const std::string entry = UpperCaseAscii(flags.list->Get(index));
  for (std::string_view prefix : flags.cut)
    if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
  return entry;
}

bool IsSpelling(const std::string& word, const TFlagList& flags, const std::string& bare) {
  std::string_view w = word;
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  if (w == bare) return true;
  for (std::string_view prefix : {flags.plain, flags.extended})
    if (!prefix.empty() && w.size() == prefix.size() + bare.size() && w.substr(0, prefix.size()) == prefix &&
        w.substr(prefix.size()) == bare)
      return true;
  return false;
}

// Drops every spelling of the flag the patch parser reads as it; the rest
// comes back upper-cased.
void RemoveFlag(std::string& text, const std::string& bare) {
  const auto words = SplitByCharSet(text, TCharSet(" "));
  std::string kept;
  for (int32_t i = 0; i < words->Count(); i++) {
    const std::string word = UpperCaseAscii(words->Get(i));
    if (word.empty()) continue;
    bool drop = word == bare;
    for (const char* prefix : {"MF_", "MF2_", "MF_EX_", "MF2_EX_"}) drop = drop || word == prefix + bare;
    if (!drop) kept += word + ' ';
  }
  text = kept;
}

// These words act as the flags they stand for.
std::string FlagAlias(const std::string& word) {
  static const char* const kAliases[][2] = {{"CANPASS", "PASSMOBJ"},      {"+CANPASS", "PASSMOBJ"},
                                            {"-CANPASS", "-PASSMOBJ"},    {"DONTSPLASH", "NOHITFLOOR"},
                                            {"+DONTSPLASH", "NOHITFLOOR"}, {"-DONTSPLASH", "-NOHITFLOOR"}};
  for (const auto& alias : kAliases)
    if (word == alias[0]) return alias[1];
  return word;
}

bool ApplyFlag(rtl_mobjinfo_t& info, const std::string& token) {
  const std::string word = FlagAlias(UpperCaseAscii(token));
  for (size_t l = 0; l < SC_NUMFLAGTEXTS; l++)
    for (int32_t i = 0; i < kFlagLists[l].list->Count(); i++) {
      const std::string bare = BareFlagName(kFlagLists[l], i);
      if (bare.empty() || !IsSpelling(word, kFlagLists[l], bare)) continue;
      info.flags[l] += bare + ' ';
      return true;
    }
  if (word.empty() || word.front() != '-') return false;
  for (size_t l = 0; l < SC_NUMFLAGTEXTS; l++)
    for (int32_t i = 0; i < kFlagLists[l].list->Count(); i++) {
      const std::string bare = BareFlagName(kFlagLists[l], i);
      if (bare.empty() || word.compare(1, std::string::npos, bare) != 0) continue;
      RemoveFlag(info.flags[l], bare);
      return true;
    }
  return false;
}

std::string SetBitNames(const TDTextList& list, uint32_t word) {
  std::string text;
  for (int32_t bit = 0; bit < 32 && bit < list.Count(); bit++)
    if (word & (1u << bit)) text += list.Get(bit) + ' ';
  return text;
}

float FixedToSingle(int32_t v) { return static_cast<float>(v / 65536.0); }

// In the order of rtl_mobjinfo_t::inventory.
int32_t mobjinfo_t::*const kInventoryFields[] = {
    &mobjinfo_t::ArmorInc,    &mobjinfo_t::EnergyInc,   &mobjinfo_t::ShieldInc,    &mobjinfo_t::ArmorSet,
    &mobjinfo_t::EnergySet,   &mobjinfo_t::ShieldSet,   &mobjinfo_t::RapidShield,  &mobjinfo_t::RapidEnergy,
    &mobjinfo_t::ManeuverJets, &mobjinfo_t::NightVision, &mobjinfo_t::Alds,        &mobjinfo_t::PlasmaBomb};

void CopyFromType(rtl_mobjinfo_t& info, const mobjinfo_t& m) {
  info.spawnhealth = m.SpawnHealth;
  info.reactiontime = m.ReactionTime;
  info.painchance = m.PainChance;
  info.speed = m.Speed;
  info.mass = m.Mass;
  info.damage = m.Damage;
  info.altdamage = m.MissileAltDamage;
  info.explosiondamage = m.ExplosionDamage;
  info.explosionradius = m.ExplosionRadius;
  info.meleedamage = m.MeleeDamage;
  info.missileheight = m.MissileHeight;
  info.alpha = m.Alpha;
  info.touchdamage = m.TouchDamage;
  info.patrolrange = m.PatrolRange / 65536;
  for (size_t i = 0; i < info.inventory.size(); i++) info.inventory[i] = m.*kInventoryFields[i];
  for (size_t i = 0; i < info.ammoadd.size(); i++) info.ammoadd[i] = m.AmmoAdd[i];
  for (size_t i = 0; i < info.weaponadd.size(); i++) info.weaponadd[i] = m.WeaponAdd[i] != 0;
  info.pickupmessage.assign(m.PickupMessage, std::min<size_t>(m.PickupMessageLength, sizeof m.PickupMessage));
  info.radius = m.Radius / 65536;
  info.height = m.Height / 65536;
  info.vspeed = FixedToSingle(m.VSpeed);
  info.pushfactor = FixedToSingle(m.PushFactor);
  info.scale = FixedToSingle(m.Scale);
  info.gravity = FixedToSingle(m.Gravity);
  info.seesound = IntToText(m.SeeSound);
  info.attacksound = IntToText(m.AttackSound);
  info.painsound = IntToText(m.PainSound);
  info.deathsound = IntToText(m.DeathSound);
  info.activesound = IntToText(m.ActiveSound);
  info.meleesound = IntToText(m.MeleeSound);
  info.pickupsound = IntToText(m.PickupSound);
  info.customsounds = {IntToText(m.CustomSound1), IntToText(m.CustomSound2), IntToText(m.CustomSound3)};
  info.dropitem = IntToText(m.DropItem);
  info.missiletype = IntToText(m.MissileType);
  info.renderstyle = IntToText(m.RenderStyle);
  const uint32_t words[SC_NUMFLAGTEXTS] = {m.Flags, m.Flags_ex, m.Flags2_ex, m.Flags3_ex, m.Flags4_ex};
  for (size_t l = 0; l < SC_NUMFLAGTEXTS; l++) info.flags[l] = SetBitNames(*kFlagLists[l].list, words[l]);
  for (int32_t i = 0; i < SC_NUMLABELS; i++) {
    const int64_t ref = int64_t{SC_TypeLabelState(m, SC_LabelNames[static_cast<size_t>(i)])} + SC_TABLESTATE;
    info.states[static_cast<size_t>(i)] = static_cast<int32_t>(ref);
    if (ref > SC_TABLESTATE) info.definedlabels |= 1u << i;
  }
}

// The header after ACTOR; false when the text ended in it.
bool ParseHeader(TActorParse& parse) {
  TActordefScriptEngine& sc = parse.sc;
  rtl_mobjinfo_t& info = parse.info;
  if (!sc.GetString()) return false;
  info.name = sc.RawToken();
  bool inheriting = false;
  bool replacing = false;
  if (info.name.size() > 1 && info.name.find(':') == info.name.size() - 1) {
    info.name.pop_back();
    inheriting = true;
  } else {
    if (!sc.GetString()) return false;
    const std::string word = UpperCaseAscii(sc.RawToken());
    inheriting = word == ":" || word == "INHERITS" || word == "INHERITSFROM";
    replacing = word == "REPLACES";
  }
  if (inheriting || replacing) {
    if (!sc.GetString()) return false;
    info.parent = sc.RawToken();
    const int32_t type = Info_GetMobjNumForName(info.parent);
    if (type >= 0 && type < nummobjtypes) {
      if (replacing) {
        info.kurnednum = mobjinfo[type].KurnEdNum;
        info.replaces = type;
      }
      CopyFromType(info, mobjinfo[type]);
    }
    if (!sc.GetString()) return false;
  }
  if (sc.Crossed()) {
    if (inheriting) info.kurnednum = -1;
  } else if (IsIntegerText(sc.RawToken())) {
    info.kurnednum = TextToInt(sc.RawToken());
    if (!sc.GetString()) return false;
  }
  return true;
}

void WarnUnknown(const rtl_mobjinfo_t& info, std::string_view token) {
  std::string where;
  if (!info.name.empty()) {
    where = " while parsing mobj \"" + info.name + "\"";
    if (info.kurnednum >= 0) where += " (kurnednum=" + IntToText(info.kurnednum) + ")";
  }
  I_Warning("SC_ActordefToDEH(): Unknown token \"%s\" found%s\r\n", token, where);
}

void ParseReplaces(rtl_mobjinfo_t& info, const std::string& name) {
  const int32_t type = Info_GetMobjNumForName(name);
  if (type < 0 || type >= nummobjtypes) {
    I_Warning("SC_ActordefToDEH(): Replaces keyword points to an unknown mobj %s\r\n", name);
    return;
  }
  const int32_t kurnednum = mobjinfo[type].KurnEdNum;
  if (info.kurnednum > 0 && info.kurnednum != kurnednum) {
    I_Warning("SC_ActordefToDEH(): Replaces keyword found but points to a new kurnednum %d, old kurnednum=%d",
              kurnednum, info.kurnednum);
    return;
  }
  info.kurnednum = kurnednum;
  info.replaces = type;
}

// A value above 64 in magnitude is already 16.16.
float ScaledSingle(float v) { return std::fabs(v) > 64 ? static_cast<float>(v / 65536.0) : v; }

int32_t* IntProperty(rtl_mobjinfo_t& info, const std::string& word) {
  const struct {
    const char* name;
    int32_t rtl_mobjinfo_t::*field;
  } rows[] = {{"HEALTH", &rtl_mobjinfo_t::spawnhealth},
              {"RADIUS", &rtl_mobjinfo_t::radius},
              {"WIDTH", &rtl_mobjinfo_t::radius},
              {"HEIGHT", &rtl_mobjinfo_t::height},
              {"SPEED", &rtl_mobjinfo_t::speed},
              {"DAMAGE", &rtl_mobjinfo_t::damage},
              {"ALTDAMAGE", &rtl_mobjinfo_t::altdamage},
              {"TOUCHDAMAGE", &rtl_mobjinfo_t::touchdamage},
              {"PATROLRANGE", &rtl_mobjinfo_t::patrolrange},
              {"PAINCHANCE", &rtl_mobjinfo_t::painchance},
              {"MASS", &rtl_mobjinfo_t::mass},
              {"REACTIONTIME", &rtl_mobjinfo_t::reactiontime},
              {"EXPLOSIONDAMAGE", &rtl_mobjinfo_t::explosiondamage},
              {"EXPLOSIONRADIUS", &rtl_mobjinfo_t::explosionradius},
              {"MELEEDAMAGE", &rtl_mobjinfo_t::meleedamage},
              {"MISSILEHEIGHT", &rtl_mobjinfo_t::missileheight}};
  for (const auto& row : rows)
    if (word == row.name) return &(info.*row.field);
  return nullptr;
}

std::string* TextProperty(rtl_mobjinfo_t& info, const std::string& word) {
  const struct {
    const char* name;
    std::string rtl_mobjinfo_t::*field;
  } rows[] = {{"INHERITS", &rtl_mobjinfo_t::parent},        {"INHERITSFROM", &rtl_mobjinfo_t::parent},
              {"DROPITEM", &rtl_mobjinfo_t::dropitem},      {"MISSILETYPE", &rtl_mobjinfo_t::missiletype},
              {"SEESOUND", &rtl_mobjinfo_t::seesound},      {"ATTACKSOUND", &rtl_mobjinfo_t::attacksound},
              {"PAINSOUND", &rtl_mobjinfo_t::painsound},    {"DEATHSOUND", &rtl_mobjinfo_t::deathsound},
              {"ACTIVESOUND", &rtl_mobjinfo_t::activesound}, {"MELEESOUND", &rtl_mobjinfo_t::meleesound}};
  for (const auto& row : rows)
    if (word == row.name) return &(info.*row.field);
  for (size_t i = 0; i < info.customsounds.size(); i++)
    if (word == "CUSTOMSOUND" + IntToText(static_cast<int64_t>(i) + 1)) return &info.customsounds[i];
  return nullptr;
}

// The properties read as 16.16 when large; VSPEED is stored as written.
float* ScaledProperty(rtl_mobjinfo_t& info, const std::string& word) {
  if (word == "PUSHFACTOR") return &info.pushfactor;
  if (word == "SCALE") return &info.scale;
  if (word == "GRAVITY") return &info.gravity;
  return nullptr;
}

// The entry of weaponadd a weapon word sets; -1 for any other word.
int32_t WeaponWord(const std::string& word) {
  static const char* const kNames[] = {"NEUTRONCANNONS", "STANDARDEPC",   "PLASMASPREADER",
                                       "SEEKINGMISSILES", "NUKE",          "PHASETORPEDOES",
                                       "GRAVITYWAVE",     "ENCHANCEDEPC",  "SUPEREPC"};
  for (int32_t i = 0; i < 9; i++)
    if (word == kNames[i] || word == "WEAPON" + IntToText(i)) return i;
  return -1;
}

// The index into the inventory values of a word that takes one integer.
int32_t InventoryWord(const std::string& word) {
  static const char* const kNames[] = {"RAPIDSHIELD", "RAPIDENERGY", "MANEUVERJETS",
                                       "NIGHTVISION", "ALDS",        "PLASMABOMB"};
  for (int32_t i = 0; i < 6; i++)
    if (word == kNames[i]) return 6 + i;
  return -1;
}

// The property section, one word after the other.
class TPropertyReader {
 public:
  explicit TPropertyReader(TActorParse& parse) : sc_(parse.sc), info_(parse.info) {}

  // True when STATES ended the section.
  bool Read() {
    for (;;) {
      const std::string word = UpperCaseAscii(sc_.RawToken());
      if (word == "STATES") return true;
      if (SC_IsTopLevelKeyword(word)) {
        sc_.UnGet();
        return false;
      }
      if (!Apply(word)) continue;
      if (!sc_.GetString()) return false;
    }
  }

 private:
  std::string Text() {
    sc_.GetString();
    return std::string(sc_.RawToken());
  }
  int32_t Integer() {
    sc_.GetInteger();
    return sc_.Number();
  }
  float Single() {
    sc_.GetFloat();
    return sc_.Float();
  }
  void InventoryOnly(const std::string& word) {
    if (!inventory_) I_Warning("SC_ActordefToDEH(): \"%s\" keyword ouside \"INVENTORY\" block\r\n", word);
  }

  // False when the current token is to be examined again.
  bool Apply(const std::string& word) {
    if (int32_t* value = IntProperty(info_, word)) *value = Integer();
    else if (word == "REPLACES") ParseReplaces(info_, Text());
    else if (word == "MONSTER" || word == "+MONSTER") info_.flags[0] += "MF_SOLID MF_SHOOTABLE MF_COUNTKILL ";
    else if (word == "PROJECTILE" || word == "+PROJECTILE") info_.flags[0] += "MF_NOGRAVITY MF_DROPOFF  MF_MISSILE ";
    else if (word == "RENDERSTYLE") info_.renderstyle = deh_renderstyles.Get(ParseRenderStyle(Text()));
    else if (word == "ALPHA") info_.alpha = static_cast<int32_t>(SC_RoundFixed(Single()));
    else if (ApplyFlag(info_, std::string(sc_.RawToken()))) {
    } else if (word == "DEFAULTMISSILE" || word == "+DEFAULTMISSILE") {
      info_.flags[0] += "NOGRAVITY MISSILE NOBLOCKMAP DROPOFF ";
    } else if (word == "DEFAULTTRANSPARENT" || word == "+DEFAULTTRANSPARENT") {
      info_.renderstyle = "TRANSLUCENT";
      info_.alpha = 43909;
    } else if (word == "DEFAULTADDITIVE" || word == "+DEFAULTADDITIVE") {
      info_.renderstyle = "ADD";
      info_.alpha = 43909;
    } else if (word == "FULLVOLSOUND" || word == "FULLVOLSOUNDS" || word == "+FULLVOLSOUND" ||
               word == "+FULLVOLSOUNDS") {
      info_.flags[2] += "FULLVOLACTIVE FULLVOLDEATH FULLVOLSEE FULLVOLPAIN FULLVOLATTACK ";
    } else if (word == "VSPEED") {
      info_.vspeed = Single();
    } else if (float* value = ScaledProperty(info_, word)) {
      *value = ScaledSingle(Single());
    } else if (std::string* text = TextProperty(info_, word)) {
      *text = Text();
    } else {
      return ApplyInventory(word);
    }
    return true;
  }

  bool ApplyInventory(const std::string& word) {
    if (word == "INVENTORY") {
      inventory_ = true;
    } else if (word == "ARMOR" || word == "ENERGY" || word == "SHIELD") {
      InventoryOnly(word);
      return ApplyAmount(word == "ARMOR" ? 0 : word == "ENERGY" ? 1 : 2);
    } else if (word == "AMMO") {
      InventoryOnly(word);
      for (int32_t& ammo : info_.ammoadd) {
        sc_.MustGetInteger();
        ammo = sc_.Number();
      }
    } else if (word == "WEAPON") {
      InventoryOnly(word);
      for (bool& weapon : info_.weaponadd) {
        sc_.MustGetString();
        weapon = TextToBool(sc_.RawToken());
      }
    } else if (const int32_t weapon = WeaponWord(word); weapon >= 0) {
      InventoryOnly("WEAPON" + IntToText(weapon));
      info_.weaponadd[static_cast<size_t>(weapon)] = true;
    } else if (const int32_t value = InventoryWord(word); value >= 0) {
      InventoryOnly(word);
      sc_.MustGetInteger();
      info_.inventory[static_cast<size_t>(value)] = sc_.Number();
    } else if (word == "PICKUPMESSAGE") {
      InventoryOnly(word);
      info_.pickupmessage = Text().substr(0, 64);
    } else if (word == "PICKUPSOUND") {
      InventoryOnly(word);
      info_.pickupsound = Text();
    } else {
      WarnUnknown(info_, sc_.RawToken());
    }
    return true;
  }

  // SET, INC or ADD and a number for armor, energy or shield (`which`).
  bool ApplyAmount(size_t which) {
    if (!sc_.GetString()) return true;
    const std::string how = UpperCaseAscii(sc_.RawToken());
    if (how == "SET") {
      info_.inventory[3 + which] = Integer();
    } else if (how == "INC" || how == "ADD") {
      info_.inventory[which] = Integer();
    } else {
      I_Warning("SC_ActordefToDEH(): Unknown token \"%s\" found, \"SET\", \"ADD\" or \"INC\" expected\r\n",
                sc_.RawToken());
      return false;
    }
    return true;
  }

  TActordefScriptEngine& sc_;
  rtl_mobjinfo_t& info_;
  bool inventory_ = false;
};

void FinishFlags(rtl_mobjinfo_t& info) {
  for (std::string& text : info.flags) {
    text = TrimText(text);
    if (text.empty()) text = "0";
  }
}

}  // namespace

void SC_ParseActorBlock(TActorParse& parse) {
  parse.info = rtl_mobjinfo_t();
  parse.states.clear();
  parse.pending = true;
  parse.line = parse.sc.Line();
  if (ParseHeader(parse)) {
    const bool states = TPropertyReader(parse).Read();
    FinishFlags(parse.info);
    if (states) SC_ParseStatesBlock(parse);
  } else {
    FinishFlags(parse.info);
  }
  SC_SubmitParsedData(parse);
}
