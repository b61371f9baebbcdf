/*
 * Saves, checks and restores the players, the world, the grid, the action and trigger tables and
 * the overlay. Each block has a writer and one walk function, used both for the check and for the
 * load: the walk tests sizes and values, and changes the game only where w.make is set. The counts
 * it tests against come from the running level when loading and from the map's lumps when
 * checking. Writer and walk must agree byte for byte. Player references to map objects wait as
 * keys until P_ResolveSavedPlayerKeys runs, after those objects exist.
 */
#include "world/p_saveg.h"

#include <algorithm>
#include <cstring>

#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "resources/m_lebytes.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"
#include "world/m_rle.h"
#include "world/p_gamelumps.h"
#include "world/p_level.h"
#include "world/p_levelinfo.h"
#include "world/p_lumpbytes.h"
#include "world/p_maplumps.h"
#include "world/p_maprecords.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_playerbytes.h"
#include "world/p_savewalk.h"
#include "world/p_setup.h"
#include "world/r_texturenames.h"
#include "world/tz_grid.h"
#include "world/tz_trail.h"

overlaysavehooks_t P_OverlaySaveHooks;

namespace {

constexpr int32_t NAMESIZE = 8;
// The bytes of one player: the record, then the trail directly behind it.
constexpr int32_t PLAYERBLOCKSIZE = PLAYERRECORDBYTES + TRAILBYTES;
// The fixed part of a sector: heights 8, flat names 16, three shorts 6, fifteen longs 60, two
// planes 32 and the affectee count 4. The affectees follow it.
constexpr int32_t SECTORSIZE = 126;
// The fixed part of a line, three shorts and four longs; SIDESIZE, two longs and three names, is
// added for each side it has.
constexpr int32_t LINESIZE = 22;
constexpr int32_t SIDESIZE = 32;
constexpr int32_t GRIDBYTES = TZ_GRIDCELLS * 2;

// The lock-on target, engine sound and message sound of each player, as keys
// until the map objects exist.
constexpr int32_t PLAYERKEYS = 3;
constexpr int32_t PLAYERKEYOFFSETS[PLAYERKEYS] = {PRO_LOCKTARGET, PRO_ENGINESOUND, PRO_MESSAGESOUND};
// Filled by ApplyPlayer and emptied by P_ResolveSavedPlayerKeys; 0 means no object.
uint32_t pendingkeys[MAXPLAYERS][PLAYERKEYS];

// Writes a name as eight upper-case bytes padded with zeros. A name of eight letters fills the
// field and has no terminator.
void PutName(TSaveWriter& out, const std::string& name) {
  uint8_t field[NAMESIZE] = {};
  // The cut to NAMESIZE comes before the copy, which would otherwise run past the field.
  const std::string upper = UpperCaseAscii(name.substr(0, NAMESIZE));
  std::memcpy(field, upper.data(), upper.size());
  out.PutBytes(field, NAMESIZE);
}

std::string GetName(const uint8_t* field) {
  // The length is bounded because a full field has no zero to stop at.
  return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), NAMESIZE));
}

// Stores the bit pattern, so that the value comes back exactly, infinity included, which a plane's
// ic can be. 1.0 is written as 00 00 80 3F.
void PutFloat(TSaveWriter& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  out.Put32(static_cast<int32_t>(bits));
}

float GetFloat(const uint8_t* p) {
  const auto bits = static_cast<uint32_t>(GetLE32(p));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// ---- players

void ApplyPlayer(int32_t i, const uint8_t* bytes) {
  // The keys are cleared in a copy, since the caller's bytes are const.
  uint8_t record[PLAYERRECORDBYTES];
  std::memcpy(record, bytes, PLAYERRECORDBYTES);
  // The keys name objects that are not read yet.
  for (int32_t k = 0; k < PLAYERKEYS; k++) {
    pendingkeys[i][k] = static_cast<uint32_t>(GetLE32(record + PLAYERKEYOFFSETS[k]));
    // The key is zeroed once it is kept aside, so P_ReadPlayerRecord finds no object reference in
    // these three fields.
    PutLE32(record + PLAYERKEYOFFSETS[k], 0);
  }
  player_t& p = players[i];
  P_ReadPlayerRecord(record, p);
  // The pointers mo and attacker are not restored from the record, and a message on display is
  // dropped.
  p.mo = nullptr;
  p.message[0] = '\0';
  p.attacker = nullptr;
  TZ_ReadPlayerTrail(i, bytes + PLAYERRECORDBYTES);
}

// Walks one entry for each player present, in player order.
bool WalkPlayers(const TBlockWalk& w, const savecounts_t& counts) {
  std::vector<uint8_t> bytes(PLAYERBLOCKSIZE);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    // An absent player has no bytes at all, so a set of players other than the one saved would
    // shift every entry behind the difference.
    if (!counts.present[i]) continue;
    const size_t at = w.in.Pos();
    if (!w.Need(PLAYERBLOCKSIZE)) return false;
    w.in.GetBytes(bytes.data(), bytes.size());
    const uint8_t* trail = bytes.data() + PLAYERRECORDBYTES;
    const int32_t count = GetLE32(trail), newest = GetLE32(trail + 4);
    // The newest point is an index into the trail and must be in range even when the count is 0.
    // Either fault is reported at the start of the trail.
    if (count < 0 || count > TRAILPOINTS || newest < 0 || newest >= TRAILPOINTS)
      return w.Damaged(at + PLAYERRECORDBYTES);
    if (w.make) ApplyPlayer(i, bytes.data());
  }
  return true;
}

