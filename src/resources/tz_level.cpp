/*
 * Converts one level resource into a separator and its map lumps, plus the game's own lumps when
 * asked. TZ_ConvertLevel finds the matching releases by checksum; TZ_ConvertLevelAs then reads the
 * level into a tzlevelstate_t that every later step reads and extends. Walls are moved to map
 * coordinates in place first, then starts, sectors, lines and things are built from them. Fixes
 * run both before and after this conversion, and nothing is written until all steps are done. The
 * caller's usedflats collects the flats that the sectors name.
 */
#include "resources/tz_level.h"

#include <algorithm>
#include <cctype>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "resources/m_crc32.h"
#include "resources/m_lebytes.h"
#include "resources/tz_levelfixups.h"
#include "resources/tz_levelstate.h"
#include "resources/w_maplumps.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr tztransform_t kWrappedTransform{1, -65536, -1, -4096};
constexpr int16_t ML_NOSIDES = 0x0800;

// The keyword brings its own trailing space, so separators are put only between the values.
std::string Numbers(std::string_view keyword, std::initializer_list<int32_t> values) {
  std::string line(keyword);
  bool first = true;
  for (int32_t v : values) {
    if (!first) line += ' ';
    line += IntToText(v);
    first = false;
  }
  return line;
}

// E3M2 gives episode 3 and map 2; a name of another form leaves both at their defaults.
void ParseName(tzlevelstate_t& state) {
  const std::string& n = state.name;
  if (n.size() == 4 && n[0] == 'E' && n[2] == 'M') {
    state.episode = n[1] - '0';
    state.map = n[3] - '0';
  }
}

// Sector numbers outside the sector array would index past it: such a wall
// side has no sector.
void CheckWallSectors(tzlevelstate_t& state) {
  const int32_t count = static_cast<int32_t>(state.level.sectors.size());
  for (size_t i = 0; i < state.level.walls.size(); i++) {
    tzwall_t& w = state.level.walls[i];
    // -1 already means no sector and passes without a warning.
    for (int16_t* sector : {&w.frontsector, &w.backsector})
      if (*sector != -1 && (*sector < 0 || *sector >= count)) {
        I_Warning("TZ_ConvertLevel(): %s wall %d names sector %d of %d\r\n", state.name, static_cast<int32_t>(i),
                  static_cast<int32_t>(*sector), count);
        *sector = -1;
      }
  }
}

// The walls are overwritten with map coordinates, so this must run exactly once and before any
// step that makes lines from them.
void ConvertWallPoints(tzlevelstate_t& state) {
  for (tzwall_t& w : state.level.walls) {
    tzmapvertex_t a;
    tzmapvertex_t b;
    // Both ends must lie beyond 48000; a wall with just one end there is mapped without wrapping,
    // like the rest.
    if (state.wrap && w.x1 > 48000 && w.x2 > 48000) {
      a = TZ_LevelMapPoint(state, w.x1, w.y1);
      b = TZ_LevelMapPoint(state, w.x2, w.y2);
      // The sectors on both sides take the same transform, which AddSectors later writes to RMAP.
      // The index needs CheckWallSectors to have run.
      for (int16_t sector : {w.frontsector, w.backsector})
        if (sector != -1) state.transforms[sector] = kWrappedTransform;
    } else {
      a = TZ_LevelMapPointWrapped(false, w.x1, w.y1);
      b = TZ_LevelMapPointWrapped(false, w.x2, w.y2);
    }
    w.x1 = a.x;
    w.y1 = a.y;
    w.x2 = b.x;
    w.y2 = b.y;
  }
}

// Two int32 dimensions, then every cell as an int16, low byte first. The full cell array is
// written whatever the dimensions say.
TBytes GridLump(const tzlevel_t& level) {
  TBytes out(TZ_RGRIDSIZE, 0);
  PutLE32(out.data(), level.gridwidth);
  PutLE32(out.data() + 4, level.gridheight);
  for (int32_t i = 0; i < TZ_LEVELGRIDCELLS; i++) {
    out[8 + 2 * i] = static_cast<uint8_t>(level.grid[i]);
    out[9 + 2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(level.grid[i]) >> 8);
  }
  return out;
}

