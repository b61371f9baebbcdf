// The stored-span lists and their threads; none until threaded frames exist.
#pragma once

void R_InitFlatsCache8();
void R_InitFlatsCache32();
void R_ShutDownFlatsCache8();
void R_ShutDownFlatsCache32();
