// Scrollers, friction and pushers made from line specials.
#pragma once

// Level start, in this order. Nothing yet.
void P_SpawnScrollers();
void P_SpawnFriction();
void P_SpawnPushers();
