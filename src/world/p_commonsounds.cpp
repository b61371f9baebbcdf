/*
 * Plays the sounds that an object's type defines. Each helper hands its own mobjinfo_t field and
 * random flag to PlayTypeSound, which starts that sound or lets P_RandomSound draw one from its
 * list. The object gives type and flags while the origin gives only the place, so the two may
 * differ.
 */
#include "world/p_commonsounds.h"

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

namespace {

using soundfield_t = int32_t mobjinfo_t::*;

// A type sound under its random flag; false when nothing is to be played.
bool PlayTypeSound(mobj_t* mo, const mobj_t* origin, soundfield_t field, uint32_t randomflag) {
  if (mo->flags3_ex & MF3_EX_NOSOUND) return false;
  // The field is a pointer to member, which lets one function serve all six sounds.
  const int32_t sound = mobjinfo[mo->type].*field;
  if (sound == 0) return false;
  if (mo->flags_ex & randomflag) P_RandomSound(origin, sound);
  else S_StartSound(origin, sound, false);
  return true;
}

}  // namespace

void P_SeeSound(mobj_t* mo, const mobj_t* origin) {
  if (!PlayTypeSound(mo, origin, &mobjinfo_t::SeeSound, MF_EX_RANDOMSEESOUND)) return;
  // A see sound may outlive its maker: a missile's launch goes on after the hit.
  const bool finish = (mo->flags4_ex & MF4_EX_ALWAYSFINISHSOUND) ||
                      (!(mo->flags4_ex & MF4_EX_NEVERFINISHSOUND) && full_sounds);
  // MF4_EX_ALWAYSFINISHSOUND wins over MF4_EX_NEVERFINISHSOUND, and full_sounds decides when
  // neither is set. A null origin has nothing to detach.
  if (finish && origin) S_DetachSoundOrigin(origin);
}

void P_PainSound(mobj_t* mo, const mobj_t* origin) {
  PlayTypeSound(mo, origin, &mobjinfo_t::PainSound, MF_EX_RANDOMPAINSOUND);
}

void P_AttackSound(mobj_t* mo, const mobj_t* origin) {
  PlayTypeSound(mo, origin, &mobjinfo_t::AttackSound, MF_EX_RANDOMATTACKSOUND);
}

void P_MeleeSound(mobj_t* mo, const mobj_t* origin) {
  PlayTypeSound(mo, origin, &mobjinfo_t::MeleeSound, MF_EX_RANDOMMELEESOUND);
}

void P_DeathSound(mobj_t* mo, const mobj_t* origin) {
  PlayTypeSound(mo, origin, &mobjinfo_t::DeathSound, MF_EX_RANDOMDEATHSOUND);
}

void P_ActiveSound(mobj_t* mo, const mobj_t* origin) {
  PlayTypeSound(mo, origin, &mobjinfo_t::ActiveSound, MF_EX_RANDOMACTIVESOUND);
}

void P_RandomSound(const mobj_t* origin, int32_t sound) {
  const TDNumberList* list = S_GetRandomSoundList(sound);
  if (list == nullptr) return;
  if (list->Count() == 0) I_Error("P_RandomSound(): Random list is empty for sound no %d", sound);
  // The check above keeps the modulo from dividing by zero. With three entries, a draw of 7 picks
  // index 1.
  S_StartSound(origin, list->Get(P_ExtRandom() % list->Count()), false);
}

void P_SoundNum(mobj_t* mo, int32_t sound) {
  if (sound != 0) S_StartSound(mo, sound, false);
}
