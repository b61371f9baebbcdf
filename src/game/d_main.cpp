/*
 * Takes the program from its command line to the endless game loop, and shuts its parts down
 * again. D_KurnMain runs D_StartUp, whose five stages read arguments and settings, register files,
 * build the definition tables, set up the game parts and finally start the video. D_FirstAction
 * then chooses a demo, a saved game, a new game or the title loop, and D_MainLoop repeats
 * D_MainLoopPass. Later stages rely on global switches set by earlier ones, and D_Build() supplies
 * what differs between the builds. D_SetProgramArguments has to be called before D_StartUp for the
 * command line to be seen.
 */
#include "game/d_main.h"

#include "Base/c_print.h"
#include "Base/i_clock.h"
#include "Base/i_cpu.h"
#include "Base/i_error.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_argv.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_lists.h"
#include "Base/m_numtext.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/c_console.h"
#include "game/d_files.h"
#include "game/d_notify.h"
#include "game/d_ticks.h"
#include "game/d_title.h"
#include "game/e_exitscreen.h"
#include "game/g_demo.h"
#include "game/g_game.h"
#include "game/g_patchtexts.h"
#include "game/g_save.h"
#include "game/g_texts.h"
#include "game/hu_stuff.h"
#include "game/i_main.h"
#include "game/m_menu.h"
#include "game/st_stuff.h"
#include "game/tz_hud.h"
#include "game/tz_scores.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"
#include "resources/v_video.h"
#include "resources/w_aliases.h"
#include "resources/w_autoload.h"
#include "resources/w_wad.h"
#include "scripting/deh_main.h"
#include "scripting/deh_writer.h"
#include "scripting/ps_main.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_sndinfo.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_namedtypes.h"
#include "world/info_owners.h"
#include "world/info_random.h"
#include "world/p_actparams.h"
#include "world/p_init.h"
#include "world/p_mobj.h"
#include "world/p_player.h"
#include "world/tz_weapons.h"

// D_ResetStartUpState repeats these defaults, so a changed value or a new switch has to be entered
// there too.
uint8_t startskill = 1;
int32_t startepisode = 1;
int32_t startmap = 1;
bool autostart = false;
bool respawnparm = false;
bool fastparm = false;
bool debugmode = false;
bool nodrawers = false;
bool noblit = false;
bool norender = false;
bool blancbeforerender = false;
bool autoscreenshot = false;
int32_t spawnmask = 0;
int32_t statcopy = 0;
bool homdetection = false;
std::string autoexecfile = "MOX.con";
// While set, it receives each value passed to D_SetProgress; null records nothing.
TDNumberList* D_ProgressTrace = nullptr;

