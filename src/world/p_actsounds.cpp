// The sound actions: a type's sounds at full volume or from the object, its
// custom sounds, and sounds named in the state.
#include "Base/m_random.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_commonsounds.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

namespace {

// The two types whose sounds every player hears at full volume.
constexpr int32_t LOUDTYPE1 = 19;
constexpr int32_t LOUDTYPE2 = 21;
constexpr int32_t NUMCUSTOMSOUNDS = 3;

using helper_t = void (*)(mobj_t*, const mobj_t*);
using soundfield_t = int32_t mobjinfo_t::*;

// Nil (full volume everywhere) for the loud types, bosses and the flag.
const mobj_t* TypeSoundOrigin(const mobj_t* mo, uint32_t fullvolflag) {
  // A fullvolflag of 0, as A_SeeSound passes, matches no bit, so then only the type and the boss
  // flag can make the sound loud.
  const bool loud = mo->type == LOUDTYPE1 || mo->type == LOUDTYPE2 || (mo->flags_ex & MF_EX_BOSS) ||
                    (mo->flags2_ex & fullvolflag);
  return loud ? nullptr : mo;
}

// The object and the origin go to the helper separately: the origin may be nil, and the object is
// still needed to tell whose sound is meant.
void TypeSound(mobj_t* mo, helper_t helper, uint32_t fullvolflag) {
  if (mo->flags3_ex & MF3_EX_NOSOUND) return;
  helper(mo, TypeSoundOrigin(mo, fullvolflag));
}

// A random pick of the type's sound, at full volume under the flag.
void RandomTypeSound(mobj_t* mo, soundfield_t field, uint32_t fullvolflag) {
  // Only the flag counts here. The tests of TypeSound for loud types, bosses and MF3_EX_NOSOUND
  // are not made, so a boss without the flag is heard from its own place.
  P_RandomSound((mo->flags2_ex & fullvolflag) ? nullptr : mo, mobjinfo[mo->type].*field);
}

void CustomSound(mobj_t* mo, soundfield_t field, uint32_t randomflag) {
  const int32_t sound = mobjinfo[mo->type].*field;
  // 0 stands for a type without this sound and leaves before either way of playing is chosen.
  if (sound == 0) return;
  if (mo->flags_ex & randomflag) P_RandomSound(mo, sound);
  else S_StartSound(mo, sound, false);
}

void NamedSound(mobj_t* mo) {
  // The check comes before the list is touched, as P_StateParams can give nil for a state.
  if (!P_CheckStateParams(mo, 1)) return;
  S_StartSound(mo, P_ResolveEntry(P_StateParams(mo), 0, S_GetSoundNumForName), false);
}

}  // namespace

void A_SeeSound(mobj_t* mo, player_t*, pspdef_t*) { TypeSound(mo, P_SeeSound, 0); }
void A_PainSound(mobj_t* mo, player_t*, pspdef_t*) { TypeSound(mo, P_PainSound, MF2_EX_FULLVOLPAIN); }
void A_AttackSound(mobj_t* mo, player_t*, pspdef_t*) { TypeSound(mo, P_AttackSound, MF2_EX_FULLVOLATTACK); }
// Melee has no volume flag of its own and shares the one for attacks.
void A_MeleeSound(mobj_t* mo, player_t*, pspdef_t*) { TypeSound(mo, P_MeleeSound, MF2_EX_FULLVOLATTACK); }
void A_DeathSound(mobj_t* mo, player_t*, pspdef_t*) { TypeSound(mo, P_DeathSound, MF2_EX_FULLVOLDEATH); }
void A_ActiveSound(mobj_t* mo, player_t*, pspdef_t*) { TypeSound(mo, P_ActiveSound, MF2_EX_FULLVOLACTIVE); }

void A_CustomSound1(mobj_t* mo, player_t*, pspdef_t*) {
  CustomSound(mo, &mobjinfo_t::CustomSound1, MF_EX_RANDOMCUSTOMSOUND1);
}
void A_CustomSound2(mobj_t* mo, player_t*, pspdef_t*) {
  CustomSound(mo, &mobjinfo_t::CustomSound2, MF_EX_RANDOMCUSTOMSOUND2);
}
void A_CustomSound3(mobj_t* mo, player_t*, pspdef_t*) {
  CustomSound(mo, &mobjinfo_t::CustomSound3, MF_EX_RANDOMCUSTOMSOUND3);
}

