/*
 * Sorts monster types into five lists by spawn health and draws replacements from them.
 * Info_InitRandom has to run after the type table is filled, since it reads flags, states and
 * health from it once; later table changes show up only after Info_ShutDownRandom and another
 * build. The randomclassesexist flag guards the readers: without the lists, a selection returns
 * the type it was given.
 */
#include "world/info_random.h"

#include <limits>

#include "Base/m_lists.h"
#include "Base/m_mem.h"
#include "Base/m_random.h"
#include "world/info.h"
#include "world/p_mobjflags.h"

namespace {

// Lower bounds of classes 1 to 4, in ascending order; the last entry is a cap no ordinary health
// reaches.
constexpr int32_t RandomClassThresholds[NUMRANDOMCLASSES] = {80, 400, 1200, 2500,
                                                             std::numeric_limits<int32_t>::max()};
// Editor numbers that never spawn a monster: the special thing and the slope
// markers.
constexpr int32_t NOSPAWN_EDITOR_NUMBER = 32000;
constexpr int32_t FIRST_SLOPE_EDITOR_NUMBER = 1250;
constexpr int32_t LAST_SLOPE_EDITOR_NUMBER = 1257;

TDNumberList* randomclasses[NUMRANDOMCLASSES] = {};
bool randomclassesexist = false;

bool SpawnableEditorNumber(int32_t ednum) {
  // Both ends of the slope range are excluded, so 1249 and 1258 can still spawn.
  return ednum != NOSPAWN_EDITOR_NUMBER && (ednum < FIRST_SLOPE_EDITOR_NUMBER || ednum > LAST_SLOPE_EDITOR_NUMBER);
}

}  // namespace

bool Info_IsRandomMonsterCandidate(int32_t type) {
  if (type < 0 || type >= nummobjtypes) return false;
  const mobjinfo_t& info = mobjinfo[type];
  return info.KurnEdNum > 4 && (info.Flags & MF_SHOOTABLE) != 0 &&
         ((info.Flags & MF_COUNTKILL) != 0 || info.MeleeState != 0 || info.MissileState != 0);
}

int32_t Info_RandomClassOfHealth(int32_t health) {
  int32_t index = 0;
  // Health 500 reaches 80 and 400 and lands in class 2; anything below 80, negatives included,
  // stays in class 0.
  for (int32_t threshold : RandomClassThresholds)
    if (health >= threshold) ++index;
  // The largest health reaches all five thresholds: it belongs to the top class.
  return index < NUMRANDOMCLASSES ? index : NUMRANDOMCLASSES - 1;
}

void Info_InitRandom() {
  if (randomclassesexist) return;
  for (TDNumberList*& list : randomclasses) list = new TDNumberList;
  randomclassesexist = true;
  for (int32_t type = 0; type < nummobjtypes; ++type) {
    if (!Info_IsRandomMonsterCandidate(type) || !SpawnableEditorNumber(mobjinfo[type].KurnEdNum)) continue;
    randomclasses[Info_RandomClassOfHealth(mobjinfo[type].SpawnHealth)]->Add(type);
  }
}

void Info_ShutDownRandom() {
  for (TDNumberList*& list : randomclasses) FreeAndClear(list);
  randomclassesexist = false;
}

const TDNumberList* Info_RandomClass(int32_t index) {
  if (!randomclassesexist || index < 0 || index >= NUMRANDOMCLASSES) return nullptr;
  return randomclasses[index];
}

int32_t Info_SelectRandomMonster(int32_t type) {
  if (type < 0 || type >= nummobjtypes || !randomclassesexist) return type;
  const TDNumberList* list = randomclasses[Info_RandomClassOfHealth(mobjinfo[type].SpawnHealth)];
  // These draws are thrown away and the next one decides, so the seed changes the pick by moving
  // along the random sequence: with a seed of 3, the fourth draw counts.
  for (int32_t i = 0; i < RandomSeed; ++i) P_ExtRandom();
  const int32_t draw = P_ExtRandom();
  // An empty class keeps the type, after the same draws.
  if (list->Count() == 0) return type;
  // The remainder maps the draw onto the list: 17 with five entries picks index 2. The given type
  // may come back if it is listed.
  return list->Get(draw % list->Count());
}
