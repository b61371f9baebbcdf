// The six script objects over the map and world variables: MapStrings,
// WorldStrings, MapIntegers, WorldIntegers, MapFloats, WorldFloats, each with
// a default property value[name].
#include <string>

#include "Base/m_strings.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/ps_globals.h"
#include "scripting/ps_kurn.h"

namespace {

enum class valuekind_t { String, Integer, Float };

// One row drives the declared type, the runtime members and the global's binding, since all three
// registration functions loop over the same table.
struct varclass_t {
  const char* object;  // the global's name
  bool world;
  valuekind_t kind;
};

// The READ and WRITE closures below hold references to these rows, so the table must outlive the
// importer's use of them; a local copy would leave them dangling.
const varclass_t kClasses[] = {
    {"MapStrings", false, valuekind_t::String},   {"WorldStrings", true, valuekind_t::String},
    {"MapIntegers", false, valuekind_t::Integer}, {"WorldIntegers", true, valuekind_t::Integer},
    {"MapFloats", false, valuekind_t::Float},     {"WorldFloats", true, valuekind_t::Float},
};

// Every object of a class serves its class's store; the value only tells a
// made object from nil.
constexpr uint32_t kObjectValue = 1;

// May be null, so callers test the result before use; ownership stays with the global pointer.
TGlobalVariablesList* Store(bool world) { return world ? WorldVariables.get() : MapVariables.get(); }

const char* ValueType(valuekind_t kind) {
  switch (kind) {
    case valuekind_t::String: return "string";
    case valuekind_t::Integer: return "integer";
    case valuekind_t::Float: return "single";
  }
  return "";
}

// Must agree with ValueType: a row declared as single is bound as 'f', and ReadValue then answers
// with ReturnReal.
char Letter(valuekind_t kind) {
  switch (kind) {
    case valuekind_t::String: return 's';
    case valuekind_t::Integer: return 'i';
    case valuekind_t::Float: return 'f';
  }
  return 'i';
}

// Argument 0 is the object itself and is not looked at, so the name in brackets is argument 1.
// Without a store the call fails instead of giving an empty value.
bool ReadValue(const varclass_t& c, TPLNativeCall& call) {
  TGlobalVariablesList* list = Store(c.world);
  if (!list) return call.Fail("No variable store");
  const std::string name = call.Str(1);
  if (c.kind == valuekind_t::String) call.ReturnStr(list->GetString(name));
  else if (c.kind == valuekind_t::Integer) call.ReturnInt(list->GetInteger(name));
  else call.ReturnReal(list->GetFloat(name));
  return true;
}

// The new value follows the name as argument 2. Integers are cut to 32 bits and reals to single
// precision before they are stored.
bool WriteValue(const varclass_t& c, TPLNativeCall& call) {
  TGlobalVariablesList* list = Store(c.world);
  if (!list) return call.Fail("No variable store");
  const std::string name = call.Str(1);
  if (c.kind == valuekind_t::String) list->SetString(name, call.Str(2));
  else if (c.kind == valuekind_t::Integer) list->SetInteger(name, static_cast<int32_t>(call.Int(2)));
  else list->SetFloat(name, static_cast<float>(call.Real(2)));
  return true;
}

}  // namespace

void PS_RegisterVariableClasses(TPLCompiler& compiler) {
  for (const varclass_t& c : kClasses) {
    const std::string cls = std::string("!T") + c.object;
    // For MapFloats the value type is single, and default lets a script write MapFloats['x']
    // without naming value.
    compiler.Declare("type " + cls + " = class(!TObject) constructor Create; property value[name: string]: " +
                     ValueType(c.kind) + " read write; default; end;");
    compiler.Declare(std::string("var ") + c.object + ": " + cls + ";");
  }
}

void PS_RegisterVariableRuntimeClasses(TPSKurnRuntimeClassImporter& importer) {
  for (const varclass_t& c : kClasses) {
    const std::string prefix = "!T" + UpperCaseAscii(c.object);
    const char letter = Letter(c.kind);
    importer.Add(prefix + ".CREATE", ":o", [](TPLNativeCall& call) {
      call.ReturnObject(kObjectValue);
      return true;
    });
    importer.Add(prefix + ".VALUE.READ", std::string("os:") + letter,
                 [&c](TPLNativeCall& call) { return ReadValue(c, call); });
    // For WorldFloats this binds !TWORLDFLOATS.VALUE.WRITE as osf:v: object, name, single, no
    // result.
    importer.Add(prefix + ".VALUE.WRITE", std::string("os") + letter + ":v",
                 [&c](TPLNativeCall& call) { return WriteValue(c, call); });
  }
}

void PS_BindVariableGlobals(TPLExec& exec) {
  for (const varclass_t& c : kClasses) exec.SetGlobalObject(UpperCaseAscii(c.object), kObjectValue);
}