// Random whatever MF_EX_RANDOMCUSTOMSOUND1 says, while A_CustomSound1 needs that flag to be
// random.
void A_RandomCustomSound1(mobj_t* mo, player_t*, pspdef_t*) { P_RandomSound(mo, mobjinfo[mo->type].CustomSound1); }
void A_RandomCustomSound2(mobj_t* mo, player_t*, pspdef_t*) { P_RandomSound(mo, mobjinfo[mo->type].CustomSound2); }
void A_RandomCustomSound3(mobj_t* mo, player_t*, pspdef_t*) { P_RandomSound(mo, mobjinfo[mo->type].CustomSound3); }

void A_RandomCustomSound(mobj_t* mo, player_t*, pspdef_t*) {
  const mobjinfo_t& info = mobjinfo[mo->type];
  int32_t sounds[NUMCUSTOMSOUNDS];
  int32_t count = 0;
  // Packs the sounds that are set to the front, so that a gap takes no share of the draw: 40, 0
  // and 55 become 40 and 55 with a count of 2, and an odd draw picks 55.
  for (int32_t sound : {info.CustomSound1, info.CustomSound2, info.CustomSound3})
    if (sound > 0) sounds[count++] = sound;
  // Also keeps the modulo below from dividing by zero.
  if (count == 0) return;
  // Two choices follow each other: the slot is drawn here, and P_RandomSound then gets the sound
  // in it as its base.
  P_RandomSound(mo, sounds[P_ExtRandom() % count]);
}

// There is no full volume case for this one; the object is the origin even when
// MF2_EX_FULLVOLATTACK is set.
void A_RandomMeleeSound(mobj_t* mo, player_t*, pspdef_t*) { P_RandomSound(mo, mobjinfo[mo->type].MeleeSound); }
void A_RandomPainSound(mobj_t* mo, player_t*, pspdef_t*) {
  RandomTypeSound(mo, &mobjinfo_t::PainSound, MF2_EX_FULLVOLPAIN);
}
void A_RandomSeeSound(mobj_t* mo, player_t*, pspdef_t*) {
  RandomTypeSound(mo, &mobjinfo_t::SeeSound, MF2_EX_FULLVOLSEE);
}
void A_RandomAttackSound(mobj_t* mo, player_t*, pspdef_t*) {
  RandomTypeSound(mo, &mobjinfo_t::AttackSound, MF2_EX_FULLVOLATTACK);
}
void A_RandomDeathSound(mobj_t* mo, player_t*, pspdef_t*) {
  RandomTypeSound(mo, &mobjinfo_t::DeathSound, MF2_EX_FULLVOLDEATH);
}
void A_RandomActiveSound(mobj_t* mo, player_t*, pspdef_t*) {
  RandomTypeSound(mo, &mobjinfo_t::ActiveSound, MF2_EX_FULLVOLACTIVE);
}

void A_Playsound(mobj_t* mo, player_t*, pspdef_t*) { NamedSound(mo); }
void A_PlayWeaponsound(mobj_t* mo, player_t*, pspdef_t*) { NamedSound(mo); }

void A_RandomSound(mobj_t* mo, player_t*, pspdef_t*) {
  // At least one entry is required because the count is the divisor of the draw below.
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(mo);
  const int32_t pick = P_ExtRandom() % p->Count();
  // Only the entry drawn is resolved; a name that is never picked is never looked up here.
  S_StartSound(mo, P_ResolveEntry(p, pick, S_GetSoundNumForName), false);
}

// Plays one fixed sound by name, so the PainSound of the object's type has no effect here.
void A_PlayerPain(mobj_t* mo, player_t*, pspdef_t*) {
  if (!(mo->flags3_ex & MF3_EX_NOSOUND)) S_StartSound(mo, S_GetSoundNumForName("tarno/SndPlaneHit"), false);
}
