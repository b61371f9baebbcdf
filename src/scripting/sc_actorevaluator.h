// The evaluator bound to the actor an action runs for: the built-ins plus the
// functions that read that actor, the level, the game, the map and world
// variables, and the random cursors.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Base/m_stringlist.h"
#include "scripting/sc_evaluator.h"

struct mobj_t;

class TActorEvaluator : public TEvaluator {
 public:
  // Registers the 64 actor functions after the built-ins.
  TActorEvaluator();

  // A count-0 function's name also goes into ZeroParamFunctions.
  void AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::method_t method) override;
  void AddFunc(std::string_view name, int32_t paramcount, TEvalFunction::proc_t proc) override;

  // Actor keeps its value after the call.
  std::string Evaluate(mobj_t* actor, std::string_view text);
  mobj_t* Actor() const { return actor_; }
  // Whether the last evaluation needed an actor and had none.
  bool MissedActor() const { return missedactor_; }

 private:
  // The actor, or nil after marking the evaluation as failed.
  mobj_t* NeedActor();

  void PF_rand(const TDStringList& a, std::string& result);
  void PF_sysrand(const TDStringList& a, std::string& result);
  void PF_random(const TDStringList& a, std::string& result);
  void PF_random2(const TDStringList& a, std::string& result);
  void PF_frandom(const TDStringList& a, std::string& result);
  void PF_randompick(const TDStringList& a, std::string& result);
  void PF_leveltime(const TDStringList& a, std::string& result);
  void PF_gameepisode(const TDStringList& a, std::string& result);
  void PF_gamemap(const TDStringList& a, std::string& result);
  void PF_levelname(const TDStringList& a, std::string& result);
  void PF_gameskill(const TDStringList& a, std::string& result);
  void PF_x(const TDStringList& a, std::string& result);
  void PF_y(const TDStringList& a, std::string& result);
  void PF_z(const TDStringList& a, std::string& result);
  void PF_momx(const TDStringList& a, std::string& result);
  void PF_momy(const TDStringList& a, std::string& result);
  void PF_momz(const TDStringList& a, std::string& result);
  void PF_floorz(const TDStringList& a, std::string& result);
  void PF_ceilingz(const TDStringList& a, std::string& result);
  void PF_angle(const TDStringList& a, std::string& result);
  void PF_flag(const TDStringList& a, std::string& result);
  void PF_radius(const TDStringList& a, std::string& result);
  void PF_height(const TDStringList& a, std::string& result);
  void PF_alpha(const TDStringList& a, std::string& result);
  void PF_health(const TDStringList& a, std::string& result);
  void PF_reactiontime(const TDStringList& a, std::string& result);
  void PF_threshold(const TDStringList& a, std::string& result);
  void PF_fastchasetics(const TDStringList& a, std::string& result);
  void PF_key(const TDStringList& a, std::string& result);
  void PF_floorclip(const TDStringList& a, std::string& result);
  void PF_gravity(const TDStringList& a, std::string& result);
  void PF_pushfactor(const TDStringList& a, std::string& result);
  void PF_scale(const TDStringList& a, std::string& result);
  void PF_mapstr(const TDStringList& a, std::string& result);
  void PF_worldstr(const TDStringList& a, std::string& result);
  void PF_mapint(const TDStringList& a, std::string& result);
  void PF_worldint(const TDStringList& a, std::string& result);
  void PF_mapfloat(const TDStringList& a, std::string& result);
  void PF_worldfloat(const TDStringList& a, std::string& result);
  void PF_customparam(const TDStringList& a, std::string& result);
  void PF_targetcustomparam(const TDStringList& a, std::string& result);
  void PF_mastercustomparam(const TDStringList& a, std::string& result);
  void PF_tracercustomparam(const TDStringList& a, std::string& result);
  void PF_spawn(const TDStringList& a, std::string& result);
  void PF_see(const TDStringList& a, std::string& result);
  void PF_melee(const TDStringList& a, std::string& result);
  void PF_missile(const TDStringList& a, std::string& result);
  void PF_pain(const TDStringList& a, std::string& result);
  void PF_death(const TDStringList& a, std::string& result);
  void PF_xdeath(const TDStringList& a, std::string& result);
  void PF_heal(const TDStringList& a, std::string& result);
  void PF_crash(const TDStringList& a, std::string& result);
  void PF_interact(const TDStringList& a, std::string& result);
  void PF_raise(const TDStringList& a, std::string& result);
  void PF_eval(const TDStringList& a, std::string& result);

  // A 16.16 field of the actor as a float text.
  void FixedField(int32_t mobj_t::*field, std::string& result);
  void IntField(int32_t mobj_t::*field, std::string& result);
  // A state number of the actor's type.
  void TypeState(int32_t which, std::string& result);
  // The custom parameter on the object the actor links to (the actor itself
  // for nil).
  void LinkedCustomParam(mobj_t* mobj_t::*link, const TDStringList& a, std::string& result);

  mobj_t* actor_ = nullptr;
  bool missedactor_ = false;
};

extern std::unique_ptr<TActorEvaluator> ActorEvaluator;
// The names of the functions registered with no arguments.
extern std::unique_ptr<TDStringList> ZeroParamFunctions;

void SC_InitActorEvaluator();
void SC_ShutDownActorEvaluator();
void SC_AddZeroParamFunction(std::string_view name);
bool SC_IsZeroParamFunction(std::string_view word);
// The value, or the text itself when the evaluation needed an actor it did
// not have (or no evaluator exists).
std::string SC_EvalActorExpression(mobj_t* actor, std::string_view text);
