/*
 * Builds the script routines for the level's vertexes, sides and lines, mostly by filling the
 * templates of psg_elements.h with a finder and a member pointer. The same routines stand in
 * kFunctions, where a script passes an index, and in the property tables, where it passes an
 * object, so both ways give the same results. The finders read the level tables anew at each call,
 * so registration holds no pointer to an element. Texture fields hold numbers but are read and
 * written by name, through the two conversion functions near the end.
 */
#include "scripting/psg_geometry.h"

#include <vector>

#include "render_soft/core/r_data_names.h"
#include "render_soft/core/r_data_textures.h"
#include "scripting/psg_elements.h"
#include "world/p_level.h"

namespace {

// What PS_TextureNumForName gives for an unknown name. It does not fit the 16-bit texture fields
// of a side, so WallTextureNumber filters it out before a store.
constexpr int32_t TEXTURE_INVALID = 0x7FFFFFFF;

// Line flag bits scripts change.
constexpr uint32_t LINE_BLOCKING = 0x0001;
constexpr uint32_t LINE_BLOCKMONSTERS = 0x0002;
// The game wall flags' bit that scripts call transparent.
constexpr uint32_t WALL_TRANSPARENT = 0x0002;

// The render core's catalogue, asked directly: the installed provider of the
// world may be another.
TRendererTextureNames& Names() {
  // Made on first use and then shared by the lookups in both directions, so it does not depend on
  // the order in which globals are constructed at program start.
  static TRendererTextureNames names;
  return names;
}

// This finder and the ones below are the `Find` arguments of the field templates. Nil makes a
// getter return its default and a setter do nothing, so the routines need no range check of their
// own.
vertex_t* Vertex(int32_t v) { return PS_Element(Vertexes, NumVertexes, v); }
side_t* Side(int32_t sd) { return PS_Element(Sides, NumSides, sd); }
line_t* Line(int32_t ld) { return PS_Element(Lines, NumLines, ld); }

bool IsSide(int32_t sd) { return Side(sd) != nullptr; }

// The line when both its sides are sides of the level; nil otherwise.
line_t* TwoSidedLine(int32_t ld) {
  // Serves as the finder of the setters for transparency and the two blocking flags: on a line
  // that lacks a valid second side they change nothing. The matching getters use Line and so read
  // the bits of one-sided lines too.
  line_t* line = Line(ld);
  return line && IsSide(line->sidenum[0]) && IsSide(line->sidenum[1]) ? line : nullptr;
}

// Lines point at their vertexes, while scripts know them by number, so the pointer is turned back
// into its place in the table.
int32_t VertexIndex(const vertex_t* v) { return PS_IndexOf<vertex_t>(v, Vertexes, NumVertexes, VERTEX_INVALID); }

// The object's own index, or the invalid value.
template <const int32_t* Count>
bool Id(TPLNativeCall& call, int32_t index) {
  // With 3 elements, index 2 gives 2 and index 3 gives 0x7FFFFFFF. An object made from a bad id
  // therefore reports the invalid value as its ID instead of a number that looks usable.
  return PS_Return(call, index >= 0 && index < *Count ? index : 0x7FFFFFFF);
}
// Makes the object for a call such as TVertex(id): id 0 gives the value 1, from which a later
// property access gets index 0 again.
template <const int32_t* Count>
bool Object(TPLNativeCall& call, int32_t index) {
  call.ReturnObject(PS_ElementObject(index, *Count));
  return true;
}
// Tests the index as the script passed it, so a negative number or one equal to the count is
// false.
template <const int32_t* Count>
bool IsValid(TPLNativeCall& call, int32_t index) {
  return PS_Return(call, index >= 0 && index < *Count);
}
template <const int32_t* Count>
bool CountOf(TPLNativeCall& call, int32_t) {
  return PS_Return(call, *Count);
}

// A wall texture's number; -1 for a name that changes nothing.
int32_t WallTextureNumber(const std::string& name) {
  // The empty name and "-" give 0, which a setter stores to take the texture off. An unknown name
  // becomes -1, which PS_SetName skips; 0x7FFFFFFF would pass its n >= 0 test and be cut to 16
  // bits as -1.
  const int32_t n = PS_TextureNumForName(name);
  return n == TEXTURE_INVALID ? -1 : n;
}

// Picks the getter for one 16-bit texture field at compile time, so each table entry below is a
// plain function pointer.
template <int16_t side_t::*Field>
constexpr TElementFn GetTexture = PS_GetName<Side, Field, PS_TextureNameForNum>;
template <int16_t side_t::*Field>
constexpr TElementFn SetTexture = PS_SetName<Side, Field, WallTextureNumber>;

// This function and the Line ones below share the shape that PS_GetIndex and PS_GetObject expect.
// A plain function hands the index on as it is, a property turns it into index + 1. The invalid
// value lies beyond the count and so becomes the invalid object.
int32_t SideSector(int32_t sd) {
  const side_t* side = Side(sd);
  return side ? PS_SectorIndex(side->Sector) : SECTOR_INVALID;
}

int32_t LineVertex1(int32_t ld) { return Line(ld) ? VertexIndex(Line(ld)->Vertex1) : VERTEX_INVALID; }
int32_t LineVertex2(int32_t ld) { return Line(ld) ? VertexIndex(Line(ld)->Vertex2) : VERTEX_INVALID; }
// The stored side number is passed on without a range check. If a line holds -1 for its back side,
// GetLineBackSide returns -1, while the property BackSide gives the invalid object 0x7FFFFFFF.
int32_t LineFrontSide(int32_t ld) { return Line(ld) ? Line(ld)->sidenum[0] : SIDE_INVALID; }
int32_t LineBackSide(int32_t ld) { return Line(ld) ? Line(ld)->sidenum[1] : SIDE_INVALID; }
int32_t LineFrontSector(int32_t ld) { return Line(ld) ? PS_SectorIndex(Line(ld)->FrontSector) : SECTOR_INVALID; }
// A line whose BackSector is nil gives SECTOR_INVALID, through the nil test in PS_IndexOf.
int32_t LineBackSector(int32_t ld) { return Line(ld) ? PS_SectorIndex(Line(ld)->BackSector) : SECTOR_INVALID; }

// The parameter is the tag, not an index: IndexNative passes on the first argument, whatever it
// means to the routine.
bool FindLinesFromTag(TPLNativeCall& call, int32_t tag) {
  std::vector<uint64_t> found;
  // Collects the matches in rising line order. Without a level the loop does not start and the
  // array stays empty; tag 0 matches the lines whose Tag is 0.
  for (int32_t i = 0; Lines && i < NumLines; i++)
    if (Lines[i].Tag == tag) found.push_back(static_cast<uint32_t>(i));
  // Cells are gathered as 64-bit values, while the script array has 4-byte integers, hence the
  // element size. The result is handed up because making the array can fail.
  return call.ReturnCells(found, sizeof(int32_t));
}

// The texture a name gives when it is a wall texture; nil otherwise.
const texture_t* WallTexture(const std::string& name) {
  // Number 0 is left out because it stands for "no texture", and the value for an unknown name
  // fails the upper bounds. Both the count and the table's size are tested, so the index stays
  // inside whichever is smaller.
  const int32_t n = PS_TextureNumForName(name);
  return n >= 1 && n < TextureCount && n < static_cast<int32_t>(TextureTable.size()) ? &TextureTable[n] : nullptr;
}

template <int16_t texture_t::*Field>
bool TextureSize(TPLNativeCall& call, int32_t) {
  // The texture name is argument 0, so the index passed in is ignored. A name that is no wall
  // texture has the size 0.
  const texture_t* texture = WallTexture(call.Str(0));
  return PS_Return(call, texture ? texture->*Field : 0);
}

// False for "" and "-" too, although the texture setters accept both.
bool IsValidTexture(TPLNativeCall& call, int32_t) { return PS_Return(call, WallTexture(call.Str(0)) != nullptr); }

// A declaration has to fit its routine: the element comes first and the new value second, since
// the setters read argument 1. The entries that name a class are written as procedures and get
// their result type from that class in PS_AddElementFunctions.
const TElementFunction kFunctions[] = {
    {"procedure TVertex(const id: Integer);", Object<&NumVertexes>, "!TVertex"},
    {"function GetVertexX(const v: integer): fixed_t;", PS_GetField<Vertex, &vertex_t::x>, nullptr},
    {"function GetVertexY(const v: integer): fixed_t;", PS_GetField<Vertex, &vertex_t::y>, nullptr},
    {"function IsValidVertex(const v: Integer): boolean;", IsValid<&NumVertexes>, nullptr},
    {"function GetVertexCount: Integer;", CountOf<&NumVertexes>, nullptr},
    {"procedure TSide(const id: Integer);", Object<&NumSides>, "!TSide"},
    {"function GetSideTextureOffset(const sd: Integer): fixed_t;", PS_GetField<Side, &side_t::TextureOffset>, nullptr},
    {"procedure SetSideTextureOffset(const sd: Integer; const offs: fixed_t);", PS_SetField<Side, &side_t::TextureOffset>,
     nullptr},
    {"function GetSideRowOffset(const sd: Integer): fixed_t;", PS_GetField<Side, &side_t::RowOffset>, nullptr},
    {"procedure SetSideRowOffset(const sd: Integer; const offs: fixed_t);", PS_SetField<Side, &side_t::RowOffset>, nullptr},
    {"function GetSideTopTexture(const sd: Integer): string;", GetTexture<&side_t::TopTexture>, nullptr},
    {"procedure SetSideTopTexture(const sd: Integer; const tex: string);", SetTexture<&side_t::TopTexture>, nullptr},
    {"function GetSideBottomTexture(const sd: Integer): string;", GetTexture<&side_t::BottomTexture>, nullptr},
    {"procedure SetSideBottomTexture(const sd: Integer; const tex: string);", SetTexture<&side_t::BottomTexture>, nullptr},
    {"function GetSideMiddleTexture(const sd: Integer): string;", GetTexture<&side_t::MiddleTexture>, nullptr},
    {"procedure SetSideMiddleTexture(const sd: Integer; const tex: string);", SetTexture<&side_t::MiddleTexture>, nullptr},
    {"function GetSideSector(const sd: Integer): integer;", PS_GetIndex<SideSector>, nullptr},
    {"function IsValidSide(const sd: Integer): boolean;", IsValid<&NumSides>, nullptr},
    {"function GetSideCount: Integer;", CountOf<&NumSides>, nullptr},
    {"procedure TLine(const id: Integer);", Object<&NumLines>, "!TLine"},
    {"function GetLineVertex1(const ld: Integer): integer;", PS_GetIndex<LineVertex1>, nullptr},
    {"function GetLineVertex2(const ld: Integer): integer;", PS_GetIndex<LineVertex2>, nullptr},
    {"function GetLineDX(const ld: Integer): fixed_t;", PS_GetField<Line, &line_t::dx>, nullptr},
    {"function GetLineDY(const ld: Integer): fixed_t;", PS_GetField<Line, &line_t::dy>, nullptr},
    {"function GetLineSpecial(const ld: Integer): integer;", PS_GetField<Line, &line_t::Special>, nullptr},
    {"procedure SetLineSpecial(const ld: Integer; const special: integer);", PS_SetField<Line, &line_t::Special>, nullptr},
    {"function GetLineTag(const ld: Integer): integer;", PS_GetField<Line, &line_t::Tag>, nullptr},
    {"procedure SetLineTag(const ld: Integer; const tag: integer);", PS_SetField<Line, &line_t::Tag>, nullptr},
    {"function GetLineTransparent(const ld: Integer): Boolean;", PS_GetBit<Line, &line_t::wallflags, WALL_TRANSPARENT>,
     nullptr},
    {"procedure SetLineTransparent(const ld: Integer; const x: Boolean);",
     PS_SetBit<TwoSidedLine, &line_t::wallflags, WALL_TRANSPARENT>, nullptr},
    {"function GetLineIsBlocking(const ld: Integer): Boolean;", PS_GetBit<Line, &line_t::flags, LINE_BLOCKING>, nullptr},
    {"procedure SetLineIsBlocking(const ld: Integer; const x: Boolean);",
     PS_SetBit<TwoSidedLine, &line_t::flags, LINE_BLOCKING>, nullptr},
    {"function GetLineIsBlockingMonsters(const ld: Integer): Boolean;",
     PS_GetBit<Line, &line_t::flags, LINE_BLOCKMONSTERS>, nullptr},
    {"procedure SetLineIsBlockingMonsters(const ld: Integer; const x: Boolean);",
     PS_SetBit<TwoSidedLine, &line_t::flags, LINE_BLOCKMONSTERS>, nullptr},
    {"function GetLineTriggerScripts(const ld: Integer): Boolean;",
     PS_GetBit<Line, &line_t::flags, static_cast<uint32_t>(ML_SCRIPTTRIGGER)>, nullptr},
    {"procedure SetLineTriggerScripts(const ld: Integer; const x: Boolean);",
     PS_SetBit<Line, &line_t::flags, static_cast<uint32_t>(ML_SCRIPTTRIGGER)>, nullptr},
    {"function PS_GetLineHealth(const ld: Integer): Integer;", PS_GetField<Line, &line_t::wallhitpoints>, nullptr},
    {"procedure PS_SetLineHealth(const ld: Integer; const h: integer);", PS_SetField<Line, &line_t::wallhitpoints>,
     nullptr},
    {"function GetLineFrontSide(const ld: Integer): integer;", PS_GetIndex<LineFrontSide>, nullptr},
    {"function GetLineBackSide(const ld: Integer): integer;", PS_GetIndex<LineBackSide>, nullptr},
    {"function GetLineFrontSector(const ld: Integer): integer;", PS_GetIndex<LineFrontSector>, nullptr},
    {"function GetLineBackSector(const ld: Integer): integer;", PS_GetIndex<LineBackSector>, nullptr},
    {"function IsValidLine(const ld: Integer): boolean;", IsValid<&NumLines>, nullptr},
    {"function GetLineCount: Integer;", CountOf<&NumLines>, nullptr},
    {"function FindLinesFromTag(const tag: integer): TIntegerArray;", FindLinesFromTag, nullptr},
    {"function GetTextureWidth(const tex: string): Integer;", TextureSize<&texture_t::width>, nullptr},
    {"function GetTextureHeight(const tex: string): Integer;", TextureSize<&texture_t::height>, nullptr},
    {"function IsValidTexture(const tex: string): boolean;", IsValidTexture, nullptr},
};

// X and Y are declared Integer here and fixed_t in the functions. Both types get the signature
// letter 'i' and the value is the same raw number.
const TElementProperty kVertexProperties[] = {
    {"X", "Integer", PS_GetField<Vertex, &vertex_t::x>, nullptr},
    {"Y", "Integer", PS_GetField<Vertex, &vertex_t::y>, nullptr},
    {"ID", "Integer", Id<&NumVertexes>, nullptr},
};

// Sector yields an object where GetSideSector yields an index: for sector 5 the property gives 6
// and the function 5.
const TElementProperty kSideProperties[] = {
    {"TextureOffset", "fixed_t", PS_GetField<Side, &side_t::TextureOffset>, PS_SetField<Side, &side_t::TextureOffset>},
    {"RowOffset", "fixed_t", PS_GetField<Side, &side_t::RowOffset>, PS_SetField<Side, &side_t::RowOffset>},
    {"TopTexture", "string", GetTexture<&side_t::TopTexture>, SetTexture<&side_t::TopTexture>},
    {"BottomTexture", "string", GetTexture<&side_t::BottomTexture>, SetTexture<&side_t::BottomTexture>},
    {"MiddleTexture", "string", GetTexture<&side_t::MiddleTexture>, SetTexture<&side_t::MiddleTexture>},
    {"Sector", "!TSector", PS_GetObject<SideSector, &NumSectors>, nullptr},
    {"ID", "Integer", Id<&NumSides>, nullptr},
};

// Only the entries with a second routine can be written. The ends, deltas, sides and sectors of a
// line are read only, so scripts cannot bring them out of step with each other.
const TElementProperty kLineProperties[] = {
    {"Vertex1", "!TVertex", PS_GetObject<LineVertex1, &NumVertexes>, nullptr},
    {"Vertex2", "!TVertex", PS_GetObject<LineVertex2, &NumVertexes>, nullptr},
    {"DX", "fixed_t", PS_GetField<Line, &line_t::dx>, nullptr},
    {"DY", "fixed_t", PS_GetField<Line, &line_t::dy>, nullptr},
    {"Special", "Integer", PS_GetField<Line, &line_t::Special>, PS_SetField<Line, &line_t::Special>},
    {"Tag", "Integer", PS_GetField<Line, &line_t::Tag>, PS_SetField<Line, &line_t::Tag>},
    {"Transparent", "Boolean", PS_GetBit<Line, &line_t::wallflags, WALL_TRANSPARENT>,
     PS_SetBit<TwoSidedLine, &line_t::wallflags, WALL_TRANSPARENT>},
    {"IsBlocking", "Boolean", PS_GetBit<Line, &line_t::flags, LINE_BLOCKING>,
     PS_SetBit<TwoSidedLine, &line_t::flags, LINE_BLOCKING>},
    {"IsBlockingMonsters", "Boolean", PS_GetBit<Line, &line_t::flags, LINE_BLOCKMONSTERS>,
     PS_SetBit<TwoSidedLine, &line_t::flags, LINE_BLOCKMONSTERS>},
    {"TriggerScripts", "Boolean", PS_GetBit<Line, &line_t::flags, static_cast<uint32_t>(ML_SCRIPTTRIGGER)>,
     PS_SetBit<Line, &line_t::flags, static_cast<uint32_t>(ML_SCRIPTTRIGGER)>},
    {"Health", "Integer", PS_GetField<Line, &line_t::wallhitpoints>, PS_SetField<Line, &line_t::wallhitpoints>},
    {"FrontSide", "!TSide", PS_GetObject<LineFrontSide, &NumSides>, nullptr},
    {"BackSide", "!TSide", PS_GetObject<LineBackSide, &NumSides>, nullptr},
    {"FrontSector", "!TSector", PS_GetObject<LineFrontSector, &NumSectors>, nullptr},
    {"BackSector", "!TSector", PS_GetObject<LineBackSector, &NumSectors>, nullptr},
    {"ID", "Integer", Id<&NumLines>, nullptr},
};

// !TLine has properties of the types !TVertex and !TSide, so it stands after both; the classes are
// declared one by one in this order.
const TElementClass kClasses[] = {
    {"!TVertex", kVertexProperties, {}, "!TVertexes", "Vertex", &NumVertexes},
    {"!TSide", kSideProperties, {}, "!TSides", "Side", &NumSides},
    {"!TLine", kLineProperties, {}, "!TLines", "Line", &NumLines},
};

}  // namespace

