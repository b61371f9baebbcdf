// THING and NEWTHING blocks: one object type's fields by key.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "scripting/deh_tables.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjvalues.h"

namespace {

// Tells ParseKeys how to read a value. Int, State, Sound, Type and Fixed write through the entry's
// field pointer; the other kinds name their target in the switch and do not use the pointer.
enum class TKind { Int, State, Sound, Type, Fixed, Bits, FlagsEx, Flags2, Flags3, Flags4, Bits2,
                   Style, Inherit, Name, Ammo, Weapon, Pickup };

// The field is nullptr where the target is no single int32_t field, so a kind that uses the
// pointer must always come with one.
struct TThingKey {
  TKind kind;
  int32_t mobjinfo_t::*field;
};

// By the index of the key in deh_thingfields.
const TThingKey kThingKeys[] = {
    {TKind::Int, &mobjinfo_t::KurnEdNum},       {TKind::State, &mobjinfo_t::SpawnState},
    {TKind::Int, &mobjinfo_t::SpawnHealth},     {TKind::State, &mobjinfo_t::SeeState},
    {TKind::Sound, &mobjinfo_t::SeeSound},      {TKind::Int, &mobjinfo_t::ReactionTime},
    {TKind::Sound, &mobjinfo_t::AttackSound},   {TKind::State, &mobjinfo_t::PainState},
    {TKind::Int, &mobjinfo_t::PainChance},      {TKind::Sound, &mobjinfo_t::PainSound},
    {TKind::State, &mobjinfo_t::MeleeState},    {TKind::State, &mobjinfo_t::MissileState},
    {TKind::State, &mobjinfo_t::DeathState},    {TKind::State, &mobjinfo_t::XdeathState},
    {TKind::Sound, &mobjinfo_t::DeathSound},    {TKind::Int, &mobjinfo_t::Speed},
    {TKind::Int, &mobjinfo_t::Radius},          {TKind::Int, &mobjinfo_t::Height},
    {TKind::Int, &mobjinfo_t::Mass},            {TKind::Int, &mobjinfo_t::Damage},
    {TKind::Sound, &mobjinfo_t::ActiveSound},   {TKind::Bits, nullptr},
    {TKind::Bits2, nullptr},                    {TKind::State, &mobjinfo_t::RaiseState},
    {TKind::FlagsEx, nullptr},                  {TKind::Sound, &mobjinfo_t::CustomSound1},
    {TKind::Sound, &mobjinfo_t::CustomSound2},  {TKind::Sound, &mobjinfo_t::CustomSound3},
    {TKind::Int, &mobjinfo_t::ExplosionDamage}, {TKind::Int, &mobjinfo_t::ExplosionRadius},
    {TKind::Int, &mobjinfo_t::MeleeDamage},     {TKind::Inherit, &mobjinfo_t::InheritsFrom},
    {TKind::Name, nullptr},                     {TKind::Sound, &mobjinfo_t::MeleeSound},
    {TKind::Style, nullptr},                    {TKind::Int, &mobjinfo_t::Alpha},
    {TKind::Type, &mobjinfo_t::DropItem},       {TKind::Type, &mobjinfo_t::MissileType},
    {TKind::State, &mobjinfo_t::HealState},     {TKind::Flags2, nullptr},
    {TKind::State, &mobjinfo_t::CrashState},    {TKind::State, &mobjinfo_t::InteractState},
    {TKind::Int, &mobjinfo_t::MissileHeight},   {TKind::Int, &mobjinfo_t::VSpeed},
    {TKind::Fixed, &mobjinfo_t::PushFactor},    {TKind::Fixed, &mobjinfo_t::Scale},
    {TKind::Fixed, &mobjinfo_t::Gravity},       {TKind::Flags3, nullptr},
    {TKind::Flags4, nullptr},                   {TKind::Int, &mobjinfo_t::ArmorInc},
    {TKind::Int, &mobjinfo_t::EnergyInc},       {TKind::Int, &mobjinfo_t::ShieldInc},
    {TKind::Ammo, nullptr},                     {TKind::Weapon, nullptr},
    {TKind::Pickup, nullptr},                   {TKind::Int, &mobjinfo_t::ArmorSet},
    {TKind::Int, &mobjinfo_t::EnergySet},       {TKind::Int, &mobjinfo_t::ShieldSet},
    {TKind::Sound, &mobjinfo_t::PickupSound},   {TKind::Int, &mobjinfo_t::RapidShield},
    {TKind::Int, &mobjinfo_t::RapidEnergy},     {TKind::Int, &mobjinfo_t::ManeuverJets},
    {TKind::Int, &mobjinfo_t::NightVision},     {TKind::Int, &mobjinfo_t::Alds},
    {TKind::Int, &mobjinfo_t::PlasmaBomb},      {TKind::Int, &mobjinfo_t::TouchDamage},
    {TKind::Int, &mobjinfo_t::PatrolRange},     {TKind::Int, &mobjinfo_t::MissileAltDamage},
    {TKind::Sound, &mobjinfo_t::ActiveSound},   {TKind::Int, &mobjinfo_t::Radius},
    {TKind::Type, &mobjinfo_t::DropItem},
};
// Guards the length only, not the order. A new key needs its name in kThingFields and its entry
// here at the same position, and this number raised.
static_assert(std::size(kThingKeys) == 71);

// Counted in bytes. A message of full length has no terminating zero within these 64 bytes, so
// readers need PickupMessageLength.
constexpr int32_t kPickupMessageMax = 64;

// The state a value names: NEWFRAME n counts from the parse's base.
void StoreState(const TDehParse& parse, std::string_view value, int32_t type, int32_t& field) {
  // With a statebase of 1000, "NEWFRAME 5" stores 1005, while "ORIGINALFRAME 5" and a plain "5"
  // both store 5.
  std::string word, rest;
  SplitAtChar(value, word, rest, ' ');
  const bool isnew = word == "NEWFRAME" || word == "NEWSTATE";
  if (!isnew && word != "ORIGINALFRAME" && word != "ORIGINALSTATE") {
    // Without a keyword the whole value is the number, and text that is none stores -1. After a
    // keyword a bad number leaves the field as it was.
    field = TextToIntDef(value, -1);
    return;
  }
  const int32_t n = TextToIntDef(rest, -1);
  if (n < 0) {
    DEH_Warning("DEH_Parse(): After %s keyword found invalid numeric %s (Think number = %d)\r\n", word,
              rest, type);
    return;
  }
  field = isnew ? parse.statebase + n : n;
}

// A number of zero or more replaces the whole word. Anything else is read as a list of names, and
// the word stays unchanged when none is known.
void StoreFlags(std::string_view value, const TDTextList& table,
                std::initializer_list<std::string_view> prefixes, uint32_t& field) {
  const int32_t n = TextToIntDef(value, -1);
  if (n >= 0) field = static_cast<uint32_t>(n);
  else DEH_FlagNames(value, table, prefixes, field);
}

void StoreBits(std::string_view value, mobjinfo_t& info) {
  const int32_t n = TextToIntDef(value, -1);
  if (n >= 0) {
    info.Flags = static_cast<uint32_t>(n);
    return;
  }
  // "SOLID+TRANSLUCENT" sets Flags to 2 and adds bit 0 to Flags_ex, keeping its other bits. A
  // FLAGS_EX line further down that is understood replaces that word, this bit included.
  bool translucent = false;
  DEH_FlagNames(value, deh_mobjflags, {"MF_"}, info.Flags, &translucent);
  if (translucent) info.Flags_ex |= 1u;
}

// A number too high is refused with a warning and the old style stays. Names, and negative numbers
// too, go to ParseRenderStyle, of whose result the low seven bits are kept.
void StoreStyle(std::string_view value, int32_t type, mobjinfo_t& info) {
  const int32_t n = TextToIntDef(value, -1);
  if (n >= NUMMOBJRENDERSTYLES) {
    DEH_Warning("DEH_Parse(): Wrong renderstyle = %s (Think number = %d).\r\n", value, type);
  } else if (n >= 0) {
    info.RenderStyle = static_cast<uint8_t>(n);
  } else {
    info.RenderStyle = static_cast<uint8_t>(ParseRenderStyle(value) & 0x7F);
  }
}

// The pieces of a list between blanks, commas and '|'; nil with a warning
// when their count is not `count`.
std::unique_ptr<TDStringList> Pieces(std::string_view value, int32_t count, const char* what) {
  // Callers test the result before touching the record, so a list of the wrong length changes
  // nothing.
  static const TCharSet kSeparators(" \t,|");
  auto pieces = SplitByCharSet(value, kSeparators);
  if (pieces->GetCount() == count) return pieces;
  DEH_Warning("DEH_Parse(): Wrong %s values = %s (Count is = %d).\r\n", what, value,
            pieces->GetCount());
  return nullptr;
}

void StoreAmmo(std::string_view value, mobjinfo_t& info) {
  const auto pieces = Pieces(value, 4, "ammo");
  if (pieces == nullptr) return;
  // A piece that is no number counts as 0: "10 0 5 x" stores 10, 0, 5, 0.
  for (int32_t i = 0; i < 4; ++i) info.AmmoAdd[i] = TextToIntDef((*pieces)[i], 0);
}

void StoreWeapons(std::string_view value, mobjinfo_t& info) {
  const auto pieces = Pieces(value, 9, "weapon");
  if (pieces == nullptr) return;
  // Whatever spelling TextToBool accepts, the record holds only 1 or 0.
  for (int32_t i = 0; i < 9; ++i) info.WeaponAdd[i] = TextToBool((*pieces)[i]) ? 1 : 0;
}

void StorePickup(std::string_view value, mobjinfo_t& info) {
  const size_t n = std::min<size_t>(value.size(), kPickupMessageMax);
  // Clearing first keeps the tail of a longer old message from showing behind a shorter new one.
  std::memset(info.PickupMessage, 0, sizeof(info.PickupMessage));
  std::memcpy(info.PickupMessage, value.data(), n);
  info.PickupMessageLength = static_cast<uint8_t>(n);
}

// Key lines of one type, up to the first line that is no key of a type.
void ParseKeys(TDehParse& parse, int32_t type) {
  std::string key, value;
  while (parse.NextKey(key, value)) {
    // One index serves both tables: it is the key's place in deh_thingfields and the row in
    // kThingKeys.
    const int32_t k = deh_thingfields.IndexOf(key);
    if (k < 0) {
      DEH_Warning("DEH_Parse(): Wrong think field = %s (Think number = %d)\r\n", key, type);
      parse.Reexamine();
      // The line is handed back so that the caller can read it again; fields stored before it stay
      // changed.
      return;
    }
    mobjinfo_t& info = mobjinfo[type];
    const TThingKey& entry = kThingKeys[k];
    switch (entry.kind) {
      // Text that is no number stores -1 here, with no warning.
      case TKind::Int: info.*entry.field = TextToIntDef(value, -1); break;
      case TKind::State: StoreState(parse, value, type, info.*entry.field); break;
      case TKind::Sound: info.*entry.field = S_GetSoundNumForName(value); break;
      case TKind::Type: info.*entry.field = Info_GetMobjNumForName(value); break;
      // Decimals up to 64 either way are scaled, so "0.5" stores 32768; a text without a point or
      // comma is taken as 16.16 already.
      case TKind::Fixed: info.*entry.field = DEH_FixedValue(value, 64); break;
      case TKind::Bits: StoreBits(value, info); break;
      // "GHOST", "EX_GHOST" and "MF_EX_GHOST" all reach bit 28: the first through "MF_EX_", the
      // second through "MF_", the last as written.
      case TKind::FlagsEx: StoreFlags(value, deh_mobjflags_ex, {"MF_EX_", "MF_"}, info.Flags_ex); break;
      case TKind::Flags2:
        StoreFlags(value, deh_mobjflags2_ex, {"MF2_EX_", "MF_EX_", "MF_"}, info.Flags2_ex);
        break;
      case TKind::Flags3:
        StoreFlags(value, deh_mobjflags3_ex, {"MF3_EX_", "MF2_EX_", "MF_EX_", "MF_"}, info.Flags3_ex);
        break;
      case TKind::Flags4:
        StoreFlags(value, deh_mobjflags4_ex, {"MF4_EX_", "MF3_EX_", "MF2_EX_", "MF_EX_", "MF_"},
                   info.Flags4_ex);
        break;
      // The value is dropped with a warning, but the block goes on.
      case TKind::Bits2: DEH_Warning("DEH_Parse(): Unsupported Kurn field: \"%s\".\r\n", key); break;
      case TKind::Style: StoreStyle(value, type, info); break;
      case TKind::Inherit: {
        const int32_t parent = Info_GetMobjNumForName(value);
        // A type that names itself as parent gets -1, so none is its own direct parent.
        info.InheritsFrom = parent == type ? -1 : parent;
        break;
      }
      case TKind::Name: Info_SetMobjName(type, value); break;
      case TKind::Ammo: StoreAmmo(value, info); break;
      case TKind::Weapon: StoreWeapons(value, info); break;
      case TKind::Pickup: StorePickup(value, info); break;
    }
  }
}

}  // namespace

