// One tic of 500 carrying floors, each under 10 touching ships, and 50 point
// pushers among them, in a 4 x 4 grid of rooms, against a walk of the same
// ring (the ships without a special thinker) in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/world/room_grid.h"
#include "bench_maploader.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_enums.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_movers.h"
#include "world/p_player.h"
#include "world/p_scroll.h"
#include "world/p_thinker.h"

namespace {

constexpr int32_t ROOMS = 16;
constexpr int32_t CARRIERS = 500;
constexpr int32_t SHIPS_PER_ROOM = 10;
constexpr int32_t PUSHERS = 50;
constexpr int16_t ROOM = 512;

// The grid with ten ships per room standing on its floor (their thinkers do
// not run), all of them players' objects for the pushers.
void LoadShips() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  BenchLoadMap(RoomGrid(4, 4, ROOM));
  P_GroupLines();
  BenchLoadTables();
  for (int32_t room = 0; room < ROOMS; room++)
    for (int32_t i = 0; i < SHIPS_PER_ROOM; i++) {
      const fixed_t x = (room % 4 * ROOM + 64 + i * 40) << 16, y = (room / 4 * ROOM + 100 + i * 30) << 16;
      P_SpawnMobj(x, y, ONFLOORZ, nullptr, MT_POSSESSED)->player = &players[0];
    }
}

std::vector<thinker_t*> MakeSpecials() {
  std::vector<thinker_t*> made;
  for (int32_t i = 0; i < CARRIERS; i++) {
    auto* s = P_NewSpecialThinker<scroll_t>(T_Scroll);
    s->type = sc_carry;
    s->dx = 1 << 10;
    s->control = -1;
    s->affectee = i % ROOMS;
    made.push_back(&s->thinker);
  }
  for (int32_t i = 0; i < PUSHERS; i++) {
    const int32_t room = i % ROOMS;
    const fixed_t x = (room % 4 * ROOM + 256) << 16, y = (room / 4 * ROOM + 256) << 16;
    Sectors[room].Special = SECTOR_PUSH;
    auto* p = P_NewSpecialThinker<pusher_t>(T_Pusher);
    p->type = p_push;
    p->source = P_SpawnMobj(x, y, ONFLOORZ, nullptr, i & 1 ? MT_PULL : MT_PUSH);
    p->magnitude = 200;
    p->radius = p->magnitude << 17;
    p->x = x;
    p->y = y;
    p->affectee = room;
    made.push_back(&p->thinker);
  }
  return made;
}

void RunSpecials() {
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function != P_MobjThinker) t->function(t);
}

// Argument 1: with the scrollers and pushers, 0: the ring of ships alone.
void BM_ScrollPushTic(benchmark::State& state) {
  LoadShips();
  std::vector<thinker_t*> made;
  if (state.range(0)) made = MakeSpecials();
  for (auto _ : state) RunSpecials();
  for (thinker_t* t : made) {
    if (t->function == T_Pusher) A_RemoveSelf(reinterpret_cast<pusher_t*>(t)->source, nullptr, nullptr);
    P_RemoveThinker(t);
  }
  P_RunThinkers();  // frees what was removed; the still ships do nothing
}
BENCHMARK(BM_ScrollPushTic)->Arg(1)->Arg(0);

}  // namespace
