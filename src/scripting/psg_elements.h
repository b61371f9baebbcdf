// Map elements (vertexes, sides, lines, sectors) as scripts name them: the
// plain PS_GAME functions take the element's index first, the members of the
// element classes an object valued index + 1, so that element 0 is no nil.
// One routine serves both; the arguments after the first stand alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "scripting/lang/pl_exec.h"

struct sector_t;
class TPLCompiler;
class TProcedureList;
class TPSKurnRuntimeClassImporter;

// The "none" of every element index and of light levels.
inline constexpr int32_t VERTEX_INVALID = 0x7FFFFFFF;
inline constexpr int32_t SIDE_INVALID = 0x7FFFFFFF;
inline constexpr int32_t LINE_INVALID = 0x7FFFFFFF;
inline constexpr int32_t SECTOR_INVALID = 0x7FFFFFFF;
inline constexpr int32_t LIGHTLEVEL_INVALID = 0x7FFFFFFF;

// A routine on the element of that index (any value; out of range it gives
// its default or does nothing). False only when a result could not be made.
using TElementFn = bool (*)(TPLNativeCall& call, int32_t index);

// The element's object: index + 1 when 0 <= index < count, else 0x7FFFFFFF.
uint32_t PS_ElementObject(int64_t index, int32_t count);
uint32_t PS_SectorObject(int64_t index);
// The index of a sector a record points at; SECTOR_INVALID for none.
int32_t PS_SectorIndex(const sector_t* sector);

struct TElementFunction {
  const char* decl;
  TElementFn fn;
  const char* resultclass;  // the element class of TVertex(id) and the like; nil for none
};
void PS_AddElementFunctions(TProcedureList& list, std::span<const TElementFunction> functions);

// A property of an element class; no writer: read only.
struct TElementProperty {
  const char* name;
  const char* type;
  TElementFn reader;
  TElementFn writer;
};

struct TElementMethod {
  const char* decl;
  const char* name;  // the binding's upper-case name
  const char* signature;
  TElementFn fn;
};

// An element class and its list class, whose default property Item[id]
// yields the element's object and whose Count the number of elements.
struct TElementClass {
  const char* name;  // "!TSector"
  std::span<const TElementProperty> properties;
  std::span<const TElementMethod> methods;
  const char* listname;  // "!TSectors"
  const char* itemname;  // "Sector"
  const int32_t* count;
};
void PS_DeclareElementClass(TPLCompiler& compiler, const TElementClass& cls);
void PS_BindElementClass(TPSKurnRuntimeClassImporter& importer, const TElementClass& cls);

// An element of a level table; nil out of range or without a level.
template <class T>
T* PS_Element(T* table, int32_t count, int32_t index) {
  return table && index >= 0 && index < count ? &table[index] : nullptr;
}
// The index of an element a record points at; `none` for nil or a pointer
// outside the table.
template <class T>
int32_t PS_IndexOf(const T* element, const T* table, int32_t count, int32_t none) {
  if (!element || !table || element < table || element >= table + count) return none;
  return static_cast<int32_t>(element - table);
}

inline bool PS_Return(TPLNativeCall& call, int64_t value) {
  call.ReturnInt(value);
  return true;
}

// Routines on a field of the element that Find gives (nil: out of range).
// A field reads as it stands, sign-extended; `Default` out of range.
template <auto Find, auto Field, int64_t Default = 0>
bool PS_GetField(TPLNativeCall& call, int32_t index) {
  const auto* e = Find(index);
  return PS_Return(call, e ? static_cast<int64_t>(e->*Field) : Default);
}
// The second argument cut to the field's width.
template <auto Find, auto Field>
bool PS_SetField(TPLNativeCall& call, int32_t index) {
  if (auto* e = Find(index)) e->*Field = static_cast<std::remove_reference_t<decltype(e->*Field)>>(call.Int(1));
  return true;
}
// A bit of a flags field; with Inverted the value is true while the bit is
// clear. False out of range.
template <auto Find, auto Field, uint32_t Bit, bool Inverted = false>
bool PS_GetBit(TPLNativeCall& call, int32_t index) {
  const auto* e = Find(index);
  return PS_Return(call, e && ((static_cast<uint32_t>(e->*Field) & Bit) != 0) != Inverted);
}
template <auto Find, auto Field, uint32_t Bit, bool Inverted = false>
bool PS_SetBit(TPLNativeCall& call, int32_t index) {
  if (auto* e = Find(index)) {
    const uint32_t word = static_cast<uint32_t>(e->*Field);
    const bool on = (call.Int(1) != 0) != Inverted;
    e->*Field = static_cast<std::remove_reference_t<decltype(e->*Field)>>(on ? word | Bit : word & ~Bit);
  }
  return true;
}

// An index of another element that Get gives (its invalid value out of
// range), as a plain function returns it and as a property's object.
template <int32_t (*Get)(int32_t)>
bool PS_GetIndex(TPLNativeCall& call, int32_t index) {
  return PS_Return(call, Get(index));
}
template <int32_t (*Get)(int32_t), const int32_t* Count>
bool PS_GetObject(TPLNativeCall& call, int32_t index) {
  call.ReturnObject(PS_ElementObject(Get(index), *Count));
  return true;
}

// A texture or flat number field by name: Name of the number (empty out of
// range); Number of a name, -1 for one that changes nothing.
template <auto Find, auto Field, std::string (*Name)(int32_t)>
bool PS_GetName(TPLNativeCall& call, int32_t index) {
  const auto* e = Find(index);
  call.ReturnStr(e ? Name(e->*Field) : std::string());
  return true;
}
template <auto Find, auto Field, int32_t (*Number)(const std::string&)>
bool PS_SetName(TPLNativeCall& call, int32_t index) {
  auto* e = Find(index);
  const int32_t n = e ? Number(call.Str(1)) : -1;
  if (n >= 0) e->*Field = static_cast<int16_t>(n);
  return true;
}
