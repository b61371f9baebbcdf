// The renderer's console commands: the view and drawer settings, the screen
// size and the texture caches.
#pragma once

void R_AddRendererCommands();
