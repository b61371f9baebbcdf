/*
 * Gives scripts an actor object and a collection of actors. Three tables list the properties,
 * methods and arrays; PS_DeclareActorMembers turns them into declaration text for the compiler,
 * and PS_BindActorMembers registers the matching functions under upper-case names. An actor
 * object's value is its key, so the functions of psg_actors that take a key as argument 0 serve as
 * members unchanged. The arrays come from TActorKeyList, which walks the thinker ring or a
 * sector's things and hands back a copy of the keys.
 */
#include "scripting/psg_actorclasses.h"

#include <string>

#include "Base/i_error.h"
#include "Base/m_mem.h"
#include "Base/m_strings.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_kurn.h"
#include "scripting/psg_actors.h"
#include "scripting/psg_elements.h"
#include "world/info.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_thinglists.h"
#include "world/p_thinker.h"

namespace {

// Judged by the type's record, not by the actor's own flags, so a script that changes a flag on
// one actor does not move it in or out of the monster arrays. A shootable type that neither counts
// as a kill nor has a missile or melee state is left out.
bool IsMonster(const mobj_t& mo) {
  const mobjinfo_t& info = mobjinfo[mo.type];
  return info.KurnEdNum > 4 && (info.Flags & MF_SHOOTABLE) &&
         ((info.Flags & MF_COUNTKILL) || info.MissileState != 0 || info.MeleeState != 0);
}

// One property of "!TActor": its type and index in the declaration's words,
// and the functions behind its reader and writer (none: read only).
struct TActorProperty {
  const char* name;
  const char* type;
  const char* index;  // "name: Type", or empty
  // Null only where Reader builds the function itself, for key and Sector.
  const char* reader;
  // Null also for Flag, which is writable all the same: Writer builds its function from two
  // others.
  const char* writer;
};

const TActorProperty kProperties[] = {
    {"key", "LongWord", "", nullptr, nullptr},
    {"Target", "!TActor", "", "GetActorTarget", "SetActorTarget"},
    {"Tracer", "!TActor", "", "GetActorTracer", "SetActorTracer"},
    {"Master", "!TActor", "", "GetActorMaster", "SetActorMaster"},
    {"X", "fixed_t", "", "GetActorX", "SetActorX"},
    {"Y", "fixed_t", "", "GetActorY", "SetActorY"},
    {"Z", "fixed_t", "", "GetActorZ", "SetActorZ"},
    {"MOMX", "fixed_t", "", "GetActorMOMX", "SetActorMOMX"},
    {"MOMY", "fixed_t", "", "GetActorMOMY", "SetActorMOMY"},
    {"MOMZ", "fixed_t", "", "GetActorMOMZ", "SetActorMOMZ"},
    {"FloorZ", "fixed_t", "", "GetActorFloorZ", "SetActorFloorZ"},
    {"CeilingZ", "fixed_t", "", "GetActorCeilingZ", "SetActorCeilingZ"},
    {"Speed", "fixed_t", "", "GetActorSpeed", "SetActorSpeed"},
    {"Angle", "angle_t", "", "GetActorAngle", "SetActorAngle"},
    {"Sector", "!TSector", "", nullptr, nullptr},
    {"Health", "Integer", "", "GetActorHealth", "SetActorHealth"},
    {"SpawnHealth", "Integer", "", "GetActorSpawnHealth", nullptr},
    {"Mass", "Integer", "", "GetActorMass", nullptr},
    {"Height", "fixed_t", "", "GetActorHeight", "SetActorHeight"},
    {"CustomDropItem", "Integer", "", "GetActorCustomDropItem", "SetActorCustomDropItem"},
    {"PushFactor", "Integer", "", "GetActorPushFactor", "SetActorPushFactor"},
    {"Scale", "Integer", "", "GetActorScale", "SetActorScale"},
    {"Gravity", "Integer", "", "GetActorGravity", "SetActorGravity"},
    {"CustomParams", "Integer", "name: String", "GetActorCustomParam", "SetActorCustomParam"},
    {"Flag", "Boolean", "number: LongWord", "CheckActorFlag", nullptr},
    {"Name", "String", "", "GetActorName", nullptr},
    {"Player", "Integer", "", "GetActorPlayer", nullptr},
    {"MobjType", "Integer", "", "GetActorMobjType", nullptr},
    {"EditorNumber", "Integer", "", "GetActorEditorNumber", nullptr},
    {"SeeSound", "string", "", "GetActorSeeSound", nullptr},
    {"AttackSound", "string", "", "GetActorAttackSound", nullptr},
    {"PainSound", "string", "", "GetActorPainSound", nullptr},
    {"DeathSound", "string", "", "GetActorDeathSound", nullptr},
    {"ActiveSound", "string", "", "GetActorActiveSound", nullptr},
    {"CustomSound1", "string", "", "GetActorCustomSound1", nullptr},
    {"CustomSound2", "string", "", "GetActorCustomSound2", nullptr},
    {"CustomSound3", "string", "", "GetActorCustomSound3", nullptr},
    {"MeleeSound", "string", "", "GetActorMeleeSound", nullptr},
    {"State", "Integer", "", "GetActorState", "SetActorState"},
};

// The methods of "!TActor": declaration, binding name and signature, function.
struct TActorMethod {
  const char* decl;
  const char* name;
  // Argument letters, a colon, then the result; the object comes first as o. It must match decl:
  // three fixed_t parameters give oiii:v.
  const char* signature;
  const char* function;
};

const TActorMethod kMethods[] = {
    {"procedure PlaySound(const snd: string);", "PLAYSOUND", "os:v", "ActorPlaySound"},
    {"procedure Remove;", "REMOVE", "o:v", "RemoveActor"},
    {"procedure SetPosition(const x, y, z: fixed_t);", "SETPOSITION", "oiii:v", "SetActorPosition"},
};

// The arrays of "!TActors", each from one filling of a fresh list.
struct TActorsArray {
  const char* name;
  const char* param;  // "const sec: Integer", or empty
  // A plain function pointer, so the entries can capture nothing; arg is 0 and ignored where param
  // is empty.
  void (*fill)(TActorKeyList& list, int32_t arg);
};

const TActorsArray kArrays[] = {
    {"AllActors", "", [](TActorKeyList& l, int32_t) { l.AddAllActors(); }},
    {"AllMonstersAlive", "", [](TActorKeyList& l, int32_t) { l.AddAllMonstersAlive(); }},
    {"AllMonstersDead", "", [](TActorKeyList& l, int32_t) { l.AddAllMonstersDead(); }},
    {"AllMonsters", "", [](TActorKeyList& l, int32_t) { l.AddAllMonsters(); }},
    {"AllMissiles", "", [](TActorKeyList& l, int32_t) { l.AddAllMissiles(); }},
    {"AllAtSector", "const sec: Integer", [](TActorKeyList& l, int32_t sec) { l.AddAllAtSector(sec); }},
    {"AllAtSectorTag", "const tag: Integer", [](TActorKeyList& l, int32_t tag) { l.AddAllAtSectorTag(tag); }},
    {"AllEditorNumber", "const dn: Integer", [](TActorKeyList& l, int32_t dn) { l.AddAllEditorNumber(dn); }},
    {"AllType", "const typ: Integer", [](TActorKeyList& l, int32_t typ) { l.AddAllType(typ); }},
};

// Any class type, marked by a leading '!', is o, and all other non-string types, fixed_t and
// Boolean among them, share i.
char Letter(const std::string& type) {
  if (type == "String" || type == "string") return 's';
  return type[0] == '!' ? 'o' : 'i';
}

// The index's type: the words after the colon.
std::string IndexType(const char* index) {
  const std::string text(index);
  const size_t colon = text.find(':');
  return colon == std::string::npos ? std::string() : TrimText(text.substr(colon + 1));
}

// A misspelt name in a table stops at binding time through I_Error, not later in a running script.
TPLNative Function(const char* name) {
  TPLNative fn = PS_ActorNative(name);
  if (!fn) I_Error("PS_BindActorMembers(): No actor function %s", name);
  return fn;
}

TPLNative Writer(const TActorProperty& p) {
  if (p.writer) return Function(p.writer);
  // Flag[number] := value sets or clears the bit.
  TPLNative set = Function("SetActorFlag"), clear = Function("UnSetActorFlag");
  // Argument 2 is the Boolean. Both functions read just the key and the flag number, arguments 0
  // and 1, so the call can be passed on as it is.
  return [set, clear](TPLNativeCall& call) { return call.Int(2) ? set(call) : clear(call); };
}

TPLNative Reader(const TActorProperty& p) {
  if (p.reader) return Function(p.reader);
  if (std::string(p.name) == "key") return [](TPLNativeCall& call) {
    // No lookup is made, so the key can be read after its actor is gone.
    call.ReturnInt(PS_KeyArg(call, 0));
    return true;
  };
  // The sector object of GetActorSector's index.
  return [](TPLNativeCall& call) {
    // PS_ActorSector answers 0 for a null actor, so a key that finds none yields the object of
    // sector 0.
    call.ReturnObject(PS_SectorObject(PS_ActorSector(PS_MobjFromKey(PS_KeyArg(call, 0)))));
    return true;
  };
}

}  // namespace

