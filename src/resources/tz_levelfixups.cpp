/*
 * Works out which releases a level's CRC-32 text matches and patches that level by record number
 * or map position. One entry point edits the game records before conversion, so the converter
 * works from the changed values; the other edits the converted records afterwards, through a table
 * of release, level name and function. Both read the release flags and the name held in the level
 * state. Record numbers are positions in the lists, so a change to the order in which the
 * converter emits records would move the targets. Helpers that take a record number check that it
 * exists before they touch it.
 */
#include "resources/tz_levelfixups.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Base/m_strings.h"
#include "resources/m_lebytes.h"

namespace {

// CRC-32 texts of the level resources of three releases of the data file.
struct TLevelCRCs {
  const char* level;
  // Index 0 stands for release 1. Releases with the same resource repeat its text, so one CRC can
  // match several entries: E1M3 shares its text between releases 1 and 2.
  const char* crc[3];
};

// Keep these texts in upper case, because the lookup raises only the incoming text before it
// compares. A level name without a row matches no release.
constexpr TLevelCRCs kLevelCRCs[] = {
    {"E1M1", {"508E903B", "9332AD1B", "1E621ABE"}}, {"E1M2", {"6456995C", "BC330015", "59B387AD"}},
    {"E1M3", {"4FCE4AC0", "4FCE4AC0", "D29684C0"}}, {"E1M4", {"D341760C", "D341760C", "D341760C"}},
    {"E1M5", {"EE73818A", "EE73818A", "6BAF74A2"}}, {"E1M6", {"827D20E4", "827D20E4", "827D20E4"}},
    {"E1M7", {"D30FD83B", "D30FD83B", "D30FD83B"}}, {"E1M8", {"66256496", "66256496", "5B4C0E64"}},
    {"E1M9", {"CB48D934", "CB48D934", "CB48D934"}}, {"E2M1", {"5351174C", "5351174C", "5351174C"}},
    {"E2M2", {"A89AA971", "A89AA971", "A89AA971"}}, {"E2M3", {"C48C5B0E", "5677AFB0", "76FC4E82"}},
    {"E2M4", {"7CD6BAA6", "469F7BB3", "3E7EFCC7"}}, {"E2M5", {"39D60BA5", "39D60BA5", "39D60BA5"}},
    {"E2M6", {"A01810C0", "A01810C0", "A01810C0"}}, {"E2M7", {"3BD5E170", "3BD5E170", "3BD5E170"}},
    {"E2M8", {"91FF1A54", "91FF1A54", "91FF1A54"}}, {"E2M9", {"0A65F0FA", "0A65F0FA", "D014181F"}},
    {"E3M1", {"0F790FDC", "0F790FDC", "0F790FDC"}}, {"E3M2", {"51B675E4", "51B675E4", "51B675E4"}},
    {"E3M3", {"0D288E2B", "0D288E2B", "0D288E2B"}}, {"E3M4", {"86B0E033", "86B0E033", "86B0E033"}},
    {"E3M5", {"F948451E", "F948451E", "714EF22B"}}, {"E3M6", {"3020CCF0", "3020CCF0", "5B73AC44"}},
    {"E3M7", {"18F8424C", "18F8424C", "18F8424C"}}, {"E3M8", {"100FEEFD", "100FEEFD", "8FE243CD"}},
    {"E3M9", {"6EDAD08A", "6EDAD08A", "6EDAD08A"}},
};

constexpr int16_t ML_BLOCKING = 0x0001;
constexpr int16_t ML_TWOSIDED = 0x0004;
constexpr int16_t THING_MARKER = 1204;
// A byte offset inside an action record, not a value to store.
constexpr int32_t ACTION_STARTED = 1;

template <class T>
bool Has(const std::vector<T>& records, int32_t n) {
  // Negative numbers are rejected too; cast to an index they would become huge.
  return n >= 0 && n < static_cast<int32_t>(records.size());
}

// The game-record edits ------------------------------------------------------

void RaiseCeiling(tzlevelstate_t& s, int32_t sector, bool nodes) {
  if (!Has(s.level.sectors, sector)) return;
  tzsector_t& g = s.level.sectors[sector];
  // With nodes set, the three slope node heights are raised, otherwise the single flat height. The
  // node sum is unsigned so that a height near the 32-bit limit wraps, as signed overflow is
  // undefined.
  if (nodes)
    for (int32_t& h : g.ceilingheights) h = static_cast<int32_t>(static_cast<uint32_t>(h) + 64);
  else
    g.ceilingheight = static_cast<int16_t>(g.ceilingheight + 64);
}

// The output-record edits ----------------------------------------------------

void CeilingHeight(tzlevelstate_t& s, int32_t sector, int16_t height) {
  // Sets an absolute height in the converted sector, unlike RaiseCeiling, which adds to the game
  // record.
  if (Has(s.sectors, sector)) s.sectors[sector].ceilingheight = height;
}

void CeilingSky(tzlevelstate_t& s, int32_t sector) {
  if (Has(s.sectors, sector)) s.sectors[sector].ceilingflat = "F_SKY1";
}

void SideOffset(tzlevelstate_t& s, int32_t side, int16_t offset) {
  if (Has(s.sidedefs, side)) s.sidedefs[side].textureoffset = offset;
}

void LineFlag(tzlevelstate_t& s, int32_t line, int16_t flag) {
  // The flag is OR-ed in, so the line keeps its other flags and setting one twice changes nothing.
  if (Has(s.linedefs, line)) s.linedefs[line].flags = static_cast<int16_t>(s.linedefs[line].flags | flag);
}

// Empties one sector into another by changing the sidedefs. The old sector record stays in the
// list, so the numbers of the sectors after it do not shift.
void RepointSides(tzlevelstate_t& s, int32_t from, int32_t to) {
  if (!Has(s.sectors, to)) return;
  for (tzmapsidedef_t& side : s.sidedefs)
    if (side.sector == from) side.sector = static_cast<uint16_t>(to);
}

// The side of a linedef slot, nil when there is none.
tzmapsidedef_t* LineSide(tzlevelstate_t& s, int32_t line, int32_t slot) {
  if (!Has(s.linedefs, line)) return nullptr;
  const uint16_t side = s.linedefs[line].sidenum[slot];
  // The pointer goes into the sidedef vector and is valid only until a sidedef is added, so use it
  // at once.
  return side != TZ_NOSIDE && Has(s.sidedefs, side) ? &s.sidedefs[side] : nullptr;
}

// Linear search. If several vertices share the position, the lowest number is returned; -1 means
// there is none.
int32_t FindVertex(const tzlevelstate_t& s, int32_t x, int32_t y) {
  for (size_t i = 0; i < s.vertexes.size(); i++)
    if (s.vertexes[i].x == x && s.vertexes[i].y == y) return static_cast<int32_t>(i);
  return -1;
}

// Changes the coordinates in place for each vertex on the spot. Vertex numbers stay the same, so
// the linedefs that use them follow along.
void MoveVertex(tzlevelstate_t& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (tzmapvertex_t& v : s.vertexes)
    if (v.x == x1 && v.y == y1) v = {static_cast<int16_t>(x2), static_cast<int16_t>(y2)};
}

// Every linedef end on (x1, y1) goes to the vertex at (x2, y2).
void MergeVertex(tzlevelstate_t& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t target = FindVertex(s, x2, y2);
  // Without a target vertex the lines stay as they are. Unlike MoveVertex, this changes which
  // vertex a line uses; the old vertex stays in the list, so no number shifts.
  if (target < 0) return;
  for (tzmaplinedef_t& line : s.linedefs)
    for (uint16_t* end : {&line.v1, &line.v2})
      if (Has(s.vertexes, *end) && s.vertexes[*end].x == x1 && s.vertexes[*end].y == y1)
        *end = static_cast<uint16_t>(target);
}

// One record goes to each of the two lists, so things and rthings grow in step.
void AddMarkerThing(tzlevelstate_t& s, int32_t x, int32_t y) {
  s.things.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), 0, THING_MARKER, 7});
  s.rthings.push_back({{0, 0, 0, -1, -1}});
}

