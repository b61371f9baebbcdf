// The sample's two levels, built from rooms, starts and things.
#include <algorithm>
#include <array>
#include <vector>

#include "resources/tz_datwriter.h"
#include "resources/tz_levelwriter.h"
#include "sample_parts.h"

namespace {

// Levels. Rooms are boxes in game coordinates; neighbouring rooms share a
// two-sided wall.
// The trigger grid of the 320 x 128 shape: one cell for 64 x 64 game units.
constexpr int32_t kGridWidth = 320;

struct TRoom {
  int32_t x0, y0, x1, y1;
  int16_t floor, ceiling, floortex, ceiltex, light;
  uint8_t flags;
  int16_t walltex;
};

// A thing or a start, placed in a room by sixteenths of its width and height.
struct TPlace {
  int32_t room, x16, y16;
  uint8_t angle;  // 256 steps a turn, 0 east
};
struct TThing {
  TPlace place;
  int32_t ednum;       // the editor number of the game's type
  int16_t height = 0;  // above the floor; the flyers hover
  uint8_t skill = 0;   // 0: every skill
};

tzstart_t PlaceStart(const std::vector<TRoom>& rooms, const TPlace& p) {
  const TRoom& room = rooms[static_cast<size_t>(p.room)];
  tzstart_t s;
  s.x = room.x0 + (room.x1 - room.x0) * p.x16 / 16;
  s.y = room.y0 + (room.y1 - room.y0) * p.y16 / 16;
  s.z = room.floor;
  s.angle = p.angle;
  return s;
}

TarnoLevelWriter Level(const std::vector<TRoom>& rooms, const std::array<TPlace, TZ_LEVELSTARTS>& starts,
                       const std::vector<TThing>& things, int32_t exitroom, int32_t nextmap) {
  TarnoLevelWriter level;
  for (const TRoom& room : rooms) {
    tzsector_t s;
    s.floortexture = room.floortex;
    s.ceilingtexture = room.ceiltex;
    s.floorheight = room.floor;
    s.ceilingheight = room.ceiling;
    // The game's byte in its plain mode reads (byte / 2 - 56) & 255: engine
    // lights 200 to 255 come from bytes 0 to 110.
    s.light = static_cast<uint8_t>(2 * (room.light - 200));
    s.flags = room.flags;
    level.sectors.push_back(s);
  }
  // Each room's outline is cut at every corner of a touching room, so that
  // shared stretches become one two-sided wall each.
  for (size_t i = 0; i < rooms.size(); i++) {
    const TRoom& a = rooms[i];
    const std::array<std::array<int32_t, 2>, 5> corners = {
        {{a.x0, a.y0}, {a.x1, a.y0}, {a.x1, a.y1}, {a.x0, a.y1}, {a.x0, a.y0}}};
    for (int32_t e = 0; e < 4; e++) {
      const auto [ax, ay] = corners[e];
      const auto [bx, by] = corners[e + 1];
      const bool horizontal = ay == by;
      const int32_t lo = horizontal ? std::min(ax, bx) : std::min(ay, by), hi = horizontal ? std::max(ax, bx) : std::max(ay, by);
      std::vector<int32_t> points = {lo, hi};
      for (const TRoom& b : rooms)
        for (int32_t v : horizontal ? std::array<int32_t, 2>{b.x0, b.x1} : std::array<int32_t, 2>{b.y0, b.y1})
          if (v > lo && v < hi) points.push_back(v);
      std::sort(points.begin(), points.end());
      points.erase(std::unique(points.begin(), points.end()), points.end());
      if ((horizontal ? bx < ax : by < ay)) std::reverse(points.begin(), points.end());
      for (size_t k = 0; k + 1 < points.size(); k++) {
        tzwall_t w;
        w.x1 = horizontal ? points[k] : ax;
        w.y1 = horizontal ? ay : points[k];
        w.x2 = horizontal ? points[k + 1] : ax;
        w.y2 = horizontal ? ay : points[k + 1];
        const int32_t mx = (w.x1 + w.x2) / 2, my = (w.y1 + w.y2) / 2;
        int16_t other = -1;
        for (size_t j = 0; j < rooms.size(); j++) {
          if (j == i) continue;
          const TRoom& b = rooms[j];
          const bool onedge = horizontal ? (ay == b.y0 || ay == b.y1) && mx > b.x0 && mx < b.x1
                                         : (ax == b.x0 || ax == b.x1) && my > b.y0 && my < b.y1;
          if (onedge) other = static_cast<int16_t>(j);
        }
        if (other >= 0 && static_cast<size_t>(other) < i) continue;  // written once, by the first room
        w.frontsector = static_cast<int16_t>(i);
        w.backsector = other;
        w.texture = a.walltex;
        w.uppertexture = a.walltex;
        // The game's lower-texture flag also makes a line solid from its
        // front, so open passages keep their floors level.
        const TRoom* b = other < 0 ? nullptr : &rooms[static_cast<size_t>(other)];
        w.flags = !b ? TZ_WF_SOLID : (b->floor != a.floor ? TZ_WF_LOWER : 0u) | (b->ceiling != a.ceiling ? TZ_WF_UPPER : 0u);
        level.walls.push_back(w);
      }
    }
  }
  // Starts 0-3 are the players', 4-7 the deathmatch starts.
  for (int32_t k = 0; k < TZ_LEVELSTARTS; k++) level.starts[k] = PlaceStart(rooms, starts[k]);
  for (const TThing& thing : things) {
    const tzstart_t at = PlaceStart(rooms, thing.place);
    tzthing_t t;
    t.skill = thing.skill;
    t.x = at.x;
    t.y = at.y;
    t.angle = at.angle;
    t.height = thing.height;
    t.kind = thing.ednum - 1000;
    level.things.push_back(t);
  }
  // The far end of the exit room ends the level: trigger 0 starts action 0,
  // an end of level toward `nextmap`.
  TarnoLevelWriter::TAction exit;
  exit.head[32] = 16;
  exit.params = {static_cast<uint8_t>(nextmap), 0};
  level.actions.push_back(exit);
  TarnoLevelWriter::TTrigger trigger;
  trigger.references.push_back(std::vector<uint8_t>(12, 0));  // action 0, start
  level.triggers.push_back(trigger);
  std::vector<int16_t> cells = TarnoLevelWriter::FilledGrid(-1);
  const TRoom& goal = rooms[static_cast<size_t>(exitroom)];
  for (int32_t y = goal.y0 / 64 + 2; y < goal.y1 / 64 - 2; y++)
    for (int32_t x = goal.x1 / 64 - 6; x < goal.x1 / 64 - 1; x++) cells[size_t(y) * kGridWidth + x] = 0;
  level.triggergrid = TarnoLevelWriter::CodeGrid(cells, kGridWidth);
  return level;
}

}  // namespace

