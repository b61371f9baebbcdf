#include "resources/t_fullscreen.h"

void T_InitPictureCache() {}

void T_ShutDownPictureCache() {}
