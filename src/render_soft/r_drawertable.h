// Every drawer a slot may name, by its DrawerId: what kind of drawer it is,
// its function, and the table an 8-bit blend needs before it can draw. Every
// dispatch by DrawerId reads this one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "render_soft/r_columnjobs.h"
#include "render_soft/r_state.h"
#include "render_soft/r_storedspans.h"

enum class DrawerKind : uint8_t { None, Column, Span, ColumnJob, StoredSpan };
// What a drawer reads besides its state and the frame.
enum class DrawerNeeds : uint8_t { Nothing, HalfTransparency8, Alpha8, Additive8, Subtractive8 };

struct drawerentry_t {
  DrawerId id = DrawerId::None;
  DrawerKind kind = DrawerKind::None;
  void (*draw)() = nullptr;          // column and span drawers
  TColumnJobDrawer job = nullptr;    // column-job drawers
  TStoredSpanDrawer stored = nullptr;  // stored-span drawers
  DrawerNeeds needs = DrawerNeeds::Nothing;
};

constexpr size_t DRAWERCOUNT = static_cast<size_t>(DrawerId::R_DrawStoredRippleSpan32) + 1;
extern const std::array<drawerentry_t, DRAWERCOUNT> drawertable;

inline const drawerentry_t& R_DrawerEntry(DrawerId id) { return drawertable[static_cast<size_t>(id)]; }

// Runs the drawer when it is one of that kind; nothing otherwise.
inline void R_RunDrawer(DrawerId id, DrawerKind kind) {
  const drawerentry_t& entry = R_DrawerEntry(id);
  if (entry.kind == kind) entry.draw();
}
