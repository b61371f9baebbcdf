// The script system: compiler start-up, compiling every script, shut-down.
#pragma once

void PS_Init();
void PS_CompileAllScripts();
void PS_ShutDown();

// A new game: world and map variables cleared (the overlay once scripts exist).
void PS_NewWorld();
// A level load: map variables cleared (the overlay once scripts exist).
void PS_NewMap();
// Draws the script overlay onto the frame; nothing until scripts exist.
void PS_DrawOverlay();
