// The teleport effect: a burst of particles with the teleport sound where a
// ship leaves or arrives.
#pragma once

struct mobj_t;

// The burst around the object. Nothing yet.
void TZ_TeleportEffect(mobj_t* mo);
