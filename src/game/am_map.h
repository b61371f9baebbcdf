// The automap.
#pragma once

void AM_Init();
void AM_ShutDown();
