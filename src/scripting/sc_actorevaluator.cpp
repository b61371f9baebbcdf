/*
 * Evaluates expression text on behalf of an actor, with functions that read its fields, its type's
 * states, game variables and random draws. SC_EvalActorExpression passes actor and text to the
 * shared ActorEvaluator, which remembers the actor and lets the base evaluator call the PF_
 * methods; each writes its value as text into result. A function that needs an actor and has none
 * sets a flag, and the whole expression then comes back unevaluated. Actor and flag belong to the
 * evaluator object and are overwritten by each Evaluate call. SC_InitActorEvaluator must run
 * first, and makes the name list before the evaluator that fills it.
 */
#include "scripting/sc_actorevaluator.h"

#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_actparams.h"
#include "world/p_customparams.h"
#include "world/p_mobjrecord.h"
#include "world/p_scriptvars.h"
#include "world/p_setup.h"
#include "world/p_ticker.h"

// Both are null until SC_InitActorEvaluator and again after SC_ShutDownActorEvaluator; the SC_
// functions below check for that.
std::unique_ptr<TActorEvaluator> ActorEvaluator;
std::unique_ptr<TDStringList> ZeroParamFunctions;

namespace {

using method_t = TEvalFunction::method_t;

// Which state of the type TypeState reads.
enum typestate_t { TS_SPAWN, TS_SEE, TS_MELEE, TS_MISSILE, TS_PAIN, TS_DEATH, TS_XDEATH, TS_HEAL, TS_CRASH,
                   TS_INTERACT, TS_RAISE };

// Divides in long double so that the fraction survives: 98304 becomes 1.5.
std::string FixedText(fixed_t v) { return SC_EvalNumberText(static_cast<long double>(v) / 65536.0L); }
// A variable, custom parameter or flag argument names it inside quotes.
std::string NameArg(const TDStringList& a) { return StripQuotes(a.Get(0)); }
// Going through uint32_t keeps the low 32 bits of the rounded value, so a mask with its top bit
// set keeps its bit pattern.
int32_t Rounded(long double x) { return static_cast<int32_t>(static_cast<uint32_t>(M_RoundExtended(x))); }
// Rounded to a single, then to an integer.
int64_t SingleRounded(const TDStringList& a, int32_t i) {
  // The step through float loses digits above 24 bits, so 16777217 is read as 16777216.
  return M_RoundExtended(static_cast<float>(TextToFloat(a.Get(i))));
}

// RANDOM and SYSRAND: r drawn after the arguments are read.
std::string RandomText(const TDStringList& a, uint8_t (*draw)()) {
  // Without arguments the raw draw is returned, 0 to 255.
  if (a.Count() == 0) return IntToText(draw());
  if (a.Count() == 1) {
    // One argument n gives 0 to n - 1: with n = 10 a draw of 255 yields 2550 / 256 = 9. The
    // product is taken in 64 bits so that a large n does not overflow it.
    const int64_t n = SingleRounded(a, 0);
    return IntToText(static_cast<int32_t>(int64_t{draw()} * n / 256));
  }
  // Two arguments give a range with both ends included. For 3 and 8 the span is 6, so draws of 0,
  // 128 and 255 yield 3, 6 and 8. Further arguments are ignored.
  const int64_t lo = SingleRounded(a, 0);
  const int64_t hi = SingleRounded(a, 1);
  return IntToText(static_cast<int32_t>(lo + int64_t{draw()} * (hi - lo + 1) / 256));
}

// One argument chosen by a draw, or `none` without a draw.
std::string PickText(const TDStringList& a, std::string_view none) {
  if (a.Count() == 0) return std::string(none);
  // The chosen argument is returned as text, without conversion to a number. The remainder
  // slightly favours the first ones: of 256 draws over three arguments, 86 pick the first and 85
  // each of the others.
  return a.Get(P_ExtRandom() % a.Count());
}

}  // namespace

