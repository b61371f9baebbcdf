// Platforms.
#pragma once

// Level start: empties the active-platform slots. Nothing yet.
void P_ClearActivePlats();