// ---- world

void PutSector(TSaveWriter& out, const sector_t& s) {
  out.Put32(s.FloorHeight);
  out.Put32(s.CeilingHeight);
  // Flats go by name, because a flat's number depends on the set of lumps loaded.
  PutName(out, R_FlatNameForNum(s.FloorPicture));
  PutName(out, R_FlatNameForNum(s.CeilingPicture));
  for (int32_t v : {int32_t{s.LightLevel}, int32_t{s.Special}, int32_t{s.Tag}}) out.Put16(v);
  for (int32_t v : {s.FloorXOffset, s.FloorYOffset, s.CeilingXOffset, s.CeilingYOffset, static_cast<int32_t>(s.flags),
                    static_cast<int32_t>(s.flags2), s.MidSector, s.MidLine, s.Gravity,
                    static_cast<int32_t>(s.FloorAngle), s.FloorAngleX, s.FloorAngleY,
                    static_cast<int32_t>(s.CeilingAngle), s.CeilingAngleX, s.CeilingAngleY})
    out.Put32(v);
  // The order a, b, d, ic is the one in which ApplySector fills the plane.
  for (const secplane_t* plane : {&s.floorplane, &s.ceilingplane})
    for (float v : {plane->a, plane->b, plane->d, plane->ic}) PutFloat(out, v);
  out.Put32(s.numaffectees);
  // This tail makes the sector's length vary: with three affectees it takes 126 + 12 = 138 bytes.
  for (int32_t i = 0; i < s.numaffectees; i++) out.Put32(s.affectees[i]);
}

// Puts a sector's bytes into the level. WalkSector has already tested the references and the
// affectees, so nothing is tested again here.
void ApplySector(int32_t number, const uint8_t* b, const std::vector<int32_t>& affectees) {
  sector_t& s = Sectors[number];
  s.FloorHeight = GetLE32(b);
  s.CeilingHeight = GetLE32(b + 4);
  // The name is turned back into the number the flat has now.
  s.FloorPicture = static_cast<int16_t>(R_FlatNumForName(GetName(b + 8)));
  s.CeilingPicture = static_cast<int16_t>(R_FlatNumForName(GetName(b + 16)));
  s.LightLevel = static_cast<int16_t>(GetLE16(b + 24));
  s.Special = static_cast<int16_t>(GetLE16(b + 26));
  s.Tag = static_cast<int16_t>(GetLE16(b + 28));
  s.FloorXOffset = GetLE32(b + 30);
  s.FloorYOffset = GetLE32(b + 34);
  s.CeilingXOffset = GetLE32(b + 38);
  s.CeilingYOffset = GetLE32(b + 42);
  s.flags = static_cast<uint32_t>(GetLE32(b + 46));
  s.flags2 = static_cast<uint32_t>(GetLE32(b + 50));
  s.MidSector = GetLE32(b + 54);
  s.MidLine = GetLE32(b + 58);
  s.Gravity = GetLE32(b + 62);
  s.FloorAngle = static_cast<angle_t>(GetLE32(b + 66));
  s.FloorAngleX = GetLE32(b + 70);
  s.FloorAngleY = GetLE32(b + 74);
  s.CeilingAngle = static_cast<angle_t>(GetLE32(b + 78));
  s.CeilingAngleX = GetLE32(b + 82);
  s.CeilingAngleY = GetLE32(b + 86);
  for (int32_t k = 0; k < 2; k++) {
    secplane_t& plane = k == 0 ? s.floorplane : s.ceilingplane;
    // The floor plane starts at byte 90 and the ceiling plane 16 bytes on, at 106.
    const uint8_t* p = b + 90 + 16 * k;
    // The braces fill the members in the order secplane_t declares them, which has to be a, b, d,
    // ic.
    plane = {GetFloat(p), GetFloat(p + 4), GetFloat(p + 8), GetFloat(p + 12)};
  }
  const auto n = static_cast<int32_t>(affectees.size());
  // The list is reallocated only when its length changes; the entries are copied in either case.
  if (n != s.numaffectees) {
    s.affectees = static_cast<int32_t*>(
        Z_Realloc(s.affectees, n * static_cast<int32_t>(sizeof(int32_t)), ZONE_LEVEL, nullptr));
    s.numaffectees = n;
  }
  // The test keeps memcpy from being handed the pointer of an empty vector, which may be null.
  if (n > 0) std::memcpy(s.affectees, affectees.data(), affectees.size() * sizeof(int32_t));
  // The special thinkers' reader files the movers again.
  s.floordata = nullptr;
  s.ceilingdata = nullptr;
  s.lightingdata = nullptr;
  // The remaining fields are not in the block and start afresh; the index is simply the sector's
  // place in the array.
  s.soundtarget = 0;
  s.reserved1 = 0;
  s.index = number;
}

