// Sprite pictures, definitions and things for the OpenGL sprite tests: a
// lump directory of sprites made in the test, the built-in state and type
// tables, a 320-wide view at the origin looking along +x, and map objects in
// one sector whose light and lists a test sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../render_soft/core/render_data_fixture.h"
#include "gl_fixture.h"
#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_renderer.h"
#include "OPENGL/gl_scene.h"
#include "OPENGL/gl_sprites.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_thingprojection.h"
#include "OPENGL/gl_things.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "world/info.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

// Sprite numbers of the fixture's names.
enum { SPRITE_BALL, SPRITE_ROT8, SPRITE_ROT16, SPRITE_ROT32, SPRITE_EMPTY };

// The rotation character of slot 1..32.
inline char RotationChar(int32_t rotation) {
  return static_cast<char>(rotation < 10 ? '0' + rotation : 'A' + rotation - 10);
}

// Grey ramps, with colours for the ball (200), its frame B (201) and TNT1 (250).
inline std::string SpritePalette() {
  std::string palette = GreyPalette();
  const auto set = [&](int32_t index, int32_t r, int32_t g, int32_t b) {
    palette[3 * index] = static_cast<char>(r);
    palette[3 * index + 1] = static_cast<char>(g);
    palette[3 * index + 2] = static_cast<char>(b);
  };
  set(200, 230, 60, 20);
  set(201, 40, 120, 230);
  set(250, 240, 220, 40);
  return palette;
}

class TSpriteLumps {
 public:
  void Build(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    AddLump(wad, "PALETTE", SpritePalette());
    AddLump(wad, "SHADES", TestShades());
    wad.AddSeparator("F_START");
    AddLump(wad, "FLOOR", std::string(4096, '\x01'));
    wad.AddSeparator("F_END");
    wad.AddSeparator("S_START");
    // BALL A: 40 x 56, offsets (20, 50); frame B mirrored in BALLB0.
    AddLump(wad, "BALLA0", TaggedPatch(40, 56, 200, 20, 50));
    AddLump(wad, "BALLB0", TaggedPatch(40, 56, 201, 20, 50));
    for (int32_t r = 1; r <= 8; r++) AddLump(wad, std::string("ROTAA") + RotationChar(r), TaggedPatch(2, 2, r));
    for (int32_t r = 1; r <= 16; r++) AddLump(wad, std::string("ROTBA") + RotationChar(r), TaggedPatch(2, 2, 40 + r));
    for (int32_t r = 1; r <= 32; r++) AddLump(wad, std::string("ROTCA") + RotationChar(r), TaggedPatch(2, 2, 80 + r));
    AddLump(wad, "TNT1A0", TaggedPatch(4, 4, 250));
    for (const auto& [name, bytes] : extra) AddLump(wad, name, bytes);
    wad.AddSeparator("S_END");
    // The grey wall behind the sprites of the pictures.
    AddLump(wad, "PWALL", TaggedPatch(64, 64, 128));
    AddLump(wad, "PNAMES", PNamesBytes({"PWALL"}));
    AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"WALL", 64, 64, {{0, 0, 0}}}}));
    InstallWad(wad, dir.File("sprites.wad"));
    const TPrintHook previous = PrintHook;
    PrintHook = [](const std::string&) {};
    R_InitData();
    PrintHook = previous;
  }
  // BALL, ROTA, ROTB, ROTC, EMPT (no lumps), Qnnn fillers, TNT1 at its place.
  static std::vector<uint32_t> Names(bool withtnt1 = true) {
    std::vector<uint32_t> names;
    for (int32_t i = 0; i <= SPR_TNT1; i++) {
      char name[5];
      std::snprintf(name, sizeof(name), "Q%03d", i);
      names.push_back(Info_PackSpriteName(name));
    }
    names[SPRITE_BALL] = Info_PackSpriteName("BALL");
    names[SPRITE_ROT8] = Info_PackSpriteName("ROTA");
    names[SPRITE_ROT16] = Info_PackSpriteName("ROTB");
    names[SPRITE_ROT32] = Info_PackSpriteName("ROTC");
    names[SPRITE_EMPTY] = Info_PackSpriteName("EMPT");
    if (withtnt1) names[SPR_TNT1] = Info_PackSpriteName("TNT1");
    names.push_back(0);
    return names;
  }
  static int32_t Lump(const std::string& name) { return W_CheckNumForName(name) - FirstSpriteLump; }

  TTempDir dir;
  TWadWriter wad;
};

