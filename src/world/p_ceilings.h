// Ceiling movers and crushers.
#pragma once

// Level start: empties the active-ceiling slots. Nothing yet.
void P_ClearActiveCeilings();
