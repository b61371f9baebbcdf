// The actor-definition language and its sound aliases.
#pragma once

void SC_Init();
void SC_ParseSndInfoLumps();
void SC_ParseActordefLumps();
void SC_ShutDown();