namespace {

// Held as a count and a pointer, not copied: the argument array must stay valid until M_InitArgv
// gets it in StartConfiguration.
int programargc = 0;
const char* const* programargv = nullptr;

// One start-up or shut-down step: its line, then its work.
template <class F>
void Step(const char* line, F&& step) {
  ConsolePrint(line);
  step();
}

// The switch, the nine formed from it and one digit, then its "l" form,
// with the progress after the numbered ones and after the last.
void AddFilesFromParmFamily(const char* base, const char* last, void (*add)(std::string_view),
                            int32_t numbered, int32_t afterlast) {
  add(base);
  // For -file this asks for -file, -file1 to -file9 and then -lfile, whatever their order on the
  // command line, so files of the l form are added last.
  for (int digit = 1; digit <= 9; ++digit) add(FormatText("%s%d", base, digit));
  // Zero means no report between the numbered switches and the last one.
  if (numbered) D_SetProgress(numbered);
  add(last);
  D_SetProgress(afterlast);
}

// Steps 1 to 5: window, banner, commands, command line, configuration, logs,
// the engine archive and the game data file.
void StartConfiguration() {
  I_OpenStartUpConsole(D_VersionString() + " - " + D_BuildString());
  PrintHook = I_StartUpConsoleOutput;
  D_LoadedFiles();
  ConsolePrintf("Starting %s, %s\r\n", D_VersionString(), D_BuildString());
  D_AddCommands();
  D_SetProgress(1);
  Step("M_InitArgv: Initializing command line parameters.\r\n",
       [] { M_InitArgv(programargc, programargv); });
  D_SetProgress(2);
  D_ExpandResponseFiles();

  // Printed before any patch is read: D_CDROM and D_DEVSTR are the defaults here.
  if (M_IsCDROMMode()) ConsolePrintf("%s\r\n", G_Text(GT_D_CDROM));
  // Chosen before M_LoadDefaults, because that step is given no path of its own.
  basedefault = M_CDROMPath("MOX.ini");
  Step("M_LoadDefaults: Load system defaults.\r\n", M_LoadDefaults);
  Step("I_InitializeIO: Initializing input/output streams.\r\n", I_InitializeIO);
  Step("I_InitTempFiles: Initializing temporary file managment.\r\n", I_InitTempFiles);
  D_SetProgress(3);
  D_AddSystemWAD();
  D_AddTarnoDAT();
  D_SetProgress(5);
}

// Steps 6 to 16: game switches, files and archives, display switches, zone.
void StartSwitchesAndFiles() {
  D_ReadGameSwitches();
  D_SetProgress(6);
  if (devparm) ConsolePrintf("%s\r\n", G_Text(GT_D_DEVSTR));
  D_ReadTurboSwitch();
  D_SetProgress(7);
  D_ReadWartSwitch();
  D_SetProgress(8);
  AddFilesFromParmFamily("-file", "-lfile", D_AddFilesFromParm, 0, 9);
  Step("PAK_InitFileSystem: Init PAK/ZIP/PK3/PK4 files.\r\n", PAK_InitFileSystem);
  D_SetProgress(10);
  PAK_AddPendingFiles();
  D_SetProgress(11);
  AddFilesFromParmFamily("-pakfile", "-lpakfile", D_AddPakFilesFromParm, 15, 16);
  D_ReadDemoSwitches();
  D_ReadStartSwitches();
  D_AddFileList(wads_autoload);
  D_AddPakFileList(paks_autoload);
  D_SetProgress(20);
  D_ReadDisplaySwitches();
  const int32_t zone = D_ZoneSize();
  ConsolePrintf("Z_Init: Init zone memory allocation daemon, allocation %d MB.\r\n", zone);
  Z_Init();
  D_SetProgress(30);
}

// Steps 17 to 23: tables, the lump directory, patches, definitions, scripts.
void StartDefinitions() {
  if (M_FindParam("-nothinkers")) {
    I_Warning("Thinkers not initialized.\r\n");
    I_InitInfo(false);
  } else {
    Step("I_InitInfo: Initialize information tables.\r\n", [] { I_InitInfo(true); });
  }
  D_SetProgress(31);
  Step("Info_InitStateOwners(): Initialize State Owners.\r\n", Info_InitStateOwners);
  D_SetProgress(32);
  // Must precede W_Init below, which builds the lump directory from the files collected so far.
  D_AddCommandLineFiles();
  Step("W_Init: Init WADfiles.\r\n", D_InitLumpDirectory);
  Step("TZ_InitTarnoAlias: Initialize TARNO alias entries.\r\n", TZ_InitTarnoAlias);
  D_SetProgress(35);
  Step("W_AutoLoadPakFiles: Autoload required pak files.\r\n", W_AutoLoadPakFiles);
  D_SetProgress(39);
  Step("TZ_InitWeaponStates: Initializing tarno weapons.\r\n", TZ_InitWeaponStates);
  D_SetProgress(40);
  DEH_VersionHook = D_VersionString;
  DEH_BuildHook = D_BuildString;
  Step("DEH_Init: Initializing dehacked subsystem.\r\n", DEH_Init);
  G_BindPatchTexts();
  // With -internalgamedef the test stops before the parse, so the lump is not read here and no
  // warning appears.
  if (!M_FindParam("-internalgamedef") && !DEH_ParseLumpName("GAMEDEF"))
    I_Warning("DEH_ParseLumpName(): GAMEDEF lump not found, using defaults.\r\n");
  D_SetProgress(41);
  Step("SC_Init: Initializing script engine.\r\n", SC_Init);
  D_SetProgress(42);
  Step("PS_Init: Initializing PascalScript compiler.\r\n", PS_Init);
  D_SetProgress(43);
  Step("SC_ParseSndInfoLumps: Parsing SNDINFO lumps.\r\n", SC_ParseSndInfoLumps);
  D_SetProgress(44);
  if (!M_FindParam("-noactordef"))
    Step("SC_ParseActordefLumps: Parsing ACTORDEF lumps.\r\n", SC_ParseActordefLumps);
  D_SetProgress(46);
  // Definitions are layered: GAMEDEF, then ACTORDEF, then DEHACKED, then the -deh and -bex files.
  // A later layer works on the result of the earlier ones, so moving one can change which edit
  // wins.
  if (!M_FindParam("-nowaddehacked") && !DEH_ParseLumpName("DEHACKED"))
    ConsolePrint("DEH_ParseLumpName: DEHACKED lump not found.\r\n");
  D_AddPatchFilesFromParm("-deh");
  D_AddPatchFilesFromParm("-bex");
  Step("Info_CheckStates: Check states tables\r\n", Info_CheckStates);
  // What the world finds by name must be there now, not missed silently in play.
  Info_CheckNamedTypes();
  // Comes after the last patch so that the saved actions are the patched ones.
  Step("Info_SaveActions: Saving state actions\r\n", Info_SaveActions);
  // Once here, not at first fire: a run must not depend on what fired before it.
  P_PromoteStateMissiles();
  D_SetProgress(50);
  for (const std::string& text : DEH_StartUpTexts)
    if (!text.empty()) ConsolePrintf("%s\r\n", text);
  D_SetProgress(51);
}

// Steps 24 to 30: pictures, screens, menus, game directories, machine parts.
void StartGameParts() {
  Step("T_Init: Initializing texture manager.\r\n", T_Init);
  D_SetProgress(55);
  Step("V_Init: allocate screens.\r\n", V_Init);
  D_SetProgress(56);
  Step("AM_Init: initializing automap.\r\n", AM_Init);
  Step("MObj_Init: initializing mobj commands.\r\n", MObj_Init);
  D_SetProgress(57);
  const int autoexec = M_FindParam("-autoexec");
  autoexecfile = M_HasParamValue(autoexec) ? ArgOriginal[autoexec + 1] : "MOX.con";
  Step("M_InitMenus: Initializing menus.\r\n", M_InitMenus);
  // Values with no work between them still count: each call updates the start-up progress and is
  // recorded in D_ProgressTrace when that is set.
  D_SetProgress(58);
  D_SetProgress(59);
  Step("D_IdentifyGameDirectories: Identify game directories.\r\n", D_IdentifyGameDirectories);
  D_SetProgress(60);
  D_ReadWarpSwitch();
  D_SetProgress(61);
  D_SetProgress(65);
  D_SetProgress(66);
  Step("Info_InitRandom: Initializing randomizers.\r\n", Info_InitRandom);
  D_SetProgress(67);
  Step("M_Init: Init miscellaneous info.\r\n", M_Init);
  D_SetProgress(68);
  // With both switches -mmx wins; with neither, usemmx keeps the value it had.
  if (M_FindParam("-mmx")) usemmx = true;
  else if (M_FindParam("-nommx")) usemmx = false;
  // The line only with MMX on; the detection always, as the worker pools need
  // the processor count.
  if (usemmx) ConsolePrint("I_DetectCPU: Detecting CPU extensions.\r\n");
  I_DetectCPU();
  Step("MT_Init: Initializing multithreading utilities.\r\n", MT_Init);
  D_SetProgress(69);
  Step("W_InitPK3Sounds: Initializing sound files in pk3 filesystem\r\n", W_InitPK3Sounds);
  D_SetProgress(70);
  Step("R_Init: Init Rendering Engine.\r\n", D_InitRenderer);
  D_SetProgress(80);
  G_InstallWorldHooks();
  Step("P_Init: Init Playloop state.\r\n", P_Init);
  D_SetProgress(81);
  Step("TZ_LoadScoreTable: Loading score table.\r\n", TZ_LoadScoreTable);
  D_SetProgress(82);
  Step("D_CheckNetGame: Checking network game status.\r\n", D_CheckNetGame);
  D_SetProgress(87);
  Step("S_Init: Setting up sound.\r\n", [] { S_Init(sfx_volume, music_volume); });
  D_SetProgress(90);
  Step("HU_Init: Setting up heads up display.\r\n", HU_Init);
  D_SetProgress(91);
  Step("ST_Init: Init status bar.\r\n", ST_Init);
  D_SetProgress(92);
  Step("TZ_InitTarnoHud: Init TARNO HUD.\r\n", TZ_InitTarnoHud);
  D_SetProgress(93);
  const int copy = M_FindParam("-statcopy");
  // The switch is ignored without a following value or in a build whose statcopy is off. Text that
  // is not a number gives 0.
  if (D_Build().statcopy && M_HasParamValue(copy)) {
    statcopy = TextToIntDef(ArgOriginal[copy + 1], 0);
    ConsolePrint("External statistics registered.\r\n");
  }
}

// Steps 31 to 35: recording, video, machine, console, scripts, load time.
void StartMachine(uint32_t starttime) {
  const int record = M_FindParam("-record");
  if (M_HasParamValue(record)) {
    G_StartDemoRecording(ArgOriginal[record + 1]);
    // Makes D_FirstAction start a new game when no demo or load request comes first. D_MainLoop
    // then begins the recording if demorecording is set.
    autostart = true;
  }
  const TDBuild& build = D_Build();
  // Zero in the build table means the stage is not reported, which also holds for machineprogress
  // below; videoprogress is reported without a test.
  if (build.recordprogress) D_SetProgress(build.recordprogress);
  build.videostartup();
  D_SetProgress(build.videoprogress);
  Step("I_Init: Setting up machine state.\r\n", I_Init);
  if (build.machineprogress) D_SetProgress(build.machineprogress);
  Step("C_Init: Initializing console.\r\n", C_Init);
  D_ReadKeyboardModeSwitch();
  D_SetProgress(97);
  Step("PS_CompileAllScripts: Compiling all scripts.\r\n", PS_CompileAllScripts);
  D_SetProgress(100);
  I_CloseStartUpConsole();
  // Milliseconds over 1000.0, so 12345 prints as 12.345. The floating divisor matters: an integer
  // one would drop the fraction.
  ConsolePrintf("---------------------\r\nLoad time: %2.3f secs\r\n---------------------\r\n",
                (I_GetTickCount() - starttime) / 1000.0);
}

}  // namespace

