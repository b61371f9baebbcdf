// The console on fixture data: HUD fonts whose glyph pixels are their codes,
// a striped TITLEPIC, a separator picture and colormaps that add their row
// number; its printed text is captured and fed into its lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_io.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "game/c_console.h"
#include "game/c_state.h"
#include "game/d_event.h"
#include "hud_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "world/g_flowstate.h"

class TConsoleTest : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    I_ResetIO();  // no start-up text from earlier tests
    C_ResetCmds();
    M_ResetArgv();
    savedhook = PrintHook;
    savedcolormap = console_colormap;
    savedmirror = mirror_stdout;
    mirror_stdout = false;
    console_colormap = 16;
    Output().clear();
  }
  void TearDown() override {
    C_ShutDown();
    C_ResetState();
    PrintHook = savedhook;
    P_ConsoleActive = nullptr;
    C_CommandFromData = false;
    console_colormap = savedcolormap;
    mirror_stdout = savedmirror;
    R_FreeColormapData();
    M_ResetArgv();
    I_ResetIO();
    THudTest::TearDown();
  }

  // The fixture lumps with the ones added so far, the screens at the size,
  // then the console (its autoexec run left out unless asked for).
  void StartConsole(int32_t width = 320, int32_t height = 200, bool autoexec = false) {
    AddFonts();
    Add("TITLEPIC", SolidPatch(16, 10, 150));
    Add("brdr_t", PlainPatch(8, 3, 20));
    Add("SHADES", TestShades());
    Start(width, height);
    {
      TCapturePrint quiet;
      R_InitColormapData();
      C_Init();
    }
    con.autoexecpending = autoexec;
    PrintHook = Hook;
  }

  static std::string& Output() {
    static std::string text;
    return text;
  }
  static void Hook(const std::string& text) {
    Output() += text;
    C_FeedLines(text);
  }

  static bool Key(int32_t key, bool down = true) {
    const event_t ev{down ? ev_keydown : ev_keyup, key, 0, 0};
    return C_HandleEvent(ev);
  }
  static void Type(const std::string& text) {
    for (const char c : text) Key(static_cast<uint8_t>(c));
  }
  static void Enter(const std::string& text) {
    Type(text);
    Key(CK_ENTER);
  }
  // Console key, then tics until it is fully down.
  static void OpenFully() {
    Key(CK_CONSOLE);
    for (int32_t i = 0; i < 100 && con.state != cs_open; i++) C_Ticker();
  }
  static void PrintLines(int32_t count, const char* fmt = "line %d\r\n") {
    for (int32_t i = 0; i < count; i++) ConsolePrintf(fmt, i);
  }
  // The reachable ring entries, newest first.
  static std::vector<std::string> Ring() {
    std::vector<std::string> shown;
    for (int32_t i = con.head; !con.ring[i].text.empty() && shown.size() < CON_RINGSIZE; i = (i + 1) % CON_RINGSIZE)
      shown.push_back(con.ring[i].text);
    return shown;
  }

  TPrintHook savedhook = nullptr;
  int32_t savedcolormap = 16;
  bool savedmirror = true;
};