// Reads a sector whole, tests it, and applies it last, so a sector that fails a test is left as it
// was.
bool WalkSector(const TBlockWalk& w, const savecounts_t& counts, int32_t number) {
  const size_t at = w.in.Pos();
  uint8_t b[SECTORSIZE];
  if (!w.Need(SECTORSIZE)) return false;
  w.in.GetBytes(b, SECTORSIZE);
  const int32_t midsector = GetLE32(b + 54), midline = GetLE32(b + 58);
  // -1 is allowed and means no sector; the line below follows the same rule. The position reported
  // is that of the field: a sector starting at 1000 reports 1054 here.
  if (midsector < -1 || midsector >= counts.sectors) return w.Damaged(at + 54);
  if (midline < -1 || midline >= static_cast<int32_t>(counts.linesides.size())) return w.Damaged(at + 58);
  const int32_t n = GetLE32(b + 122);
  // The count is bounded before it is turned into a size, where a negative one would become huge.
  if (n < 0 || n > counts.sectors) return w.Damaged(at + 122);
  // The whole list must be present before memory is taken for it.
  if (!w.Need(4 * static_cast<size_t>(n))) return false;
  std::vector<int32_t> affectees(static_cast<size_t>(n));
  for (int32_t& affectee : affectees) {
    const size_t where = w.in.Pos();
    affectee = w.in.Get32();
    if (affectee < 0 || affectee >= counts.sectors) return w.Damaged(where);
  }
  if (w.make) ApplySector(number, b, affectees);
  return true;
}

// Writes a line and its sides. The block does not say how many sides follow; the reader has to
// know that from the map.
void PutLine(TSaveWriter& out, const line_t& line) {
  for (int32_t v : {int32_t{line.flags}, int32_t{line.Special}, int32_t{line.Tag}}) out.Put16(v);
  for (int32_t v : {static_cast<int32_t>(line.renderflags), static_cast<int32_t>(line.wallflags), line.wallhitpoints,
                    line.walltrigger})
    out.Put32(v);
  for (int32_t s : line.sidenum) {
    // A missing side writes nothing, so a line takes 22, 54 or 86 bytes.
    if (s < 0) continue;
    const side_t& side = Sides[s];
    out.Put32(side.TextureOffset);
    out.Put32(side.RowOffset);
    for (int16_t texture : {side.TopTexture, side.BottomTexture, side.MiddleTexture})
      PutName(out, R_TextureNameForNum(texture));
  }
}

int16_t TextureOfName(const std::string& name) {
  // A result of 0 sends the name on to the colormaps. Their number is stored inverted, which makes
  // it negative and tells it from a texture: colormap 0 becomes -1 and 3 becomes -4.
  const int32_t texture = R_SafeTextureNumForName(name);
  return static_cast<int16_t>(texture != 0 ? texture : ~R_CustomColormapNumForName(name));
}

