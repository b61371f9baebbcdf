// The world as the sound layer sees it: positions, the listener, the map.
#pragma once

// Installs the view (at start-up, from P_Init).
void P_InstallSoundView();
