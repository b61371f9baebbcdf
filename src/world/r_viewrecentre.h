// The view set-up's recentre request as the world reaches it: a spawned ship
// has its look shift recomputed at the next frame even when it looks ahead.
// The renderer sits above the world, so it sets the hook at its start-up.
#pragma once

// Nil does nothing.
extern void (*R_RequestViewRecentre)();
