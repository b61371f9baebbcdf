/*
 * Keeps the closed directions as a linked list of angle ranges, sorted by first and not
 * overlapping. For each view glx_ClipperAddViewRange empties the list and blocks what lies outside
 * the cone; after that glx_ClipperCheckRange asks and glx_ClipperBlockRange adds. Both split a
 * span through angle 0 in two, so the list itself never wraps. Dropped nodes wait in a free list
 * until glx_ClipperFree deletes both lists.
 */
#include "OPENGL/gl_clipper.h"

#include <cmath>
#include <cstdlib>

#include "render_soft/core/r_view.h"
#include "render_soft/core/r_widescreen.h"
#include "world/p_player.h"

namespace {

ClipRange* blocked = nullptr;
ClipRange* freenodes = nullptr;

// One degree in 32-bit turns.
constexpr double ANGLEPERDEGREE = 11930464.0;

ClipRange* glx_ClipperGetNode() {
  if (!freenodes) return new ClipRange{};
  ClipRange* node = freenodes;
  freenodes = node->next;
  return node;
}

ClipRange* glx_ClipperMakeRange(angle_t first, angle_t last) {
  ClipRange* node = glx_ClipperGetNode();
  *node = {nullptr, nullptr, first, last};
  return node;
}

// The free list is linked through next alone, so a caller that walks the blocked list must have
// read next before this.
void glx_ClipperReleaseNode(ClipRange* node) {
  node->prev = nullptr;
  node->next = freenodes;
  freenodes = node;
}

void glx_ClipperUnlink(ClipRange* node) {
  if (node->prev) node->prev->next = node->next;
  else blocked = node->next;
  if (node->next) node->next->prev = node->prev;
  glx_ClipperReleaseNode(node);
}

// Before the first range starting at or after last, at the end when none.
void InsertRange(ClipRange* node) {
  ClipRange* prev = nullptr;
  ClipRange* before = blocked;
  for (; before && before->first < node->last; before = before->next) prev = before;
  node->prev = prev;
  node->next = before;
  if (prev) prev->next = node;
  else blocked = node;
  if (before) before->prev = node;
}

void FreeList(ClipRange*& list) {
  while (list) {
    ClipRange* next = list->next;
    delete list;
    list = next;
  }
}

}  // namespace

bool glx_ClipperIsOpen(angle_t first, angle_t last) {
  // The loop's strict comparison lets no range count when last is 0. A span from 0xF0000000 to 0
  // ends in the half (0, 0), which needs this test.
  if (last == 0 && blocked && blocked->first == 0) return false;
  for (const ClipRange* node = blocked; node && node->first < last; node = node->next)
    if (first >= node->first && last <= node->last) return false;
  return true;
}

bool glx_ClipperCheckRange(angle_t first, angle_t last) {
  if (last >= first) return glx_ClipperIsOpen(first, last);
  return glx_ClipperIsOpen(first, GL_WHOLECIRCLE) || glx_ClipperIsOpen(0, last);
}

void glx_ClipperBlock(angle_t first, angle_t last) {
  if (!blocked) {
    blocked = glx_ClipperMakeRange(first, last);
    return;
  }
  // First drops ranges inside the new one, and returns when one range already covers it, so that
  // the second loop has at most one neighbour to join at each end.
  for (ClipRange* node = blocked; node && node->first < last;) {
    ClipRange* next = node->next;
    if (first <= node->first && node->last <= last) glx_ClipperUnlink(node);
    else if (node->first <= first && last <= node->last) return;
    node = next;
  }
  for (ClipRange* node = blocked; node; node = node->next) {
    if (node->first >= first && node->first <= last) {
      node->first = first;
      return;
    }
    if (node->last >= first && node->last <= last) {
      // The grown range may reach the next one: 10-20 and 30-40 with a new 15-35 become the single
      // range 10-40.
      if (node->next && node->next->first <= last) {
        node->last = node->next->last;
        glx_ClipperUnlink(node->next);
      } else {
        node->last = last;
      }
      return;
    }
  }
  InsertRange(glx_ClipperMakeRange(first, last));
}

void glx_ClipperBlockRange(angle_t first, angle_t last) {
  if (last < first) {
    glx_ClipperBlock(first, GL_WHOLECIRCLE);
    glx_ClipperBlock(0, last);
  } else {
    glx_ClipperBlock(first, last);
  }
}

void glx_ClipperClear() {
  while (blocked) glx_ClipperUnlink(blocked);
}

angle_t glx_ViewHalfAngle() {
  const int32_t look = viewplayer ? viewplayer->look : 0;
  const float pitch = static_cast<float>(std::abs(look / 32));
  // look / 32 truncates, so a look of 1503 still counts as 46 and 1504 opens the whole circle.
  // With a widescreen factor of 1 and a level look the half is 47 degrees.
  if (pitch > 46.0f) return GL_WHOLECIRCLE;
  const double half = std::nearbyint((45.0 * R_WidescreenFactor() + pitch / 1.9 + 2.0) * ANGLEPERDEGREE);
  if (half >= 2147483648.0) return GL_WHOLECIRCLE;
  return static_cast<angle_t>(half);
}

void glx_ClipperAddViewRange() {
  const angle_t half = glx_ViewHalfAngle();
  glx_ClipperClear();
  // Unsigned arithmetic wraps here: facing 90 degrees with a half of 47 blocks from 137 up through
  // 0 to 43.
  if (half != GL_WHOLECIRCLE) glx_ClipperBlockRange(viewangle + half, viewangle - half);
}

void glx_ClipperFree() {
  FreeList(blocked);
  FreeList(freenodes);
}

std::vector<std::pair<angle_t, angle_t>> glx_ClipperRanges() {
  std::vector<std::pair<angle_t, angle_t>> ranges;
  for (const ClipRange* node = blocked; node; node = node->next) ranges.emplace_back(node->first, node->last);
  return ranges;
}
