/*
 * Owns the one overlay drawer and ties it to the world code, the savegame and the frame.
 * PS_InitOverlay makes the drawer and then fills two hook tables, whose entries pass each call on
 * to it. PS_ShutDownOverlay empties the tables before it destroys the drawer. The frame-side calls
 * test for a drawer themselves and do nothing, or give 0, without one.
 */
#include "game/ps_overlay.h"

#include <memory>

#include "Base/i_video.h"
#include "game/d_renderer.h"
#include "game/ps_overlaydrawer.h"
#include "scripting/ps_main.h"
#include "world/g_flowstate.h"
#include "world/p_overlayhooks.h"
#include "world/p_saveg.h"

namespace {

std::unique_ptr<TOverlayDrawer> drawer;

// Dereferences without a test, so a hook may run only between PS_InitOverlay and
// PS_ShutDownOverlay.
TOverlayDrawer& Drawer() { return *drawer; }

constexpr overlayhooks_t kHooks = {
    [] { Drawer().Clear(); },
    [](int32_t t, const std::string& name, int32_t x, int32_t y) { Drawer().AddPatch(t, name, x, y); },
    [](int32_t t, const std::string& name, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
      Drawer().AddPatchStretched(t, name, x1, y1, x2, y2);
    },
    [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y) { Drawer().AddPixel(t, r, g, b, x, y); },
    [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
      Drawer().AddRect(t, r, g, b, x1, y1, x2, y2);
    },
    [](int32_t t, uint8_t r, uint8_t g, uint8_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
      Drawer().AddLine(t, r, g, b, x1, y1, x2, y2);
    },
    [](int32_t t, const std::string& text, int32_t align, int32_t x, int32_t y) {
      Drawer().AddText(t, text, align, x, y);
    },
};

constexpr overlaysavehooks_t kSaveHooks = {
    [](TSaveWriter& out) { Drawer().SaveToBuffer(out); },
    [](TSaveReader& in, bool apply) { return Drawer().LoadFromBuffer(in, apply); },
};

}  // namespace

TOverlayDrawer* PS_OverlayDrawer() { return drawer.get(); }

void PS_InitOverlay() {
  // A repeated call keeps the existing drawer and merely sets its callback and the hooks again.
  if (!drawer) drawer = std::make_unique<TOverlayDrawer>();
  drawer->OnVisibleCountChange = D_RequestBorderRebuild;
  P_OverlayHooks = kHooks;
  P_OverlaySaveHooks = kSaveHooks;
  PS_AddOverlayCommands();
}

void PS_ShutDownOverlay() {
  // The hooks go first, since their entries would otherwise dereference an empty pointer once the
  // drawer is gone.
  P_OverlayHooks = {};
  P_OverlaySaveHooks = {};
  drawer.reset();
}

void PS_InstallOverlayLife() { PS_OverlayLife = {PS_InitOverlay, PS_ShutDownOverlay}; }

void PS_DrawOverlay() {
  if (!drawer || gamescreen != GS_LEVEL) return;
  if (VideoMode == 1) drawer->DrawToScreen32();
  else drawer->DrawToScreen8();
}

int32_t PS_OverlayTopRows() { return drawer && gamescreen == GS_LEVEL ? drawer->UsedRows() : 0; }

void PS_ResizeOverlayScreenBuffer() {
  if (drawer) drawer->ResizeScreenBuffer();
}
