// Teleport lines: to a marker with fog and sound, to a marker silently, and
// from one line to another of the same tag. Each refuses missiles and
// crossings from the back side, and answers true when the thing moved.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct line_t;
struct mobj_t;

constexpr int32_t SOUND_TELEPT = 35;

// Turns the thing's x and y momentum by the angle.
void P_TurnMomentum(mobj_t* thing, angle_t turn);
// A player's own ship: the view follows its new z without the bob of a
// view-height change. Anything else: nothing.
void P_RefitTeleportedView(mobj_t* thing);

bool P_TeleportToMarker(line_t* line, int32_t side, mobj_t* thing);
// Keeps the height above the floor and turns the momentum with the angle.
bool P_SilentTeleportToMarker(line_t* line, int32_t side, mobj_t* thing);
// Keeps the place along the line; reversed, the thing leaves the exit line
// on its back side, the other way round along it.
bool P_LineToLineTeleport(line_t* line, int32_t side, mobj_t* thing, bool reverse);
