// The menus' start-up and their event taker.
#pragma once

struct event_t;

// Registers the settings commands and "halt" among the menus' own commands.
void M_Init();
// The menu pages; none exist yet.
void M_InitMenus();
void M_ShutDownMenus();
// Takes the events the menus use; declines while no menu is shown.
bool M_Responder(const event_t& ev);
// Opens the main page when no menu is shown; nothing until pages exist.
void M_OpenMenu();

// Draws the menu shown; nothing until pages exist.
void M_DrawMenus();
