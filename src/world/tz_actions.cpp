/*
 * Runs the level's action table once per call. TZ_RunActions picks the records that are activated
 * and unfinished, and TZ_RunAction checks a record's kind and jumps through KIND_RUNNERS to the
 * function for it. Whether an action runs again depends on the flags in its record, so one that
 * stays unfinished is called on each pass while it is activated.
 */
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

constexpr actionrunner_t P = TZ_RunPlayerAction;
// Indexed by kind, so moving an entry changes what a kind number does. The entries P share one
// runner, which is not passed the kind as an argument.
constexpr actionrunner_t KIND_RUNNERS[TZ_NUMACTIONKINDS] = {
    TZ_ActScrollWall,       TZ_ActMovePlane,     TZ_ActSetWallTexture, TZ_ActSetFlat,       // 0..3
    TZ_ActSwapWallTextures, TZ_ActSwapFlat,      TZ_ActCyclePictures,  TZ_ActBlinkLight,    // 4..7
    TZ_ActSetLight8,        TZ_ActSetLight9,     TZ_ActGlowLight,      P,                   // 8..11
    P,                      TZ_ActSoundMover,    P,                    TZ_ActFlickerLight,  // 12..15
    P,                      P,                   P,                    P,                   // 16..19
    P,                      P,                   P,                    P,                   // 20..23
    P,                      P,                   P,                    P,                   // 24..27
    P,                      P,                   P,                    TZ_ActChaseLights,   // 28..31
    TZ_ActGlowLights,       TZ_ActFlickerLights, P,                    P,                   // 32..35
    TZ_ActSetLight36,       TZ_ActRunningLight,  P,                    TZ_ActSecretSectors, // 36..39
    RunIdleAction,          P,                   TZ_ActScrollFloor,    TZ_ActPeriodicRunningLight,  // 40..43
};

constexpr int64_t WARN_KIND = int64_t{3} << 32;

}  // namespace

void TZ_RunAction(int32_t number, tarnoaction_t& action) {
  const int16_t kind = P_TarnoActionKind(action);
  // Keeps a bad kind from indexing outside the table; the watch below sees only kinds that pass.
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
    // The flags are read when the loop reaches the record, so an action activated by a
    // lower-numbered one runs in the same pass, while one activated by a higher-numbered one waits
    // for the next.
    if (TZ_ActionActivated(action) == 1 && TZ_ActionFinished(action) == 0) TZ_RunAction(i, action);
  }
}