TActorKeyList::~TActorKeyList() { Clear(); }

uint32_t TActorKeyList::GetKey(int32_t index) const {
  return index >= 0 && index < count_ ? keys_[index] : ACTOR_INVALID;
}

void TActorKeyList::SetKey(int32_t index, uint32_t key) {
  if (index >= 0 && index < count_) keys_[index] = key;
}

void TActorKeyList::SetAllowDuplicates(bool value) {
  if (value == allowduplicates_) return;
  allowduplicates_ = value;
  if (value || count_ < 2) return;
  // Add writes into keys_ from index 0 again, so the old contents must be copied first. The
  // capacity is kept.
  const std::vector<uint32_t> copy(keys_, keys_ + count_);
  count_ = 0;
  for (uint32_t key : copy) Add(key);
}

// While duplicates are refused, each call scans the list: 1000 different keys cost 499,500
// comparisons. A refused key can still change the order, because Exists moves it to the front.
void TActorKeyList::Add(uint32_t key) {
  if (!allowduplicates_ && Exists(key)) return;
  if (count_ == capacity_) {
    // Capacity runs 4, 8, 12, 16, then 32 to 128 in steps of 16, then 256, 384 and so on.
    const int32_t grown = capacity_ + (capacity_ < 16 ? 4 : capacity_ < 128 ? 16 : 128);
    MemRealloc(keys_, int64_t{capacity_} * 4, int64_t{grown} * 4);
    capacity_ = grown;
  }
  keys_[count_++] = key;
}

