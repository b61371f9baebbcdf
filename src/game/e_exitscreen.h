// The exit screen.
#pragma once

void E_ShutDown();
