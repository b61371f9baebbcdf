#include "harness/wt_scenarios.h"

#include "Base/d_types.h"
#include "two_rooms.h"
#include "world/info_lookup.h"
#include "world/p_mobj.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// Two rooms: the left one tall, the right one a step of 24 up under a lower
// ceiling; the four player starts in the left room facing east.
TMapBuilder TwoRoomsMap() {
  TMapSector left;
  left.ceiling = 256;
  TMapSector right;
  right.floor = 24;
  right.ceiling = 200;
  TMapBuilder map = TwoRoomsWithNode(left, right);
  map.things = {{64, 64, 0, 1, 7}, {64, 192, 0, 2, 7}, {192, 64, 0, 3, 7}, {192, 192, 0, 4, 7}};
  return map;
}

// Objects that animate, draw random tics and remove themselves.
void TwoRoomsObjects() {
  const struct {
    const char* type;
    fixed_t x, y;
  } objects[] = {
      {"Barrel", 128 * U, 128 * U}, {"Barrel", 384 * U, 64 * U},  {"Teleport Flash", 320 * U, 192 * U},
      {"Blood Splat", 96 * U, 160 * U}, {"Item Respawn Fog", 448 * U, 200 * U},
  };
  for (const auto& o : objects) P_SpawnMobj(o.x, o.y, ONFLOORZ, nullptr, Info_GetMobjNumForName(o.type));
}

// 200 tics: thrust, turns, look, roll and the fly keys for player 0; player 1
// strafes, turns the other way and fires.
constexpr const char* TWO_ROOMS_SCRIPT = R"(# The first trace: the ships' controls one after another.
20 0 forwardmove=50                     # thrust from rest
15 0 forwardmove=50 angleturn=640       # a left turn while thrusting
15 0 angleturn=-1280 look=256           # turn back, look up
10 0 look=3840                          # look down
10 0 look=2048                          # centre the view
20 0 forwardmove=25 lookleftright=7     # roll
10 0 lookleftright=0                    # roll back
15 0 flyup=1                            # climb
15 0 flydown=1                          # sink
20 0 forwardmove=-30 sidemove=40        # backwards and aside
30 0 forwardmove=100 angleturn=300 buttons=1
20 0
40 1 sidemove=-24 angleturn=-512
60 1 forwardmove=40 buttons=1 look=8
100 1 buttons2=2 forwardmove=50
)";

const tracescenario_t SCENARIOS[] = {
    {"tworooms", TwoRoomsMap, TwoRoomsObjects, TWO_ROOMS_SCRIPT, 200},
};

}  // namespace

std::span<const tracescenario_t> WT_Scenarios() { return SCENARIOS; }

const tracescenario_t* WT_FindScenario(std::string_view name) {
  for (const tracescenario_t& s : SCENARIOS)
    if (name == s.name) return &s;
  return nullptr;
}
