/*
 * Gives the sound code its view of the world as a table of functions, so that it can ask for
 * positions, the console player's objects and the current map through S_WorldView.
 */
#include "world/p_soundview.h"

#include "sound/s_worldview.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_records.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"

namespace {

void Position(const mobj_t* mo, fixed_t& x, fixed_t& y, fixed_t& z) {
  x = mo->x;
  y = mo->y;
  z = mo->z;
}

// A ship hears along its view: the angle turned by the sideways look.
angle_t Facing(const mobj_t* mo) {
  // The look fills the top byte of the angle, where 256 steps make a full turn: 64 adds 90
  // degrees.
  return mo->angle + (mo->player ? angle_t{mo->player->lookhorizontal} << 24 : 0);
}

const player_t& ConsolePlayer() { return players[consoleplayer]; }
const mobj_t* ConsoleObject() { return ConsolePlayer().mo; }
const mobj_t* EngineSound() { return ConsolePlayer().enginesound; }
const mobj_t* MessageSound() { return ConsolePlayer().messagesound; }
int32_t Episode() { return gameepisode; }
int32_t Map() { return gamemap; }

void Precache(TSoundMark mark) {
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    // Only thinkers with this function are map objects, which is what makes the cast below valid.
    if (t->function != P_MobjThinker) continue;
    const mobjinfo_t& info = mobjinfo[reinterpret_cast<const mobj_t*>(t)->type];
    for (int32_t sfx : {info.SeeSound, info.AttackSound, info.PainSound, info.DeathSound, info.ActiveSound,
                        info.MeleeSound, info.CustomSound1, info.CustomSound2, info.CustomSound3})
      mark(sfx);
  }
}

// The entries are matched by position, so their order must follow the fields of TSoundWorldView.
const TSoundWorldView view = {Position, Facing, ConsoleObject, EngineSound, MessageSound, Episode, Map, Precache};

}  // namespace

void P_InstallSoundView() { S_WorldView = &view; }
