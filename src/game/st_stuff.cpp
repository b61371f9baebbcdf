#include "game/st_stuff.h"

// No status bar pictures yet.
void ST_Init() {}
