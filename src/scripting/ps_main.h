// The script system: compiler start-up, compiling every script, shut-down.
#pragma once

void PS_Init();
void PS_CompileAllScripts();
void PS_ShutDown();
