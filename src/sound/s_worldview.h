// What the sound layer reads of the world, which it may not include: the world
// installs its view at start-up. Without one there is no listener and the map
// is 1.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/m_fixed.h"

struct mobj_t;

using TSoundMark = void (*)(int32_t sfx);

struct TSoundWorldView {
  void (*position)(const mobj_t* mo, fixed_t& x, fixed_t& y, fixed_t& z);
  // Where the listener faces: its angle plus where it looks sideways.
  angle_t (*facing)(const mobj_t* mo);
  // The console player's object and the two objects its ship keeps at its
  // position for engine and message sounds; nil where none exists.
  const mobj_t* (*consoleobject)();
  const mobj_t* (*enginesound)();
  const mobj_t* (*messagesound)();
  int32_t (*episode)();
  int32_t (*map)();
  // Marks the nine sounds of every map object's type.
  void (*precache)(TSoundMark mark);
};

extern const TSoundWorldView* S_WorldView;
