#include "game/g_demo.h"

// Nothing records yet, so there is no buffer to write; the flag still clears
// so the fatal-error road ends the recording once.
void G_CheckDemoStatus() { demorecording = false; }