// "THING 12" changes the existing type at index 11, since patches count from 1. NEWTHING, or THING
// with a word that is no plain number, adds a type under that word. Only the part of rest before
// the first blank is used.
void DEH_ParseThing(TDehParse& parse, std::string_view word, std::string_view rest) {
  const std::string first = LeftOfDelimiter(rest, " ");
  // Converting to a number and back admits only the plain spelling: "12" passes, but "012" and
  // "12A" differ from their round trip and are taken as names of new types.
  if (word == "THING" && !first.empty() && IntToText(TextToInt(first)) == first) {
    const int32_t n = TextToInt(first);
    // nummobjtypes itself is allowed because the index is n - 1. Outside the range the function
    // returns without reading any key lines.
    if (n < 1 || n > nummobjtypes) {
      DEH_Warning("DEH_Parse(): Wrong think number = %d\r\n", n);
      return;
    }
    ParseKeys(parse, n - 1);
    return;
  }
  // Only THING needs a word after it; a bare NEWTHING goes on and adds a type with an empty name.
  if (word == "THING" && first.empty()) {
    DEH_Warning("DEH_Parse(): Thing number unspecified after THING keyword\r\n");
    return;
  }
  const int32_t type = Info_GetNewMobjInfo();
  // The name is set before the keys are read, so a NAME line in the block is applied after it.
  Info_SetMobjName(type, first);
  // devparm affects only the console messages; the type is added either way.
  if (devparm) {
    ConsolePrint("DEH_Parse(): Expanding mobjinfo table...\r\n");
    if (!first.empty()) ConsolePrintf("             Adding %s mobj\r\n", first);
  }
  ParseKeys(parse, type);
}
