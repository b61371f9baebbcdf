// Binds the texts the game layer shows (level names, automap messages) to
// their rows of the patch string table.
#pragma once

// Safe before or after DEH_Init; a patch read earlier keeps its texts.
void G_BindPatchTexts();