// Builds the function table and registers it. A count of -1 marks functions that look at the
// argument count themselves or ignore it; those with a count of 1 read argument 0 without
// checking. Several names may share a method, as MOMX and VELX do.
TActorEvaluator::TActorEvaluator() {
  const struct {
    const char* name;
    int32_t params;
    // The casts below turn pointers to TActorEvaluator members into the type the base evaluator
    // stores. Calling through them is valid only on a TActorEvaluator object.
    method_t method;
  } functions[] = {
      {"RAND", 0, static_cast<method_t>(&TActorEvaluator::PF_rand)},
      {"SYSRAND", -1, static_cast<method_t>(&TActorEvaluator::PF_sysrand)},
      {"RANDOM", -1, static_cast<method_t>(&TActorEvaluator::PF_random)},
      {"RANDOM2", -1, static_cast<method_t>(&TActorEvaluator::PF_random2)},
      {"FLOATRANDOM", -1, static_cast<method_t>(&TActorEvaluator::PF_frandom)},
      {"FRANDOM", -1, static_cast<method_t>(&TActorEvaluator::PF_frandom)},
      {"RANDOMPICK", -1, static_cast<method_t>(&TActorEvaluator::PF_randompick)},
      {"FRANDOMPICK", -1, static_cast<method_t>(&TActorEvaluator::PF_randompick)},
      {"LEVELTIME", -1, static_cast<method_t>(&TActorEvaluator::PF_leveltime)},
      {"GAMEEPISODE", -1, static_cast<method_t>(&TActorEvaluator::PF_gameepisode)},
      {"GAMEMAP", -1, static_cast<method_t>(&TActorEvaluator::PF_gamemap)},
      {"LEVELNAME", -1, static_cast<method_t>(&TActorEvaluator::PF_levelname)},
      {"GAMESKILL", -1, static_cast<method_t>(&TActorEvaluator::PF_gameskill)},
      {"X", 0, static_cast<method_t>(&TActorEvaluator::PF_x)},
      {"Y", 0, static_cast<method_t>(&TActorEvaluator::PF_y)},
      {"Z", 0, static_cast<method_t>(&TActorEvaluator::PF_z)},
      {"MOMX", 0, static_cast<method_t>(&TActorEvaluator::PF_momx)},
      {"VELX", 0, static_cast<method_t>(&TActorEvaluator::PF_momx)},
      {"MOMY", 0, static_cast<method_t>(&TActorEvaluator::PF_momy)},
      {"VELY", 0, static_cast<method_t>(&TActorEvaluator::PF_momy)},
      {"MOMZ", 0, static_cast<method_t>(&TActorEvaluator::PF_momz)},
      {"VELZ", 0, static_cast<method_t>(&TActorEvaluator::PF_momz)},
      {"FLOORZ", 0, static_cast<method_t>(&TActorEvaluator::PF_floorz)},
      {"CEILINGZ", 0, static_cast<method_t>(&TActorEvaluator::PF_ceilingz)},
      {"ANGLE", 0, static_cast<method_t>(&TActorEvaluator::PF_angle)},
      {"FLAG", 1, static_cast<method_t>(&TActorEvaluator::PF_flag)},
      {"RADIUS", 0, static_cast<method_t>(&TActorEvaluator::PF_radius)},
      {"HEIGHT", 0, static_cast<method_t>(&TActorEvaluator::PF_height)},
      {"ALPHA", 0, static_cast<method_t>(&TActorEvaluator::PF_alpha)},
      {"HEALTH", 0, static_cast<method_t>(&TActorEvaluator::PF_health)},
      {"REACTIONTIME", 0, static_cast<method_t>(&TActorEvaluator::PF_reactiontime)},
      {"THRESHOLD", 0, static_cast<method_t>(&TActorEvaluator::PF_threshold)},
      {"FASTCHASETICS", 0, static_cast<method_t>(&TActorEvaluator::PF_fastchasetics)},
      {"KEY", 0, static_cast<method_t>(&TActorEvaluator::PF_key)},
      {"FLOORCLIP", 0, static_cast<method_t>(&TActorEvaluator::PF_floorclip)},
      {"GRAVITY", 0, static_cast<method_t>(&TActorEvaluator::PF_gravity)},
      {"PUSHFACTOR", 0, static_cast<method_t>(&TActorEvaluator::PF_pushfactor)},
      {"SCALE", 0, static_cast<method_t>(&TActorEvaluator::PF_scale)},
      {"MAPSTR", 1, static_cast<method_t>(&TActorEvaluator::PF_mapstr)},
      {"WORLDSTR", 1, static_cast<method_t>(&TActorEvaluator::PF_worldstr)},
      {"MAPINT", 1, static_cast<method_t>(&TActorEvaluator::PF_mapint)},
      {"WORLDINT", 1, static_cast<method_t>(&TActorEvaluator::PF_worldint)},
      {"MAPFLOAT", 1, static_cast<method_t>(&TActorEvaluator::PF_mapfloat)},
      {"WORLDFLOAT", 1, static_cast<method_t>(&TActorEvaluator::PF_worldfloat)},
      {"CUSTOMPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_customparam)},
      {"PARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_customparam)},
      {"TARGETCUSTOMPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_targetcustomparam)},
      {"TARGETPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_targetcustomparam)},
      {"MASTERCUSTOMPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_mastercustomparam)},
      {"MASTERPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_mastercustomparam)},
      {"TRACERCUSTOMPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_tracercustomparam)},
      {"TRACERPARAM", 1, static_cast<method_t>(&TActorEvaluator::PF_tracercustomparam)},
      {"SPAWN", 0, static_cast<method_t>(&TActorEvaluator::PF_spawn)},
      {"SEE", 0, static_cast<method_t>(&TActorEvaluator::PF_see)},
      {"MELEE", 0, static_cast<method_t>(&TActorEvaluator::PF_melee)},
      {"MISSILE", 0, static_cast<method_t>(&TActorEvaluator::PF_missile)},
      {"PAIN", 0, static_cast<method_t>(&TActorEvaluator::PF_pain)},
      {"DEATH", 0, static_cast<method_t>(&TActorEvaluator::PF_death)},
      {"XDEATH", 0, static_cast<method_t>(&TActorEvaluator::PF_xdeath)},
      {"HEAL", 0, static_cast<method_t>(&TActorEvaluator::PF_heal)},
      {"CRASH", 0, static_cast<method_t>(&TActorEvaluator::PF_crash)},
      {"INTERACT", 0, static_cast<method_t>(&TActorEvaluator::PF_interact)},
      {"RAISE", 0, static_cast<method_t>(&TActorEvaluator::PF_raise)},
      {"EVAL", -1, static_cast<method_t>(&TActorEvaluator::PF_eval)},
  };
  // The qualified call fixes the override of this class, which is also what a virtual call would
  // reach while the constructor runs. Calling the base version here would leave the zero-argument
  // names out of ZeroParamFunctions.
  for (const auto& f : functions) TActorEvaluator::AddFunc(f.name, f.params, f.method);
}

// Only an exact count of 0 puts the name on the list. LEVELTIME, registered with -1, is not added
// here although it uses no argument.
void TActorEvaluator::AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::method_t method) {
  if (paramcount == 0) SC_AddZeroParamFunction(name);
  TEvaluator::AddFunc(name, paramcount, method);
}

// The same bookkeeping for plain functions; both overloads have to be overridden, or names
// registered through the other one would miss the list.
void TActorEvaluator::AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::proc_t proc) {
  if (paramcount == 0) SC_AddZeroParamFunction(name);
  TEvaluator::AddFunc(name, paramcount, proc);
}

// The flag is cleared for each expression, since one left over from an earlier call would make
// this one look failed. A nested call would replace the actor for the rest of the outer
// expression.
std::string TActorEvaluator::Evaluate(mobj_t* actor, std::string_view text) {
  actor_ = actor;
  missedactor_ = false;
  return TEvaluator::Evaluate(text);
}

// Callers must handle null by leaving result alone. The flag stays set until the next Evaluate, so
// a single missing access fails the whole expression, whatever its other parts give.
mobj_t* TActorEvaluator::NeedActor() {
  if (!actor_) missedactor_ = true;
  return actor_;
}

// The member pointer lets one body serve every fixed-point field, from positions to alpha and
// scale; a plain integer field passed here would come out divided by 65536.
void TActorEvaluator::FixedField(int32_t mobj_t::*field, std::string& result) {
  if (mobj_t* mo = NeedActor()) result = FixedText(mo->*field);
}

void TActorEvaluator::IntField(int32_t mobj_t::*field, std::string& result) {
  if (mobj_t* mo = NeedActor()) result = IntToText(mo->*field);
}

// Reads the type's entry in mobjinfo, not the state the actor is in at the moment.
void TActorEvaluator::TypeState(int32_t which, std::string& result) {
  mobj_t* mo = NeedActor();
  // A type outside the table leaves result as it was and does not mark the evaluation as failed,
  // unlike a missing actor.
  if (!mo || mo->type < 0 || mo->type >= nummobjtypes) return;
  const mobjinfo_t& info = mobjinfo[mo->type];
  // The order has to follow typestate_t, whose values index this array: TS_PAIN is 4 and picks
  // info.PainState. A new state goes at the same place in both.
  const int32_t states[] = {info.SpawnState, info.SeeState,   info.MeleeState,    info.MissileState,
                            info.PainState,  info.DeathState, info.XdeathState,   info.HealState,
                            info.CrashState, info.InteractState, info.RaiseState};
  result = IntToText(states[which]);
}

void TActorEvaluator::LinkedCustomParam(mobj_t* mobj_t::*link, const TDStringList& a, std::string& result) {
  mobj_t* mo = NeedActor();
  if (!mo) return;
  // A null link selects the actor itself. A link that is set but points to no object gives 0 as an
  // ordinary result, so the expression is still evaluated; only a missing actor fails it.
  const mobj_t* owner = link ? mo->*link : mo;
  result = IntToText(owner ? P_GetMobjCustomParamValue(owner, NameArg(a), 0) : 0);
}

// Dividing by 255 rather than 256 lets a draw of 255 reach exactly 1; a draw of 51 gives 0.2.
void TActorEvaluator::PF_rand(const TDStringList&, std::string& result) {
  result = SC_EvalNumberText(P_Random() / 255.0L);
}
void TActorEvaluator::PF_sysrand(const TDStringList& a, std::string& result) {
  result = RandomText(a, P_SeededRandom);
}
void TActorEvaluator::PF_random(const TDStringList& a, std::string& result) { result = RandomText(a, P_ExtRandom); }

void TActorEvaluator::PF_random2(const TDStringList& a, std::string& result) {
  // The argument is a bit mask, not an upper limit. With 7, draws of 29 and 10 become 5 and 2 and
  // give 3; the result lies between -7 and 7. The default 255 keeps every bit of a draw.
  const int32_t m = a.Count() > 0 ? Rounded(TextToFloat(a.Get(0))) : 255;
  // The two draws are separate statements because C++ does not fix the order in which the operands
  // of a subtraction are evaluated; swapped draws would flip the sign.
  const int32_t r1 = P_ExtRandom();
  const int32_t r2 = P_ExtRandom();
  result = IntToText(static_cast<int64_t>(m & r1) - (m & r2));
}

void TActorEvaluator::PF_frandom(const TDStringList& a, std::string& result) {
  // Drawn before the arguments are looked at, so each call uses exactly one draw whatever its
  // argument count.
  const long double r = P_ExtRandom();
  if (a.Count() == 0) {
    result = SC_EvalNumberText(r);
    return;
  }
  // Arguments pass through single precision here too, but are not rounded to integers as in
  // RandomText.
  const long double x0 = static_cast<float>(TextToFloat(a.Get(0)));
  if (a.Count() == 1) {
    // Scales the draw to run from 0 up to the argument itself: a draw of 51 with 10 gives 2.
    result = SC_EvalNumberText(r / 255.0L * x0);
    return;
  }
  const long double x1 = static_cast<float>(TextToFloat(a.Get(1)));
  result = SC_EvalNumberText(x0 + r / 255.0L * (x1 - x0 + 1));
}

void TActorEvaluator::PF_randompick(const TDStringList& a, std::string& result) { result = PickText(a, ""); }
// With one argument the remainder is 0, so EVAL returns that argument, yet it still uses up a
// draw. With several it picks one like RANDOMPICK.
void TActorEvaluator::PF_eval(const TDStringList& a, std::string& result) { result = PickText(a, "0"); }

// This and the next four read game globals without NeedActor, so they work when no actor is given.
void TActorEvaluator::PF_leveltime(const TDStringList&, std::string& result) { result = IntToText(leveltime); }
void TActorEvaluator::PF_gameepisode(const TDStringList&, std::string& result) { result = IntToText(gameepisode); }
void TActorEvaluator::PF_gamemap(const TDStringList&, std::string& result) { result = IntToText(gamemap); }
void TActorEvaluator::PF_levelname(const TDStringList&, std::string& result) {
  result = P_GetMapName(gameepisode, gamemap);
}
void TActorEvaluator::PF_gameskill(const TDStringList&, std::string& result) { result = IntToText(gameskill); }

void TActorEvaluator::PF_x(const TDStringList&, std::string& result) { FixedField(&mobj_t::x, result); }
void TActorEvaluator::PF_y(const TDStringList&, std::string& result) { FixedField(&mobj_t::y, result); }
void TActorEvaluator::PF_z(const TDStringList&, std::string& result) { FixedField(&mobj_t::z, result); }
void TActorEvaluator::PF_momx(const TDStringList&, std::string& result) { FixedField(&mobj_t::momx, result); }
void TActorEvaluator::PF_momy(const TDStringList&, std::string& result) { FixedField(&mobj_t::momy, result); }
void TActorEvaluator::PF_momz(const TDStringList&, std::string& result) { FixedField(&mobj_t::momz, result); }
void TActorEvaluator::PF_floorz(const TDStringList&, std::string& result) { FixedField(&mobj_t::floorz, result); }
void TActorEvaluator::PF_ceilingz(const TDStringList&, std::string& result) {
  FixedField(&mobj_t::ceilingz, result);
}

void TActorEvaluator::PF_angle(const TDStringList&, std::string& result) {
  // The divisor is the largest 32-bit value, so that value maps to exactly 360 and a quarter turn,
  // 1073741824, comes out a hair above 90.
  if (mobj_t* mo = NeedActor()) result = SC_EvalNumberText(mo->angle / 4294967295.0L * 360.0L);
}

void TActorEvaluator::PF_flag(const TDStringList& a, std::string& result) {
  // Tests actor_ directly instead of calling NeedActor: without an actor the answer is false and
  // the expression still evaluates.
  result = BoolToText(actor_ && P_CheckMobjFlagByName(actor_, NameArg(a)));
}

void TActorEvaluator::PF_radius(const TDStringList&, std::string& result) { FixedField(&mobj_t::radius, result); }
void TActorEvaluator::PF_height(const TDStringList&, std::string& result) { FixedField(&mobj_t::height, result); }
void TActorEvaluator::PF_alpha(const TDStringList&, std::string& result) { FixedField(&mobj_t::alpha, result); }
void TActorEvaluator::PF_health(const TDStringList&, std::string& result) { IntField(&mobj_t::health, result); }
void TActorEvaluator::PF_reactiontime(const TDStringList&, std::string& result) {
  IntField(&mobj_t::reactiontime, result);
}
void TActorEvaluator::PF_threshold(const TDStringList&, std::string& result) {
  IntField(&mobj_t::threshold, result);
}
void TActorEvaluator::PF_fastchasetics(const TDStringList&, std::string& result) {
  IntField(&mobj_t::fastchasetics, result);
}
void TActorEvaluator::PF_key(const TDStringList&, std::string& result) {
  // Does not go through IntField, whose member pointer accepts int32_t fields alone; the cast
  // makes the text a signed 32-bit number.
  if (mobj_t* mo = NeedActor()) result = IntToText(static_cast<int32_t>(mo->key));
}
void TActorEvaluator::PF_floorclip(const TDStringList&, std::string& result) {
  FixedField(&mobj_t::floorclip, result);
}
void TActorEvaluator::PF_gravity(const TDStringList&, std::string& result) { FixedField(&mobj_t::gravity, result); }
void TActorEvaluator::PF_pushfactor(const TDStringList&, std::string& result) {
  FixedField(&mobj_t::pushfactor, result);
}
void TActorEvaluator::PF_scale(const TDStringList&, std::string& result) { FixedField(&mobj_t::scale, result); }

// The map and world variable functions need no actor. Their names may be written with or without
// quotes, as NameArg strips them.
void TActorEvaluator::PF_mapstr(const TDStringList& a, std::string& result) { result = GetMapString(NameArg(a)); }
void TActorEvaluator::PF_worldstr(const TDStringList& a, std::string& result) {
  result = GetWorldString(NameArg(a));
}
void TActorEvaluator::PF_mapint(const TDStringList& a, std::string& result) {
  result = IntToText(GetMapInteger(NameArg(a)));
}
void TActorEvaluator::PF_worldint(const TDStringList& a, std::string& result) {
  result = IntToText(GetWorldInteger(NameArg(a)));
}
void TActorEvaluator::PF_mapfloat(const TDStringList& a, std::string& result) {
  // Uses FloatToText, whereas the actor's fixed-point fields are written by SC_EvalNumberText.
  result = FloatToText(GetMapFloat(NameArg(a)));
}
void TActorEvaluator::PF_worldfloat(const TDStringList& a, std::string& result) {
  result = FloatToText(GetWorldFloat(NameArg(a)));
}

void TActorEvaluator::PF_customparam(const TDStringList& a, std::string& result) {
  // The null link means the actor's own parameter; the three functions below pass the member that
  // leads to another object.
  LinkedCustomParam(nullptr, a, result);
}
void TActorEvaluator::PF_targetcustomparam(const TDStringList& a, std::string& result) {
  LinkedCustomParam(&mobj_t::target, a, result);
}
void TActorEvaluator::PF_mastercustomparam(const TDStringList& a, std::string& result) {
  LinkedCustomParam(&mobj_t::master, a, result);
}
void TActorEvaluator::PF_tracercustomparam(const TDStringList& a, std::string& result) {
  LinkedCustomParam(&mobj_t::tracer, a, result);
}

void TActorEvaluator::PF_spawn(const TDStringList&, std::string& result) { TypeState(TS_SPAWN, result); }
void TActorEvaluator::PF_see(const TDStringList&, std::string& result) { TypeState(TS_SEE, result); }
void TActorEvaluator::PF_melee(const TDStringList&, std::string& result) { TypeState(TS_MELEE, result); }
void TActorEvaluator::PF_missile(const TDStringList&, std::string& result) { TypeState(TS_MISSILE, result); }
void TActorEvaluator::PF_pain(const TDStringList&, std::string& result) { TypeState(TS_PAIN, result); }
void TActorEvaluator::PF_death(const TDStringList&, std::string& result) { TypeState(TS_DEATH, result); }
void TActorEvaluator::PF_xdeath(const TDStringList&, std::string& result) { TypeState(TS_XDEATH, result); }
void TActorEvaluator::PF_heal(const TDStringList&, std::string& result) { TypeState(TS_HEAL, result); }
void TActorEvaluator::PF_crash(const TDStringList&, std::string& result) { TypeState(TS_CRASH, result); }
void TActorEvaluator::PF_interact(const TDStringList&, std::string& result) { TypeState(TS_INTERACT, result); }
void TActorEvaluator::PF_raise(const TDStringList&, std::string& result) { TypeState(TS_RAISE, result); }

// Without a list the name is dropped silently, which is why the list must exist before functions
// are registered. Names are stored in upper case and once each, so registering a name again adds
// nothing.
void SC_AddZeroParamFunction(std::string_view name) {
  if (!ZeroParamFunctions) return;
  const std::string upper = UpperCaseAscii(name);
  if (ZeroParamFunctions->IndexOf(upper) < 0) ZeroParamFunctions->Add(upper);
}

// Upper-cases the word to match the stored form, so "momx" is found as MOMX. Before initialization
// every word gives false.
bool SC_IsZeroParamFunction(std::string_view word) {
  return ZeroParamFunctions && ZeroParamFunctions->IndexOf(UpperCaseAscii(word)) >= 0;
}

void SC_InitActorEvaluator() {
  // Must come before the evaluator: its constructor registers the functions, and their names would
  // be lost without a list to go into.
  ZeroParamFunctions = std::make_unique<TDStringList>();
  ActorEvaluator = std::make_unique<TActorEvaluator>();
}

void SC_ShutDownActorEvaluator() {
  ActorEvaluator.reset();
  ZeroParamFunctions.reset();
}

// An expression that reads X without an actor comes back as written, while one that uses just
// MAPINT is evaluated.
std::string SC_EvalActorExpression(mobj_t* actor, std::string_view text) {
  if (!ActorEvaluator) return std::string(text);
  std::string result = ActorEvaluator->Evaluate(actor, text);
  // The flag describes the Evaluate call just made, so it has to be read after that call and
  // before another one. A partly computed result is discarded when it is set.
  return ActorEvaluator->MissedActor() ? std::string(text) : result;
}