// The map corner of every grid cell, row by row.
TBytes MapGridLump(const tzlevelstate_t& state) {
  TBytes out(TZ_RMAPGRIDSIZE, 0);
  const int32_t width = state.level.gridwidth;
  for (int32_t cell = 0; cell < TZ_LEVELGRIDCELLS; cell++) {
    // Cells are 64 units wide: with a grid width of 128, cell 130 is column 2 of row 1, the point
    // (128, 64) before mapping. The width must not be zero.
    const tzmapvertex_t p = TZ_LevelMapPoint(state, 64 * (cell % width), 64 * (cell / width));
    PutLE16(out.data() + 4 * cell, p.x);
    PutLE16(out.data() + 4 * cell + 2, p.y);
  }
  return out;
}

void AddStarts(tzlevelstate_t& state) {
  for (int32_t i = 0; i < TZ_LEVELSTARTS; i++) {
    const tzstart_t& s = state.level.starts[i];
    const tzmapvertex_t p = TZ_LevelMapPoint(state, s.x, s.y);
    // The first four starts become player starts 1 to 4, the others deathmatch starts, type 11.
    const int16_t type = static_cast<int16_t>(i < 4 ? i + 1 : 11);
    state.things.push_back({p.x, p.y, TZ_LevelByteAngle(s.angle), type, 7});
    // Each thing gets one record here at the same index; things and rthings must grow together.
    state.rthings.push_back({{static_cast<int16_t>(s.z), 0, 0, -1, -1}});
  }
}

std::string FlatName(bool sky, int16_t texture, std::vector<uint8_t>& usedflats) {
  if (sky) return "F_SKY1";
  // Numbers are shifted by one, so texture -1 becomes flat 0. A number outside usedflats is still
  // named but not marked, and a sky marks nothing.
  const int32_t flat = texture + 1;
  if (flat >= 0 && flat < static_cast<int32_t>(usedflats.size())) usedflats[flat] = 1;
  return TZ_LevelTextureName("TZXF", flat);
}

void AddSectors(tzlevelstate_t& state, std::vector<uint8_t>& usedflats) {
  TDStringList& rmap = state.rmap;
  for (size_t i = 0; i < state.level.sectors.size(); i++) {
    const tzsector_t& s = state.level.sectors[i];
    const tztransform_t& t = state.transforms[i];
    tzmapsector_t out;
    out.floorheight = s.floorheight;
    out.ceilingheight = s.ceilingheight;
    out.floorflat = FlatName(s.flags & TZ_SF_SKYFLOOR, s.floortexture, usedflats);
    out.ceilingflat = FlatName(s.flags & TZ_SF_SKYCEILING, s.ceilingtexture, usedflats);
    out.light = static_cast<int16_t>(TZ_ConvertSectorLight(s.light, s.flags) & 255);
    out.special = 0;
    out.tag = 0;
    state.sectors.push_back(out);

    const bool floor = s.flags & TZ_SF_SLOPEDFLOOR;
    const bool ceiling = s.flags & TZ_SF_SLOPEDCEILING;
    // RMAP is text: each sector opens with its number and closes with a blank line. Slope and
    // angle lines appear only where the sector has them.
    rmap.Add(Numbers("sectorid ", {static_cast<int32_t>(i)}));
    rmap.Add(Numbers("xmul ", {t.xmul}));
    rmap.Add(Numbers("xadd ", {t.xadd}));
    rmap.Add(Numbers("ymul ", {t.ymul}));
    rmap.Add(Numbers("yadd ", {t.yadd}));
    rmap.Add(Numbers("sectorflags ", {s.flags + 0x20000000}));
    const auto& fs = s.floorslope;
    const auto& cs = s.ceilingslope;
    if (floor) rmap.Add(Numbers("floorslope ", {fs[0], fs[1], fs[2], fs[3]}));
    if (ceiling) rmap.Add(Numbers("ceilingslope ", {cs[0], cs[1], cs[2], cs[3]}));
    // Floor and ceiling slopes share the three node points, so these are written once if either is
    // sloped.
    if (floor || ceiling) {
      rmap.Add(Numbers("heightnodesx ", {s.nodex[0], s.nodex[1], s.nodex[2]}));
      rmap.Add(Numbers("heightnodesy ", {s.nodey[0], s.nodey[1], s.nodey[2]}));
    }
    if (floor) rmap.Add(Numbers("floorheights ", {s.floorheights[0], s.floorheights[1], s.floorheights[2]}));
    if (ceiling) rmap.Add(Numbers("ceilingheights ", {s.ceilingheights[0], s.ceilingheights[1], s.ceilingheights[2]}));
    if (s.floorangle != 0) {
      rmap.Add(Numbers("floorangle ", {s.floorangle}));
      rmap.Add(Numbers("floorangle_x ", {s.floorcentrex}));
      rmap.Add(Numbers("floorangle_y ", {s.floorcentrey}));
    }
    if (s.ceilingangle != 0) {
      rmap.Add(Numbers("ceilingangle ", {s.ceilingangle}));
      rmap.Add(Numbers("ceilingangle_x ", {s.ceilingcentrex}));
      rmap.Add(Numbers("ceilingangle_y ", {s.ceilingcentrey}));
    }
    rmap.Add("");
  }
}

