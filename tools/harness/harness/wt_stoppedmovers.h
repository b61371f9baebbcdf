// The savegame scene's populate step with a crusher and a lift that were
// started and stopped: the movers a save keeps in their lists, stopped.
#pragma once

void WT_StoppedMovers();