std::string PS_TextureNameForNum(int32_t num) {
  if (num == TEXTURE_INVALID) return {};
  std::string name = Names().TextureNameForNum(num);
  // Cuts the name at its first zero, so that an eight-character field holding "AB" and six zeros
  // gives "AB" and compares equal to a plain string.
  name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
  // "-" is given out as the empty name. Writing that back through a setter stores 0, so a wall
  // without a texture survives a read and a write.
  return name == "-" ? std::string() : name;
}

int32_t PS_TextureNumForName(const std::string& name) {
  // Answered before the catalogue is asked, so "no texture" does not depend on what it holds.
  if (name.empty() || name == "-") return 0;
  const int32_t n = Names().FindTextureNumForName(name);
  // Any negative answer becomes the one invalid value, so callers compare with TEXTURE_INVALID and
  // not with -1.
  return n < 0 ? TEXTURE_INVALID : n;
}

void PS_AddGeometryProcedures(TProcedureList& list) { PS_AddElementFunctions(list, kFunctions); }

// Walks the same kClasses as PS_BindGeometryMembers, so a property added to a table is both
// declared and bound.
void PS_DeclareGeometryMembers(TPLCompiler& compiler) {
  for (const TElementClass& cls : kClasses) PS_DeclareElementClass(compiler, cls);
}

void PS_BindGeometryMembers(TPSKurnRuntimeClassImporter& importer) {
  for (const TElementClass& cls : kClasses) PS_BindElementClass(importer, cls);
}
