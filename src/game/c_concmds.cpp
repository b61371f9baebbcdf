// The console's own commands: opening and closing, the background colormap,
// clearing, printing, pausing, mnemonics, freezing the world and the
// editing-WAD conversion, beside the game's commands the console registers.
#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_files.h"
#include "Base/m_numtext.h"
#include "game/c_state.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_save.h"
#include "resources/tz_converter.h"
#include "world/p_ticker.h"

namespace {

// A delay in tics, or at once; a console already there stays as it is.
void Schedule(const std::string& tics, int32_t& delay, conslide_t now, conslide_t settled) {
  // Empty or non-numeric text counts as 0, which means at once. A positive wait leaves the state
  // alone: "openconsole 35" stores 35, and C_Ticker counts it down and starts the slide on the
  // 35th tic.
  const int32_t wait = TextToIntDef(tics, 0);
  if (wait > 0)
    delay = wait;
  else if (con.state != settled)
    con.state = now;
}

void C_CmdCloseConsole(const std::string& tics, const std::string&) {
  Schedule(tics, con.closedelay, cs_closing, cs_closed);
}

void C_CmdOpenConsole(const std::string& tics, const std::string&) {
  Schedule(tics, con.opendelay, cs_opening, cs_open);
}

void C_CmdConsoleColormap(const std::string& parm, const std::string&) {
  // The default of -1 lies outside the range, so a missing or unreadable number ends in the usage
  // text with the current value, and the setting stays as it was.
  const int32_t value = TextToIntDef(parm, -1);
  if (value >= 0 && value <= CON_MAXCOLORMAP) {
    console_colormap = value;
    // The colormap is part of the composed console image, which is renewed only when something
    // asks for it.
    con.redraw = true;
    return;
  }
  ConsolePrintf("Please specify a parameter in range [0..%d]\r\n", CON_MAXCOLORMAP);
  ConsolePrintf("Current console colormap: %d\r\n", console_colormap);
}

// Empties both the printed lines and the command line being typed.
void C_CmdClearScreen(const std::string&, const std::string&) {
  C_EmptyRing();
  C_ResetInputLine();
}

void C_CmdPrintf(const std::string& first, const std::string& rest) {
  // The separate case for an empty rest avoids a trailing space after a single word.
  if (!rest.empty())
    ConsolePrintf("%s %s\r\n", first, rest);
  else
    ConsolePrintf("%s\r\n", first);
}

void C_CmdPauseConsole(const std::string&, const std::string&) { con.paused = true; }

// Turns a mnemonic into a command name by putting "use" before it, so "use medkit" calls usemedkit
// with the value as its parameter. Without a mnemonic it lists the matching commands instead.
void C_CmdUse(const std::string& mnemonic, const std::string& value) {
  if (mnemonic.empty()) {
    C_CmdList("use*", "");
    return;
  }
  cmd_t record;
  // The call is tried only when the lookup has filled the record. A command that is found but
  // whose call fails gives the same message as an unknown one.
  if (!C_GetCmd("use" + mnemonic, record) || !C_CallCmd(&record, value))
    ConsolePrintf("%s mnemonic not found!\r\n", mnemonic);
}

void C_CmdFreeze(const std::string&, const std::string&) {
  // Tested before the flag changes, so a refused command leaves the freeze state as it was, on or
  // off.
  if (demoplayback || demorecording) {
    ConsolePrint("Can not freeze game while demo playback/recording\r\n");
    return;
  }
  gamefreezed = gamefreezed ? 0 : 1;
  ConsolePrint(gamefreezed ? "Game is freezed\r\n" : "Game is not freezed\r\n");
}

// Checks the input first and the output second, and each failure ends the command with its own
// message. The conversion starts only once both names are given and the input exists.
void C_CmdCreateEditingWAD(const std::string& datfile, const std::string& wadfile) {
  if (datfile.empty()) {
    ConsolePrint("Please specify the input DAT file\r\n");
    return;
  }
  if (!IsFile(datfile)) {
    I_Warning("Cmd_CreateEditingWAD(): Input file \"%s\" not found!\r\n", datfile);
    return;
  }
  if (wadfile.empty()) {
    ConsolePrint("Please specify the output WAD file\r\n");
    return;
  }
  // Comes last before the conversion, so a refused output path ends the command before the
  // converter is called.
  if (C_RefuseDataPath("Cmd_CreateEditingWAD", wadfile)) return;
  TZ_DATToEditingWAD(datfile, wadfile);
}

}  // namespace

// Called from C_Init. A name string may list several names separated by commas, which share one
// handler. The command file commands are registered through their own unit, which keeps that
// handler private.
void C_RegisterConsoleCommands() {
  C_AddCmd("closeconsole", C_CmdCloseConsole);
  C_AddCmd("openconsole", C_CmdOpenConsole);
  C_AddCmd("consolecolormap", C_CmdConsoleColormap);
  C_AddCmd("cls, clearscreen", C_CmdClearScreen);
  C_AddCmd("cmdlist, list, listcmds", C_CmdList);
  C_AddCmd("screenshot", G_CmdScreenShot);
  C_AddCmd("playdemo", G_CmdPlayDemo);
  C_AddCmd("start, playgame, engage, visit", G_CmdNewGame);
  C_AddCmd("testmap,test", G_CmdTestMap);
  C_AddCmd("load, loadgame", G_CmdLoadGame);
  C_AddCmd("save, savegame", G_CmdSaveGame);
  C_RegisterCommandFileCommands();
  C_AddCmd("printf, write, writeln", C_CmdPrintf);
  C_AddCmd("pause_console, pauseconsole", C_CmdPauseConsole);
  C_AddCmd("commandlineparams", M_CmdCommandLineParams);
  C_AddCmd("cmdline", M_CmdCmdLine);
  C_AddCmd("use", C_CmdUse);
  C_AddCmd("freeze", C_CmdFreeze);
  C_AddCmd("createeditingwad", C_CmdCreateEditingWAD);
}