// One marker thing at the middle of each of the parts of about 64 units.
void ThingRow(tzlevelstate_t& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The squares of map coordinates sum exactly in a double: one rounding, in sqrt.
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Adding 0.4999 before rounding makes this nearly a round-up, while exact multiples of 64 are
  // not bumped to one more part. Length 64 gives 1.4999 and 1 part, 65 gives about 1.516 and 2
  // parts, 128 gives 2.4999 and 2 parts. A zero length still gives one marker.
  const int32_t parts = std::max(1, static_cast<int32_t>(std::round(length / 64 + 0.4999)));
  for (int32_t i = 0; i < parts; i++) {
    // Both ends of a part are computed from the whole line, so integer rounding does not add up
    // along the row. From x 0 to 128 in 2 parts, the parts are 0 to 64 and 64 to 128, with markers
    // at 32 and 96.
    const int32_t ax = x1 + (x2 - x1) * i / parts, ay = y1 + (y2 - y1) * i / parts;
    const int32_t bx = x1 + (x2 - x1) * (i + 1) / parts, by = y1 + (y2 - y1) * (i + 1) / parts;
    AddMarkerThing(s, (ax + bx) / 2, (ay + by) / 2);
  }
}

// Fills a and b only when the line and both of its vertices exist; on false they are untouched and
// must not be read.
bool LineEnds(const tzlevelstate_t& s, int32_t line, tzmapvertex_t& a, tzmapvertex_t& b) {
  if (!Has(s.linedefs, line)) return false;
  const tzmaplinedef_t& l = s.linedefs[line];
  if (!Has(s.vertexes, l.v1) || !Has(s.vertexes, l.v2)) return false;
  a = s.vertexes[l.v1];
  b = s.vertexes[l.v2];
  return true;
}

