// Player 1's ship armed with the game's weapon states in a room 512 units
// high, the game's projectile types as fixtures (standing still, so each
// stays where it left the muzzle) and the level time well past every refire
// delay.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "Base/m_config.h"
#include "world/tz_weapons.h"

// One projectile: its type's name and its muzzle, in whole units right of
// and above the ship.
struct shot_t {
  std::string type;
  int32_t side;
  int32_t height;
  bool operator==(const shot_t&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const shot_t& s) {
  return out << s.type << " (" << s.side << ", " << s.height << ")";
}

class TWeaponTest : public TPlayerTest {
 protected:
  TMapBuilder Map() override {
    TMapBuilder map;
    map.AddPolygon({{0, 0}, {512, 0}, {512, 512}, {0, 512}}, {0, 512});
    return map;
  }

  void SetUp() override {
    players[0] = player_t{};
    TPlayerTest::SetUp();
    TZ_InitWeaponStates();
    for (const char* name : {"MT_TARNOPLASMA", "MT_TARNOPLASMASPREADLEFT", "MT_TARNOPLASMASPREADRIGHT",
                             "MT_TARNOEPCSHELL", "MT_TARNOSEEKINGMISSILE", "MT_TARNONUKE", "MT_TARNOPHASETORPEDO",
                             "MT_TARNOGRAVITYWAVE", "MT_ALDSLASER"}) {
      const int32_t type = NewType(name);
      mobjinfo[type].Flags = MF_MISSILE | MF_NOGRAVITY | MF_NOBLOCKMAP;
      mobjinfo[type].Radius = 8 * U;
      mobjinfo[type].Height = 8 * U;
      mobjinfo[type].Speed = 0;
      projectiles.push_back(type);
    }
    // The ship moved to the middle of the room, high above the floor.
    mobj_t* first = mo;
    first->player = nullptr;
    P_SetMobjState(first, S_NULL);
    mo = Spawn(MT_PLAYER, 128 * U, 256 * U, 256 * U);
    mo->player = player;
    mo->angle = 0;
    mo->radius = 16 * U;
    player->mo = mo;
    player->health = 100;
    player->energy = 100;
    leveltime = 1000;
    g_fastweaponrefire = g_vanillalevel1neutroncannon = g_vanillalevel1plasmaspreader = false;
    demoplayback = demorecording = config_netgame = false;
  }
  void TearDown() override {
    g_fastweaponrefire = g_vanillalevel1neutroncannon = g_vanillalevel1plasmaspreader = false;
    demoplayback = demorecording = config_netgame = false;
    players[0] = player_t{};
    TPlayerTest::TearDown();
  }

  // Every projectile in the world in spawn order, by its muzzle.
  std::vector<shot_t> Shots() const {
    std::vector<shot_t> shots;
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
      if (t->function != P_MobjThinker) continue;
      const mobj_t* p = P_ThinkerMobj(t);
      if (std::find(projectiles.begin(), projectiles.end(), p->type) == projectiles.end()) continue;
      shots.push_back({Info_GetMobjName(p->type), Units(mo->y - p->y), Units(p->z - mo->z)});
    }
    return shots;
  }
  static int32_t Units(fixed_t v) { return (v + (v >= 0 ? U / 2 : -U / 2)) / U; }

  // Clears the world of projectiles.
  void ClearShots() {
    std::vector<mobj_t*> all;
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function == P_MobjThinker &&
          std::find(projectiles.begin(), projectiles.end(), P_ThinkerMobj(t)->type) != projectiles.end())
        all.push_back(P_ThinkerMobj(t));
    for (mobj_t* p : all) P_SetMobjState(p, S_NULL);
  }

  std::vector<int32_t> projectiles;
};
