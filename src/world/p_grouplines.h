// What the loaded records need before play: subsector sectors, each sector's
// lines, bounding box, sound origin and blockmap cover, the colormap and
// transparency specials, and seg vertices moved onto their lines.
#pragma once

// Needs the blockmap (its origin and size give the sectors' block boxes).
void P_GroupLines();

// Moves each off-axis seg's vertices onto its linedef, once per vertex.
void P_RemoveSlimeTrails();