// Puts a line and its sides into the level. The sides are those the level's line has, not a number
// taken from the bytes.
void ApplyLine(int32_t number, const uint8_t* b) {
  line_t& line = Lines[number];
  line.flags = static_cast<int16_t>(GetLE16(b));
  line.Special = static_cast<int16_t>(GetLE16(b + 2));
  line.Tag = static_cast<int16_t>(GetLE16(b + 4));
  line.renderflags = static_cast<uint32_t>(GetLE32(b + 6));
  line.wallflags = static_cast<uint32_t>(GetLE32(b + 10));
  line.wallhitpoints = GetLE32(b + 14);
  line.walltrigger = GetLE32(b + 18);
  const uint8_t* p = b + LINESIZE;
  for (int32_t s : line.sidenum) {
    // A missing side must not move p, since PutLine wrote nothing for it: with only a back side,
    // that side's bytes come directly after the line's.
    if (s < 0) continue;
    side_t& side = Sides[s];
    side.TextureOffset = GetLE32(p);
    side.RowOffset = GetLE32(p + 4);
    side.TopTexture = TextureOfName(GetName(p + 8));
    side.BottomTexture = TextureOfName(GetName(p + 16));
    side.MiddleTexture = TextureOfName(GetName(p + 24));
    p += SIDESIZE;
  }
}

// Walks the block in the order P_ArchiveWorld wrote it: two names and the secret total, the
// sectors, then the lines.
bool WalkWorld(const TBlockWalk& w, const savecounts_t& counts) {
  uint8_t head[2 * NAMESIZE + 4];
  if (!w.Need(sizeof head)) return false;
  w.in.GetBytes(head, sizeof head);
  if (w.make) {
    // The level info is found through gameepisode and gamemap, so both must already name the saved
    // map when the block is applied.
    levelinfo_t* info = P_GetLevelInfo(P_GetMapName(gameepisode, gamemap));
    P_SetLevelInfoName(info->musicname, GetName(head));
    P_SetLevelInfoName(info->name2, GetName(head + NAMESIZE));
    totalsecret = GetLE32(head + 2 * NAMESIZE);
  }
  for (int32_t i = 0; i < counts.sectors; i++)
    if (!WalkSector(w, counts, i)) return false;
  // One buffer, large enough for a two-sided line, serves all the lines.
  std::vector<uint8_t> line(LINESIZE + 2 * SIDESIZE);
  for (size_t i = 0; i < counts.linesides.size(); i++) {
    // The number of sides comes from the counts. One wrong entry would put each later line out of
    // step.
    const size_t size = LINESIZE + SIDESIZE * size_t{counts.linesides[i]};
    if (!w.Need(size)) return false;
    w.in.GetBytes(line.data(), size);
    if (w.make) ApplyLine(static_cast<int32_t>(i), line.data());
  }
  return true;
}

// ---- the coded tables

void PutCoded(TSaveWriter& out, const uint8_t* bytes, int32_t size) {
  // Coded data can be larger than its source, so the buffer takes the compressor's bound, while
  // only the n bytes used are written.
  std::vector<uint8_t> coded(static_cast<size_t>(M_RLECompressBound(size)));
  const int32_t n = M_RLECompress(bytes, coded.data(), size);
  out.Put32(n);
  out.PutBytes(coded.data(), static_cast<size_t>(n));
}

// Decodes a coded size and its bytes into out (size bytes); got is what the
// bytes decoded to. False for a coded size past the file.
bool WalkCoded(const TBlockWalk& w, std::vector<uint8_t>& out, int32_t size, int32_t& got) {
  const size_t at = w.in.Pos();
  if (!w.Need(4)) return false;
  const int32_t c = w.in.Get32();
  // The sign is tested before the cast to an unsigned size, and the bytes are known to be there
  // before memory is taken for them.
  if (c < 0) return w.Damaged(at);
  if (!w.Need(static_cast<size_t>(c))) return false;
  std::vector<uint8_t> coded(static_cast<size_t>(c));
  w.in.GetBytes(coded.data(), coded.size());
  out.assign(static_cast<size_t>(size), 0);
  // The decoder is given the room in out as its limit. The return value does not cover a short
  // result: callers compare got with the size they expect.
  got = M_RLEDecompress(coded.data(), out.data(), c, size);
  return true;
}

