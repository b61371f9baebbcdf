// The menu pages, built once at start-up with their items and links.
#pragma once

#include "game/m_menu.h"

enum menupageid_t : int32_t {
  MP_MAIN,
  MP_EPISODE,
  MP_PILOTNAME,
  MP_SKILL,
  MP_OPTIONS,
  MP_TOPTEN,
  MP_GENERAL,
  MP_DISPLAY,
  MP_DETAIL,
  MP_VIDEOMODE,
  MP_APPEARANCE,
  MP_AUTOMAP,
  MP_ADVANCED,
  MP_RATIO,
  MP_CAMERA,
  MP_LIGHTMAP,
  MP_TRUECOLOUR,
  MP_HELP1,
  MP_HELP2,
  MP_HELPPICTURES,
  MP_SOUND,
  MP_VOLUME,
  MP_GAMEPLAY,
  MP_COMPATIBILITY,
  MP_CONTROLS,
  MP_MOUSESENSITIVITY,
  MP_KEYBINDINGS1,
  MP_KEYBINDINGS2,
  MP_KEYBINDINGS3,
  MP_BRIEFING,
  MP_SYSTEM,
  MP_LOAD,
  MP_SAVE,
  // The OpenGL build's display pages (unreached in the software build).
  MP_OPENGL,
  MP_MODELS,
  MP_VOXELS,
  MP_TEXTUREFILTER,
  NUMMENUPAGES
};

extern menupage_t MenuPages[NUMMENUPAGES];

inline menupage_t* M_Page(menupageid_t id) { return &MenuPages[id]; }

// Every page's items, links, position and flags; last items back to their
// start. The build's own pages (TDBuild::fillmenupages) come last.
void M_BuildPages();
