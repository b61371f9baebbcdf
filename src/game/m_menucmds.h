// The menus' console commands.
#pragma once

// "exit, quit", "halt", "endgame", the settings commands and every menu_*.
void M_AddMenuCmds();
