// Tracker module files that stand in for music lumps, cached by lump name.
#pragma once

// Makes the empty cache (sound start-up). No module is looked for yet.
void S_CreateExternalMusicCache();
