#include "scripting/sc_actordef.h"

// The definition parsers come with their own unit; nothing is parsed yet.
void SC_Init() {}
void SC_ParseSndInfoLumps() {}
void SC_ParseActordefLumps() {}
void SC_ShutDown() {}