int16_t ThingOptions(const tzlevelstate_t& state, uint8_t skill, int32_t type) {
  // Bits 1, 2 and 4 are the easy, medium and hard skills: skill 2 drops easy, skill 3 leaves only
  // hard. Values above 3 give 23, all three plus bit 16, multiplayer only.
  int16_t options = skill <= 1 ? 7 : skill == 2 ? 6 : skill == 3 ? 4 : 23;
  if (state.episode == 1 && (type == 1031 || type == 1032 || type == 1042)) options |= 0x0400;
  return options;
}

void AddThings(tzlevelstate_t& state) {
  for (const tzthing_t& t : state.level.things) {
    // A skipped thing enters neither list, which keeps their indexes equal.
    if (t.b < 0 || t.kind < 0) continue;
    const tzmapvertex_t p = TZ_LevelMapPoint(state, t.x, t.y);
    // Kind 31 becomes type 1031; the sum is taken in 64 bits so that a very large kind cannot
    // overflow it.
    const int32_t type = static_cast<int32_t>(static_cast<int64_t>(t.kind) + 1000);
    state.things.push_back(
        {p.x, p.y, TZ_LevelByteAngle(t.angle), static_cast<int16_t>(type), ThingOptions(state, t.skill, type)});
    state.rthings.push_back({{t.height, t.a, t.c, t.skill, t.b}});
  }
}

// Needs the vertexes of the converted walls. AddFillerWalls and MoveSidelessLines place their
// extra geometry relative to these bounds.
void TakeBounds(tzlevelstate_t& state) {
  for (const tzmapvertex_t& v : state.vertexes) {
    state.minx = std::min<int32_t>(state.minx, v.x);
    state.maxx = std::max<int32_t>(state.maxx, v.x);
    state.miny = std::min<int32_t>(state.miny, v.y);
    state.maxy = std::max<int32_t>(state.maxy, v.y);
  }
}

// A sector that no side names gets a small closed triangle above the map, so
// that it is part of the map all the same.
void AddFillerWalls(tzlevelstate_t& state) {
  std::vector<bool> named(state.sectors.size(), false);
  // A side number outside the sector list names nothing.
  for (const tzmapsidedef_t& side : state.sidedefs)
    if (side.sector < named.size()) named[side.sector] = true;
  for (size_t s = 0; s < named.size(); s++) {
    if (named[s]) continue;
    // Triangles are 8 wide and 16 apart, so they never touch: sector 3 gets x from minx + 48 to
    // minx + 56, and y from maxy + 128 to maxy + 144.
    const int32_t x = state.minx + 16 * static_cast<int32_t>(s);
    const int32_t y = state.maxy;
    // The fourth corner repeats the first, so wall i simply runs from corner i to i + 1 and the
    // third one closes the triangle.
    const int32_t corners[4][2] = {{x + 8, y + 128}, {x, y + 136}, {x + 8, y + 144}, {x + 8, y + 128}};
    for (int i = 0; i < 3; i++) {
      tzwall_t wall;
      wall.flags = TZ_WF_KEEPFRONT | TZ_WF_SOLID;
      wall.texture = 1;
      wall.frontsector = static_cast<int16_t>(s);
      wall.backsector = -1;
      wall.x1 = static_cast<int16_t>(corners[i][0]);
      wall.y1 = static_cast<int16_t>(corners[i][1]);
      wall.x2 = static_cast<int16_t>(corners[i + 1][0]);
      wall.y2 = static_cast<int16_t>(corners[i + 1][1]);
      TZ_LevelAddWall(state, wall);
    }
  }
}

