#include "world/tz_actions.h"

#include "world/tz_mapactions.h"
#include "world/tz_playeractions.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

int32_t actionticbase = 0;
void (*TZ_RunActionWatch)(int32_t number, int16_t kind) = nullptr;

namespace {

using actionrunner_t = void (*)(int32_t number, tarnoaction_t& action);

// Kind 40 does nothing and never finishes.
void RunIdleAction(int32_t, tarnoaction_t&) {}

constexpr actionrunner_t M = TZ_RunMapAction;
constexpr actionrunner_t P = TZ_RunPlayerAction;
constexpr actionrunner_t KIND_RUNNERS[TZ_NUMACTIONKINDS] = {
    M, M, M, M, M, M, M, M, M, M,  // 0..9
    M, P, P, M, P, M, P, P, P, P,  // 10..19
    P, P, P, P, P, P, P, P, P, P,  // 20..29
    P, M, M, M, P, P, M, M, P, M,  // 30..39
    RunIdleAction, P, M, M,        // 40..43
};

constexpr int64_t WARN_KIND = int64_t{3} << 32;

}  // namespace

void TZ_RunAction(int32_t number, tarnoaction_t& action) {
  const int16_t kind = P_TarnoActionKind(action);
  if (kind < 0 || kind >= TZ_NUMACTIONKINDS) {
    TZ_WarnOnce(WARN_KIND + number, "TZ_RunActions(): Action %d has unknown kind %d\r\n", number, kind);
    return;
  }
  if (TZ_RunActionWatch) TZ_RunActionWatch(number, kind);
  KIND_RUNNERS[kind](number, action);
}

void TZ_RunActions() {
  for (int32_t i = 0; i < TZ_ActionCount(); i++) {
    tarnoaction_t& action = TarnoActions[i];
    if (TZ_ActionActivated(action) == 1 && TZ_ActionFinished(action) == 0) TZ_RunAction(i, action);
  }
}
