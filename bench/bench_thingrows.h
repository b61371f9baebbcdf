// The two-room scene with count things (200 unless given) in rows across the
// south room; `style` finishes each thing (by its number) before it is
// linked into the map.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "../tests/render_soft/thing_maps.h"
#include "../tests/render_soft/wall_scene.h"
#include "Base/m_stringlist.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_translations.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_maplink.h"
#include "world/p_mobjrecord.h"

template <class Style>
void R_LoadThingRows(std::deque<mobj_t>& things, Style style, int32_t count = 200) {
  R_LoadWallSceneQuietly(WindowRooms(), defaultwalltextures, SceneSprites());
  I_InitInfo(false);
  SpriteMissingFrameNames = std::make_unique<TDStringList>();
  SpriteFunnyRotationNames = std::make_unique<TDStringList>();
  const std::vector<uint32_t> names = SceneSpriteNames();
  R_InitSprites(names.data());
  R_InitTranslationsTables();
  for (int32_t i = 0; i < count; i++) {
    mobj_t& mo = things.emplace_back(mobj_t{});
    mo.x = (-140 + (i % 20) * 14) << 16;
    mo.y = (-20 - (i / 20) * 12) << 16;
    mo.scale = 1 << 16;
    mo.spriteframe = -1;
    style(mo, i);
    P_LinkMobjToMap(&mo);
  }
}