void D_SetProgramArguments(int argc, const char* const* argv) {
  programargc = argc;
  programargv = argv;
}

void D_SetProgress(int32_t value) {
  I_SetStartUpProgress(value);
  if (D_ProgressTrace) D_ProgressTrace->Add(value);
}

// The middle argument is the precision for the last one, so 2, 2, 5 gives 2.05.
std::string D_VersionString() { return FormatText("MOX version %d.%.*d", 2, 2, 5); }

std::string D_BuildString() { return " built " + I_GetFileVersionText(""); }

void D_StartUp() {
  // Taken before the first stage so that the load time covers all five.
  const uint32_t starttime = I_GetTickCount();
  StartConfiguration();
  StartSwitchesAndFiles();
  StartDefinitions();
  StartGameParts();
  StartMachine(starttime);
}

// The first match wins: -playdemo, -timedemo, -loadgame, then autostart or a configured net game,
// and the title loop when nothing applies. A switch without a value counts as not given.
void D_FirstAction() {
  if (const int i = M_FindParam("-playdemo"); M_HasParamValue(i)) {
    if (!M_FindParam("-nosingledemo")) singledemo = true;
    // A demo found nowhere leaves the title loop to run as without the switch.
    if (!G_DeferedPlayDemo(ArgOriginal[i + 1])) {
      singledemo = false;
      D_StartTitleLoop();
    }
    return;
  }
  if (const int i = M_FindParam("-timedemo"); M_HasParamValue(i)) {
    G_StartTimeDemo(ArgOriginal[i + 1]);
    return;
  }
  // Only the first character of the value is used: 3 and 3abc both ask for the slot prefix
  // followed by 3.sav. An empty value is skipped. Unlike the demo switches this branch does not
  // return, so the next line decides.
  if (const int i = M_FindParam("-loadgame"); M_HasParamValue(i) && !ArgOriginal[i + 1].empty())
    G_RequestLoadGame(M_CDROMPath(G_SaveSlotPrefix() + FormatText("%s.sav", ArgOriginal[i + 1].substr(0, 1))));
  // When no load request is pending, control goes on to a new game or the title loop.
  if (gamerequest == ga_loadgame) return;
  if (autostart || config_netgame) {
    G_WarnClampedMap("D_FirstAction", startepisode, startmap);
    G_StartNewGame(startskill, startepisode, startmap);
  } else {
    D_StartTitleLoop();
  }
}

