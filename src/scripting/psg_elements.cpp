/*
 * Turns the tables that describe map element functions and classes into script declarations and
 * natives. A routine works on an index: IndexNative takes it from the first argument of a plain
 * function, ObjectNative from an object's value less 1. PS_DeclareElementClass gives the compiler
 * the class text and PS_BindElementClass gives the importer the natives. Both walk the same
 * TElementClass, so names and types have one source.
 */
#include "scripting/psg_elements.h"

#include <string>

#include "Base/m_strings.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_kurn.h"
#include "scripting/ps_units.h"
#include "world/p_level.h"

namespace {

constexpr uint32_t ELEMENT_INVALID = 0x7FFFFFFF;

// The native of a routine with the index as the first argument.
TPLNative IndexNative(TElementFn fn) {
  return [fn](TPLNativeCall& call) { return fn(call, static_cast<int32_t>(call.Int(0))); };
}

// With the object as the first argument: its value - 1 (nil and the
// invalid object fall out of range).
TPLNative ObjectNative(TElementFn fn) {
  return [fn](TPLNativeCall& call) { return fn(call, static_cast<int32_t>(call.Object(0) - 1)); };
}

// The value's letter in a binding signature. Classes are told by their leading '!'; Boolean and
// fixed_t fall through to 'i', as they travel as integers.
char Letter(const std::string& type) {
  const std::string upper = UpperCaseAscii(type);
  if (upper == "STRING") return 's';
  if (upper.ends_with("ARRAY")) return 'a';
  return type[0] == '!' ? 'o' : 'i';
}

}  // namespace

uint32_t PS_ElementObject(int64_t index, int32_t count) {
  return index >= 0 && index < count ? static_cast<uint32_t>(index + 1) : ELEMENT_INVALID;
}

// Without a sector table the count is taken as 0, so the result is ELEMENT_INVALID whatever
// NumSectors holds.
uint32_t PS_SectorObject(int64_t index) { return PS_ElementObject(index, Sectors ? NumSectors : 0); }

int32_t PS_SectorIndex(const sector_t* sector) { return PS_IndexOf(sector, Sectors, NumSectors, SECTOR_INVALID); }

void PS_AddElementFunctions(TProcedureList& list, std::span<const TElementFunction> functions) {
  for (const TElementFunction& f : functions) {
    if (f.resultclass) list.AddClassResult(f.decl, f.resultclass, IndexNative(f.fn));
    else list.Add(f.decl, IndexNative(f.fn));
  }
}

void PS_DeclareElementClass(TPLCompiler& compiler, const TElementClass& cls) {
  std::string text = std::string("type ") + cls.name + " = class(!TObject)\n";
  for (const TElementProperty& p : cls.properties)
    text += std::string("  property ") + p.name + ": " + p.type + (p.writer ? " read write;\n" : " read;\n");
  for (const TElementMethod& m : cls.methods) text += std::string("  ") + m.decl + "\n";
  text += std::string("end;\n") + cls.listname + " = class(!TObject)\n  property " + cls.itemname +
          "[id: Integer]: " + cls.name + " read; default;\n  property Count: Integer read;\nend;";
  compiler.Declare(text);
}

void PS_BindElementClass(TPSKurnRuntimeClassImporter& importer, const TElementClass& cls) {
  const std::string name = UpperCaseAscii(cls.name);
  for (const TElementProperty& p : cls.properties) {
    const std::string member = name + "." + UpperCaseAscii(p.name);
    const char value = Letter(p.type);
    // A writable Integer property is bound as "o:i" for reading and "oi:v" for writing: the object
    // is argument 0, the new value argument 1.
    importer.Add(member + ".READ", std::string("o:") + value, ObjectNative(p.reader));
    if (p.writer) importer.Add(member + ".WRITE", std::string("o") + value + ":v", ObjectNative(p.writer));
  }
  for (const TElementMethod& m : cls.methods) importer.Add(name + "." + m.name, m.signature, ObjectNative(m.fn));
  const std::string list = UpperCaseAscii(cls.listname);
  // Copied out so that the natives hold the counter's address, not a reference to cls, and read
  // the current count at each call.
  const int32_t* count = cls.count;
  importer.Add(list + "." + UpperCaseAscii(cls.itemname) + ".READ", "oi:o", [count](TPLNativeCall& call) {
    call.ReturnObject(PS_ElementObject(static_cast<int32_t>(call.Int(1)), *count));
    return true;
  });
  importer.Add(list + ".COUNT.READ", "o:i", [count](TPLNativeCall& call) {
    call.ReturnInt(*count);
    return true;
  });
}
