// Small levels for the wall tests, with segs, subsectors and nodes written
// out so that the walk meets them nearest first from the south.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../world/map_builder.h"

// Lines added with their own segs, one subsector at a time.
class TWallMapPlan {
 public:
  TMapBuilder map;

  TWallMapPlan() {
    map.segs.emplace();
    map.subsectors.emplace();
    map.nodes.emplace();
  }

  int32_t Sector(int16_t floor, int16_t ceiling, int16_t light = 160) {
    TMapSector s;
    s.floor = floor;
    s.ceiling = ceiling;
    s.light = light;
    return map.AddSector(s);
  }

  // A line from (x1, y1) to (x2, y2) whose right side faces into front; back
  // -1 for a one-sided line. Its front seg joins the open subsector.
  int32_t Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t front, int32_t back, const TMapSide& side,
               int16_t flags = 0) {
    const auto v1 = static_cast<uint16_t>(map.AddVertex(x1, y1));
    const auto v2 = static_cast<uint16_t>(map.AddVertex(x2, y2));
    TMapLine line;
    line.v1 = v1;
    line.v2 = v2;
    line.flags = static_cast<int16_t>(flags | (back >= 0 ? 0x0004 : 0x0001));
    line.front = static_cast<uint16_t>(map.AddSide(static_cast<uint16_t>(front), side));
    if (back >= 0) line.back = static_cast<uint16_t>(map.AddSide(static_cast<uint16_t>(back)));
    const int32_t number = map.AddLine(line);
    map.segs->push_back({v1, v2, map.SegAngle(v1, v2), static_cast<uint16_t>(number), 0, 0});
    return number;
  }

  // Closes the subsector of the segs added since the last one.
  uint16_t Subsector() {
    const auto first = static_cast<uint16_t>(closedsegs);
    closedsegs = map.segs->size();
    map.subsectors->push_back({static_cast<uint16_t>(closedsegs - first), first});
    return static_cast<uint16_t>((map.subsectors->size() - 1) | 0x8000);
  }

  // A horizontal (dy 0) or vertical partition; boxes top, bottom, left, right.
  uint16_t Node(int16_t x, int16_t y, int16_t dx, int16_t dy, uint16_t right, const std::vector<int16_t>& rightbox,
                uint16_t left, const std::vector<int16_t>& leftbox) {
    TMapNode n;
    n.x = x;
    n.y = y;
    n.dx = dx;
    n.dy = dy;
    for (int i = 0; i < 4; i++) {
      n.box[0][i] = rightbox[static_cast<size_t>(i)];
      n.box[1][i] = leftbox[static_cast<size_t>(i)];
    }
    n.children[0] = right;
    n.children[1] = left;
    map.nodes->push_back(n);
    return static_cast<uint16_t>(map.nodes->size() - 1);
  }

 private:
  size_t closedsegs = 0;
};

inline TMapSide Wall(const std::string& middle) {
  TMapSide side;
  side.middle = middle;
  return side;
}

// A room (x -256..160, y -256..128) with a pillar, a window into an alcove
// (floor 48, ceiling 96) to the north and a step (floor 24) to the east,
// lower unpegged.
inline TMapBuilder RoomWithPillar() {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 128);
  const int32_t alcove = p.Sector(48, 96, 192);
  const int32_t step = p.Sector(24, 128, 128);
  // Nearest first: the pillar, then the room's own lines.
  p.Line(-96, -32, -32, -32, room, -1, Wall("GRID"));
  p.Line(-32, -32, -32, 32, room, -1, Wall("GRID"));
  p.Line(-32, 32, -96, 32, room, -1, Wall("GRID"));
  p.Line(-96, 32, -96, -32, room, -1, Wall("GRID"));
  TMapSide window;
  window.top = "WALL";
  window.bottom = "STEP";
  p.Line(-128, 128, 128, 128, room, alcove, window);
  TMapSide riser;
  riser.bottom = "STEP";
  p.Line(160, 128, 160, -256, room, step, riser, 0x10);
  p.Line(160, -256, -256, -256, room, -1, Wall("WALL"));
  p.Line(-256, -256, -256, 128, room, -1, Wall("WALL"));
  p.Line(-256, 128, -128, 128, room, -1, Wall("WALL"));
  p.Line(128, 128, 160, 128, room, -1, Wall("WALL"));
  const uint16_t roomsub = p.Subsector();
  p.Line(160, 128, 256, 128, step, -1, Wall("WALL"));
  p.Line(256, 128, 256, -256, step, -1, Wall("WALL"));
  p.Line(256, -256, 160, -256, step, -1, Wall("WALL"));
  const uint16_t stepsub = p.Subsector();
  p.Line(-128, 128, -128, 256, alcove, -1, Wall("GRID"));
  p.Line(-128, 256, 128, 256, alcove, -1, Wall("GRID"));
  p.Line(128, 256, 128, 128, alcove, -1, Wall("GRID"));
  const uint16_t alcovesub = p.Subsector();
  const uint16_t south = p.Node(160, -256, 0, 384, stepsub, {128, -256, 160, 256}, roomsub, {128, -256, -256, 160});
  p.Node(-128, 128, 256, 0, south, {128, -256, -256, 256}, alcovesub, {256, 128, -128, 128});
  return p.map;
}

