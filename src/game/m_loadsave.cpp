#include "game/m_loadsave.h"

void M_OpenLoadMenu() {}
void M_OpenSaveMenu() {}
void M_QuickSaveRequest() {}
void M_QuickLoadRequest() {}
void M_ReadSaveStrings() {}
bool M_SaveStringResponder(int32_t) { return false; }
