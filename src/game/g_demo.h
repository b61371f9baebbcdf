// Demo recording as the fatal-error road sees it.
#pragma once

// demorecording is declared with the other game-flow flags the world reads.
#include "world/g_flowstate.h"

// Ends the recording so that what was recorded so far is kept.
void G_CheckDemoStatus();