void D_MainLoopPass() {
  I_StartFrame();
  // Kept in a local so that raise and restore stay paired even if a setting changes while the tics
  // run. Multithreading or devparm switches the raise off.
  const bool critical = criticalcpupriority && !usemultithread && !devparm;
  if (critical) I_RaiseThreadPriority();
  if (singletics) D_RunSingleTick();
  else D_RunMultipleTicks();
  if (critical) I_RestoreThreadPriority();
  // Runs after the tics, so the sounds follow the console player's object as it stands now.
  S_UpdateSounds(players[consoleplayer].mo);
  D_ProcessNotifications();
  // Display changes wait until the tics and their drawing are over, so no frame is drawn half in
  // one size. A build without this hook leaves it null.
  if (D_Build().applydisplaychanges) D_Build().applydisplaychanges();
}

void D_MainLoop() {
  if (demorecording) G_BeginDemoRecording();
  for (;;) D_MainLoopPass();
}

void D_KurnMain() {
  D_StartUp();
  D_FirstAction();
  D_MainLoop();
}

void D_ShutDown() {
  Step("C_ShutDown: Shut down console.\r\n", C_ShutDown);
  Step("P_ShutDown: Shut down Playloop state.\r\n", P_ShutDown);
  Step("R_ShutDown: Shut down Rendering Engine.\r\n", D_ShutDownRenderer);
  Step("Info_ShutDownRandom: Shut down randomizers.\r\n", Info_ShutDownRandom);
  Step("T_ShutDown: Shut down texture manager.\r\n", T_ShutDown);
  Step("M_ShutDownMenus: Shut down menus.\r\n", M_ShutDownMenus);
  Step("TZ_ShutDownTarnoHud: Shut down TARNO HUD.\r\n", TZ_ShutDownTarnoHud);
  // Writes the table out while the file systems and the zone are still up; those go further down.
  Step("TZ_SaveScoreTable: Saving score table.\r\n", TZ_SaveScoreTable);
  Step("SC_ShutDown: Shut down script engine.\r\n", SC_ShutDown);
  Step("PS_ShutDown: Shut down PascalScript compiler.\r\n", PS_ShutDown);
  Step("DEH_ShutDown: Shut down dehacked subsystem.\r\n", DEH_ShutDown);
  Step("Info_ShutDown: Shut down game definition.\r\n", Info_ShutDown);
  Step("PAK_ShutDown: Shut down PAK/ZIP/PK3/PK4 file system.\r\n", PAK_ShutDown);
  Step("E_ShutDown: Shut down ENKURN screen.\r\n", E_ShutDown);
  // The steps below run after the zone is gone, so one that needs zone memory has to stay above.
  Step("Z_ShutDown: Shut down zone memory allocation daemon.\r\n", Z_ShutDown);
  Step("W_ShutDown: Shut down WAD file system.\r\n", W_ShutDown);
  Step("TZ_ShutDownTarnoAlias: Shut down TARNO alias entries.\r\n", TZ_ShutDownTarnoAlias);
  Step("V_ShutDown: Shut down screens.\r\n", V_ShutDown);
  Step("MT_ShutDown: Shut down multithreading utilities.\r\n", MT_ShutDown);
  Step("AM_ShutDown: Shut down automap.\r\n", AM_ShutDown);
  Step("MObj_ShutDown: Shut down mobjs.\r\n", MObj_ShutDown);
  D_FreeFileLists();
}

// nomonsters and singletics are not defined with the switches above but are reset with them. The
// program arguments and D_ProgressTrace keep their values.
void D_ResetStartUpState() {
  startskill = 1;
  startepisode = 1;
  startmap = 1;
  autostart = false;
  nomonsters = respawnparm = fastparm = debugmode = false;
  nodrawers = noblit = norender = blancbeforerender = autoscreenshot = false;
  singletics = false;
  spawnmask = 0;
  statcopy = 0;
  homdetection = false;
  autoexecfile = "MOX.con";
}