// Writes the grid's width and height and, unless one of them is 0, the coded cells.
void PutGrid(TSaveWriter& out) {
  out.Put32(TZ_GridWidth);
  out.Put32(TZ_GridHeight);
  if (TZ_GridWidth == 0 || TZ_GridHeight == 0) return;
  // The whole cell table is written whatever the width and height, so the decoded size is
  // GRIDBYTES for each grid that has cells.
  std::vector<uint8_t> cells(GRIDBYTES);
  for (int32_t i = 0; i < TZ_GRIDCELLS; i++) PutLE16(&cells[2 * static_cast<size_t>(i)], TZ_GridCells[i]);
  PutCoded(out, cells.data(), GRIDBYTES);
}

bool WalkGrid(const TBlockWalk& w, const savecounts_t& counts) {
  if (!w.Need(8)) return false;
  const int32_t width = w.in.Get32(), height = w.in.Get32();
  // The size must be that of the map's own grid; a saved grid never resizes it.
  if (width != counts.gridwidth) return w.Fail(FormatText("P_UnArchiveGrid(): Invalid grid x size %d", width));
  if (height != counts.gridheight) return w.Fail(FormatText("P_UnArchiveGrid(): Invalid grid y size %d", height));
  // PutGrid stopped here too, so no coded size may be read.
  if (width == 0 || height == 0) {
    if (w.make) TZ_SetGridSize(0, 0, nullptr);
    return true;
  }
  std::vector<uint8_t> bytes;
  int32_t got = 0;
  if (!WalkCoded(w, bytes, GRIDBYTES, got)) return false;
  if (got != GRIDBYTES)
    return w.Fail(FormatText("P_UnArchiveGrid(): Grid compression consistency error, got grid size %d, should be %d ",
                             got, GRIDBYTES));
  if (w.make) {
    std::vector<int16_t> cells(TZ_GRIDCELLS);
    // The cells are rebuilt from their low and high bytes, which does not depend on the machine's
    // byte order.
    for (int32_t i = 0; i < TZ_GRIDCELLS; i++) cells[i] = static_cast<int16_t>(GetLE16(&bytes[2 * size_t(i)]));
    TZ_SetGridSize(width, height, cells.data());
  }
  return true;
}

// The two messages of a table, used as formats: invalid takes the count, consistency takes the
// size got and the size expected, in that order.
struct tablekind_t {
  const char* invalid;  // the count's message
  const char* consistency;
};
constexpr tablekind_t ACTIONTABLE = {
    "P_UnArchiveTarnoActions(): Invalid actions number %d",
    "P_UnArchiveTarnoActions(): Action compression consistency error, got size %d, should be %d "};
constexpr tablekind_t TRIGGERTABLE = {
    "P_UnArchiveTarnoTriggers(): Invalid triggers number %d",
    "P_UnArchiveTarnoTriggers(): Trigger compression consistency error, got size %d, should be %d "};

// Writes the number of records and, if there are any, their memory as one coded run. An empty
// table is just the four bytes of its count.
void PutTable(TSaveWriter& out, const void* records, int32_t count, int32_t recordsize) {
  out.Put32(count);
  if (count > 0) PutCoded(out, static_cast<const uint8_t*>(records), count * recordsize);
}

// Tests a table and, when w.make is set, copies it over records, which must have room for the
// expected number.
bool WalkTable(const TBlockWalk& w, const tablekind_t& kind, int32_t expected, int32_t recordsize, void* records) {
  if (!w.Need(4)) return false;
  const int32_t count = w.in.Get32();
  // An exact match is asked for, and this also bounds the product below and the copy at the end.
  if (count != expected) return w.Fail(FormatText(kind.invalid, count));
  if (count == 0) return true;
  std::vector<uint8_t> bytes;
  int32_t got = 0;
  const int32_t size = count * recordsize;
  if (!WalkCoded(w, bytes, size, got)) return false;
  if (got != size) return w.Fail(FormatText(kind.consistency, got, size));
  // Checking passes null for records, so the copy depends on w.make being false there.
  if (w.make) std::memcpy(records, bytes.data(), bytes.size());
  return true;
}

// ---- overlay

bool WalkOverlay(const TBlockWalk& w) {
  if (P_OverlaySaveHooks.read) {
    const size_t at = w.in.Pos();
    return P_OverlaySaveHooks.read(w.in, w.make) || w.Damaged(at);
  }
  const size_t at = w.in.Pos();
  if (!w.Need(4)) return false;
  // Without a hook the block has to be the single zero that P_ArchiveOverlay writes when it has no
  // write hook.
  return w.in.Get32() == 0 || w.Damaged(at);
}

// ---- the registry's entries

