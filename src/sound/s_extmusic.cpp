#include "sound/s_extmusic.h"

void S_CreateExternalMusicCache() {}