bool TActorKeyList::Exists(uint32_t key) {
  for (int32_t i = 0; i < count_; i++) {
    if (keys_[i] != key) continue;
    // With keys 5, 7, 9 a search for 9 leaves 9, 7, 5, so an index taken earlier may now name
    // another key.
    if (i > 0) std::swap(keys_[0], keys_[i]);
    return true;
  }
  return false;
}

// Zeroing the capacity along with the count makes the next Add allocate afresh. The duplicates
// setting is kept.
void TActorKeyList::Clear() {
  MemRealloc(keys_, int64_t{capacity_} * 4, 0);
  keys_ = nullptr;
  count_ = capacity_ = 0;
}

template <class F>
void TActorKeyList::AddRing(F take) {
  // The ring ends where it began, at ThinkerRing, which is no actor itself; the other test covers
  // a null link. The function is compared before P_ThinkerMobj is used, so a thinker of another
  // kind is never read as an actor.
  for (thinker_t* t = ThinkerRing.next; t && t != &ThinkerRing; t = t->next)
    if (t->function == P_MobjThinker && take(*P_ThinkerMobj(t))) Add(P_ThinkerMobj(t)->key);
}

void TActorKeyList::AddAllActors() {
  AddRing([](const mobj_t&) { return true; });
}
void TActorKeyList::AddAllMonstersAlive() {
  AddRing([](const mobj_t& mo) { return IsMonster(mo) && mo.health > 0; });
}
void TActorKeyList::AddAllMonstersDead() {
  AddRing([](const mobj_t& mo) { return IsMonster(mo) && mo.health <= 0; });
}
void TActorKeyList::AddAllMonsters() { AddRing(IsMonster); }
void TActorKeyList::AddAllMissiles() {
  AddRing([](const mobj_t& mo) {
    const mobjinfo_t& info = mobjinfo[mo.type];
    return info.KurnEdNum > 4 && (info.Flags & MF_MISSILE);
  });
}
void TActorKeyList::AddAllEditorNumber(int32_t n) {
  AddRing([n](const mobj_t& mo) { return mobjinfo[mo.type].KurnEdNum == n; });
}
void TActorKeyList::AddAllType(int32_t typ) {
  AddRing([typ](const mobj_t& mo) { return mo.type == typ; });
}

