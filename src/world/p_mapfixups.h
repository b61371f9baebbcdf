// Fix-ups applied to a loaded map.
#pragma once

// Floor and ceiling planes from the slope markers P_LoadThings spawned.
void P_SetupEasySlopes();