void ThingRowAlong(tzlevelstate_t& s, int32_t line) {
  tzmapvertex_t a, b;
  if (LineEnds(s, line, a, b)) ThingRow(s, a.x, a.y, b.x, b.y);
}

// Compares distances without a root. 64 bits are needed: two 16-bit coordinates can differ by
// 65535, whose square does not fit in 32 bits.
int64_t Distance2(const tzmapvertex_t& a, const tzmapvertex_t& b) {
  const int64_t dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Along the middle between two facing linedefs.
void ThingRowBetween(tzlevelstate_t& s, int32_t first, int32_t second) {
  tzmapvertex_t a1, a2, b1, b2;
  if (!LineEnds(s, first, a1, a2) || !LineEnds(s, second, b1, b2)) return;
  // Facing lines often run in opposite directions, so the ends are paired by distance first. For
  // (0,0)-(128,0) and (128,64)-(0,64), the squares are 4096 against 20480, the ends are swapped
  // and the row runs from (0,32) to (128,32). Unswapped, both midpoints would fall on (64,32).
  if (Distance2(a1, b2) < Distance2(a1, b1)) std::swap(b1, b2);
  ThingRow(s, (a1.x + b1.x) / 2, (a1.y + b1.y) / 2, (a2.x + b2.x) / 2, (a2.y + b2.y) / 2);
}

// Here front is a sidedef number, not a sector, and several lines may share it. The flags must
// change with the sides: 0x0006 becomes 0x0003, two-sided off and blocking on.
void MakeOneSided(tzlevelstate_t& s, int32_t line, uint16_t front) {
  if (!Has(s.linedefs, line)) return;
  tzmaplinedef_t& l = s.linedefs[line];
  l.sidenum[0] = front;
  l.sidenum[1] = TZ_NOSIDE;
  l.flags = static_cast<int16_t>((l.flags & ~ML_TWOSIDED) | ML_BLOCKING);
}

// One-sided on its own front side, which shows its lower texture in the middle.
void MakeOneSidedLower(tzlevelstate_t& s, int32_t line) {
  if (!Has(s.linedefs, line)) return;
  MakeOneSided(s, line, s.linedefs[line].sidenum[0]);
  if (tzmapsidedef_t* side = LineSide(s, line, 0)) side->middle = side->lower;
}

// Things are found by position, so all things on the spot move together. A later call that names
// the new position would move them again.
void MoveThing(tzlevelstate_t& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (tzmapthing_t& t : s.things)
    if (t.x == x1 && t.y == y1) {
      t.x = static_cast<int16_t>(x2);
      t.y = static_cast<int16_t>(y2);
    }
}

void ReAddWall(tzlevelstate_t& s, int32_t wall, int32_t dx, int32_t dy) {
  if (!Has(s.level.walls, wall)) return;
  // Works on a copy, so the stored game wall keeps its coordinates and the shifted one is handed
  // over as an additional wall.
  tzwall_t shifted = s.level.walls[wall];
  shifted.x1 += dx;
  shifted.y1 += dy;
  shifted.x2 += dx;
  shifted.y2 += dy;
  TZ_LevelAddWall(s, shifted);
}

// The offset counts bytes from the start of the 168-byte action record, so 40 and up lies in the
// parameters. Action 273 with offset 48 writes at byte 273 * 168 + 48 = 45912.
void SetAction16(tzlevelstate_t& s, int32_t action, int32_t offset, int32_t value) {
  if (action < 0 || action >= s.level.ActionCount()) return;
  PutLE16(s.level.actions.data() + static_cast<size_t>(action) * TZ_ACTIONSIZE + offset, value);
}

void StartAction(tzlevelstate_t& s, int32_t action) {
  if (action < 0 || action >= s.level.ActionCount()) return;
  s.level.actions[static_cast<size_t>(action) * TZ_ACTIONSIZE + ACTION_STARTED] = 1;
}

// A two-sided linedef of special 244 with one untextured side of the sector on both sides.
void AddSpecialLines(tzlevelstate_t& s, int32_t sector, std::initializer_list<std::array<int16_t, 4>> lines) {
  if (!Has(s.sectors, sector)) return;
  tzmapsidedef_t side{0, 0, "-", "-", "-", static_cast<uint16_t>(sector)};
  s.sidedefs.push_back(side);
  // Taken right after the push, so it names the new sidedef. Both slots of every line below share
  // it, which keeps the same sector on both sides.
  const uint16_t number = static_cast<uint16_t>(s.sidedefs.size() - 1);
  for (const auto& p : lines) {
    tzmaplinedef_t l{};
    l.v1 = static_cast<uint16_t>(TZ_LevelVertex(s, p[0], p[1]));
    l.v2 = static_cast<uint16_t>(TZ_LevelVertex(s, p[2], p[3]));
    l.flags = ML_TWOSIDED;
    l.special = 244;
    l.tag = 1;
    l.sidenum[0] = number;
    l.sidenum[1] = number;
    s.linedefs.push_back(l);
  }
}

// Release 1 ------------------------------------------------------------------

void FixE2M4Release1(tzlevelstate_t& s) {
  CeilingHeight(s, 48, 1312);
  CeilingHeight(s, 49, 1312);
}

void FixE3M6Release1(tzlevelstate_t& s) { CeilingHeight(s, 62, 1408); }

// Release 2 ------------------------------------------------------------------

void FixE1M1Release2(tzlevelstate_t& s) {
  RepointSides(s, 206, 0);
  RepointSides(s, 211, 212);
}

// Release 3 ------------------------------------------------------------------

void FixE1M1Release3(tzlevelstate_t& s) {
  // These rows read the line ends and only append things, so the side and flag edits below do not
  // affect them.
  for (int32_t line : {172, 198, 146, 269}) ThingRowAlong(s, line);
  // Only one release's fix-ups run for a level, so what release 2 also needs must be called from
  // here.
  FixE1M1Release2(s);
  for (int32_t line : {44, 45, 639}) LineFlag(s, line, 0x0001);
  for (int32_t line : {1, 3, 4, 5, 6, 41, 44, 45, 48, 47, 49, 379, 632, 636, 639}) LineFlag(s, line, 0x1000);
}

void FixE1M2Release3(tzlevelstate_t& s) {
  // Four single markers at the corners of a rectangle 320 units wide and 64 high.
  for (const auto& [x, y] : {std::pair{-28735, -1376}, {-28735, -1312}, {-28415, -1376}, {-28415, -1312}})
    AddMarkerThing(s, x, y);
  for (int32_t line : {103, 108, 107, 113, 112, 116, 118}) ThingRowAlong(s, line);
  for (int32_t line : {104, 106, 109, 111, 115, 117, 401, 449}) LineFlag(s, line, 0x1000);
  SetAction16(s, 273, 48, 528);
}

void FixE1M5Release3(tzlevelstate_t& s) { SideOffset(s, 413, -16); }

void FixE1M6Release3(tzlevelstate_t& s) {
  MoveVertex(s, -27583, -2624, -27584, -2592);
  MoveVertex(s, -27583, -2560, -27584, -2560);
  MoveVertex(s, -27583, -2688, -27584, -2688);
  MoveVertex(s, -27583, -2752, -27584, -2752);
  SideOffset(s, 758, 42);
  SideOffset(s, 1365, 0);
  ThingRowBetween(s, 427, 431);
}

void FixE1M7Release3(tzlevelstate_t& s) {
  CeilingSky(s, 37);
  MoveVertex(s, -31103, -2496, -31040, -2528);
  MoveVertex(s, -31103, -640, -31040, -640);
  SideOffset(s, 1800, -32);
}

void FixE1M9Release3(tzlevelstate_t& s) {
  CeilingHeight(s, 18, 704);
  CeilingHeight(s, 172, 704);
}

void FixE2M1Release3(tzlevelstate_t& s) {
  RepointSides(s, 64, 65);
  for (int32_t side : {247, 248, 268, 269}) SideOffset(s, side, 0);
}

void FixE2M3Release3(tzlevelstate_t& s) {
  SideOffset(s, 329, 0);
  SideOffset(s, 330, 0);
}

void FixE2M4Release3(tzlevelstate_t& s) {
  SideOffset(s, 529, 0);
  MergeVertex(s, 1473, -1344, 1537, -1344);
  FixE2M4Release1(s);
}

void FixE2M5Release3(tzlevelstate_t& s) {
  RepointSides(s, 2, 1);
  CeilingHeight(s, 140, 768);
  CeilingSky(s, 160);
}

void FixE2M7Release3(tzlevelstate_t& s) {
  RepointSides(s, 102, 52);
  MergeVertex(s, -19135, -4096, -19135, -4160);
  // Slot 1 is the back side; its upper texture is replaced by its own lower one.
  if (tzmapsidedef_t* back = LineSide(s, 19, 1)) back->upper = back->lower;
}

void FixE3M1Release3(tzlevelstate_t& s) {
  if (!Has(s.linedefs, 45)) return;
  // Read once up front, as the six lines all take this one sidedef and give up their own front and
  // back.
  const uint16_t front = s.linedefs[45].sidenum[0];
  for (int32_t line : {31, 37, 39, 43, 85, 86}) MakeOneSided(s, line, front);
}

void FixE3M2Release3(tzlevelstate_t& s) {
  MergeVertex(s, 10112, -4160, 10176, -4160);
  MergeVertex(s, 13120, -4160, 13056, -4160);
  for (int32_t wall : {184, 429, 534, 665, 665, 536, 538, 535, 537}) ReAddWall(s, wall, -32769, -4096);
  for (int32_t wall : {573, 610, 570, 574, 609}) ReAddWall(s, wall, 32769, 4096);
  for (int32_t sector : {291, 292, 293, 295}) CeilingSky(s, sector);
  CeilingHeight(s, 323, 1280);
  CeilingHeight(s, 324, 1280);
  MakeOneSidedLower(s, 1174);
  if (Has(s.linedefs, 1169)) {
    tzmaplinedef_t& l = s.linedefs[1169];
    // Turns the line around: its ends are swapped and its back side becomes the front. This has to
    // come before MakeOneSidedLower, which clears the back slot and copies the lower texture of
    // whichever side is then in front.
    std::swap(l.v1, l.v2);
    l.sidenum[0] = l.sidenum[1];
    MakeOneSidedLower(s, 1169);
  }
  // Adds one text line to the rmap for each of these linedefs that the level has, with its number
  // in the text.
  for (int32_t line : {184, 429, 534, 665, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175})
    if (Has(s.linedefs, line)) s.rmap.Add("wallid " + std::to_string(line) + " LINEBRIEFINGIGNORE");
  LineFlag(s, 537, 0x0002);
  LineFlag(s, 609, 0x0002);
  MoveThing(s, 14200, -1506, 13120, -544);
  MoveThing(s, 14823, -1501, 13248, -256);
  MoveThing(s, -17140, -5602, -14208, -4576);
  MoveThing(s, -16380, -5576, -13856, -4576);
  MoveThing(s, -16180, -5610, -13888, -5472);
  MoveThing(s, -15860, -5610, -12640, -5472);
  for (int32_t slot : {0, 1})
    if (tzmapsidedef_t* side = LineSide(s, 609, slot)) side->upper = side->lower = "TZXW0194";
  if (tzmapsidedef_t* side = LineSide(s, 1174, 0)) side->upper = side->middle = side->lower = "TZXW0194";
  // Each group of four numbers is x1, y1, x2, y2 of one line. The lines go to the end of the list,
  // so existing linedef numbers stay valid.
  AddSpecialLines(s, 142, {{15393, -1345, 15393, -1663}, {-17376, -5759, -17376, -5441}});
  for (int32_t action : {67, 68, 69}) StartAction(s, action);
}

void FixE3M3Release3(tzlevelstate_t& s) {
  // Without sector 48 nothing is changed, since the sides would otherwise refer to a sector that
  // is not there.
  if (!Has(s.sectors, 48)) return;
  for (int32_t line : {320, 321, 587, 590})
    if (tzmapsidedef_t* side = LineSide(s, line, 0)) side->sector = 48;
}

void FixE3M7Release3(tzlevelstate_t& s) {
  MergeVertex(s, -32703, -3520, -32703, -3584);
  MakeOneSidedLower(s, 410);
  MakeOneSidedLower(s, 411);
}

struct TLevelFixup {
  int32_t release;
  const char* level;
  void (*fix)(tzlevelstate_t&);
};

// At most one row per release and level. A level with no row for its chosen release is left alone,
// even if an older release has one.
constexpr TLevelFixup kFixups[] = {
    {1, "E2M4", FixE2M4Release1}, {1, "E3M6", FixE3M6Release1}, {2, "E1M1", FixE1M1Release2},
    {3, "E1M1", FixE1M1Release3}, {3, "E1M2", FixE1M2Release3}, {3, "E1M5", FixE1M5Release3},
    {3, "E1M6", FixE1M6Release3}, {3, "E1M7", FixE1M7Release3}, {3, "E1M9", FixE1M9Release3},
    {3, "E2M1", FixE2M1Release3}, {3, "E2M3", FixE2M3Release3}, {3, "E2M4", FixE2M4Release3},
    {3, "E2M5", FixE2M5Release3}, {3, "E2M7", FixE2M7Release3}, {3, "E3M1", FixE3M1Release3},
    {3, "E3M2", FixE3M2Release3}, {3, "E3M3", FixE3M3Release3}, {3, "E3M7", FixE3M7Release3},
};

}  // namespace

