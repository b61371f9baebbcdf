// The heads-up text display.
#pragma once

void HU_Init();
