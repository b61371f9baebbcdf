// The plane mover and the floor-based movers: plain floors, stairs, donuts,
// floor texture changes and elevators.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_thinker.h"

struct line_t;
struct sector_t;

// What one step of the plane mover did.
enum planeresult_t : int32_t { PLANE_MOVED = 0, PLANE_CRUSHED = 1, PLANE_PASTDEST = 2 };
// Which plane it moves.
enum planewhich_t : int32_t { PLANE_FLOOR = 0, PLANE_CEILING = 1 };

// Moves the sector's floor or ceiling by speed towards destination (direction
// 1 up, -1 down) and asks whether everything in it still fits.
planeresult_t P_MoveSectorPlane(sector_t* sector, fixed_t speed, fixed_t destination, int32_t direction,
                                int32_t which, bool crush);

// Floor mover kinds.
enum floorkind_t : uint8_t {
  FLOOR_LOWER = 0,
  FLOOR_LOWERTOLOWEST = 1,
  FLOOR_TURBOLOWER = 2,
  FLOOR_RAISE = 3,
  FLOOR_RAISETONEAREST = 4,
  FLOOR_LOWERTONEAREST = 5,
  FLOOR_LOWER24 = 6,
  FLOOR_LOWER32TURBO = 7,
  FLOOR_RAISETOTEXTURE = 8,
  FLOOR_LOWERANDCHANGE = 9,
  FLOOR_RAISE24 = 10,
  FLOOR_RAISE32TURBO = 11,
  FLOOR_RAISE24ANDCHANGE = 12,
  FLOOR_RAISECRUSH = 13,
  FLOOR_RAISETONEARESTTURBO = 14,
  FLOOR_DONUTRAISE = 15,
  FLOOR_RAISE512 = 16,
  FLOOR_GENERIC = 17,
  FLOOR_GENERICCHANGETEXTURE = 18,
  FLOOR_GENERICCHANGEZERO = 19,
  FLOOR_GENERICCHANGE = 20,
  FLOOR_BUILDSTEP = 21,
  FLOOR_GENERICSTEP = 22,
};

struct floormove_t {
  thinker_t thinker;
  uint8_t type;
  bool crush;
  sector_t* sector;
  int32_t direction;
  int32_t newspecial;
  int16_t newreserved;  // the sector's word after Special
  int16_t texture;
  fixed_t floordestheight;
  fixed_t speed;
};

// Elevator kinds: to the next floor up, down, or to the line's front floor.
enum elevatorkind_t : uint8_t { ELEV_UP = 0, ELEV_DOWN = 1, ELEV_CURRENT = 2 };

// Occupies both plane slots of its sector.
struct elevator_t {
  thinker_t thinker;
  uint8_t type;
  sector_t* sector;
  int32_t direction;
  fixed_t floordestheight;
  fixed_t ceilingdestheight;
  fixed_t speed;
};

void P_FloorMoverThink(thinker_t* mover);
void P_ElevatorThink(thinker_t* elevator);

// A floor mover of the kind in every sector tagged like the line whose floor
// is free; true when one started.
bool P_StartFloorMovers(line_t* line, int32_t kind);
// Kind 0: slow 8-unit steps; 1: fast crushing 16-unit steps.
bool P_StartStairs(line_t* line, int32_t kind);
bool P_StartDonut(line_t* line);
// Model 0: the line's front sector; 1: the neighbour whose floor is level
// with the sector's.
bool P_ChangeFloorTexture(line_t* line, int32_t model);
bool P_StartElevators(line_t* line, int32_t kind);

// A floor mover put in the sector's floor slot; the changing fields start 0.
floormove_t* P_NewFloorMover(sector_t* sector, uint8_t kind, int32_t direction, fixed_t speed, fixed_t destination,
                             bool crush);
