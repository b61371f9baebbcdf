// The frames that overlap work on other threads: the wall pool draws the
// walk's queued columns while the main thread maps the planes into stored
// spans that the span threads draw; a background task sorts the things and
// prepares their clips meanwhile (and, in 8 bits, another chooses the
// transparency table). Their frames are the single-thread frame's bytes.
#pragma once

struct player_t;

void R_RenderFrame8Threaded(player_t* player);
void R_RenderFrame32Threaded(player_t* player);
// Task B: sorts the vissprites, builds the drawseg buckets, then prepares
// the clips until the area fills or the frame asks it to stop.
void R_PrepareThingsTask();