// Base: ::testing::Test, or GLContextTest for a context opened once the
// lumps are in place.
template <class Base>
class TSpriteTestOf : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    Z_Init();
    W_ShutDown();
    V_ResetPaletteState();
    devparm = false;
    I_InitInfo(false);
    lumps.Build();
    InitDefinitions(true);
    SpriteMissingFrameNames = std::make_unique<TDStringList>();
    SpriteFunnyRotationNames = std::make_unique<TDStringList>();
    sector = {};
    sector.LightLevel = 160;
    sector.MidSector = sector.heightsec = -1;
    subsector = {};
    subsector.Sector = &sector;
    Sectors = &sector;
    NumSectors = 1;
    viewplayer = nullptr;
    viewlookbucket = 0;
    viewextralight = 0;
    chasecamera = false;
    gl_drawmodels = gl_drawvoxels = true;
    gl_drawshadows = false;
    gl_uselightmaps = false;
    default_transparent_filter_percent = 66;
    gl_maxtexsize = 256;
    viewwidth = 320;
    centerx = 160;
    centerxfrac = 160 << 16;
    projection = projectiony = 160 << 16;
    View(0, 0, 0x00000000);
    renderframe = 1;
    visitcount = 1;
    glx_SpriteCount = glx_DrawItemCount = 0;
    glx_ClearLightInstances();
    R_ClearVisSpritesGL();
    if constexpr (std::is_base_of_v<GLContextTest, Base>) this->Open();
  }
  void TearDown() override {
    for (int32_t s : touchedstates) {
      delete states[s].dlights;
      delete states[s].models;
      delete states[s].voxels;
      states[s].dlights = nullptr;
      states[s].models = nullptr;
      states[s].voxels = nullptr;
    }
    R_ShutDownSpritesGL();
    things.clear();
    glx_ShutDownTextures();
    R_FreeMemory();
    W_ShutDown();
    Info_ShutDown();
    Z_FreeTags(ZONE_STATIC, ZONE_CACHE);
    V_ResetPaletteState();
    devparm = false;
    Base::TearDown();
  }

  static void InitDefinitions(bool withtnt1) {
    const std::vector<uint32_t> names = TSpriteLumps::Names(withtnt1);
    R_InitSprites(names.data());
  }
  // The view at map (x, y), eye height 0, looking along angle.
  static void View(int32_t x, int32_t y, angle_t angle) {
    viewx = x << 16;
    viewy = y << 16;
    viewz = 0;
    viewangle = angle;
    R_SetViewTrigonometry();
  }
  // A thing at map (x, y) on the floor (height 0) of the sector, in state
  // `state` (its sprite and frame given here).
  mobj_t* Thing(int32_t x, int32_t y, int32_t sprite = SPRITE_BALL, int32_t frame = 0, int32_t state = 1) {
    mobj_t& mo = things.emplace_back(mobj_t{});
    mo.x = x << 16;
    mo.y = y << 16;
    mo.sprite = sprite;
    mo.frame = frame;
    mo.state = state;
    mo.scale = 1 << 16;
    mo.subsector = &subsector;
    mo.radius = 20 << 16;
    mo.tics = 1;
    return &mo;
  }
  // The state's lists, freed at the end of the test.
  TDNumberList& Models(int32_t state) { return List(states[Touch(state)].models); }
  TDNumberList& Voxels(int32_t state) { return List(states[Touch(state)].voxels); }
  T2DNumberList& Lights(int32_t state) {
    if (!states[Touch(state)].dlights) states[state].dlights = new T2DNumberList;
    return *states[state].dlights;
  }
  int32_t Touch(int32_t state) {
    touchedstates.push_back(state);
    return state;
  }
  static TDNumberList& List(TDNumberList*& list) {
    if (!list) list = new TDNumberList;
    return *list;
  }
  // A projected-thing record of the ball, as the projection fills it.
  GLVisSprite Projected(mobj_t* thing, int32_t lump = -1) {
    GLVisSprite p{};
    p.scale = 1 << 16;
    p.lump = lump >= 0 ? lump : TSpriteLumps::Lump("BALLA0");
    p.flags = thing->flags;
    p.flags_ex = thing->flags_ex;
    p.thing = thing;
    p.thingscale = thing->scale;
    return p;
  }
  const GLSprite& Sprite(int32_t i = 0) { return glx_Sprites[static_cast<size_t>(i)]; }

  TSpriteLumps lumps;
  sector_t sector{};
  subsector_t subsector{};
  std::deque<mobj_t> things;
  std::vector<int32_t> touchedstates;

 private:
  TKeep<sector_t*, int32_t, player_t*, int32_t, int32_t, bool, bool, bool, bool, bool, int32_t, int32_t, int32_t,
        fixed_t, fixed_t, fixed_t>
      keep_{Sectors,       NumSectors,    viewplayer,    viewlookbucket, viewextralight, chasecamera,
            gl_drawmodels, gl_drawvoxels, gl_drawshadows, gl_uselightmaps, default_transparent_filter_percent,
            viewwidth,     centerx,       centerxfrac,   projection,     projectiony};
  TKeep<fixed_t, fixed_t, fixed_t, angle_t, int32_t, int32_t, int32_t> keepview_{
      viewx, viewy, viewz, viewangle, renderframe, visitcount, gl_maxtexsize};
};

using TSpriteTest = TSpriteTestOf<::testing::Test>;

// The blend, alpha test, colour and model-view depth every sprite, model
// and voxel draw leaves behind.
inline void ExpectDefaultSpriteState() {
  EXPECT_EQ(GLInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(GLInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(GLInteger(GL_BLEND_EQUATION), GL_FUNC_ADD);
  EXPECT_EQ(GLInteger(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
  GLfloat ref = 0, colour[4] = {};
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(ref, 0.5f);
  EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(GLInteger(GL_MODELVIEW_STACK_DEPTH), 1);
}