template <bool (*Walk)(const TBlockWalk&, const savecounts_t&)>
bool WalkOnMap(TSaveReader& in, const std::string& map, const char* reader) {
  savecounts_t counts;
  // The walk runs only if the map's counts could be had; a map that is not found fails the check.
  return P_SaveCountsOfMap(map, counts) && Walk(TBlockWalk::Check(in, reader), counts);
}

// Gives WalkTable the signature that WalkOnMap expects. There is no destination, so this serves
// for checking only; TriggersWalk does the same.
bool ActionsWalk(const TBlockWalk& w, const savecounts_t& c) {
  return WalkTable(w, ACTIONTABLE, c.actions, TARNOACTION_SIZE, nullptr);
}
bool TriggersWalk(const TBlockWalk& w, const savecounts_t& c) {
  return WalkTable(w, TRIGGERTABLE, c.triggers, TARNOTRIGGER_SIZE, nullptr);
}

}  // namespace

// Takes the counts from the running level, which must be set up for the saved map, with
// playeringame filled in, before a block is read with them.
savecounts_t P_SaveCountsOfLevel() {
  savecounts_t c;
  for (int32_t i = 0; i < MAXPLAYERS; i++) c.present[i] = playeringame[i];
  c.sectors = NumSectors;
  c.sides = NumSides;
  c.linesides.resize(static_cast<size_t>(NumLines));
  for (int32_t i = 0; i < NumLines; i++)
    c.linesides[i] = static_cast<uint8_t>((Lines[i].sidenum[0] >= 0) + (Lines[i].sidenum[1] >= 0));
  c.gridwidth = TZ_GridWidth;
  c.gridheight = TZ_GridHeight;
  c.actions = NumTarnoActions;
  c.triggers = NumTarnoTriggers;
  return c;
}

// Works out from the lumps what P_SaveCountsOfLevel would give once the map is set up, so that a
// block can be checked while another level still runs. The two must agree, or a block could pass
// the check and then fail to load.
bool P_SaveCountsOfMap(const std::string& map, savecounts_t& c) {
  c = savecounts_t{};
  // The players are those of the savegame's header, not those of the running game.
  for (int32_t i = 0; i < MAXPLAYERS; i++) c.present[i] = P_SaveGamePlayer(i);
  const int32_t marker = W_CheckNumForName(map);
  if (marker < 0) return false;
  const int32_t sectors = P_GetGameLump(marker + ML_SECTORS, "SECTORS");
  const int32_t sides = P_GetGameLump(marker + ML_SIDEDEFS, "SIDEDEFS");
  const int32_t lines = P_GetGameLump(marker + ML_LINEDEFS, "LINEDEFS");
  // These three lumps are required; the grid, action and trigger lumps may be absent.
  if (sectors < 0 || sides < 0 || lines < 0) return false;
  c.sectors = W_LumpLength(sectors) / MAPSECTOR_SIZE;
  const int32_t numsides = W_LumpLength(sides) / MAPSIDEDEF_SIZE;
  c.sides = numsides;
  // As the line loader reads them: a bad front side stands in as side 0, a
  // bad back side is none.
  const TLumpRecords records = P_ReadLumpRecords(lines, MAPLINEDEF_SIZE);
  c.linesides.resize(static_cast<size_t>(records.count));
  for (int32_t i = 0; i < records.count; i++) {
    const int32_t back = GetLE16(records.At(i) + 12);
    // With 100 sides, a back side of 40 gives 2, while 0xFFFF or 100 gives 1. The front counts
    // whenever the map has sides at all, whatever its number.
    c.linesides[i] = static_cast<uint8_t>((numsides > 0) + (back != 0xFFFF && back < numsides));
  }
  const int32_t grid = P_GetGameLump(marker + ML_RGRID, "RGRID");
  // The width and height take the first eight bytes; a shorter lump is treated like a missing one.
  if (grid >= 0 && W_LumpLength(grid) >= 8) {
    const std::vector<uint8_t> bytes = P_ReadLumpBytes(grid);
    c.gridwidth = GetLE32(bytes.data());
    c.gridheight = GetLE32(bytes.data() + 4);
  }
  const int32_t actions = P_GetGameLump(marker + ML_RACTION, "RACTION");
  const int32_t triggers = P_GetGameLump(marker + ML_RTRIGGER, "RTRIGGER");
  // The division drops an incomplete record at the end; a missing lump counts as no records.
  c.actions = actions < 0 ? 0 : W_LumpLength(actions) / TARNOACTION_SIZE;
  c.triggers = triggers < 0 ? 0 : W_LumpLength(triggers) / TARNOTRIGGER_SIZE;
  return true;
}

