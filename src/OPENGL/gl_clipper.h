// The angle clipper of the OpenGL renderer's BSP walk: which directions seen
// from the view point are already closed by nearer walls. Angles are absolute
// directions in 32-bit turns; a blocked range holds first <= a <= last.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Base/d_types.h"

constexpr angle_t GL_WHOLECIRCLE = 0xFFFFFFFFu;

struct ClipRange {
  ClipRange* prev;
  ClipRange* next;
  angle_t first;
  angle_t last;
};

// True when some direction of the span is open; a span with last < first
// runs through angle 0.
bool glx_ClipperCheckRange(angle_t first, angle_t last);
// Blocks the span, wrapping through 0 as above.
void glx_ClipperBlockRange(angle_t first, angle_t last);
// Every blocked range released.
void glx_ClipperClear();
// Half the view cone seen with the view player's look, GL_WHOLECIRCLE when
// the look is so steep that every direction may show.
angle_t glx_ViewHalfAngle();
// A new view: the clipper emptied and everything outside the cone blocked.
void glx_ClipperAddViewRange();
// Renderer shut-down: the nodes' memory back.
void glx_ClipperFree();

// The non-wrapping forms, for first <= last. A span is closed only when one
// single range covers it.
bool glx_ClipperIsOpen(angle_t first, angle_t last);
void glx_ClipperBlock(angle_t first, angle_t last);

// Tests only: the blocked ranges in list order.
std::vector<std::pair<angle_t, angle_t>> glx_ClipperRanges();