// Lines with neither side are laid end to end in a row above the map and the filler triangles.
// They stay in the list, so the numbers of the other lines do not change. The third one, j = 2,
// runs from minx + 128 to minx + 160.
void MoveSidelessLines(tzlevelstate_t& state) {
  const int32_t x0 = state.minx + 64;
  const int32_t y = state.maxy + 256;
  int32_t j = 0;
  for (tzmaplinedef_t& line : state.linedefs) {
    if (line.sidenum[0] != TZ_NOSIDE || line.sidenum[1] != TZ_NOSIDE) continue;
    // The size before the push is the index of the vertex about to be added. Both ends get new
    // vertexes, because moving the old ones would drag along other lines that use them.
    line.v1 = static_cast<uint16_t>(state.vertexes.size());
    state.vertexes.push_back({static_cast<int16_t>(x0 + 32 * j), static_cast<int16_t>(y)});
    line.v2 = static_cast<uint16_t>(state.vertexes.size());
    state.vertexes.push_back({static_cast<int16_t>(x0 + 32 * j + 32), static_cast<int16_t>(y)});
    line.flags |= ML_NOSIDES;
    j++;
  }
}

void WriteLumps(const tzlevelstate_t& state, TWadWriter& writer, bool writegamelumps) {
  auto add = [&writer](std::string_view name, const TBytes& bytes) {
    writer.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
  };
  writer.AddSeparator(state.name);
  add("THINGS", W_MapLumpBytes(state.things));
  add("LINEDEFS", W_MapLumpBytes(state.linedefs));
  add("SIDEDEFS", W_MapLumpBytes(state.sidedefs));
  add("VERTEXES", W_MapLumpBytes(state.vertexes));
  // The node, reject and blockmap lumps hold no data but are still written, since map lumps are
  // expected in this fixed order behind the level's name.
  for (const char* empty : {"SEGS", "SSECTORS", "NODES"}) add(empty, {});
  add("SECTORS", W_MapLumpBytes(state.sectors));
  add("REJECT", {});
  add("BLOCKMAP", {});
  if (!writegamelumps) return;
  writer.AddString("RMAP", state.rmap.GetTextStr());
  add("RTHINGS", W_MapLumpBytes(state.rthings));
  add("RGRID", GridLump(state.level));
  add("RMAPGRID", MapGridLump(state));
  add("RACTION", state.level.actions);
  add("RTRIGGER", state.level.triggers);
}

}  // namespace

int32_t TZ_ConvertSectorLight(int32_t light, int32_t flags) {
  // With either low flag set, light 20 gives 82 and 63 gives 254; from 64 on it is 255. Otherwise
  // 200 gives 44, and a negative result wraps into a byte: 100 gives -6, stored as 250.
  if (flags & 3) return light < 64 ? light * 4 + 2 : 255;
  return ((light / 2) - 56) & 255;
}

bool TZ_ConvertLevelAs(std::string_view name, const uint8_t* data, int32_t size, TWadWriter& writer,
                       bool writegamelumps, std::vector<uint8_t>& usedflats, const std::array<bool, 3>& releases) {
  tzlevelstate_t state;
  state.name = name;
  ParseName(state);
  state.releases = releases;
  state.wrap = releases[2] && name == "E3M2";
  // A level that cannot be read leaves both the writer and usedflats untouched.
  if (!TZ_ReadLevel(name, data, size, state.level)) return false;
  // One default transform per sector must exist before ConvertWallPoints replaces some of them by
  // index.
  state.transforms.assign(state.level.sectors.size(), tztransform_t{});
  CheckWallSectors(state);
  ConvertWallPoints(state);
  TZ_FixLevelBeforeConversion(state);
  // Starts go in before the other things, so they take the first thing numbers.
  AddStarts(state);
  // Must follow ConvertWallPoints, which settles the transforms written here, and precede
  // AddFillerWalls, which goes through the converted sectors.
  AddSectors(state, usedflats);
  for (const tzwall_t& wall : state.level.walls) TZ_LevelAddWall(state, wall);
  AddThings(state);
  TakeBounds(state);
  TZ_FixLevelAfterConversion(state);
  // Runs after the last fixes, so sides added or changed there count when looking for sectors
  // without one.
  AddFillerWalls(state);
  MoveSidelessLines(state);
  WriteLumps(state, writer, writegamelumps);
  return true;
}

bool TZ_ConvertLevel(std::string_view name, const uint8_t* data, int32_t size, TWadWriter& writer,
                     bool writegamelumps, std::vector<uint8_t>& usedflats) {
  std::array<bool, 3> releases = {};
  // Null or empty data skips the checksum and leaves every release false; TZ_ReadLevel then
  // decides the outcome.
  if (data && size > 0) {
    std::string crc = M_CRC32Buffer(data, size);
    for (char& c : crc) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TZ_MatchLevelReleases(name, crc, releases);
  }
  return TZ_ConvertLevelAs(name, data, size, writer, writegamelumps, usedflats, releases);
}
