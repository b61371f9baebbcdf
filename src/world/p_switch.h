// Switch and button pictures.
#pragma once

// Start-up: the switch picture pairs. Nothing yet.
void P_InitSwitchList();