saverefs_t P_LevelSaveRefs() { return {NumSectors, NumLines, NumSides}; }

// Turns the kept keys into pointers. It must run after the map objects are read, and once per
// load: the keys are cleared on the way, so a second call would set the three pointers to null.
void P_ResolveSavedPlayerKeys() {
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    player_t& p = players[i];
    // The order has to match PLAYERKEYOFFSETS, since the same k picks the key and the pointer.
    mobj_t** refs[PLAYERKEYS] = {&p.locktarget, &p.enginesound, &p.messagesound};
    for (int32_t k = 0; k < PLAYERKEYS; k++) {
      *refs[k] = pendingkeys[i][k] ? P_FindMobjFromKey(pendingkeys[i][k]) : nullptr;
      pendingkeys[i][k] = 0;
    }
  }
}

// Writes an entry for each player in the game and nothing for the others. The block holds no list
// of players; the savegame's header tells which they are.
void P_ArchivePlayers(TSaveWriter& out) {
  std::vector<uint8_t> bytes(PLAYERBLOCKSIZE);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    P_WritePlayerRecord(players[i], bytes.data());
    TZ_WritePlayerTrail(i, bytes.data() + PLAYERRECORDBYTES);
    out.PutBytes(bytes.data(), bytes.size());
  }
}

void P_UnArchivePlayers(TSaveReader& in) {
  // The players expected are those of playeringame, so it must be set from the savegame before
  // this call.
  const savecounts_t counts = P_SaveCountsOfLevel();
  P_ReadSaveBlock(in, "P_UnArchivePlayers", [&](const TBlockWalk& w) { WalkPlayers(w, counts); });
}

bool P_CheckPlayersBlock(TSaveReader& in, const savecounts_t& counts) {
  return WalkPlayers(TBlockWalk::Check(in, "P_UnArchivePlayers"), counts);
}

// Writes the names and the secret total first, then all sectors, then all lines. No counts are
// written, because the map fixes them.
void P_ArchiveWorld(TSaveWriter& out) {
  const levelinfo_t* info = P_GetLevelInfo(P_GetMapName(gameepisode, gamemap));
  PutName(out, info->musicname);
  PutName(out, info->name2);
  out.Put32(totalsecret);
  for (int32_t i = 0; i < NumSectors; i++) PutSector(out, Sectors[i]);
  for (int32_t i = 0; i < NumLines; i++) PutLine(out, Lines[i]);
}

void P_UnArchiveWorld(TSaveReader& in) {
  const savecounts_t counts = P_SaveCountsOfLevel();
  P_ReadSaveBlock(in, "P_UnArchiveWorld", [&](const TBlockWalk& w) { WalkWorld(w, counts); });
}

bool P_CheckWorldBlock(TSaveReader& in, const savecounts_t& counts) {
  return WalkWorld(TBlockWalk::Check(in, "P_UnArchiveWorld"), counts);
}

void P_ArchiveGrid(TSaveWriter& out) { PutGrid(out); }

void P_UnArchiveGrid(TSaveReader& in) {
  const savecounts_t counts = P_SaveCountsOfLevel();
  P_ReadSaveBlock(in, "P_UnArchiveGrid", [&](const TBlockWalk& w) { WalkGrid(w, counts); });
}

bool P_CheckGridBlock(TSaveReader& in, const savecounts_t& counts) {
  return WalkGrid(TBlockWalk::Check(in, "P_UnArchiveGrid"), counts);
}

void P_ArchiveTarnoActions(TSaveWriter& out) { PutTable(out, TarnoActions, NumTarnoActions, TARNOACTION_SIZE); }

// Copies into the table the level already holds; the saved count must equal NumTarnoActions.
void P_UnArchiveTarnoActions(TSaveReader& in) {
  P_ReadSaveBlock(in, "P_UnArchiveTarnoActions", [](const TBlockWalk& w) {
    WalkTable(w, ACTIONTABLE, NumTarnoActions, TARNOACTION_SIZE, TarnoActions);
  });
}

bool P_CheckActionsBlock(TSaveReader& in, const savecounts_t& counts) {
  return ActionsWalk(TBlockWalk::Check(in, "P_UnArchiveTarnoActions"), counts);
}

void P_ArchiveTarnoTriggers(TSaveWriter& out) { PutTable(out, TarnoTriggers, NumTarnoTriggers, TARNOTRIGGER_SIZE); }