// A room (x -128..128, y -256..128) whose north wall holds a closed door
// (x -32..32) into a second room.
inline TMapBuilder ClosedDoor() {
  TWallMapPlan p;
  const int32_t room = p.Sector(0, 128);
  const int32_t door = p.Sector(0, 0);
  const int32_t beyond = p.Sector(0, 128);
  TMapSide doorface;
  doorface.top = "DOOR";
  p.Line(-32, 128, 32, 128, room, door, doorface);
  p.Line(128, -256, -128, -256, room, -1, Wall("WALL"));
  p.Line(-128, -256, -128, 128, room, -1, Wall("WALL"));
  p.Line(-128, 128, -32, 128, room, -1, Wall("WALL"));
  p.Line(32, 128, 128, 128, room, -1, Wall("WALL"));
  p.Line(128, 128, 128, -256, room, -1, Wall("WALL"));
  const uint16_t roomsub = p.Subsector();
  p.Line(-32, 128, -32, 144, door, -1, Wall("GRID"));
  p.Line(32, 144, 32, 128, door, -1, Wall("GRID"));
  const uint16_t doorsub = p.Subsector();
  p.Line(32, 144, -32, 144, beyond, door, doorface);
  p.Line(-128, 256, 128, 256, beyond, -1, Wall("WALL"));
  p.Line(128, 256, 128, 144, beyond, -1, Wall("WALL"));
  p.Line(128, 144, 32, 144, beyond, -1, Wall("WALL"));
  p.Line(-32, 144, -128, 144, beyond, -1, Wall("WALL"));
  p.Line(-128, 144, -128, 256, beyond, -1, Wall("WALL"));
  const uint16_t beyondsub = p.Subsector();
  const uint16_t north = p.Node(-32, 144, 64, 0, doorsub, {144, 128, -32, 32}, beyondsub, {256, 144, -128, 128});
  p.Node(-128, 128, 256, 0, roomsub, {128, -256, -128, 128}, north, {256, 128, -128, 128});
  return p.map;
}

// A corridor of count sectors 64 units deep (x -256..256) from y 0 north,
// floors and ceilings stepping so that every joint shows upper and lower
// tiers; one node between each two.
inline TMapBuilder Corridor(int32_t count) {
  TWallMapPlan p;
  for (int32_t k = 0; k < count; k++) p.Sector(static_cast<int16_t>(k % 4 * 8), static_cast<int16_t>(128 + k % 3 * 16));
  TMapSide joint;
  joint.top = joint.bottom = "WALL";
  std::vector<uint16_t> subsectors;
  for (int32_t k = 0; k < count; k++) {
    const auto south = static_cast<int16_t>(k * 64), north = static_cast<int16_t>(k * 64 + 64);
    if (k + 1 < count) p.Line(-256, north, 256, north, k, k + 1, joint);
    else p.Line(-256, north, 256, north, k, -1, Wall("GRID"));
    p.Line(-256, south, -256, north, k, -1, Wall("WALL"));
    p.Line(256, north, 256, south, k, -1, Wall("STEP"));
    if (k == 0) p.Line(256, 0, -256, 0, k, -1, Wall("WALL"));
    subsectors.push_back(p.Subsector());
  }
  // Built from the north end, so that the root (the last node) is the
  // southmost partition.
  uint16_t north = subsectors.back();
  const auto top = static_cast<int16_t>(count * 64);
  for (int32_t k = count - 2; k >= 0; k--) {
    const auto y = static_cast<int16_t>(k * 64 + 64);
    north = p.Node(-256, y, 512, 0, subsectors[static_cast<size_t>(k)],
                   {y, static_cast<int16_t>(y - 64), -256, 256}, north, {top, y, -256, 256});
  }
  return p.map;
}
