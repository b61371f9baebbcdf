// The play loop's start-up and shut-down.
#pragma once

#include <string>

// Switch, animation and sprite tables, the music changers' table, and the
// console commands "suicide" and "doadjustmissingtextures" (once per run).
void P_Init();
// Frees the ANIMDEFS picture lists.
void P_ShutDown();

// "doadjustmissingtextures": borrows the missing upper and lower textures of
// the loaded level.
void P_CmdAdjustMissingTextures(const std::string& parm1, const std::string& parm2);