void TActorKeyList::AddAllAtSector(int32_t sec) {
  if (!Sectors || sec < 0 || sec >= NumSectors) return;
  P_VisitSectorThings(&Sectors[sec], [this](mobj_t* mo) {
    Add(mo->key);
    return false;
  });
}

void TActorKeyList::AddAllAtSectorTag(int32_t tag) {
  for (int32_t i = 0; Sectors && i < NumSectors; i++)
    if (Sectors[i].Tag == tag) AddAllAtSector(i);
}

std::vector<uint64_t> TActorKeyList::SaveToArray() const { return std::vector<uint64_t>(keys_, keys_ + count_); }

void PS_DeclareActorMembers(TPLCompiler& compiler) {
  std::string text = "type !TActor = class(!TObject)\n";
  for (const TActorProperty& p : kProperties) {
    // For CustomParams this makes "property CustomParams[name: String]: Integer read write;".
    text += std::string("  property ") + p.name + (*p.index ? std::string("[") + p.index + "]" : "") + ": " + p.type +
            " read" + (p.writer || std::string(p.name) == "Flag" ? " write" : "") + ";\n";
  }
  for (const TActorMethod& m : kMethods) text += std::string("  ") + m.decl + "\n";
  text += "end;\n!TActors = class(!TObject)\n  property Actor[key: LongWord]: !TActor read; default;\n";
  for (const TActorsArray& a : kArrays)
    text += std::string("  function ") + a.name + (*a.param ? std::string("(") + a.param + ")" : "") + ": TActorArray;\n";
  compiler.Declare(text + "end;");
}

void PS_BindActorMembers(TPSKurnRuntimeClassImporter& importer) {
  for (const TActorProperty& p : kProperties) {
    const std::string name = "!TACTOR." + UpperCaseAscii(p.name);
    // Empty without an index, whatever Letter gives. CustomParams reads as os:i and writes as
    // osi:v; Sector reads as o:o.
    const std::string index(*p.index ? 1 : 0, Letter(IndexType(p.index)));
    const char value = Letter(p.type);
    importer.Add(name + ".READ", "o" + index + ":" + value, Reader(p));
    if (p.writer || std::string(p.name) == "Flag") importer.Add(name + ".WRITE", "o" + index + value + ":v", Writer(p));
  }
  for (const TActorMethod& m : kMethods) importer.Add(std::string("!TACTOR.") + m.name, m.signature, Function(m.function));
  importer.Add("!TACTORS.ACTOR.READ", "oi:o", [](TPLNativeCall& call) {
    // Resolving and taking the key again turns 0 into the current actor's own key and an unknown
    // key into ACTOR_INVALID.
    call.ReturnObject(PS_GetActorKey(PS_MobjFromKey(PS_KeyArg(call, 1))));
    return true;
  });
  for (const TActorsArray& a : kArrays) {
    auto fill = a.fill;
    const bool param = *a.param != 0;
    importer.Add("!TACTORS." + UpperCaseAscii(a.name), param ? "oi:a" : "o:a", [fill, param](TPLNativeCall& call) {
      TActorKeyList list;
      fill(list, param ? PS_IntArg(call, 1) : 0);
      // The list is freed on return, after its keys are copied out; the size tells that each array
      // element takes 4 bytes.
      return call.ReturnCells(list.SaveToArray(), sizeof(uint32_t));
    });
  }
}
