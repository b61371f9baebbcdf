// The object-type functions and the MobjInfo items: every field through the
// function and the property, the defaults of types out of range.
#include <gtest/gtest.h>

#include "Base/m_strings.h"
#include "gameapi_fixture.h"

namespace {

using ObjectTypes = GameApiTest;

// A type number out of range reads as an empty name or as 0x7FFFFFFF, while a type that exists
// without an editor number reads -1. The two lookups from an editor number fail differently: for
// 77777 GetMobjTypeFromEditorNumber gives 0x7FFFFFFF and ActorTypeFromEditorNumber gives -1. A
// MobjInfo item cast to LongWord is the type number plus one.
TEST_F(ObjectTypes, NamesAndEditorNumbers) {
  const std::string t = std::to_string(monstertype);
  // This type is given no editor number, so it holds -1. Asking for the type of editor number -1
  // must still find nothing, even with such a type in the table.
  const std::string plain = std::to_string(NewType("Plain"));
  ExpectStrs({{"MobjInfo[0].Name", "Player"},
              {"MobjInfo[-1].Name", ""},
              {"GetMobjInfoName(GetMobjInfoCount)", ""},
              {"GetMobjInfoName(" + t + ")", "Grunt"}});
  ExpectInts({{"MobjInfo.Count", nummobjtypes},
              {"GetMobjInfoCount", nummobjtypes},
              {"GetMobjInfoKurnEdNum(-1)", 0x7FFFFFFF},
              {"GetMobjInfoKurnEdNum(" + plain + ")", -1},
              {"GetEditorNumberFromMobjType(" + t + ")", 3001},
              {"GetEditorNumberFromMobjType(-1)", 0x7FFFFFFF},
              {"GetMobjTypeFromEditorNumber(3001)", monstertype},
              {"GetMobjTypeFromEditorNumber(-1)", 0x7FFFFFFF},
              {"GetMobjTypeFromEditorNumber(77777)", 0x7FFFFFFF},
              {"ActorTypeFromEditorNumber(77777)", -1},
              {"Ord(IsValidMobjType(" + t + ")) + Ord(IsValidMobjType(GetMobjInfoCount))", 1},
              {"LongWord(MobjInfo[" + t + "])", monstertype + 1},
              {"LongWord(MobjInfo[GetMobjInfoCount])", 0x7FFFFFFF}});
}

// The parent is set by hand on a fresh type. The monster type has no parent, and it reads
// 0x7FFFFFFF just as a type out of range does.
TEST_F(ObjectTypes, ParentsAndFlags) {
  const int32_t child = NewType("Child");
  mobjinfo[child].InheritsFrom = monstertype;
  // The two words get different bits, bit 0 here and bit 1 in Flags4_ex, so a wrong word or a
  // wrong bit shows up in the flag numbers below.
  mobjinfo[monstertype].Flags_ex = 1;
  mobjinfo[monstertype].Flags4_ex = 2;
  const std::string t = std::to_string(monstertype);
  std::vector<TIntCase> cases = {{"GetMobjInfoInheritsFrom(" + std::to_string(child) + ")", monstertype},
                                 {"MobjInfo[" + t + "].InheritsFrom", 0x7FFFFFFF},
                                 {"GetMobjInfoInheritsFrom(-1)", 0x7FFFFFFF},
                                 {"Ord(GetMobjInfoFlag(-1, 2))", 0}};
  // Flag numbers run 32 to a word. 64 is 2 * 32 + 0, bit 0 of Flags_ex, and 161 is 5 * 32 + 1, bit
  // 1 of Flags4_ex, so 160 is clear. 192 would start a seventh word and -1 lies before the first,
  // and both read as not set.
  for (const auto& [flag, set] : {std::pair{2, 1}, {3, 0}, {32, 0}, {64, 1}, {161, 1}, {160, 0}, {192, 0}, {-1, 0}}) {
    const std::string f = std::to_string(flag);
    cases.push_back({"Ord(GetMobjInfoFlag(" + t + ", " + f + "))", set});
    cases.push_back({"Ord(MobjInfo[" + t + "].Flag[" + f + "])", set});
  }
  ExpectInts(cases);
}

// Each field read through its function and through the item's property, for
// a type in range and for one out of range.
TEST_F(ObjectTypes, EveryFieldThroughFunctionAndProperty) {
  mobjinfo_t& info = mobjinfo[monstertype];
  // The field text serves twice, as the end of the function's name and as the property's name. The
  // last member is the default for a bad type: 0x7FFFFFFF for states and type numbers, 0 for plain
  // quantities.
  struct row_t {
    const char* field;
    int32_t mobjinfo_t::*member;
    int64_t outofrange;
  };
  const row_t rows[] = {
      {"SpawnState", &mobjinfo_t::SpawnState, 0x7FFFFFFF},    {"SpawnHealth", &mobjinfo_t::SpawnHealth, 0},
      {"SeeState", &mobjinfo_t::SeeState, 0x7FFFFFFF},        {"ReactionTime", &mobjinfo_t::ReactionTime, 0},
      {"PainState", &mobjinfo_t::PainState, 0x7FFFFFFF},      {"PainChance", &mobjinfo_t::PainChance, 0},
      {"MeleeState", &mobjinfo_t::MeleeState, 0x7FFFFFFF},    {"MissileState", &mobjinfo_t::MissileState, 0x7FFFFFFF},
      {"DeathState", &mobjinfo_t::DeathState, 0x7FFFFFFF},    {"XdeathState", &mobjinfo_t::XdeathState, 0x7FFFFFFF},
      {"Speed", &mobjinfo_t::Speed, 0},                       {"Radius", &mobjinfo_t::Radius, 0},
      {"Height", &mobjinfo_t::Height, 0},                     {"Mass", &mobjinfo_t::Mass, 0},
      {"Damage", &mobjinfo_t::Damage, 0},                     {"RaiseState", &mobjinfo_t::RaiseState, 0x7FFFFFFF},
      {"DropItem", &mobjinfo_t::DropItem, 0x7FFFFFFF},        {"Missiletype", &mobjinfo_t::MissileType, 0x7FFFFFFF},
      {"ExplosionDamage", &mobjinfo_t::ExplosionDamage, 0},   {"ExplosionRadius", &mobjinfo_t::ExplosionRadius, 0},
      {"MeleeDamage", &mobjinfo_t::MeleeDamage, 0},           {"Alpha", &mobjinfo_t::Alpha, 0},
      {"HealState", &mobjinfo_t::HealState, 0x7FFFFFFF},      {"CrashState", &mobjinfo_t::CrashState, 0x7FFFFFFF},
      {"VSpeed", &mobjinfo_t::VSpeed, 0},                     {"PushFactor", &mobjinfo_t::PushFactor, 0},
      {"Scale", &mobjinfo_t::Scale, 0},                       {"InteractState", &mobjinfo_t::InteractState, 0x7FFFFFFF},
      {"MissileHeight", &mobjinfo_t::MissileHeight, 0},
  };
  int32_t value = 1000;
  // Each field gets a number of its own, from 1001 for SpawnState to 1029 for MissileHeight, so a
  // function wired to a neighbouring field cannot pass.
  for (const row_t& row : rows) info.*row.member = ++value;
  info.RenderStyle = 3;
  info.Gravity = 77;
  const std::string t = std::to_string(monstertype);
  // RenderStyle and Gravity stay out of the table because they are checked in another form. The
  // sum is 6 only if the function and the property both give 3.
  std::vector<TIntCase> cases = {{"GetMobjInfoRenderStyle(" + t + ") + MobjInfo[" + t + "].RenderStyle", 6},
                                 {"MobjInfo[" + t + "].Gravity", 77},
                                 {"MobjInfo[-1].Gravity", 0}};
  // Each row makes four cases: function and property for the monster type, then both again for
  // type -1.
  for (const row_t& row : rows) {
    const std::string fn = std::string("GetMobjInfo") + row.field;
    cases.push_back({fn + "(" + t + ")", info.*row.member});
    cases.push_back({"MobjInfo[" + t + "]." + row.field, info.*row.member});
    cases.push_back({fn + "(-1)", row.outofrange});
    cases.push_back({"MobjInfo[-1]." + std::string(row.field), row.outofrange});
  }
  ExpectInts(cases);
}

// The fields hold sound numbers, but the script reads names, in upper case whatever case they were
// registered in. A type out of range gives an empty name.
TEST_F(ObjectTypes, SoundsByName) {
  mobjinfo_t& info = mobjinfo[monstertype];
  const std::string t = std::to_string(monstertype);
  const std::pair<const char*, int32_t mobjinfo_t::*> sounds[] = {
      {"SeeSound", &mobjinfo_t::SeeSound},         {"AttackSound", &mobjinfo_t::AttackSound},
      {"PainSound", &mobjinfo_t::PainSound},       {"DeathSound", &mobjinfo_t::DeathSound},
      {"ActiveSound", &mobjinfo_t::ActiveSound},   {"CustomSound1", &mobjinfo_t::CustomSound1},
      {"CustomSound2", &mobjinfo_t::CustomSound2}, {"CustomSound3", &mobjinfo_t::CustomSound3},
      {"MeleeSound", &mobjinfo_t::MeleeSound}};
  // Both lists are filled in one loop but run apart: named while the fields hold real sounds, none
  // after they are overwritten.
  std::vector<TStrCase> named, none;
  for (const auto& [field, member] : sounds) {
    // Each field has its own sound, so mixed up fields show. For SeeSound the name goes in as
    // sndSeeSound and must come back as SNDSEESOUND.
    info.*member = S_GetSoundNumForName(std::string("snd") + field);
    const std::string upper = "SND" + std::string(field);
    named.push_back({std::string("GetMobjInfo") + field + "(" + t + ")", UpperCaseAscii(upper)});
    named.push_back({"MobjInfo[" + t + "]." + field, UpperCaseAscii(upper)});
    named.push_back({std::string("GetMobjInfo") + field + "(-1)", ""});
    none.push_back({"MobjInfo[" + t + "]." + field, ""});
  }
  ExpectStrs(named);
  // A negative sound number belongs to no sound, so the properties must give an empty text for a
  // type that is itself in range.
  for (const auto& [field, member] : sounds) info.*member = -5;
  ExpectStrs(none);
}

}  // namespace
