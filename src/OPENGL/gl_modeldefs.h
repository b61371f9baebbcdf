// The model definitions (MODELDEF) and the textures of their models.
#pragma once

void SC_ParseModelDefinitions();
void SC_ShutDownModelDefinitions();
// The model textures of the level left, unless they are precached.
void SC_ReleaseModelTextures();
