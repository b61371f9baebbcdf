// The menus over the fixture fonts and screens, with every sound, platform,
// renderer and game-flow call they make recorded by name, and a fake clock
// for the mouse and joystick waits.
#pragma once

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_clock.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/d_net.h"
#include "game/g_game.h"
#include "game/m_draw.h"
#include "game/m_mainpages.h"
#include "game/m_menu.h"
#include "game/m_pages.h"
#include "hud_fixture.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/w_aliases.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

class TMenuTest : public THudTest {
 protected:
  static inline std::vector<std::string> calls;

  void SetUp() override {
    THudTest::SetUp();
    saved = {screenblocks, detaillevel, usegamma, show_messages, soft_fullscreen, shademenubackground,
             usemultithread, pilotname, config_pilotname, menubackgroundflat};
    calls.clear();
    gamescreen = GS_LEVEL;
    usergame = true;
    config_netgame = demoplayback = false;
    automapmode = 0;
    gametic = 0;
    screenblocks = 11;
    detaillevel = 1;
    usegamma = 0;
    show_messages = 1;
    soft_fullscreen = 0;
    shademenubackground = 0;
    usemultithread = false;
    config_pilotname = pilotname = "ACE";
    for (player_t& p : players) p = {};
    I_ResetClock();
    I_SetFakeClockForTests(0);
    I_GetSeconds();  // the base time
  }
  void TearDown() override {
    M_ResetMenus();
    TZ_ShutDownTarnoAlias();
    R_FreeFlats();
    I_ResetClock();
    screenblocks = saved.screenblocks;
    detaillevel = saved.detaillevel;
    usegamma = saved.usegamma;
    show_messages = saved.show_messages;
    soft_fullscreen = saved.soft_fullscreen;
    shademenubackground = saved.shademenubackground;
    usemultithread = saved.usemultithread;
    pilotname = saved.pilotname;
    config_pilotname = saved.config_pilotname;
    menubackgroundflat = saved.menubackgroundflat;
    gamescreen = GS_LEVEL;
    usergame = config_netgame = demoplayback = menuactive = false;
    gametic = 0;
    THudTest::TearDown();
  }

  // The font the game's data converts to: every small glyph 5 x 6 in its own
  // code, "(" and ")" left to "TNT1A0" (1 wide); the big sets 12 high in the
  // HUD fixture's widths, set B in code + 120 and set C all in 250 so that
  // the selected item shows.
  void AddConvertedFonts() {
    Add("TNT1A0", EmptyPicture());
    for (int32_t code = 33; code <= 122; code++)
      if (code != '(' && code != ')') AddLump(wad, FormatText("FNTA%.3d", code), PlainPatch(5, 6, code));
    const struct {
      const char* prefix;
      int32_t add;
      bool plain;
    } bigsets[] = {{"BIGFA", 0, false}, {"BIGFB", 120, false}, {"BIGFC", 0, true}, {"DOSSB", 0, false}};
    for (const auto& set : bigsets)
      for (int32_t code = 33; code <= 128; code++)
        AddLump(wad, FormatText("%s%.3d", set.prefix, code),
                PlainPatch(FixtureGlyphWidth(code), 12, set.plain ? 250 : (code + set.add) & 255));
    // The menu translation adds 100.
    std::string table(256, '\0');
    for (int32_t i = 0; i < 256; i++) table[i] = static_cast<char>((i + 100) & 255);
    Add("TRN_MENU", table);
  }

  // Fonts, arrows, the long names in `aliases` ("LUMP=LongName" lines), one
  // background flat and `extra` lumps among the flats; then the menus start
  // on a frame of that size.
  void StartMenus(const std::string& aliases = "", void (*extra)(TWadWriter&) = nullptr, int32_t width = 320,
                  int32_t height = 200) {
    AddConvertedFonts();
    AddMenuArrowLumps(wad);
    if (!aliases.empty()) Add("TARNOINF", aliases);
    Marker("F_START");
    if (extra) extra(wad);
    std::string flat(4096, '\0');
    for (int32_t i = 0; i < 4096; i++) flat[i] = static_cast<char>(1 + (i / 64 + i % 64) % 8);
    Add("TZXF0000", flat);
    Marker("F_END");
    Start(width, height);
    TZ_InitTarnoAlias();
    R_InitFlatTable();
    M_InitMenus();
    M_Init();
    M_Calls = {
        [](std::string_view name) {
          calls.push_back("soundnum " + std::string(name));
          return 7;
        },
        [](const mobj_t*, int32_t sfx, bool) { calls.push_back(sfx == 7 ? "click" : "sound " + std::to_string(sfx)); },
        [](const mobj_t*, const char* name, bool) { calls.push_back(std::string("sound ") + name); },
        [](int32_t ms) { calls.push_back("sleep " + std::to_string(ms)); },
        [](int32_t mode) {
          calls.push_back("fullscreen " + std::to_string(mode));
          soft_fullscreen = mode;
        },
        [](const uint8_t*) { calls.push_back("palette"); },
        [] { calls.push_back("viewsize"); },
        [] { calls.push_back("endscreen"); },
        [] { calls.push_back("titleloop"); },
        [] { calls.push_back("endbriefing"); },
        [] { calls.push_back("loadmenu"); },
        [] { calls.push_back("savemenu"); },
        [] { calls.push_back("quicksave"); },
        [] { calls.push_back("quickload"); },
    };
  }

  // The calls since the last look, then none.
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  static bool Key(int32_t key, int32_t type = ev_keydown) { return M_Responder(event_t{type, key, 0, 0}); }
  static bool Keys(std::initializer_list<int32_t> keys) {
    bool used = true;
    for (const int32_t key : keys) used = Key(key) && used;
    return used;
  }
  // The fake clock at the start of that tic.
  static void SetTic(int32_t tic) { I_SetFakeClockForTests((int64_t{tic} * 1'000'000'000 + 34) / 35 + 1); }

  static const char* Message() { return players[consoleplayer].message; }

  struct TSaved {
    int32_t screenblocks, detaillevel, usegamma, show_messages, soft_fullscreen, shademenubackground;
    bool usemultithread;
    std::string pilotname, config_pilotname, menubackgroundflat;
  } saved{};
};
