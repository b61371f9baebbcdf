/*
 * Lets scripts read the table of object types, mobjinfo, by functions that take a type number and
 * by item objects valued type + 1. Each entry of kFields describes one field, and FieldNative
 * makes from it the native for either form. Declaration writes the function's text, while
 * kProperties sets the order in which the class members are declared and bound. Nothing here
 * writes to mobjinfo, and a type out of range gives a default instead of an error.
 */
#include "scripting/psg_mobjinfo.h"

#include <string>

#include "Base/m_strings.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_units.h"
#include "scripting/psg_actors.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_lookup.h"

namespace {

// Decides how FieldNative returns a field: an integer as it stands, a sound number as the sound's
// name, the type's name as text, and a flag as a boolean picked by a second argument.
enum TFieldKind { FK_Integer, FK_Sound, FK_Name, FK_Flag };

struct TInfoField {
  const char* name;
  TFieldKind kind;
  // Nil for FK_Name and FK_Flag, whose cases in FieldNative read the type's record themselves.
  int64_t (*get)(const mobjinfo_t& info);  // the sound number for FK_Sound
  // PS_INVALID where the field holds a state, a type or an editor number, since 0 can be a real
  // one there (type 0 exists); 0 for quantities such as Damage. Only FK_Integer uses it.
  int64_t def;                               // for a type out of range
  bool function;                             // false: a property alone
};

// Fits only where the script's name and the member's are spelled alike; Missiletype, which reads
// MissileType, is therefore written out.
#define FIELD(name, def) {#name, FK_Integer, [](const mobjinfo_t& i) -> int64_t { return i.name; }, def, true}
#define SOUND(name) {#name, FK_Sound, [](const mobjinfo_t& i) -> int64_t { return i.name; }, 0, true}

// In the functions' registration order.
const TInfoField kFields[] = {
    {"Name", FK_Name, nullptr, 0, true},
    {"InheritsFrom", FK_Integer, [](const mobjinfo_t& i) -> int64_t { return i.InheritsFrom < 0 ? PS_INVALID : i.InheritsFrom; },
     PS_INVALID, true},
    {"KurnEdNum", FK_Integer, [](const mobjinfo_t& i) -> int64_t { return i.KurnEdNum; }, PS_INVALID, true},
    FIELD(SpawnState, PS_INVALID),
    FIELD(SpawnHealth, 0),
    FIELD(SeeState, PS_INVALID),
    SOUND(SeeSound),
    FIELD(ReactionTime, 0),
    SOUND(AttackSound),
    FIELD(PainState, PS_INVALID),
    FIELD(PainChance, 0),
    SOUND(PainSound),
    FIELD(MeleeState, PS_INVALID),
    FIELD(MissileState, PS_INVALID),
    FIELD(DeathState, PS_INVALID),
    FIELD(XdeathState, PS_INVALID),
    SOUND(DeathSound),
    FIELD(Speed, 0),
    FIELD(Radius, 0),
    FIELD(Height, 0),
    FIELD(Mass, 0),
    FIELD(Damage, 0),
    SOUND(ActiveSound),
    {"Flag", FK_Flag, nullptr, 0, true},
    FIELD(RaiseState, PS_INVALID),
    SOUND(CustomSound1),
    SOUND(CustomSound2),
    SOUND(CustomSound3),
    FIELD(DropItem, PS_INVALID),
    {"Missiletype", FK_Integer, [](const mobjinfo_t& i) -> int64_t { return i.MissileType; }, PS_INVALID, true},
    FIELD(ExplosionDamage, 0),
    FIELD(ExplosionRadius, 0),
    FIELD(MeleeDamage, 0),
    SOUND(MeleeSound),
    FIELD(RenderStyle, 0),
    FIELD(Alpha, 0),
    FIELD(HealState, PS_INVALID),
    FIELD(CrashState, PS_INVALID),
    FIELD(VSpeed, 0),
    FIELD(PushFactor, 0),
    FIELD(Scale, 0),
    FIELD(InteractState, PS_INVALID),
    FIELD(MissileHeight, 0),
    {"Gravity", FK_Integer, [](const mobjinfo_t& i) -> int64_t { return i.Gravity; }, 0, false},
};

#undef FIELD
#undef SOUND

// The properties of "!TMobjInfoItem" in their declaration order.
const char* const kProperties[] = {
    "Name", "InheritsFrom", "KurnEdNum", "SpawnState", "SpawnHealth", "SeeState", "SeeSound", "ReactionTime",
    "AttackSound", "PainState", "PainChance", "PainSound", "MeleeState", "MissileState", "DeathState",
    "XdeathState", "DeathSound", "Speed", "Radius", "Height", "Mass", "Damage", "ActiveSound", "Flag",
    "RaiseState", "CustomSound1", "CustomSound2", "CustomSound3", "MeleeSound", "DropItem", "Missiletype",
    "ExplosionDamage", "ExplosionRadius", "MeleeDamage", "RenderStyle", "Alpha", "HealState", "CrashState",
    "InteractState", "MissileHeight", "VSpeed", "PushFactor", "Scale", "Gravity"};

// Takes 64 bits so that the -1 from a nil item and the 0x7FFFFFFE from the invalid item arrive
// unchanged and fail the range test.
const mobjinfo_t* Type(int64_t typ) { return typ >= 0 && typ < nummobjtypes ? &mobjinfo[typ] : nullptr; }

// The type a call names: its first argument, or an item object's value - 1.
int64_t TypeArg(const TPLNativeCall& call, bool item) {
  // The object's value is widened before the subtraction, so 0 becomes -1 and does not wrap; value
  // 1 is type 0.
  return item ? int64_t{call.Object(0)} - 1 : PS_IntArg(call, 0);
}

// Compares names exactly, case included. The callers use the result without a nil test, so each
// name in kProperties must also stand in kFields with the same spelling.
const TInfoField* Field(const std::string& name) {
  for (const TInfoField& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// The native keeps a reference to the entry, so `f` must outlive it, as the static kFields does; a
// temporary entry would leave it dangling.
TPLNative FieldNative(const TInfoField& f, bool item) {
  return [&f, item](TPLNativeCall& call) {
    const mobjinfo_t* info = Type(TypeArg(call, item));
    switch (f.kind) {
      case FK_Name:
        call.ReturnStr(info ? Info_NameToString(info->Name) : std::string());
        break;
      case FK_Sound:
        call.ReturnStr(info ? S_GetSoundNameForNum(static_cast<int32_t>(f.get(*info))) : std::string());
        break;
      case FK_Flag: {
        uint32_t mask = 0;
        // The words stand in the order in which PS_FlagWord numbers them, 0 to 4. For a type out
        // of range they are all 0, so the flag reads as false.
        const uint32_t words[] = {info ? info->Flags : 0, info ? info->Flags_ex : 0, info ? info->Flags2_ex : 0,
                                  info ? info->Flags3_ex : 0, info ? info->Flags4_ex : 0};
        // The flag number is argument 1 in both forms: after the type in the function, after the
        // object in the property.
        const int32_t w = PS_FlagWord(PS_KeyArg(call, 1), mask);
        // w is tested before it is used as an index, because a number without a word gives -1.
        call.ReturnInt(w >= 0 && (words[w] & mask) ? 1 : 0);
        break;
      }
      case FK_Integer:
        call.ReturnInt(info ? f.get(*info) : f.def);
        break;
    }
    return true;
  };
}

// Builds for SpawnHealth "function GetMobjInfoSpawnHealth(const typ: integer): integer;". The flag
// function takes a second parameter and so has its own text.
std::string Declaration(const TInfoField& f) {
  if (f.kind == FK_Flag) return "function GetMobjInfoFlag(const typ: Integer; const flg: integer): boolean;";
  const char* result = f.kind == FK_Integer ? "integer" : "string";
  return std::string("function GetMobjInfo") + f.name + "(const typ: integer): " + result + ";";
}

// Wraps a function of one integer. It takes a plain function pointer, so the lambdas passed to it
// cannot capture anything.
TPLNative TypeFunction(int64_t (*value)(int32_t arg)) {
  return [value](TPLNativeCall& call) {
    call.ReturnInt(value(PS_IntArg(call, 0)));
    return true;
  };
}


}  // namespace

void PS_AddMobjInfoProcedures(TProcedureList& list) {
  list.Add("function IsValidMobjType(const typ: integer): boolean;",
           TypeFunction([](int32_t typ) -> int64_t { return Type(typ) != nullptr; }));
  list.Add("function GetMobjTypeFromEditorNumber(const en: integer): integer;", TypeFunction([](int32_t en) -> int64_t {
             // Negative editor numbers skip the lookup. Its answer then goes through Type, so a
             // number that is no index of the table becomes PS_INVALID.
             const int32_t typ = en >= 0 ? Info_GetMobjNumForEditorNumber(en) : -1;
             return Type(typ) ? typ : PS_INVALID;
           }));
  list.Add("function GetEditorNumberFromMobjType(const typ: integer): integer;",
           TypeFunction([](int32_t typ) -> int64_t { return Type(typ) ? Type(typ)->KurnEdNum : PS_INVALID; }));
  list.Add("function GetMobjInfoCount: integer;", [](TPLNativeCall& call) {
    call.ReturnInt(nummobjtypes);
    return true;
  });
  for (const TInfoField& f : kFields)
    if (f.function) list.Add(Declaration(f), FieldNative(f, false));
}

void PS_DeclareMobjInfoMembers(TPLCompiler& compiler) {
  std::string text = "type !TMobjInfoItem = class(!TObject)\n";
  for (const char* name : kProperties) {
    // The result type written here has to agree with the signature that PS_BindMobjInfoMembers
    // derives from the same kind.
    const TInfoField& f = *Field(name);
    const char* type = f.kind == FK_Integer ? "Integer" : f.kind == FK_Flag ? "Boolean" : "string";
    text += std::string("  property ") + (f.kind == FK_Flag ? "Flag[number: Integer]" : name) + ": " + type + " read;\n";
  }
  text += "end;\n!TMobjInfo = class(!TObject)\n  property Item[typ: integer]: !TMobjInfoItem read; default;\n"
          "  property Count: Integer read;\nend;";
  compiler.Declare(text);
}

void PS_BindMobjInfoMembers(TPSKurnRuntimeClassImporter& importer) {
  for (const char* name : kProperties) {
    const TInfoField& f = *Field(name);
    // Booleans travel as integers, so a flag returns 'i'; its extra 'i' before the colon is the
    // flag number.
    const char* signature = f.kind == FK_Flag ? "oi:i" : f.kind == FK_Integer ? "o:i" : "o:s";
    importer.Add("!TMOBJINFOITEM." + UpperCaseAscii(name) + ".READ", signature, FieldNative(f, true));
  }
  importer.Add("!TMOBJINFO.ITEM.READ", "oi:o", [](TPLNativeCall& call) {
    const int64_t typ = static_cast<int32_t>(call.Int(1));
    // Type 5 gives the object 6, from which TypeArg gets 5 again. An item out of range is the
    // invalid object, whose properties then read as the defaults.
    call.ReturnObject(Type(typ) ? static_cast<uint32_t>(typ + 1) : static_cast<uint32_t>(PS_INVALID));
    return true;
  });
  importer.Add("!TMOBJINFO.COUNT.READ", "o:i", [](TPLNativeCall& call) {
    call.ReturnInt(nummobjtypes);
    return true;
  });
}
