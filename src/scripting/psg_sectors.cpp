/*
 * Gives scripts the sectors of the level in two forms: free functions that take a sector number,
 * and the properties and methods of "!TSector". Both forms share natives that receive the call and
 * an element number and find the record through Sector. Argument 0 is the number or the object, so
 * a new value is read from argument 1. The tables at the end pair declarations with natives, and
 * the shared element helpers register, declare and bind them. Setting a height or moving a sector
 * also calls P_SectorHeightChanged, so those fields must not be written through the plain field
 * setter.
 */
#include "scripting/psg_sectors.h"

#include <string>
#include <vector>

#include "Base/m_fixed.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/w_names.h"
#include "scripting/psg_actorclasses.h"
#include "scripting/psg_actors.h"
#include "scripting/psg_elements.h"
#include "world/p_allowance.h"
#include "world/p_heightchange.h"
#include "world/p_level.h"
#include "world/p_planesetters.h"
#include "world/p_thinglists.h"

namespace {

// The same bit as FORCEFIELD_MASK = 1024 in the script constants.
constexpr uint32_t SECTOR_FORCEFIELD = 0x0400;  // of the special
// Render flags.
constexpr uint32_t SECTOR_RIPPLEFLOOR = 0x0001;
constexpr uint32_t SECTOR_RIPPLECEILING = 0x0002;
// Stored as a negative: scripts see it as Interpolate, which is the opposite of this bit.
constexpr uint32_t SECTOR_NOINTERPOLATION = 0x0004;
constexpr uint32_t SECTOR_ROTATED = 0x0200;

// Also handed to the element helpers as a template argument. Sectors and NumSectors are read at
// each call, so the look-up follows the current level; callers test the result for null.
sector_t* Sector(int32_t sec) { return PS_Element(Sectors, NumSectors, sec); }

// Heights change as they are told: what no longer fits stays (the re-check's
// answer is not used) and nothing is crushed.
template <fixed_t sector_t::*Field>
bool SetHeight(TPLNativeCall& call, int32_t sec) {
  if (sector_t* s = Sector(sec)) {
    // The field is written before the re-check, which would otherwise look at the old height.
    s->*Field = static_cast<fixed_t>(call.Int(1));
    P_SectorHeightChanged(s, false);
  }
  return true;
}

// Both planes move before the single re-check, so things are not tested against a half-moved
// sector. With floor 0, ceiling 128 and dz 16 the result is 16 and 144, and the opening stays 128
// high.
bool MoveZ(TPLNativeCall& call, int32_t sec) {
  if (sector_t* s = Sector(sec)) {
    const fixed_t dz = static_cast<fixed_t>(call.Int(1));
    // M_AddWrap stands in for a plain +, whose signed overflow is undefined in C++.
    s->FloorHeight = M_AddWrap(s->FloorHeight, dz);
    s->CeilingHeight = M_AddWrap(s->CeilingHeight, dz);
    P_SectorHeightChanged(s, false);
  }
  return true;
}

// The non-fatal look-up: an unknown name changes nothing.
int32_t FlatNumber(const std::string& name) {
  // Numbers outside 0..FlatCount - 1 are folded into -1, so there is one value for failure.
  const int32_t flat = R_CheckFlatNumForName(name);
  return flat >= 0 && flat < FlatCount ? flat : -1;
}

// The field is a template parameter, so floor and ceiling share one definition and each instance
// is still a plain TElementFn that fits in the tables.
template <int16_t sector_t::*Field>
constexpr TElementFn GetPicture = PS_GetName<Sector, Field, PS_FlatNameForNum>;
template <int16_t sector_t::*Field>
constexpr TElementFn SetPicture = PS_SetName<Sector, Field, FlatNumber>;

bool SetLightLevel(TPLNativeCall& call, int32_t sec) {
  const int64_t light = call.Int(1);
  // Only 0 to 254 is taken; other values leave the light as it is. The test is made on the 64-bit
  // value before the cast, since 65536 cut to 16 bits would pass as 0. LIGHTLEVEL_INVALID is
  // refused as well, so the answer for a missing sector cannot be written back into a real one.
  if (sector_t* s = Sector(sec); s && light >= 0 && light < 255) s->LightLevel = static_cast<int16_t>(light);
  return true;
}

// Rotation fields: a write marks the flats as rotated for good.
template <auto Field>
bool SetRotation(TPLNativeCall& call, int32_t sec) {
  // The sector is looked up here too, because the flag may be set only on a record that exists.
  if (sector_t* s = Sector(sec)) {
    PS_SetField<Sector, Field>(call, sec);
    // Set whatever the value written, so turning an angle back to 0 leaves the mark in place.
    s->flags |= SECTOR_ROTATED;
  }
  return true;
}

bool ActorList(TPLNativeCall& call, int32_t sec) {
  // The actors are handed to the script as 32-bit keys and not as pointers, hence the cell size.
  // The list itself is local to the call.
  TActorKeyList list;
  list.AddAllAtSector(sec);
  return call.ReturnCells(list.SaveToArray(), sizeof(uint32_t));
}

bool NumActors(TPLNativeCall& call, int32_t sec) {
  int32_t count = 0;
  // The visitor does nothing but count, so no list of keys is built as in ActorList. A missing
  // sector gives 0.
  if (const sector_t* s = Sector(sec)) P_VisitSectorThings(s, [&count](mobj_t*) {
      count++;
      return false;
    });
  return PS_Return(call, count);
}

bool LineList(TPLNativeCall& call, int32_t sec) {
  std::vector<uint64_t> lines;
  const sector_t* s = Sector(sec);
  // The loop condition also tests the sector and its line table, so without either the script gets
  // an empty array. The record holds pointers; PS_IndexOf turns each into a number in Lines. The
  // cast to uint32_t keeps the upper half of the 64-bit cell zero.
  for (int32_t i = 0; s && s->lines && i < s->linecount; i++)
    lines.push_back(static_cast<uint32_t>(PS_IndexOf<line_t>(s->lines[i], Lines, NumLines, LINE_INVALID)));
  return call.ReturnCells(lines, sizeof(int32_t));
}

bool LineCount(TPLNativeCall& call, int32_t sec) {
  const sector_t* s = Sector(sec);
  // Takes the stored count directly, without building the array of LineList.
  return PS_Return(call, s ? s->linecount : 0);
}

int32_t MidSector(int32_t sec) {
  const sector_t* s = Sector(sec);
  // The stored number is itself looked up before it is handed out, so one that names no sector
  // reads as SECTOR_INVALID.
  return s && Sector(s->MidSector) ? s->MidSector : SECTOR_INVALID;
}

int32_t SlopeSector(int32_t sec) {
  const sector_t* s = Sector(sec);
  // Here the record holds a pointer and not a number as for MidSector, so it has to be converted
  // into an index.
  return s ? PS_SectorIndex(s->slopesec) : SECTOR_INVALID;
}

// The second parameter is a tag here, not a sector number, so it must not go through Sector.
bool FindSectorsFromTag(TPLNativeCall& call, int32_t tag) {
  std::vector<uint64_t> found;
  // Scans the whole table, so the result is in rising order of sector numbers. If no sector has
  // the tag, the array is empty.
  for (int32_t i = 0; Sectors && i < NumSectors; i++)
    if (Sectors[i].Tag == tag) found.push_back(static_cast<uint32_t>(i));
  return call.ReturnCells(found, sizeof(int32_t));
}

bool PlaySound(TPLNativeCall& call, int32_t sec) {
  // The sound is tied to the sector's own sound origin, and an invalid sector number plays
  // nothing.
  if (const sector_t* s = Sector(sec)) PS_PlaySoundByName(&s->soundorg, call.Str(1));
  return true;
}

template <void (*Slope)(int32_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t, fixed_t)>
bool SetSlope(TPLNativeCall& call, int32_t sec) {
  fixed_t p[9];
  // Argument 0 is the sector, so p[0] is argument 1. The nine values are three points in the order
  // x, y, z: p[3] is x2 and p[8] is z3.
  for (size_t i = 0; i < 9; i++) p[i] = static_cast<fixed_t>(call.Int(i + 1));
  Slope(sec, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return true;
}

// Makes two table rows, getter and setter, by joining name to the literals around it:
// "FloorXOffset" gives GetSectorFloorXOffset and SetSectorFloorXOffset. The setter's parameter is
// always fixed_t, so a field of another script type needs its own rows.
#define SECTOR_FIELD(name, type, field)                                                                           \
  {"function GetSector" name "(const sec: Integer): " type ";", PS_GetField<Sector, &sector_t::field>, nullptr},  \
  {                                                                                                               \
    "procedure SetSector" name "(const sec: Integer; const offs: fixed_t);", PS_SetField<Sector, &sector_t::field>, \
        nullptr                                                                                                   \
  }
// Like SECTOR_FIELD, but the setter goes through SetRotation, and the row supplies the type and
// the name of its parameter, as angles are angle_t and their centres fixed_t.
#define SECTOR_ROTATION(name, type, param, field)                                                                  \
  {"function GetSector" name "(const sec: Integer): " type ";", PS_GetField<Sector, &sector_t::field>, nullptr},  \
  {                                                                                                               \
    "procedure SetSector" name "(const sec: Integer; const " param ": " type ");", SetRotation<&sector_t::field>,  \
        nullptr                                                                                                   \
  }

// Each row holds the script declaration, the native and the result class. That class is named only
// for TSector, which returns an object; the other rows leave it null. The natives read their
// arguments by position, so a changed parameter list must be matched in the native. Special has a
// getter but no setter; of its bits only the force field can be changed from here.
const TElementFunction kFunctions[] = {
    {"procedure TSector(const id: Integer);",
     [](TPLNativeCall& call, int32_t sec) {
       call.ReturnObject(PS_SectorObject(sec));
       return true;
     },
     "!TSector"},
    {"function GetSectorFloorHeight(const sec: Integer): fixed_t;", PS_GetField<Sector, &sector_t::FloorHeight>, nullptr},
    {"procedure SetSectorFloorHeight(const sec: Integer; const x: fixed_t);", SetHeight<&sector_t::FloorHeight>, nullptr},
    {"function GetSectorCeilingHeight(const sec: Integer): fixed_t;", PS_GetField<Sector, &sector_t::CeilingHeight>,
     nullptr},
    {"procedure SetSectorCeilingHeight(const sec: Integer; const x: fixed_t);", SetHeight<&sector_t::CeilingHeight>,
     nullptr},
    {"function GetSectorFloorPicture(const sec: Integer): string;", GetPicture<&sector_t::FloorPicture>, nullptr},
    {"procedure SetSectorFloorPicture(const sec: Integer; const pic: string);", SetPicture<&sector_t::FloorPicture>,
     nullptr},
    {"function GetSectorCeilingPicture(const sec: Integer): string;", GetPicture<&sector_t::CeilingPicture>, nullptr},
    {"procedure SetSectorCeilingPicture(const sec: Integer; const pic: string);", SetPicture<&sector_t::CeilingPicture>,
     nullptr},
    {"function GetSectorLightLevel(const sec: Integer): Integer;",
     PS_GetField<Sector, &sector_t::LightLevel, LIGHTLEVEL_INVALID>, nullptr},
    {"procedure SetSectorLightLevel(const sec: Integer; const x: Integer);", SetLightLevel, nullptr},
    {"function GetSectorSpecial(const sec: Integer): Integer;", PS_GetField<Sector, &sector_t::Special>, nullptr},
    {"function GetSectorTag(const sec: Integer): Integer;", PS_GetField<Sector, &sector_t::Tag>, nullptr},
    {"procedure SetSectorTag(const sec: Integer; const x: Integer);", PS_SetField<Sector, &sector_t::Tag>, nullptr},
    {"function GetSectorForcefield(const sec: Integer): Boolean;",
     PS_GetBit<Sector, &sector_t::Special, SECTOR_FORCEFIELD>, nullptr},
    {"procedure SetSectorForcefield(const sec: Integer; const x: Boolean);",
     PS_SetBit<Sector, &sector_t::Special, SECTOR_FORCEFIELD>, nullptr},
    {"function GetSectorActors(const sec: Integer): TActorArray;", ActorList, nullptr},
    {"function GetSectorNumActors(const sec: Integer): Integer;", NumActors, nullptr},
    {"function GetSectorLines(const sec: Integer): TIntegerArray;", LineList, nullptr},
    {"function GetSectorNumLines(const sec: Integer): Integer;", LineCount, nullptr},
    SECTOR_FIELD("FloorXOffset", "fixed_t", FloorXOffset),
    SECTOR_FIELD("FloorYOffset", "fixed_t", FloorYOffset),
    SECTOR_FIELD("CeilingXOffset", "fixed_t", CeilingXOffset),
    SECTOR_FIELD("CeilingYOffset", "fixed_t", CeilingYOffset),
    SECTOR_ROTATION("FloorAngle", "angle_t", "ang", FloorAngle),
    SECTOR_ROTATION("FloorAngleX", "fixed_t", "angx", FloorAngleX),
    SECTOR_ROTATION("FloorAngleY", "fixed_t", "angy", FloorAngleY),
    SECTOR_ROTATION("CeilingAngle", "angle_t", "ang", CeilingAngle),
    SECTOR_ROTATION("CeilingAngleX", "fixed_t", "angx", CeilingAngleX),
    SECTOR_ROTATION("CeilingAngleY", "fixed_t", "angy", CeilingAngleY),
    {"function GetSectorRippleFloor(const sec: Integer): Boolean;",
     PS_GetBit<Sector, &sector_t::flags, SECTOR_RIPPLEFLOOR>, nullptr},
    {"procedure SetSectorRippleFloor(const sec: Integer; const rpl: Boolean);",
     PS_SetBit<Sector, &sector_t::flags, SECTOR_RIPPLEFLOOR>, nullptr},
    {"function GetSectorRippleCeiling(const sec: Integer): Boolean;",
     PS_GetBit<Sector, &sector_t::flags, SECTOR_RIPPLECEILING>, nullptr},
    {"procedure SetSectorRippleCeiling(const sec: Integer; const rpl: Boolean);",
     PS_SetBit<Sector, &sector_t::flags, SECTOR_RIPPLECEILING>, nullptr},
    {"function GetSectorInterpolate(const sec: Integer): Boolean;",
     PS_GetBit<Sector, &sector_t::flags, SECTOR_NOINTERPOLATION, true>, nullptr},
    {"procedure SetSectorInterpolate(const sec: Integer; const intpl: Boolean);",
     PS_SetBit<Sector, &sector_t::flags, SECTOR_NOINTERPOLATION, true>, nullptr},
    {"function GetSectorGravity(const sec: Integer): fixed_t;", PS_GetField<Sector, &sector_t::Gravity, FRACUNIT>, nullptr},
    {"procedure SetSectorGravity(const sec: Integer; const grav: fixed_t);", PS_SetField<Sector, &sector_t::Gravity>,
     nullptr},
    {"function GetSectorMidSector(const sec: Integer): Integer;", PS_GetIndex<MidSector>, nullptr},
    {"function GetSectorSlopeSector(const sec: Integer): Integer;", PS_GetIndex<SlopeSector>, nullptr},
    {"function SkyPicture: string;",
     [](TPLNativeCall& call, int32_t) {
       // There is no sector argument, so the element number in the signature stays unnamed. The
       // sky's flat number is turned into a name at each call.
       call.ReturnStr(PS_FlatNameForNum(skyflatnum));
       return true;
     },
     nullptr},
    {"function IsValidSector(const sec: Integer): boolean;",
     [](TPLNativeCall& call, int32_t sec) { return PS_Return(call, Sector(sec) != nullptr); }, nullptr},
    {"function GetSectorCount: Integer;", [](TPLNativeCall& call, int32_t) { return PS_Return(call, NumSectors); },
     nullptr},
    {"function FindSectorsFromTag(const tag: integer): TIntegerArray;", FindSectorsFromTag, nullptr},
    {"procedure SectorPlaySound(const secid: integer; const snd: string);", PlaySound, nullptr},
    {"procedure SectorMoveZ(const secid: integer; const dz: fixed_t);", MoveZ, nullptr},
    {"procedure SetSectorFloorSlope(const secid: integer; const x1, y1, z1: fixed_t; const x2, y2, z2: fixed_t; const "
     "x3, y3, z3: fixed_t);",
     SetSlope<P_SetFloorSlope>, nullptr},
    {"procedure SetSectorCeilingSlope(const secid: integer; const x1, y1, z1: fixed_t; const x2, y2, z2: fixed_t; "
     "const x3, y3, z3: fixed_t);",
     SetSlope<P_SetCeilingSlope>, nullptr},
};

#undef SECTOR_FIELD
#undef SECTOR_ROTATION

#define FIELD(name, type, field) \
  { name, type, PS_GetField<Sector, &sector_t::field>, PS_SetField<Sector, &sector_t::field> }
// A property write must set SECTOR_ROTATED just as the function does, hence SetRotation in place
// of the plain field setter.
#define ROTATION(name, type, field) \
  { name, type, PS_GetField<Sector, &sector_t::field>, SetRotation<&sector_t::field> }
// With inverted true the script's value is the opposite of the bit, for reading and writing alike:
// Interpolate set to false puts SECTOR_NOINTERPOLATION into the flags.
#define BIT(name, field, bit, inverted) \
  { name, "boolean", PS_GetBit<Sector, &sector_t::field, bit, inverted>, PS_SetBit<Sector, &sector_t::field, bit, inverted> }

// Name, type, getter and setter; a null setter marks a property without a write access, such as
// NumLines. The accessors are largely those of kFunctions, so both forms follow the same rules.
// MidSector and SlopeSector differ: the property gives an object, the function of that name a
// number.
const TElementProperty kProperties[] = {
    {"FloorHeight", "fixed_t", PS_GetField<Sector, &sector_t::FloorHeight>, SetHeight<&sector_t::FloorHeight>},
    {"CeilingHeight", "fixed_t", PS_GetField<Sector, &sector_t::CeilingHeight>, SetHeight<&sector_t::CeilingHeight>},
    {"FloorPicture", "string", GetPicture<&sector_t::FloorPicture>, SetPicture<&sector_t::FloorPicture>},
    {"CeilingPicture", "string", GetPicture<&sector_t::CeilingPicture>, SetPicture<&sector_t::CeilingPicture>},
    {"LightLevel", "Integer", PS_GetField<Sector, &sector_t::LightLevel, LIGHTLEVEL_INVALID>, SetLightLevel},
    {"Special", "Integer", PS_GetField<Sector, &sector_t::Special>, nullptr},
    FIELD("Tag", "Integer", Tag),
    {"Forcefield", "Boolean", PS_GetBit<Sector, &sector_t::Special, SECTOR_FORCEFIELD>,
     PS_SetBit<Sector, &sector_t::Special, SECTOR_FORCEFIELD>},
    {"Actors", "TActorArray", ActorList, nullptr},
    {"NumActors", "Integer", NumActors, nullptr},
    {"Lines", "TIntegerArray", LineList, nullptr},
    {"NumLines", "Integer", LineCount, nullptr},
    FIELD("FloorXOffset", "fixed_t", FloorXOffset),
    FIELD("FloorYOffset", "fixed_t", FloorYOffset),
    FIELD("CeilingXOffset", "fixed_t", CeilingXOffset),
    FIELD("CeilingYOffset", "fixed_t", CeilingYOffset),
    {"MidSector", "!TSector", PS_GetObject<MidSector, &NumSectors>, nullptr},
    {"SlopeSector", "!TSector", PS_GetObject<SlopeSector, &NumSectors>, nullptr},
    {"ID", "Integer", [](TPLNativeCall& call, int32_t sec) { return PS_Return(call, Sector(sec) ? sec : SECTOR_INVALID); },
     nullptr},
    ROTATION("FloorAngle", "angle_t", FloorAngle),
    ROTATION("FloorAngleX", "fixed_t", FloorAngleX),
    ROTATION("FloorAngleY", "fixed_t", FloorAngleY),
    ROTATION("CeilingAngle", "angle_t", CeilingAngle),
    ROTATION("CeilingAngleX", "fixed_t", CeilingAngleX),
    ROTATION("CeilingAngleY", "fixed_t", CeilingAngleY),
    BIT("RippleFloor", flags, SECTOR_RIPPLEFLOOR, false),
    BIT("RippleCeiling", flags, SECTOR_RIPPLECEILING, false),
    BIT("Interpolate", flags, SECTOR_NOINTERPOLATION, true),
    {"Gravity", "fixed_t", PS_GetField<Sector, &sector_t::Gravity, FRACUNIT>, PS_SetField<Sector, &sector_t::Gravity>},
};

#undef FIELD
#undef ROTATION
#undef BIT

// The third value describes the call: o for the object, then a letter for each parameter, and v
// after the colon for no result. MoveZ with its one number is "oi:v", and the slopes have nine i
// for their nine coordinates. It has to change together with the declaration.
const TElementMethod kMethods[] = {
    {"procedure PlaySound(const snd: string);", "PLAYSOUND", "os:v", PlaySound},
    {"procedure MoveZ(const dz: fixed_t);", "MOVEZ", "oi:v", MoveZ},
    {"procedure SetFloorSlope(const x1, y1, z1: fixed_t; const x2, y2, z2: fixed_t; const x3, y3, z3: fixed_t);",
     "SETFLOORSLOPE", "oiiiiiiiii:v", SetSlope<P_SetFloorSlope>},
    {"procedure SetCeilingSlope(const x1, y1, z1: fixed_t; const x2, y2, z2: fixed_t; const x3, y3, z3: fixed_t);",
     "SETCEILINGSLOPE", "oiiiiiiiii:v", SetSlope<P_SetCeilingSlope>},
};

// Holds the address of NumSectors and not its value, because the count changes with the level
// while this table stays.
const TElementClass kClass = {"!TSector", kProperties, kMethods, "!TSectors", "Sector", &NumSectors};

}  // namespace

std::string PS_FlatNameForNum(int32_t num) {
  // The number is checked against both the count and the real size of the table, and the entry for
  // null, before it is used. Each failure gives an empty name.
  if (num < 0 || num >= FlatCount || num >= static_cast<int32_t>(FlatTable.size()) || !FlatTable[num]) return {};
  return char8tostring(FlatTable[num]->name);
}

void PS_AddSectorProcedures(TProcedureList& list) { PS_AddElementFunctions(list, kFunctions); }
// Declaring and binding work from the same kClass, so a row added to kProperties or kMethods
// reaches the compiler and the runtime together. The free functions are a separate table and need
// their own row.
void PS_DeclareSectorMembers(TPLCompiler& compiler) { PS_DeclareElementClass(compiler, kClass); }
void PS_BindSectorMembers(TPSKurnRuntimeClassImporter& importer) { PS_BindElementClass(importer, kClass); }