// Several flags can be set at once: E1M7 has the same text in all three columns, so a match sets
// them all. The name must match exactly, including case.
void TZ_MatchLevelReleases(std::string_view name, std::string_view crc, std::array<bool, 3>& releases) {
  releases = {};
  const std::string wanted = UpperCaseAscii(crc);
  for (const TLevelCRCs& row : kLevelCRCs)
    if (name == row.level)
      for (int32_t i = 0; i < 3; i++) releases[i] = wanted == row.crc[i];
}

int32_t TZ_LevelFixupRelease(const std::array<bool, 3>& releases) {
  // The newest match wins. For E1M7 that is release 3, so its release 3 fix-up runs whichever
  // release the file came from; with flags 1 and 2 only, the result is 2.
  for (int32_t release = 3; release >= 1; release--)
    if (releases[release - 1]) return release;
  return 0;
}

void TZ_FixLevelBeforeConversion(tzlevelstate_t& state) {
  if (!state.releases[2]) return;
  if (state.name == "E1M6") {
    RaiseCeiling(state, 156, true);
    RaiseCeiling(state, 157, false);
  } else if (state.name == "E3M2" && Has(state.level.sectors, 142) && Has(state.level.sectors, 143)) {
    // Sector 143 takes over the flags of sector 142 except the two slope bits: 0x1C would become
    // 0x10, which keeps the sky ceiling but makes the sector flat.
    state.level.sectors[143].flags = state.level.sectors[142].flags & ~(TZ_SF_SLOPEDFLOOR | TZ_SF_SLOPEDCEILING);
  }
}

void TZ_FixLevelAfterConversion(tzlevelstate_t& state) {
  // With no flag set this is 0, which no table row carries, so the level passes through unchanged.
  const int32_t release = TZ_LevelFixupRelease(state.releases);
  for (const TLevelFixup& fixup : kFixups)
    if (fixup.release == release && state.name == fixup.level) fixup.fix(state);
}
