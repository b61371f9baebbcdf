// The status bar.
#pragma once

void ST_Init();