void P_UnArchiveTarnoTriggers(TSaveReader& in) {
  P_ReadSaveBlock(in, "P_UnArchiveTarnoTriggers", [](const TBlockWalk& w) {
    WalkTable(w, TRIGGERTABLE, NumTarnoTriggers, TARNOTRIGGER_SIZE, TarnoTriggers);
  });
}

bool P_CheckTriggersBlock(TSaveReader& in, const savecounts_t& counts) {
  return TriggersWalk(TBlockWalk::Check(in, "P_UnArchiveTarnoTriggers"), counts);
}

// The zero written without a hook keeps the block four bytes long, so the reader has something to
// test.
void P_ArchiveOverlay(TSaveWriter& out) {
  if (P_OverlaySaveHooks.write) P_OverlaySaveHooks.write(out);
  else out.Put32(0);
}

void P_UnArchiveOverlay(TSaveReader& in) {
  P_ReadSaveBlock(in, "P_UnArchiveOverlay", [](const TBlockWalk& w) { WalkOverlay(w); });
}

bool P_CheckOverlayBlock(TSaveReader& in) { return WalkOverlay(TBlockWalk::Check(in, "P_UnArchiveOverlay")); }

// Registers eight blocks, each with a checker, since P_CheckBlock refuses a reader without one.
// The lambdas adapt the signatures and drop the version, which these blocks do not use.
// SB_SCRIPTVARIABLES and SB_MAPSCRIPT are not registered here.
void P_InitSaveGame() {
  P_SetSaveBlock(
      SB_PLAYERS, P_ArchivePlayers, [](TSaveReader& in, int32_t) { P_UnArchivePlayers(in); },
      [](TSaveReader& in, int32_t, const std::string&) {
        // The players' entries depend only on who is present, so the map's lumps are not
        // consulted.
        savecounts_t counts;
        for (int32_t i = 0; i < MAXPLAYERS; i++) counts.present[i] = P_SaveGamePlayer(i);
        return P_CheckPlayersBlock(in, counts);
      });
  P_SetSaveBlock(
      SB_WORLD, P_ArchiveWorld, [](TSaveReader& in, int32_t) { P_UnArchiveWorld(in); },
      [](TSaveReader& in, int32_t, const std::string& map) {
        return WalkOnMap<WalkWorld>(in, map, "P_UnArchiveWorld");
      });
  P_SetSaveBlock(
      SB_THINKERS, P_ArchiveThinkers, [](TSaveReader& in, int32_t) { P_UnArchiveThinkers(in); },
      [](TSaveReader& in, int32_t, const std::string&) { return P_CheckThinkersBlock(in); });
  P_SetSaveBlock(
      SB_SPECIALS, P_ArchiveSpecials, [](TSaveReader& in, int32_t) { P_UnarchiveSpecials(in); },
      [](TSaveReader& in, int32_t, const std::string& map) {
        // The specials' checker takes the counts itself instead of a walk, so they are fetched
        // here, and a map without them fails.
        savecounts_t counts;
        return P_SaveCountsOfMap(map, counts) && P_CheckSpecialsBlock(in, counts);
      });
  P_SetSaveBlock(
      SB_GRID, P_ArchiveGrid, [](TSaveReader& in, int32_t) { P_UnArchiveGrid(in); },
      [](TSaveReader& in, int32_t, const std::string& map) { return WalkOnMap<WalkGrid>(in, map, "P_UnArchiveGrid"); });
  P_SetSaveBlock(
      SB_TARNOACTIONS, P_ArchiveTarnoActions, [](TSaveReader& in, int32_t) { P_UnArchiveTarnoActions(in); },
      [](TSaveReader& in, int32_t, const std::string& map) {
        return WalkOnMap<ActionsWalk>(in, map, "P_UnArchiveTarnoActions");
      });
  P_SetSaveBlock(
      SB_TARNOTRIGGERS, P_ArchiveTarnoTriggers, [](TSaveReader& in, int32_t) { P_UnArchiveTarnoTriggers(in); },
      [](TSaveReader& in, int32_t, const std::string& map) {
        return WalkOnMap<TriggersWalk>(in, map, "P_UnArchiveTarnoTriggers");
      });
  P_SetSaveBlock(
      SB_OVERLAY, P_ArchiveOverlay, [](TSaveReader& in, int32_t) { P_UnArchiveOverlay(in); },
      [](TSaveReader& in, int32_t, const std::string&) { return P_CheckOverlayBlock(in); });
}
