/*
 * Builds the graph of menu pages from one constant table. M_BuildPages resets each slot of
 * MenuPages, links it to its neighbours by pointer, gives it blank items and its layout, and only
 * then calls the fillers that put in the real items. The links are addresses of array slots, so
 * they hold no matter in which order the pages are built, and also after a rebuild.
 */
#include "game/m_pages.h"

#include "game/d_main.h"
#include "game/m_loadsave.h"
#include "game/m_mainpages.h"
#include "game/m_options.h"

menupage_t MenuPages[NUMMENUPAGES];

namespace {

// Page ids start at 0 with MP_MAIN, so 0 can't stand for a missing link.
constexpr int32_t NONE = -1;

// The id chooses the slot, so the order of the rows is free, but each page needs its own row. A
// row left out would be zero-filled, name MP_MAIN and reset that page to one without items.
struct TPageDef {
  menupageid_t id;
  int32_t items;
  // Page ids or NONE. Left and right tie sibling pages into rings: General, Display, Sound,
  // Gameplay, Compatibility, Controls, System and back to General. A new page in a ring needs both
  // its neighbours' rows changed too.
  int32_t prev, left, right;
  int16_t x, y;
  int32_t lineheight;
  uint32_t flags;
};

// clang-format off
constexpr TPageDef PageDefs[NUMMENUPAGES] = {
    {MP_MAIN, 7, NONE, NONE, NONE, 32, 65, 16, 0},
    {MP_EPISODE, 3, MP_MAIN, NONE, NONE, 32, 65, 16, 0},
    {MP_PILOTNAME, 1, MP_MAIN, NONE, NONE, 108, 80, 16, 0},
    {MP_SKILL, 4, MP_EPISODE, NONE, NONE, 32, 65, 16, 0},
    {MP_OPTIONS, 7, MP_MAIN, NONE, NONE, 32, 65, 16, 1},
    {MP_TOPTEN, 1, MP_MAIN, NONE, NONE, 32, 65, 16, 1},
    {MP_GENERAL, 6, MP_OPTIONS, MP_SYSTEM, MP_DISPLAY, 32, 65, 16, 1},
    {MP_DISPLAY, 5, MP_OPTIONS, MP_GENERAL, MP_SOUND, 32, 65, 16, 1},
    {MP_DETAIL, 2, MP_DISPLAY, MP_TRUECOLOUR, MP_AUTOMAP, 32, 65, 8, 3},
    {MP_VIDEOMODE, 5, MP_DETAIL, MP_DETAIL, NONE, 32, 65, 8, 3},
    {MP_APPEARANCE, 7, MP_DISPLAY, MP_AUTOMAP, MP_ADVANCED, 32, 65, 8, 3},
    {MP_AUTOMAP, 4, MP_DISPLAY, MP_DETAIL, MP_APPEARANCE, 32, 65, 8, 3},
    {MP_ADVANCED, 16, MP_DISPLAY, MP_APPEARANCE, MP_TRUECOLOUR, 32, 65, 8, 3},
    {MP_RATIO, 4, MP_ADVANCED, MP_ADVANCED, NONE, 32, 65, 8, 3},
    {MP_CAMERA, 8, MP_ADVANCED, MP_ADVANCED, NONE, 32, 65, 8, 3},
    {MP_LIGHTMAP, 9, MP_ADVANCED, MP_ADVANCED, NONE, 32, 65, 8, 3},
    {MP_TRUECOLOUR, 6, MP_DISPLAY, MP_ADVANCED, MP_DETAIL, 32, 65, 8, 3},
    {MP_HELP1, 1, MP_MAIN, NONE, NONE, 330, 165, 16, 0},
    {MP_HELP2, 1, MP_HELP1, NONE, NONE, 330, 165, 16, 0},
    {MP_HELPPICTURES, 1, MP_HELP2, NONE, NONE, 330, 165, 16, 0},
    {MP_SOUND, 6, MP_OPTIONS, MP_DISPLAY, MP_GAMEPLAY, 32, 65, 8, 3},
    {MP_VOLUME, 6, MP_SOUND, NONE, NONE, 32, 65, 8, 3},
    {MP_GAMEPLAY, 7, MP_OPTIONS, MP_SOUND, MP_COMPATIBILITY, 32, 65, 8, 3},
    {MP_COMPATIBILITY, 8, MP_OPTIONS, MP_GAMEPLAY, MP_CONTROLS, 32, 65, 8, 3},
    {MP_CONTROLS, 8, MP_OPTIONS, MP_COMPATIBILITY, MP_SYSTEM, 32, 65, 8, 3},
    {MP_MOUSESENSITIVITY, 9, MP_CONTROLS, NONE, NONE, 32, 65, 8, 3},
    {MP_KEYBINDINGS1, 13, MP_CONTROLS, MP_KEYBINDINGS3, MP_KEYBINDINGS2, 32, 65, 8, 3},
    {MP_KEYBINDINGS2, 14, MP_CONTROLS, MP_KEYBINDINGS1, MP_KEYBINDINGS3, 32, 65, 8, 3},
    {MP_KEYBINDINGS3, 7, MP_CONTROLS, MP_KEYBINDINGS2, MP_KEYBINDINGS1, 32, 65, 8, 3},
    {MP_BRIEFING, 1, NONE, NONE, NONE, 10, 8, 16, 0},
    {MP_SYSTEM, 5, MP_OPTIONS, MP_CONTROLS, MP_GENERAL, 32, 65, 8, 3},
    {MP_LOAD, 10, MP_MAIN, NONE, NONE, 26, 10, 15, 0},
    {MP_SAVE, 10, MP_MAIN, NONE, NONE, 26, 10, 15, 0},
    // Empty until the OpenGL build fills them.
    {MP_OPENGL, 0, MP_DISPLAY, MP_TRUECOLOUR, MP_AUTOMAP, 32, 65, 8, 3},
    {MP_MODELS, 0, MP_OPENGL, MP_OPENGL, NONE, 32, 65, 8, 3},
    {MP_VOXELS, 0, MP_OPENGL, MP_OPENGL, NONE, 32, 65, 8, 3},
    {MP_TEXTUREFILTER, 0, MP_OPENGL, MP_OPENGL, NONE, 32, 65, 8, 3},
};
// clang-format on

menupage_t* Link(int32_t id) { return id == NONE ? nullptr : &MenuPages[id]; }

}  // namespace

void M_BuildPages() {
  for (const TPageDef& def : PageDefs) {
    menupage_t& page = MenuPages[def.id];
    // Assigned in place, so pointers other pages already hold to this slot stay good.
    page = {};
    // The target may be a later row: MP_GENERAL links left to MP_SYSTEM before that page is built.
    page.prevmenu = Link(def.prev);
    page.leftmenu = Link(def.left);
    page.rightmenu = Link(def.right);
    // Placeholders until each page's own items are filled in.
    page.items.assign(static_cast<size_t>(def.items), menuitem_t{});
    page.x = def.x;
    page.y = def.y;
    page.lineheight = def.lineheight;
    page.flags = def.flags;
  }
  // Must follow the loop, which clears lastOn. Index 1 is the second of the page's four items.
  MenuPages[MP_SKILL].lastOn = 1;
  M_FillMainPages();
  M_FillLoadSavePages();
  M_FillOptionPages();
  // The hook may be null. It runs after the loop, which would otherwise wipe its items.
  if (D_Build().fillmenupages) D_Build().fillmenupages();
}
