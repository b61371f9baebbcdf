// The level actions that open gates: a trigger fires once listed enemies or
// walls are gone or a share of the kills is reached; and the switches that
// disable and enable a trigger.
#pragma once

#include <cstdint>

#include "world/p_gamelumps.h"

// Kinds 17 (five ids) and 26 (twenty): the trigger (int32 at 40) opens once
// no living game object holds one of the ids listed from 44.
void TZ_RunDeathGate(tarnoaction_t& action, int32_t ids);
// Kind 28: the trigger opens once the five lines listed from 44 are broken.
void TZ_RunWallGate(int32_t number, tarnoaction_t& action);
// Kind 34: the trigger opens at the kill share (int16 at 44, percent).
void TZ_RunKillGate(tarnoaction_t& action);
// Kinds 19 and 20: the trigger of the byte at 40 gets the disabled byte.
void TZ_RunTriggerSwitch(tarnoaction_t& action, uint8_t disabled);
