// The script system: compiler start-up, compiling every script, shut-down.
#pragma once

#include <cstdint>
#include <string_view>

void PS_Init();
void PS_CompileAllScripts();
void PS_ShutDown();

// A script's source text; kind 0 is a script of its own, kind 1 a part of
// the global script. Nothing is kept until the script manager exists.
void PS_AddSourceScript(std::string_view id, std::string_view text, int32_t kind);
// A compiled script read from the archive file; nothing kept yet either.
void PS_AddCompiledScript(std::string_view id, std::string_view filename);

// A new game: world and map variables cleared (the overlay once scripts exist).
void PS_NewWorld();
// A level load: map variables cleared (the overlay once scripts exist).
void PS_NewMap();
// Draws the script overlay onto the frame; nothing until scripts exist.
void PS_DrawOverlay();
