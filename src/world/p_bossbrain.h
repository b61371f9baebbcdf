// The boss brain's targets, gathered when it wakes; a level starts without.
#pragma once

#include <cstdint>

class TWorldDump;

// Forgets the targets and the easy skills' toggle.
void P_ClearBrainTargets();
// The targets (as object keys), the next one in turn and the toggle, into
// the world dump. A savegame carries none of them, so the load form leaves
// them out.
void P_DumpBrain(TWorldDump& dump);