void AddSampleLevels(TarnoDatWriter& dat) {
  // Levels. Flat and wall numbers count from 0 in the wall table. Things use
  // the game's editor numbers, 1000 and its sprite number: pickups 1001
  // FullShield, 1002 FullEnergy, 1012 ExplosiveCannon, 1015
  // SeekingMissileSystem, 1018 250ShellPack, 1025 20Missiles; enemies 1033
  // DroneA, 1035 LightAssault, 1040 Airmine, 1062 Barrel.
  const std::vector<TRoom> depotrooms = {
      {1024, 1024, 3072, 3072, 0, 256, 2, 4, 232, 0, 1},   // hall
      {3072, 1536, 4608, 2560, 0, 160, 3, 2, 208, 0, 2},   // low corridor
      {4608, 1024, 6656, 3072, 0, 384, 2, 4, 248, 0, 0},   // high store
  };
  const TarnoLevelWriter depot = Level(depotrooms,
                                       {{{0, 3, 5, 0}, {0, 3, 7, 0}, {0, 3, 9, 0}, {0, 3, 11, 0},  // players
                                         {0, 13, 3, 160}, {1, 8, 8, 128}, {2, 4, 3, 64}, {2, 4, 13, 192}}},
                                       {
                                           {{0, 12, 4, 0}, 1002},
                                           {{0, 12, 12, 0}, 1018},
                                           {{1, 6, 8, 0}, 1012},
                                           {{1, 12, 8, 128}, 1040, 64},
                                           {{2, 5, 8, 0}, 1018},
                                           {{2, 8, 4, 128}, 1033, 96},
                                           {{2, 8, 12, 128}, 1033, 96, 2},
                                           {{2, 11, 8, 128}, 1035, 160},
                                           {{2, 12, 12, 128}, 1033, 128, 3},
                                           {{2, 6, 14, 0}, 1062},
                                       },
                                       2, 2);
  dat.Add("WorldData[1][1]", depot.Bytes());
  const std::vector<TRoom> yardrooms = {
      {2048, 2048, 4096, 4096, 0, 192, 2, 4, 224, 0, 5},                 // control room
      {4096, 1024, 8192, 5120, 0, 512, 0, 2, 255, TZ_SF_SKYCEILING, 6},  // open yard
      {8192, 2048, 9216, 3072, 0, 160, 3, 2, 212, 0, 2},                 // gate
  };
  const TarnoLevelWriter yard = Level(yardrooms,
                                      {{{0, 4, 5, 0}, {0, 4, 7, 0}, {0, 4, 9, 0}, {0, 4, 11, 0},  // players
                                        {0, 12, 12, 96}, {1, 3, 3, 32}, {1, 3, 13, 224}, {2, 4, 8, 0}}},
                                      {
                                          {{0, 12, 4, 0}, 1015},
                                          {{0, 12, 12, 0}, 1025},
                                          {{1, 4, 8, 0}, 1001},
                                          {{1, 4, 12, 0}, 1002},
                                          {{1, 8, 4, 0}, 1025},
                                          {{1, 9, 9, 128}, 1035, 192},
                                          {{1, 12, 4, 128}, 1033, 128},
                                          {{1, 12, 12, 128}, 1033, 128, 3},
                                          {{1, 14, 8, 0}, 1062},
                                          {{1, 10, 13, 0}, 1040, 96},
                                          {{2, 6, 8, 128}, 1040, 64, 2},
                                      },
                                      2, 1);
  dat.Add("WorldData[1][2]", yard.Bytes());
}
