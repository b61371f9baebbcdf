// The menus' start-up.
#pragma once

// Registers the settings commands and "halt" among the menus' own commands.
void M_Init();
