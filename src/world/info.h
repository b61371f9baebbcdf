// The state, sprite and object tables' start-up and shut-down.
#pragma once

// Builds the tables on first use; binds the built-in actions, or with false
// keeps them aside and clears them. Nothing is built yet.
void I_InitInfo(bool enableactions);
void Info_InitStateOwners();
void Info_CheckStates();
void Info_SaveActions();
void Info_InitRandom();
void Info_ShutDownRandom();
void Info_ShutDown();
