// The boss brain's targets, gathered when it wakes; a level starts without.
#pragma once

// Forgets the targets and the easy skills' toggle.
void P_ClearBrainTargets();
