// The actor-definition language and its sound aliases.
#pragma once

// Makes the sound aliases and hands them to the sound table.
void SC_Init();
void SC_ParseActordefLumps();
void SC_ShutDown();
