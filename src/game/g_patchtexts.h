// Binds the texts the game layer shows to their rows of the patch string
// table: level names, automap messages, chat macros and the table of
// game-layer texts (g_texts.h).
#pragma once

// Safe before or after DEH_Init; a patch read earlier keeps its texts.
void G_BindPatchTexts();
